#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// One physics step of a busy street: dynamic bodies (boxes and balls) piling on a static ground,
// among static buildings, with a trigger volume and a few line casts per step like the weapons make.
static void BM_PhysicsStep(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    eng::Engine::ResetForTests();
    eng::SceneManager::Register("bench-physics", [bodies](eng::Scene&) {
        auto* ground = eng::GameObject::Create("Ground");
        ground->transform().localPosition = eng::Vec3(0.f, -0.5f, 0.f);
        ground->AddComponent<eng::BoxCollider>()->size = eng::Vec3(200.f, 1.f, 200.f);
        for (int i = 0; i < 50; ++i) {
            auto* b = eng::GameObject::Create("Building");
            b->transform().localPosition = eng::Vec3(-60.f + 12.f * (i % 10), 5.f, -60.f + 25.f * (i / 10));
            b->AddComponent<eng::BoxCollider>()->size = eng::Vec3(6.f, 10.f, 6.f);
        }
        auto* zone = eng::GameObject::Create("Zone");
        auto* z = zone->AddComponent<eng::BoxCollider>();
        z->size = eng::Vec3(20.f, 10.f, 20.f);
        z->isTrigger = true;
        for (int i = 0; i < bodies; ++i) {
            auto* o = eng::GameObject::Create("Body");
            o->transform().localPosition =
                eng::Vec3(-10.f + 1.1f * (i % 20), 1.f + 1.1f * (i / 20), 1.1f * (i % 7));
            o->AddComponent<eng::Rigidbody>();
            if (i % 2)
                o->AddComponent<eng::SphereCollider>();
            else
                o->AddComponent<eng::BoxCollider>();
        }
    });
    eng::SceneManager::LoadNow("bench-physics");
    auto& world = eng::PhysicsWorld::Instance();
    for (int i = 0; i < 50; ++i) world.Step(0.02f);  // past the first impacts
    for (auto _ : state) {
        world.Step(0.02f);
        for (int i = 0; i < 10; ++i) {
            eng::RaycastHit hit;
            benchmark::DoNotOptimize(eng::Physics::Linecast(eng::Vec3(-30.f + 6.f * i, 2.f, -30.f),
                                                            eng::Vec3(-30.f + 6.f * i, 2.f, 30.f), hit));
        }
    }
    eng::SceneManager::Unload();
}
BENCHMARK(BM_PhysicsStep)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
