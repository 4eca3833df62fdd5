// The city and the player set-ups: building them into a scene (the first time, when the shared
// meshes are made, and every later load), a physics step of the running level's world, and a drawn
// frame of level 3 at 1280 × 720 through the software GL front (skips without GL).
#include <benchmark/benchmark.h>

#include <set>
#include <tuple>

#include "content/GamePlayScene.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/state/GameConstants.h"

#ifdef MECHSHIFT_BENCH_FRONT
#include <epoxy/gl.h>

#include "app/front/FrontEnd.h"
#endif

namespace {

// The city and the player under the skeleton's roots, as the scene builder makes them.
void BuildWorld(eng::Scene& scene) {
    content::GamePlayRefs refs;
    refs.scene = &scene;
    refs.environment = eng::GameObject::Create("Environment");
    refs.character = eng::GameObject::Create("Character");
    for (int i = 0; i < 5; ++i)
        eng::GameObject::Create("Setup" + std::to_string(i), refs.character)->SetActive(false);
    content::BuildCity(refs);
    content::BuildPlayer(refs);
    refs.character->GetChild(4)->SetActive(true);
}

// Must run first: the meshes, textures and clips are made on the first build of the process.
void BM_WorldFirstBuild(benchmark::State& state) {
    eng::Log::SetStderr(false);
    for (auto _ : state) {
        eng::Engine::ResetForTests();
        eng::SceneManager::Register("World", BuildWorld);
        eng::SceneManager::LoadNow("World");
    }
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_WorldFirstBuild)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every later load: objects, renderers on the shared meshes, colliders registered with the world.
void BM_WorldReload(benchmark::State& state) {
    eng::Engine::ResetForTests();
    eng::SceneManager::Register("World", BuildWorld);
    for (auto _ : state) eng::SceneManager::LoadNow("World");
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_WorldReload)->Unit(benchmark::kMillisecond);

// A frame of the city with the robot walking down a street: its physics step against the city's
// colliders, the ground probe, the orbit camera's wall check, the animator.
void BM_WalkingFrame(benchmark::State& state) {
    eng::Engine::ResetForTests();
    eng::SceneManager::Register("World", BuildWorld);
    eng::SceneManager::LoadNow("World");
    eng::Input::SetAxis("Vertical", 1.f);
    for (int i = 0; i < 30; ++i) eng::Engine::Frame(1.0 / 60);
    for (auto _ : state) eng::Engine::Frame(1.0 / 60);
    eng::Input::Reset();
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_WalkingFrame)->Unit(benchmark::kMicrosecond);

#ifdef MECHSHIFT_BENCH_FRONT
// A drawn frame of level 3 after its set-up, the whole game scene included. "batches" counts the
// distinct mesh, sub-mesh and material triples on screen or off it: an upper bound of the draw calls
// of the lit pass before culling.
void BM_DrawnLevelFrame(benchmark::State& state) {
    eng::Log::SetStderr(false);
    eng::Engine::ResetForTests();
    auto config = front::FrontEnd::Config::Offscreen(1280, 720);
    std::string error;
    auto fe = front::FrontEnd::Open(config, error);
    if (!fe) {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    eng::PlayerPrefs::OpenInMemory();
    eng::PlayerPrefs::SetInt("ConsentAccepted", 1);
    eng::PlayerPrefs::SetInt("ConsentGiven", 1);
    GameConstants::ResetForTests();
    content::RegisterScenes();
    GameConstants::currentLevel = 3;
    GameConstants::PlayLevel = true;
    eng::SceneManager::LoadNow("GamePlay");
    while (eng::Time::timeD() < 10.2) eng::Engine::Frame(1.0 / 60.0);
    for (eng::Button* b : eng::Button::ActiveButtons())
        for (const std::string& l : b->Labels())
            if (l == "ObjectiveDialogueHandler.OkButtonClicked") b->Click();
    while (eng::Time::timeD() < 12.5) eng::Engine::Frame(1.0 / 60.0);
    eng::Engine::renderHook = [&] { fe->RenderFrame(); };
    for (auto _ : state) {
        eng::Engine::Frame(1.0 / 60);
        glFinish();
    }
    std::set<std::tuple<const void*, int, const void*>> batches;
    for (const eng::Renderer* r : eng::Renderer::All())
        if (auto* mesh = dynamic_cast<const eng::MeshRenderer*>(r); mesh && mesh->mesh)
            for (int s = 0; s < mesh->mesh->submeshCount(); ++s)
                batches.insert({mesh->mesh.get(), s,
                                r->sharedMaterials.empty()
                                    ? nullptr
                                    : r->sharedMaterials[std::min<size_t>(static_cast<size_t>(s),
                                                                          r->sharedMaterials.size() - 1)]
                                          .get()});
    state.counters["batches"] = static_cast<double>(batches.size());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    eng::Engine::renderHook = nullptr;
    eng::SceneManager::Unload();
    fe.reset();
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_DrawnLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
