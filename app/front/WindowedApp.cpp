#include "app/front/WindowedApp.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "app/bot/Attract.h"
#include "app/bot/Autoplay.h"
#include "app/front/FrontEnd.h"
#include "app/front/LogFile.h"
#include "app/front/LogHeader.h"
#include "app/front/OpenAlDevice.h"
#include "app/headless/ErrorLine.h"
#include "app/headless/Script.h"
#include "app/platform/GlApi.h"
#include "app/platform/Platform.h"
#include "content/Data.h"
#include "content/Scenes.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/store/PlayerPrefs.h"
#include "game/frontend/OptionsScreen.h"
#include "sdk/Platform.h"

namespace app {

namespace {

// What one windowed run keeps from frame to frame. It lives on the heap: in the browser the page's
// animation frames run the loop after RunWindowed's own frame is gone.
struct WindowedRun {
    AppOptions options;
    front::LogFile logFile;
    std::optional<ScriptPlayer> player;
    std::optional<bot::Autoplay> autoplay;    // --autoplay: the bot plays in the window
    std::optional<bot::AttractMode> attract;  // a person's window: the bot's demo when left idle
    std::unique_ptr<front::FrontEnd> fe;
    bool screenshotRun = false;
    bool wasInteractive = false;
    int wasWidth = 0, wasHeight = 0;
    float wasDpi = 0.f;
    float dpi = 0.f;
    bool drawThisFrame = true;
    int status = 0;
    double frequency = 1, last = 0, start = 0, worst = 0;
    long frames = 0;
    std::vector<float> frameTimes;  // every frame's time but the first, for the percentiles at exit

    double Now() const { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; }

    // One frame; false when the run is over.
    bool Step() {
        if (!fe->PumpEvents()) eng::Engine::Quit();
        // Closing the window during a demo: the player's own progress is back before the quit's
        // last saves.
        if (eng::Engine::quitRequested() && attract) attract->Abandon();
        if (eng::Engine::quitRequested()) return false;

        double dt;
        if (screenshotRun) {
            // Simulated time at the fixed step: the picture at --at is the same on any machine, and
            // only the frame that is saved is drawn.
            dt = options.dt;
            drawThisFrame = eng::Time::unscaledTimeD() + dt >= options.screenshotAt - 1e-9;
        } else {
            double delay = platform::kWeb ? 0.0 : fe->pacer().DelayBeforeNextFrame(Now());
            if (delay > 0.0005) SDL_Delay(static_cast<Uint32>(delay * 1000));
            double t = Now();
            dt = t - last;
            last = t;
            if (frames > 0 && dt > worst) worst = dt;
            if (frames > 0) frameTimes.push_back(static_cast<float>(dt));
            ++frames;
        }
        sdk::Platform::SetDisplay(fe->window().pixelWidth(), fe->window().pixelHeight(), dpi);
        front::OpenAlDevice::WatchInstalled(Now());
        fe->BeginFrame(static_cast<float>(dt));
        if (player) player->BeforeFrame();
        if (autoplay) autoplay->BeforeFrame();
        if (attract) attract->BeforeFrame(fe->movedLately());
        eng::Engine::Frame(dt);
        if (player && player->failed()) {
            std::cerr << ErrorLine(player->error());
            status = 2;
            return false;
        }
        if (eng::Engine::quitRequested()) return false;
        // The world is heard from the camera on top, as it is seen.
        if (const eng::Camera* ear = eng::Camera::Top())
            eng::AudioListener::SetPose(ear->transform().position(), ear->transform().rotation());
        eng::AudioListener::PlaceSources();

        if (screenshotRun && drawThisFrame) {
            if (fe->SaveScreenshot(options.screenshotFile)) {
                eng::Log::Line("screenshot: ", options.screenshotFile);
            } else {
                eng::Log::Error("cannot write the screenshot " + options.screenshotFile);
                status = 3;
            }
            return false;
        }
        fe->Present();
        if (frames == 1) eng::Log::Line("front: first frame shown");
        if (options.until && eng::Time::unscaledTimeD() >= *options.until) eng::Engine::Quit();
        return true;
    }

