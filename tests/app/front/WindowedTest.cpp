// RunWindowed end to end on a small scene: --screenshot writes one PNG at the fixed step and exits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/front/WindowedApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"

namespace {

TEST(Windowed, ScreenshotRunWritesOnePngAtTheAskedTimeAndExits) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / ("windowed-" + std::to_string(getpid()));
    fs::remove_all(dir);
    setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    unsetenv("SDL_VIDEO_X11_WMCLASS");
    eng::Engine::ResetForTests();
    eng::PlayerPrefs::OpenInMemory();
    eng::SceneManager::Register("Blank", [](eng::Scene&) {});
    eng::SceneManager::LoadNow("Blank");

    struct Case {
        const char* name;
        std::string file;
        int status;
    };
    const Case cases[] = {
        {"writable", (dir / "shot.png").string(), 0},
        {"no such folder", (dir / "missing" / "shot.png").string(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine::ResetForTests();
        eng::SceneManager::LoadNow("Blank");
        app::AppOptions o;
        o.width = 320;
        o.height = 180;
        o.screenshotFile = c.file;
        o.screenshotAt = 0.5;
        fs::create_directories(dir);
        int status = app::RunWindowed(o);
        if (status == 1) GTEST_SKIP() << "no GL here";
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(fs::exists(c.file), c.status == 0);
        // 0.5 s at the default step of 1/60 s.
        EXPECT_NEAR(eng::Time::unscaledTimeD(), 0.5, 1.0 / 60 + 1e-6);
    }
    // SDL reads the X11 window class from the environment only: the window carries the launcher's
    // name there, so the dock groups it with its entry.
    ASSERT_NE(std::getenv("SDL_VIDEO_X11_WMCLASS"), nullptr);
    EXPECT_STREQ(std::getenv("SDL_VIDEO_X11_WMCLASS"), "net.mechshift.Mechshift");
    // Every run leaves its log lines in the state directory.
    EXPECT_TRUE(fs::exists(dir / "state" / "mechshift" / "mechshift.log"));
    eng::SceneManager::Unload();
    eng::PlayerPrefs::Close();
    fs::remove_all(dir);
}

}  // namespace
