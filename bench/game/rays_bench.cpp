// The line casts a running level-3 frame makes, one kind at a time over the level's own world once
// its set-up has run: the aim marker's view ray and its sight lines to the criminals, a minigun's
// barrel line and the hero's ground probe. "ns_per_cast" is one cast; "hit" the share that hit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/game/LevelRun.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/weapons/AimMarker.h"
#include "game/weapons/MiniGun_FireScript_Handler.h"
#include "kits/hero/HeroController.h"

namespace {

using namespace bench;

struct Cast {
    eng::Vec3 from, to;
    int mask;
};

enum Kind { kViewRay, kSightLines, kBarrelLine, kGroundProbe };

// The casts of one kind as the level's components would make them this frame.
std::vector<Cast> CastsOf(Kind kind) {
    std::vector<Cast> casts;
    eng::Camera* cam = eng::Camera::Top();
    eng::GameObject* target = eng::GameObject::FindWithTag("Target");
    AimMarker* marker = target ? target->GetComponent<AimMarker>() : nullptr;
    eng::GameObject* player = eng::GameObject::FindWithTag("Player");
    if (!cam || !marker || !player) return casts;
    const eng::Vec3 eye = cam->transform().position();
    switch (kind) {
        case kViewRay:
            casts.push_back(
                {eye, eye + cam->transform().forward() * marker->aheadDistance, marker->sightMask});
            break;
        case kSightLines:
            for (eng::GameObject* enemy : eng::GameObject::FindGameObjectsWithTag("Enemy")) {
                const eng::Vec3 p = AimPointOf(*enemy);
                if (glm::distance(p, eye) <= marker->range) casts.push_back({eye, p, marker->sightMask});
            }
            break;
        case kBarrelLine:
            if (auto* gun = player->GetComponentInChildren<MiniGun_FireScript_Handler>();
                gun && gun->startPosition && gun->gameObject()->childCount() > 0)
                casts.push_back({gun->startPosition->transform().position(),
                                 gun->gameObject()->GetChild(0)->transform().position(), gun->lineMask});
            break;
        case kGroundProbe: {
            // As HeroController::ProbeGround casts it, from the middle of the robot's capsule.
            auto* hero = player->GetComponentInChildren<kits::HeroController>();
            auto* capsule = hero ? hero->gameObject()->GetComponent<eng::CapsuleCollider>() : nullptr;
            if (!hero || !capsule) break;
            const eng::Vec3 up = hero->transform().up();
            const eng::Vec3 at = hero->transform().position() + up * capsule->center.y;
            casts.push_back({at, at - up * hero->groundedDistance, hero->groundLayers});
            break;
        }
    }
    return casts;
}

void BM_LevelRay(benchmark::State& state) {
    FreshProcess();
    StartLevel(3);
    RunUntil(10.2);
    Press("ObjectiveDialogueHandler.OkButtonClicked");
    RunUntil(12.5);
    const std::vector<Cast> casts = CastsOf(static_cast<Kind>(state.range(0)));
    if (casts.empty()) {
        state.SkipWithError("level 3 has no camera, aim marker, player or criminal in reach");
        return;
    }
    size_t done = 0, hits = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const Cast& c : casts) {
            eng::RaycastHit hit;
            hits += eng::Physics::Linecast(c.from, c.to, hit, c.mask, eng::QueryTriggerInteraction::Ignore);
            benchmark::DoNotOptimize(hit);
        }
        done += casts.size();
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    state.counters["ns_per_cast"] = ns / static_cast<double>(done);
    state.counters["hit"] = static_cast<double>(hits) / static_cast<double>(done);
    state.counters["casts"] = static_cast<double>(casts.size());
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_LevelRay)
    ->ArgName("kind")  // 0 view ray, 1 sight lines, 2 barrel line, 3 ground probe
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
