#include "app/front/WindowedApp.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "app/front/FrontEnd.h"
#include "app/front/LogFile.h"
#include "app/front/LogHeader.h"
#include "app/front/OpenAlDevice.h"
#include "app/headless/ErrorLine.h"
#include "app/headless/Script.h"
#include "content/Scenes.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/store/PlayerPrefs.h"
#include "sdk/Platform.h"

namespace app {

namespace {

std::string ScreenshotDirFor(const AppOptions& options) {
    // The store knows the data directory it settled on; before it is open, the same rules as its own.
    if (!eng::PlayerPrefs::DataDir().empty()) return eng::PlayerPrefs::DataDir() + "/screenshots";
    if (!options.dataDir.empty()) return options.dataDir + "/screenshots";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/mechshift/screenshots";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/mechshift/screenshots";
    return "screenshots";
}

}  // namespace

int RunWindowed(const AppOptions& options) {
    front::LogFile logFile;
    std::string stateDir = front::StateDirFor(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    std::string error;
    if (stateDir.empty() || !logFile.Open(stateDir, error))
        eng::Log::Warning("no log file: " + (stateDir.empty() ? std::string("no home directory") : error));
    front::LogStartHeader(logFile.path());

    // A script drives the windowed game as it drives a headless run (menus walked to the screen a
    // --screenshot should show); it is checked in full before the window opens.
    std::optional<ScriptPlayer> player;
    if (!options.scriptFile.empty()) {
        Script script;
        if (!Script::Load(options.scriptFile, script, error)) {
            std::cerr << ErrorLine(error);
            return 2;
        }
        player.emplace(std::move(script));
    } else if (options.demo) {
        Script script;
        if (!Script::Parse(content::DemoScript(), "demo script", script, error)) {
            std::cerr << ErrorLine(error);
            return 2;
        }
        player.emplace(std::move(script));
    }

    const bool screenshotRun = !options.screenshotFile.empty();
    front::AppSettings settings = front::AppSettings::Load();
    // --graphics holds the level for this run, without changing the stored option.
    if (options.graphics >= 0) settings.graphics = options.graphics;
    front::FrontEnd::Config config;
    // The command line wins over the stored window options for this run (a --screenshot run always
    // takes its own size), without changing them.
    config.window.width = options.sizeSet || screenshotRun ? options.width : settings.windowWidth;
    config.window.height = options.sizeSet || screenshotRun ? options.height : settings.windowHeight;
    config.window.fullscreen =
        (options.windowModeSet ? options.fullscreen : settings.fullscreen) && !screenshotRun;
    // A --screenshot run is for docs and tests: no window on screen, and no vsync wait per frame.
    config.window.hidden = screenshotRun;
    config.window.vsync = settings.vsync && !screenshotRun;
    config.offscreen = screenshotRun;
    config.releaseDrawOnlyMeshes = true;  // one renderer for the whole run
    auto fe = front::FrontEnd::Open(config, error);
    if (!fe) {
        eng::Log::Error(error);
        return 1;
    }
    front::LogDisplayHeader(fe->window());
    fe->SetScreenshotDir(ScreenshotDirFor(options));
    fe->ApplySettings(settings);
    // A --screenshot run stays silent: it is a picture, often taken on a machine with no listener.
    if (!screenshotRun) {
        front::OpenAlDevice::Install();
        front::LogAudioHeader();
    }

    // A person sits in front of this window: ad panels run on their own timers and links open in
    // the desktop's browser. A --screenshot run is a picture, so it keeps the scripted behaviour.
    const bool wasInteractive = sdk::Platform::interactive;
    const int wasWidth = sdk::Platform::screenWidth, wasHeight = sdk::Platform::screenHeight;
    const float wasDpi = sdk::Platform::screenDpi;
    sdk::Platform::interactive = !screenshotRun;
    // The large banner is laid out on the real window, whatever its size now. A --screenshot run
    // leaves the density out (160 dpi), so its picture is the same on every machine.
    float dpi = 0.f;
    int display = SDL_GetWindowDisplayIndex(fe->window().sdl());
    if (screenshotRun || display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0.f;
    auto updateDisplay = [&] {
        sdk::Platform::SetDisplay(fe->window().pixelWidth(), fe->window().pixelHeight(), dpi);
    };

    bool drawThisFrame = true;
    eng::Engine::renderHook = [&] {
        if (drawThisFrame) fe->RenderFrame();
    };

    fe->SetFrameCap(settings.frameCap);
    int status = 0;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
    double last = now();
    const double start = last;
    long frames = 0;
    double worst = 0;
    std::vector<float> frameTimes;  // every frame's time but the first, for the percentiles at exit
    for (;;) {
        if (!fe->PumpEvents()) eng::Engine::Quit();
        if (eng::Engine::quitRequested()) break;

        double dt;
        if (screenshotRun) {
            // Simulated time at the fixed step: the picture at --at is the same on any machine, and
            // only the frame that is saved is drawn.
            dt = options.dt;
            drawThisFrame = eng::Time::unscaledTimeD() + dt >= options.screenshotAt - 1e-9;
        } else {
            double delay = fe->pacer().DelayBeforeNextFrame(now());
            if (delay > 0.0005) SDL_Delay(static_cast<Uint32>(delay * 1000));
            double t = now();
            dt = t - last;
            last = t;
            if (frames > 0 && dt > worst) worst = dt;
            if (frames > 0) frameTimes.push_back(static_cast<float>(dt));
            ++frames;
        }
        updateDisplay();
        front::OpenAlDevice::WatchInstalled(now());
        fe->BeginFrame(static_cast<float>(dt));
        if (player) player->BeforeFrame();
        eng::Engine::Frame(dt);
        if (player && player->failed()) {
            std::cerr << ErrorLine(player->error());
            status = 2;
            break;
        }
        if (eng::Engine::quitRequested()) break;

        if (screenshotRun && drawThisFrame) {
            if (fe->SaveScreenshot(options.screenshotFile)) {
                eng::Log::Line("screenshot: ", options.screenshotFile);
            } else {
                eng::Log::Error("cannot write the screenshot " + options.screenshotFile);
                status = 3;
            }
            break;
        }
        fe->Present();
        if (options.until && eng::Time::unscaledTimeD() >= *options.until) eng::Engine::Quit();
    }
    if (frames > 1) {
        double secs = now() - start;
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
                       " p95 ", ms(percentile(95)), " p99 ", ms(percentile(99)), " ms, slowest ", ms(worst),
                       " ms; graphics ", eng::Graphics::Name(fe->graphics().quality), " at ",
                       fe->graphics().scale, "%");
    }
    eng::Engine::renderHook = nullptr;
    // The services go back to what they knew before the window (tests run several fronts).
    sdk::Platform::interactive = wasInteractive;
    sdk::Platform::SetDisplay(wasWidth, wasHeight, wasDpi);
    eng::AudioDevice::Set(nullptr);
    fe.reset();
    return status;
}

}  // namespace app
