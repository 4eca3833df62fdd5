// What every game test starts from: a fresh process (engine, statics, store in memory, ad and
// analytics stand-ins) and a scene built by the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "game/frontend/SoundManager.h"
#include "game/services/AdsUtility.h"
#include "game/services/BigBannerAd.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/DailyClock.h"
#include "game/state/GameConstants.h"
#include "sdk/AdMediation.h"
#include "sdk/AnalyticsClient.h"
#include "sdk/AndroidUtility.h"
#include "sdk/Platform.h"

inline void ResetGameProcess() {
    eng::Engine::ResetForTests();
    eng::Input::Reset();
    eng::PlayerPrefs::OpenInMemory();
    GameConstants::ResetForTests();
    AdsUtility::ResetForTests();
    BigBannerAd::ResetForTests();
    CustomAnalytics::ResetForTests();
    SoundManager::instance = nullptr;
    sdk::AdMediation::ResetForTests();
    sdk::AnalyticsClient::ResetForTests();
    sdk::AndroidUtility::ResetForTests();
    sdk::AndroidUtility::className = AdsUtility::fullClassName;
    sdk::Platform::ResetForTests();
    DailyClock::SetNowForTests(std::nullopt);
    DailyClock::SetZoneOffsetForTests(std::nullopt);
}

// A store on disk in a folder of its own for one test, which a new launch would open again; gone (and
// the store back in memory) at the end of the test.
class DiskStore {
  public:
    DiskStore() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "mechshift-game-store-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
        eng::PlayerPrefs::Open(dir_);
    }
    ~DiskStore() {
        eng::PlayerPrefs::SetWriteFaultForTests(nullptr);
        eng::PlayerPrefs::OpenInMemory();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    DiskStore(const DiskStore&) = delete;
    DiskStore& operator=(const DiskStore&) = delete;
    // What the next launch reads: the values on file, not those of this run.
    void Reopen() {
        eng::PlayerPrefs::SetWriteFaultForTests(nullptr);
        eng::PlayerPrefs::Close();
        eng::PlayerPrefs::Open(dir_);
    }
    // The write of `key` fails from now on, as on a full disk.
    static void FailWritesOf(std::string key) {
        eng::PlayerPrefs::SetWriteFaultForTests([key](const std::string& k) { return k == key; });
    }

  private:
    std::string dir_;
};

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override { ResetGameProcess(); }
    void TearDown() override {
        eng::SceneManager::Unload();
        ResetGameProcess();
    }
    // Builds and loads a scene named `name` (re-registering it) now.
    static void Load(const std::string& name, std::function<void()> build) {
        eng::SceneManager::Register(name, [build](eng::Scene&) { build(); });
        eng::SceneManager::LoadNow(name);
    }
    static void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) eng::Engine::Frame(dt);
    }
};
