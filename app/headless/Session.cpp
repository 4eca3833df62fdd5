#include "app/headless/Session.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include "content/Data.h"
#include "content/Scenes.h"
#include "content/frontend/Art.h"
#include "content/services/AssetCache.h"
#include "content/services/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/store/PlayerPrefs.h"
#include "sdk/AdMediation.h"

namespace app {

Session::Session() = default;

Session::~Session() {
    End();
}

int Session::Begin(const AppOptions& options, std::string& error) {
    End();
    begun_ = true;
    scenes_.clear();

    if (options.seedSet) {
        seed_ = options.seed;
    } else {
        std::random_device rd;
        seed_ = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    }
    eng::Random::Seed(seed_);

    // The trace opens before the store, so the store's first lines are in it.
    if (!options.traceFile.empty() && !eng::Trace::OpenFile(options.traceFile)) {
        error = "--trace: cannot write " + options.traceFile + ": " + std::strerror(errno);
        return 2;
    }
    sceneSink_ = eng::Trace::AddSink([this](const eng::Trace::Json& j) {
        if (j.value("kind", "") == "scene") scenes_.push_back(j.value("name", ""));
    });

    try {
        eng::PlayerPrefs::Open(options.dataDir);
    } catch (const eng::StoreError& e) {
        error = e.what();
        return 2;
    }

    content::AssetCache::SetDirectory(content::AssetCache::DirectoryFor(
        options.dataDir, std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")));

    // The ad stand-in answers the scripts' "ad ..." commands.
    sdk::AdMediation::RegisterCommands();
    content::RegisterScenes();
    RegisterRunnerTestScene();

    try {
        if (options.level) {
            std::string why = content::QuickStart(*options.level, options.robot.value_or(0));
            if (!why.empty()) {
                // Name the flag that was wrong: the robot's own refusal comes from --robot.
                error = (why.rfind("robot ", 0) == 0 ? "--robot: " : "--level: ") + why;
                return 2;
            }
        } else if (options.tutorial) {
            if (std::string why = content::QuickStartTutorial(); !why.empty()) {
                error = "--level: " + why;
                return 2;
            }
        } else {
            eng::SceneManager::LoadNow(eng::SceneManager::Has("Splash") ? "Splash" : kRunnerTestScene);
        }
    } catch (const content::DataError& e) {
        error = e.what();
        return dynamic_cast<const content::DataMissingError*>(&e) ? 1 : 2;
    } catch (const std::exception& e) {
        error = "the first scene failed to build: " + std::string(e.what());
        return 1;
    }
    return 0;
}

void Session::End() {
    if (!begun_) return;
    begun_ = false;
    // A run that ends on its time limit quits the way the player would, so OnApplicationQuit runs.
    if (!eng::Engine::quitRequested() && eng::SceneManager::Current()) eng::Engine::Quit();
    eng::SceneManager::Unload();
    eng::PlayerPrefs::Close();
    // Pictures are drawn as they are first shown, after the scene builds that store the rest.
    content::art::StoreCache();
    content::ClipSynth::StoreCache();
    content::AssetCache::SetDirectory({});
    if (sceneSink_) eng::Trace::RemoveSink(sceneSink_);
    sceneSink_ = 0;
    eng::Trace::CloseFile();
}

}  // namespace app
