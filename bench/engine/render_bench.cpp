/*
 * Times single pieces of engine work: stepping particles, merging meshes, sampling a clip, running
 * frames of culled animation and projecting a point. Inputs are built before the timed loop, so
 * the loop holds only the work being measured. The benchmarks that create game objects first load
 * an empty scene and finish by resetting the engine, so their objects do not carry over into the
 * next one. The mesh merge works on mesh data alone and needs no scene.
 */
#include <benchmark/benchmark.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"

namespace {

// The reset comes before the load, so objects left by an earlier benchmark are not in the scene
// the next one measures. The scene callback adds nothing itself.
void EmptyScene() {
    eng::SceneManager::Register("RenderBench", [](eng::Scene&) {});
    eng::Engine::ResetForTests();
    eng::SceneManager::LoadNow("RenderBench");
}

// One frame of a busy effect: `range(0)` live particles with gravity and colour and size over life.
void BM_ParticleStep(benchmark::State& state) {
    EmptyScene();
    // A fixed seed makes random draws repeat from run to run, so timings compare like with like.
    eng::Random::Seed(1);
    auto* ps = eng::GameObject::Create("fx")->AddComponent<eng::ParticleSystem>();
    int n = static_cast<int>(state.range(0));
    ps->maxParticles = n;
    // With no emission over time, the single Emit(n) below is the only source of particles.
    ps->emission.rateOverTime = 0.f;
    // At 1/60 s a step, a lifetime of 1e6 s lasts about 60 million steps, so the count stays at n
    // instead of shrinking while the loop runs.
    ps->startLifetime = 1e6f;
    ps->gravityModifier = 1.f;
    ps->colorOverLifetime.enabled = true;
    ps->sizeOverLifetime.enabled = true;
    ps->Emit(n);
    for (auto _ : state) {
        ps->Simulate(1.f / 60.f);
        benchmark::DoNotOptimize(ps->particles().data());
    }
    // Counts particles rather than steps: 50 iterations at n = 1000 report 50000 items, which
    // makes the rates of the three sizes comparable.
    state.SetItemsProcessed(state.iterations() * n);
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_ParticleStep)->Arg(100)->Arg(1000)->Arg(10000);

// A robot-sized model: 30 boxes, cylinders and spheres merged into one mesh.
void BM_MergeRobot(benchmark::State& state) {
    // Fetched once, outside the loop, so that getting the source shapes is not timed.
    const eng::Mesh& box = *eng::Mesh::Box();
    const eng::Mesh& cyl = *eng::Mesh::Cylinder();
    const eng::Mesh& sph = *eng::Mesh::Sphere();
    for (auto _ : state) {
        // A new builder each time keeps every merge at 30 parts; one kept across iterations would
        // also bring its earlier state into the timing.
        eng::MeshBuilder b;
        for (int i = 0; i < 10; ++i) {
            float f = static_cast<float>(i);
            b.Add(box, eng::Vec3(f, 0, 0), eng::Euler(0, 10 * f, 0), eng::Vec3(0.5f), eng::Color(1, 0, 0), 0);
            b.Add(cyl, eng::Vec3(0, f, 0), eng::Euler(90, 0, 0), eng::Vec3(0.3f), eng::Color::White(), 1);
            b.Add(sph, eng::Vec3(0, 0, f), eng::Quat(1, 0, 0, 0), eng::Vec3(0.4f), eng::Color::White(), 0);
        }
        auto m = b.Build();
        benchmark::DoNotOptimize(m.get());
    }
}
BENCHMARK(BM_MergeRobot);

// The pose of a 20-bone clip applied once a frame.
void BM_AnimationSample(benchmark::State& state) {
    EmptyScene();
    eng::GameObject* root = eng::GameObject::Create("robot");
    auto clip = eng::AnimationClip::Create("walk", 1.f, eng::WrapMode::Loop);
    eng::GameObject* parent = root;
    std::string path;
    for (int i = 0; i < 20; ++i) {
        std::string name = "b" + std::to_string(i);
        // Each bone becomes the parent of the next, so the rig is one chain 20 deep and the paths
        // grow with it: "b0", "b0/b1", "b0/b1/b2".
        parent = eng::GameObject::Create(name, parent);
        path += (path.empty() ? "" : "/") + name;
        // Nine keys from 0 to 1 s for both rotation and position; k = 4 gives time 0.5, z angle 40
        // and height 0.4. Over 20 bones that makes 360 keys.
        for (int k = 0; k <= 8; ++k)
            clip->AddEulerKey(path, k / 8.f, eng::Vec3(0, 0, 10.f * k))
                .AddPositionKey(path, k / 8.f, eng::Vec3(0, 0.1f * k, 0));
    }
    float t = 0.f;
    for (auto _ : state) {
        clip->SampleAt(*root, t);
        t += 1.f / 60.f;
        // Keeps the sample time within the 1 s clip while carrying the remainder over, so the
        // samples go on sweeping through all the key intervals.
        if (t > 1.f) t -= 1.f;
    }
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_AnimationSample);

// A frame of what a city street animates while nobody looks (a camera, no pictures drawn): 150
// wheel spins, 50 walkers with 12 bones each and 50 armed figures whose chest and arms stay posed
// (gameplay reads the muzzle). Culled, this should cost next to nothing but the kept bones.
void BM_CulledAnimationFrame(benchmark::State& state) {
    EmptyScene();
    eng::GameObject::Create("eye")->AddComponent<eng::Camera>();
    auto spin = eng::AnimationClip::Create("spin", 0.3f, eng::WrapMode::Loop);
    // Keys at 0, 0.1, 0.2 and 0.3 s turn 0, 120, 240 and 360 degrees, so the loop ends where it
    // began.
    for (int k = 0; k <= 3; ++k) spin->AddEulerKey("", 0.1f * k, eng::Vec3(120.f * k, 0, 0));
    auto walk = eng::AnimationClip::Create("walk", 1.f, eng::WrapMode::Loop);
    // These paths must match the "Body" and "b0" to "b11" objects created under each walker below.
    for (int b = 0; b < 12; ++b)
        for (int k = 0; k <= 4; ++k)
            walk->AddEulerKey("Body/b" + std::to_string(b), k / 4.f, eng::Vec3(10.f * k, 0, 0));
    auto controller = eng::AnimatorController::Create("walker");
    controller->AddParameter("Walk", eng::AnimatorController::ParamType::Bool, 1.f);
    // Both states play the same clip, so the bones animated are the same whichever state is
    // active.
    controller->AddState("Idle", walk).AddState("Walk", walk);
    controller->AddTransition("*", "Walk", {{"Walk", eng::AnimatorController::ConditionMode::If}});
    controller->AddTransition("Walk", "Idle", {{"Walk", eng::AnimatorController::ConditionMode::IfNot}});
    for (int i = 0; i < 150; ++i) {
        auto* wheel = eng::GameObject::Create("Wheel" + std::to_string(i))->AddComponent<eng::Animation>();
        wheel->cullingMode = eng::CullingMode::CullAllTransforms;
        wheel->AddClip(spin);
        wheel->Play();
    }
    for (int i = 0; i < 50; ++i) {
        eng::GameObject* walker = eng::GameObject::Create("Walker" + std::to_string(i));
        eng::GameObject* body = eng::GameObject::Create("Body", walker);
        for (int b = 0; b < 12; ++b) eng::GameObject::Create("b" + std::to_string(b), body);
        auto* animator = walker->AddComponent<eng::Animator>();
        animator->cullingMode = eng::CullingMode::CullUpdateTransforms;
        animator->SetRuntimeAnimatorController(controller);
    }
    auto breathe = eng::AnimationClip::Create("breathe", 2.f, eng::WrapMode::Loop);
    breathe->AddPositionKey("Chest", 0.f, {0.f, 0.95f, 0.f})
        .AddPositionKey("Chest", 1.f, {0.f, 0.965f, 0.f})
        .AddPositionKey("Chest", 2.f, {0.f, 0.95f, 0.f});
    // A single key holds the arms at one angle, while the chest above them moves up 0.015 and back
    // every 2 s.
    breathe->AddEulerKey("Chest/Arms", 0.f, {25.f, 0.f, 0.f});
    breathe->AddEulerKey("LegL", 0.f, {0.f, 0.f, 0.f}).AddEulerKey("LegR", 0.f, {0.f, 0.f, 0.f});
    auto armed = eng::AnimatorController::Create("armed");
    armed->AddState("Idle", breathe);
    for (int i = 0; i < 50; ++i) {
        eng::GameObject* figure = eng::GameObject::Create("Armed" + std::to_string(i));
        eng::GameObject* arms = eng::GameObject::Create("Arms", eng::GameObject::Create("Chest", figure));
        eng::GameObject::Create("Muzzle", eng::GameObject::Create("Rifle", arms));
        eng::GameObject::Create("LegL", figure);
        eng::GameObject::Create("LegR", figure);
        auto* animator = figure->AddComponent<eng::Animator>();
        animator->cullingMode = eng::CullingMode::CullUpdateTransforms;
        // The path runs through Chest and Arms, which the clip moves, so the muzzle's position
        // depends on both. The legs are keyed too but lie off this path.
        animator->KeepPosed("Chest/Arms/Rifle/Muzzle");
        animator->SetRuntimeAnimatorController(armed);
    }
    // Times whole engine frames, not just the animation, and with no warm-up the first frames
    // count as well.
    for (auto _ : state) eng::Engine::Frame(1.0 / 60.0);
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_CulledAnimationFrame);

// Projecting points for HUD markers (the minimap, enemy indicators).
void BM_WorldToScreen(benchmark::State& state) {
    EmptyScene();
    eng::GameObject* go = eng::GameObject::Create("cam");
    auto* cam = go->AddComponent<eng::Camera>();
    go->transform().SetPosition(eng::Vec3(0, 10, -20));
    go->transform().LookAt(eng::Vec3(0));
    eng::Vec3 p(1, 2, 3);
    for (auto _ : state) {
        eng::Vec3 s = cam->WorldToScreenPoint(p);
        benchmark::DoNotOptimize(s);
        // Moves the point a little each time, so no two successive projections have the same
        // input.
        p.x += 0.001f;
    }
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_WorldToScreen);

}  // namespace
