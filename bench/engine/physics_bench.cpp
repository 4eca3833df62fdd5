#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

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
        ground->transform().SetLocalPosition(eng::Vec3(0.f, -0.5f, 0.f));
        ground->AddComponent<eng::BoxCollider>()->size = eng::Vec3(200.f, 1.f, 200.f);
        for (int i = 0; i < 50; ++i) {
            auto* b = eng::GameObject::Create("Building");
            b->transform().SetLocalPosition(eng::Vec3(-60.f + 12.f * (i % 10), 5.f, -60.f + 25.f * (i / 10)));
            b->AddComponent<eng::BoxCollider>()->size = eng::Vec3(6.f, 10.f, 6.f);
        }
        auto* zone = eng::GameObject::Create("Zone");
        auto* z = zone->AddComponent<eng::BoxCollider>();
        z->size = eng::Vec3(20.f, 10.f, 20.f);
        z->isTrigger = true;
        for (int i = 0; i < bodies; ++i) {
            auto* o = eng::GameObject::Create("Body");
            o->transform().SetLocalPosition(
                eng::Vec3(-10.f + 1.1f * (i % 20), 1.f + 1.1f * (i / 20), 1.1f * (i % 7)));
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

namespace {
// Steps an empty world (nothing but the bare step) `n` times: the unit the props are measured in.
double EmptyStepSeconds(int n) {
    eng::Engine::ResetForTests();
    eng::SceneManager::Register("bench-empty", [](eng::Scene&) {});
    eng::SceneManager::LoadNow("bench-empty");
    auto& world = eng::PhysicsWorld::Instance();
    for (int i = 0; i < 100; ++i) world.Step(0.02f);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) world.Step(0.02f);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
    eng::SceneManager::Unload();
    return s;
}

// Steps the loaded world once per benchmark iteration (`beforeStep` first, given the step count)
// and reports one step over one `empty` step; the scene is unloaded afterwards.
template <class BeforeStep>
void TimeSteps(benchmark::State& state, double empty, BeforeStep beforeStep) {
    auto& world = eng::PhysicsWorld::Instance();
    auto start = std::chrono::steady_clock::now();
    int64_t steps = 0;
    for (auto _ : state) {
        beforeStep(steps);
        world.Step(0.02f);
        ++steps;
    }
    double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                  static_cast<double>(std::max<int64_t>(steps, 1));
    state.counters["x_empty"] = each / empty;
    state.counters["empty_us"] = empty * 1e6;
    eng::SceneManager::Unload();
}
}  // namespace

// A city block full of parked props: 200 dynamic boxes at rest on the ground, left to fall asleep
// (arg 1) or kept awake (arg 0). "x_empty" is one step over one step of an empty world, timed in
// the same run.
static void BM_RestingProps(benchmark::State& state) {
    const bool asleep = state.range(0) != 0;
    const double empty = EmptyStepSeconds(2000);
    eng::Engine::ResetForTests();
    eng::SceneManager::Register("bench-props", [asleep](eng::Scene&) {
        auto* ground = eng::GameObject::Create("Ground");
        ground->transform().SetLocalPosition(eng::Vec3(0.f, -0.5f, 0.f));
        ground->AddComponent<eng::BoxCollider>()->size = eng::Vec3(200.f, 1.f, 200.f);
        for (int i = 0; i < 200; ++i) {
            auto* o = eng::GameObject::Create("Prop");
            o->transform().SetLocalPosition(eng::Vec3(-40.f + 4.f * (i % 20), 0.5f, -20.f + 4.f * (i / 20)));
            o->AddComponent<eng::Rigidbody>()->sleepThreshold = asleep ? 0.1f : 0.f;
            o->AddComponent<eng::BoxCollider>();
        }
    });
    eng::SceneManager::LoadNow("bench-props");
    auto& world = eng::PhysicsWorld::Instance();
    for (int i = 0; i < 200; ++i) world.Step(0.02f);  // settled, and past the 2 s before sleep
    TimeSteps(state, empty, [](int64_t) {});
}
BENCHMARK(BM_RestingProps)->ArgName("asleep")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A city of 2000 static boxes and 50 trigger volumes around 10 awake bodies, with range(0) of the
// boxes moved by code every step (traffic). "x_empty" is one step over one step of an empty world,
// timed in the same run: the scenery that stands still should cost next to nothing, and the step
// should grow with what moves, not with the size of the city.
static void BM_StillCity(benchmark::State& state) {
    const int moving = static_cast<int>(state.range(0));
    const double empty = EmptyStepSeconds(2000);
    eng::Engine::ResetForTests();
    std::vector<eng::GameObject*> movers;
    eng::SceneManager::Register("bench-city", [&movers, moving](eng::Scene&) {
        auto* ground = eng::GameObject::Create("Ground");
        ground->transform().SetLocalPosition(eng::Vec3(0.f, -0.5f, 0.f));
        ground->AddComponent<eng::BoxCollider>()->size = eng::Vec3(2000.f, 1.f, 2000.f);
        for (int i = 0; i < 2000; ++i) {
            auto* b = eng::GameObject::Create("Building");
            b->transform().SetLocalPosition(
                eng::Vec3(-450.f + 20.f * (i % 45), 5.f, -450.f + 20.f * (i / 45)));
            b->AddComponent<eng::BoxCollider>()->size = eng::Vec3(8.f, 10.f, 8.f);
            if (i % 40 == 0) movers.push_back(b);
        }
        movers.resize(std::min<size_t>(movers.size(), static_cast<size_t>(moving)));
        for (int i = 0; i < 50; ++i) {
            auto* z = eng::GameObject::Create("Zone");
            z->transform().SetLocalPosition(eng::Vec3(-440.f + 18.f * i, 2.f, 10.f));
            auto* box = z->AddComponent<eng::BoxCollider>();
            box->size = eng::Vec3(4.f);
            box->isTrigger = true;
        }
        for (int i = 0; i < 10; ++i) {
            auto* o = eng::GameObject::Create("Body");
            o->transform().SetLocalPosition(eng::Vec3(-5.f + 1.5f * i, 0.5f, 0.f));
            o->AddComponent<eng::Rigidbody>()->sleepThreshold = 0.f;
            o->AddComponent<eng::SphereCollider>();
        }
    });
    eng::SceneManager::LoadNow("bench-city");
    auto& world = eng::PhysicsWorld::Instance();
    for (int i = 0; i < 100; ++i) world.Step(0.02f);
    TimeSteps(state, empty, [&movers](int64_t steps) {
        const eng::Vec3 shift(0.f, 0.f, steps % 2 ? -0.1f : 0.1f);  // to and fro
        for (eng::GameObject* m : movers)
            m->transform().SetLocalPosition(m->transform().localPosition() + shift);
    });
}
BENCHMARK(BM_StillCity)->ArgName("moving")->Arg(0)->Arg(40)->Unit(benchmark::kMicrosecond);