    void Finish() {
        if (attract) attract->Abandon();
        if (frames > 1) {
            double secs = Now() - start;
            auto ms = [](double seconds) { return static_cast<int>(seconds * 10000) / 10.0; };
            auto percentile = [&](int p) {
                const size_t at =
                    std::min(frameTimes.size() - 1, frameTimes.size() * static_cast<size_t>(p) / 100);
                std::nth_element(frameTimes.begin(), frameTimes.begin() + static_cast<std::ptrdiff_t>(at),
                                 frameTimes.end());
                return static_cast<double>(frameTimes[at]);
            };
            eng::Log::Line("front: ", frames, " frames in ", static_cast<int>(secs * 10) / 10.0, " s, ",
                           ms(secs / static_cast<double>(frames)), " ms a frame, p50 ", ms(percentile(50)),
                           " p95 ", ms(percentile(95)), " p99 ", ms(percentile(99)), " ms, slowest ",
                           ms(worst), " ms; graphics ", eng::Graphics::Name(fe->graphics().quality), " at ",
                           fe->graphics().scale, "%");
        }
        eng::Engine::renderHook = nullptr;
        // The services go back to what they knew before the window (tests run several fronts).
        sdk::Platform::interactive = wasInteractive;
        sdk::Platform::SetDisplay(wasWidth, wasHeight, wasDpi);
        eng::AudioDevice::Set(nullptr);
        fe.reset();
    }
};

// The log file in the state folder, opened with the run's header; a run without one goes on.
void OpenRunLog(WindowedRun& run) {
    std::string error;
    std::string stateDir = platform::StateDir();
    if (stateDir.empty() || !run.logFile.Open(stateDir, error))
        eng::Log::Warning("no log file: " + (stateDir.empty() ? std::string("no home directory") : error));
    front::LogStartHeader(run.logFile.path());
}

// A script drives the windowed game as it drives a headless run (menus walked to the screen a
// --screenshot should show); it is checked in full before the window opens. False with the error
// line written when it cannot be read.
bool LoadDriver(const AppOptions& options, WindowedRun& run) {
    std::string error;
    if (!options.scriptFile.empty()) {
        Script script;
        if (!Script::Load(options.scriptFile, script, error)) {
            std::cerr << ErrorLine(error);
            return false;
        }
        run.player.emplace(std::move(script));
    } else if (options.demo) {
        Script script;
        if (!Script::Parse(content::DemoScript(), "demo script", script, error)) {
            std::cerr << ErrorLine(error);
            return false;
        }
        run.player.emplace(std::move(script));
    }

    if (options.autoplay) {
        bot::Skill skill = bot::Skill::Expert;
        bot::ParseSkill(options.skill, skill);
        run.autoplay.emplace(skill, options.seed);
    }
    return true;
}

// The window this run opens: the command line wins over the stored window options for this run (a
// --screenshot run always takes its own size), without changing them.
front::FrontEnd::Config WindowConfig(const AppOptions& options, const front::AppSettings& settings,
                                     bool screenshotRun) {
    front::FrontEnd::Config config;
    config.window.width = options.sizeSet || screenshotRun ? options.width : settings.windowWidth;
    config.window.height = options.sizeSet || screenshotRun ? options.height : settings.windowHeight;
    config.window.fullscreen =
        (options.windowModeSet ? options.fullscreen : settings.fullscreen) && !screenshotRun;
    // A --screenshot run is for docs and tests: no window on screen, and no vsync wait per frame.
    config.window.hidden = screenshotRun;
    config.window.vsync = settings.vsync && !screenshotRun;
    config.offscreen = screenshotRun;
    config.window.gles = options.gles || settings.gles;
    config.releaseDrawOnlyMeshes = true;  // one renderer for the whole run
    return config;
}

// A person sits in front of this window: ad panels run on their own timers and links open in the
// desktop's browser. A --screenshot run is a picture, so it keeps the scripted behaviour. What the
// services knew before is kept for Finish.
void ShareWindowWithServices(WindowedRun& run) {
    run.wasInteractive = sdk::Platform::interactive;
    run.wasWidth = sdk::Platform::screenWidth;
    run.wasHeight = sdk::Platform::screenHeight;
    run.wasDpi = sdk::Platform::screenDpi;
    sdk::Platform::interactive = !run.screenshotRun;
    // The large banner is laid out on the real window, whatever its size now. A --screenshot run
    // leaves the density out (160 dpi), so its picture is the same on every machine.
    run.dpi = run.screenshotRun ? 0.f : platform::DisplayDpi(run.fe->window().sdl());
}

// With --level the game's scene was built before the script, the bot and the input bindings came:
// the buttons they name are checked now. False with the error line written.
bool CheckDriversOnBuiltScene() {
    if (eng::SceneManager::ActiveSceneName() != "GamePlay") return true;
    try {
        content::CheckNamedButtons();
    } catch (const content::DataError& e) {
        std::cerr << ErrorLine(e.what());
        return false;
    }
    return true;
}

}  // namespace

int RunWindowed(const AppOptions& options) {
    auto run = std::make_shared<WindowedRun>();
    run->options = options;
    OpenRunLog(*run);
    if (!LoadDriver(options, *run)) return 2;

    const bool screenshotRun = !options.screenshotFile.empty();
    run->screenshotRun = screenshotRun;
    front::AppSettings settings = front::AppSettings::Load();
    // --graphics holds the level for this run, without changing the stored option.
    if (options.graphics >= 0) settings.graphics = options.graphics;
    std::string error;
    run->fe = front::FrontEnd::Open(WindowConfig(options, settings, screenshotRun), error);
    if (!run->fe) {
        eng::Log::Error(error);
        return 1;
    }
    if (!CheckDriversOnBuiltScene()) return 2;
    front::FrontEnd& fe = *run->fe;
    front::LogDisplayHeader(fe.window());
    OptionsScreen::runningGles = platform::GlIsEs() ? 1 : 0;
    OptionsScreen::glesOnly = platform::GlIsEsOnly();
    fe.SetScreenshotDir(platform::ScreenshotDir(eng::PlayerPrefs::DataDir(), options.dataDir));
    fe.ApplySettings(settings);
    // A --screenshot run stays silent: it is a picture, often taken on a machine with no listener.
    if (!screenshotRun) {
        front::OpenAlDevice::Install();
        front::LogAudioHeader();
    }
    ShareWindowWithServices(*run);

    // Nobody drives this window but a person: a minute idle on the main menu brings the bot's demo.
    if (!screenshotRun && !options.autoplay && !run->player) {
        run->attract.emplace(options.seed);
        bot::AttractMode* attract = &*run->attract;
        fe.onPress = [attract] { return attract->OnPress(); };
    }

    WindowedRun* r = run.get();
    eng::Engine::renderHook = [r] {
        if (r->drawThisFrame) r->fe->RenderFrame();
    };

    fe.SetFrameCap(settings.frameCap);
    run->frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    run->last = run->start = run->Now();
    platform::RunFrames([run] { return run->Step(); }, [run] { run->Finish(); });
    return run->status;
}

}  // namespace app
