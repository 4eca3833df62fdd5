// What the follow camera and the goal marker cost a frame of level 3 being played: the orbit camera
// placing itself (its ball swept out from the pivot, the check that it rests in nothing thin, the
// robot's fade) looking down the street and turned onto the buildings beside it; the single line
// cast it made before, along the same line, as the baseline of the same run; the goal marker's
// frame; and camera and marker together. "pulled_in" says whether something held the camera in.
#include <benchmark/benchmark.h>

#include "bench/game/LevelRun.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/hud/GoalGuide.h"
#include "kits/hero/OrbitCamera.h"

namespace {

using namespace bench;

enum Case { kCameraStreet, kCameraWall, kOldLineCast, kMarker, kCameraAndMarker };

void BM_FollowCamera(benchmark::State& state) {
    FreshProcess();
    StartLevel(3);
    RunUntil(10.2);
    Press("ObjectiveDialogueHandler.OkButtonClicked");
    RunUntil(12.5);
    eng::GameObject* view = eng::GameObject::Find("PlayerCamera");
    kits::OrbitCamera* orbit = view ? view->GetComponent<kits::OrbitCamera>() : nullptr;
    eng::GameObject* marker = eng::GameObject::Find("Guide");
    GoalGuide* guide = marker ? marker->GetComponent<GoalGuide>() : nullptr;
    if (!orbit || !guide) {
        state.SkipWithError("level 3 has no robot camera or goal marker");
        return;
    }
    const auto which = static_cast<Case>(state.range(0));
    // Turned round until its line runs into the buildings beside the street, stepping the robot up to
    // the pavement when none is in reach from where it stands.
    if (which == kCameraWall) {
        eng::GameObject* robot = orbit->target.get();
        const float yaw = orbit->angleX;
        const eng::Vec3 at = robot->transform().position();
        for (float along : {0.f, -15.f, -25.f, -35.f})
            for (float across : {7.f, -7.f})
                for (float turn : {90.f, -90.f}) {
                    if (orbit->PulledIn()) break;
                    robot->transform().SetPosition(at + eng::Vec3(across, 0.f, along));
                    orbit->angleX = yaw + turn;
                    orbit->Snap();
                }
        if (!orbit->PulledIn()) {
            state.SkipWithError("no wall within the camera's reach of the robot");
            return;
        }
    }
    const eng::Vec3 pivot = orbit->pivot();
    const eng::Vec3 back = eng::Euler(orbit->angleY, orbit->angleX, 0.f) * eng::Vec3(0.f, 0.f, -1.f);
    for (auto _ : state) {
        switch (which) {
            case kCameraStreet:
            case kCameraWall:
                orbit->Update();
                break;
            case kOldLineCast: {
                eng::RaycastHit hit;
                benchmark::DoNotOptimize(eng::Physics::Linecast(pivot, pivot + back * orbit->distance, hit,
                                                                orbit->collisionLayers,
                                                                eng::QueryTriggerInteraction::Ignore));
                break;
            }
            case kMarker:
                guide->LateUpdate();
                break;
            case kCameraAndMarker:
                orbit->Update();
                guide->LateUpdate();
                break;
        }
    }
    state.counters["pulled_in"] = orbit->PulledIn() ? 1.0 : 0.0;
    state.counters["distance"] = orbit->FollowDistance();
    state.counters["x"] = orbit->target->transform().position().x;
    state.counters["z"] = orbit->target->transform().position().z;
    if (!StillPlaying(state)) return;
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_FollowCamera)
    ->ArgName(
        "case")  // 0 camera down the street, 1 camera onto a wall, 2 the old line cast, 3 marker, 4 both
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
