#include "app/front/StartupError.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "app/front/GlWindow.h"
#include "app/front/LogFile.h"
#include "app/front/UiPainter.h"
#include "app/front/WindowedApp.h"
#include "app/headless/ErrorLine.h"
#include "app/headless/HeadlessRunner.h"
#include "app/headless/Session.h"
#include "app/platform/Platform.h"
#include "content/Data.h"
#include "content/frontend/Widgets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace front {

namespace {

constexpr const char* kScene = "StartupError";

// Writes the reason to the log once the window's log file is open, and quits on the keys a player
// reaches for to dismiss a message (the pad's A and Start arrive as Space and Escape).
class StartupErrorScreen : public eng::Behaviour {
  public:
    std::string reason;

    void Start() override {
        // The caller has printed the line on stderr already.
        eng::Log::SetStderr(false);
        eng::Log::Error(reason);
        eng::Log::SetStderr(true);
    }
    void Update() override {
        for (const char* key : {"return", "escape", "space"})
            if (eng::Input::GetKeyDown(key)) eng::Engine::Quit();
    }
};

// The failed start's own line, as stderr had it: the log gets it word for word.
std::string& FailedReason() {
    static std::string reason;
    return reason;
}

void BuildScreen(const std::string& reason, const std::string& logPath) {
    using namespace content::widgets;
    GameObject* canvas = Canvas(nullptr, "StartupErrorCanvas");
    FullPicture(canvas, "Backdrop", nullptr, Color(0.04f, 0.06f, 0.12f, 1.f));
    Dialog d = MakeDialog(canvas, "StartupError", "CANNOT START", {1500.f, 700.f}, colors::Danger());
    d.root->SetActive(true);
    Label(d.panel, "Reason", reason, At(0.5f, 0.5f, 0.f, 90.f, 1340.f, 260.f),
          TextStyle{46, Color::White(), eng::TextAnchor::MiddleCenter, true, false});
    std::string hint = "Nothing was changed. Put this right, then start Mechshift again.";
    if (!logPath.empty()) hint += "\nThis is also in " + logPath;
    Label(d.panel, "Hint", hint, At(0.5f, 0.5f, 0.f, -90.f, 1340.f, 130.f),
          TextStyle{32, Color(0.8f, 0.85f, 0.95f, 1.f), eng::TextAnchor::MiddleCenter, false, false});
    TextButton(
        d.panel, "QuitButton", "QUIT", At(0.5f, 0.f, 0.f, 100.f, 360.f, 130.f), colors::Info(),
        "StartupError.QuitClicked", [] { eng::Engine::Quit(); }, 54);
    canvas->AddComponent<StartupErrorScreen>()->reason = FailedReason();
}

// The options of the start that failed: the screen opens the window they ask for (a --screenshot
// run takes its picture of it).
app::AppOptions& FailedStart() {
    static app::AppOptions options;
    return options;
}

// The reason in the game's own window, under CANNOT START with a QUIT button, as the game looks;
// false when no window could be opened.
bool ShowInGameScreen(const std::string& reason) {
    const std::string stateDir = StateDirFor(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    const std::string logPath = stateDir.empty() ? std::string() : stateDir + "/mechshift.log";
    eng::SceneManager::Register(kScene, [reason, logPath](eng::Scene&) { BuildScreen(reason, logPath); });
    eng::SceneManager::LoadNow(kScene);
    // A script was written for the game, not for this screen; --until still ends an unattended run.
    app::AppOptions screen = FailedStart();
    screen.scriptFile.clear();
    screen.demo = false;
    const int status = app::RunWindowed(screen);
    eng::SceneManager::Unload();
    return status != 1;
}

// A window of the game's own, drawn with its own font, for a desktop where SDL's message box has
// nothing to show itself with (no zenity, no core X fonts). Closed by OK, Enter, Escape or the window.
bool OwnMessageWindow(const std::string& title, const std::string& text) {
    WindowConfig config;
    config.title = title;
    config.width = 640;
    config.height = 280;
    std::string error;
    auto window = GlWindow::Open(config, error);
    if (!window) return false;
    UiPainter painter;
    if (!painter.Init(error)) return false;
    for (;;) {
        const int w = window->pixelWidth(), h = window->pixelHeight();
        const float s = static_cast<float>(h) / 280.f;
        const UiRect ok{w * 0.5f - 70 * s, h - 70 * s, 140 * s, 48 * s};
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
                return true;
            if (e.type == SDL_KEYDOWN &&
                (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
                 e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_SPACE))
                return true;
            if (e.type == SDL_MOUSEBUTTONUP) {
                const float x = static_cast<float>(e.button.x) * w / std::max(1, window->width());
                const float y = static_cast<float>(e.button.y) * h / std::max(1, window->height());
                if (x >= ok.x && x <= ok.x + ok.w && y >= ok.y && y <= ok.y + ok.h) return true;
            }
        }
        glViewport(0, 0, w, h);
        glClearColor(0.11f, 0.13f, 0.19f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        painter.Begin(w, h);
        const int size = static_cast<int>(17 * s);
        painter.Text(text, FontFace::Regular, size, TextBox{24 * s, 20 * s, w - 48 * s, h - 110 * s},
                     eng::Color::White());
        painter.Image(ok, {0.2f, 0.55f, 0.95f, 1.f});
        painter.Text("OK", FontFace::Bold, static_cast<int>(22 * s),
                     TextBox{ok.x, ok.y, ok.w, ok.h, HAlign::Center, VAlign::Middle, false},
                     eng::Color::White());
        painter.End();
        window->Swap();
        SDL_Delay(30);
    }
}

bool ShowMessage(const std::string& title, const std::string& text) {
    // The game's own screen opens a log file of its own, which would push aside the log of a game
    // that already runs on this folder: a second instance keeps to the message box.
    const bool anotherRuns = text.rfind("Another Mechshift is running", 0) == 0;
    if (!anotherRuns && ShowInGameScreen(text)) return true;
    // No game window: SDL shows this with or without SDL_Init, through the desktop's own dialog
    // when it can.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0)
        return true;
    eng::Log::Info(std::string("no system message box (") + SDL_GetError() +
                   "): the game's own window shows it");
    return OwnMessageWindow(title, text);
}

}  // namespace

MessageBox showMessageBox = ShowMessage;

std::string StartupErrorText(const std::string& error) {
    std::string text = error;
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (text.rfind("Another Mechshift is running", 0) == 0)
        return text +
               ".\n\nOnly one Mechshift can play on a data folder at a time. Switch to the game "
               "that is already open, or close it and start again.";
    return text + ".";
}

int ReportStartupError(const std::string& error, int status, std::ostream& err) {
    err << app::ErrorLine(error);
    FailedReason() = error;
    if (!showMessageBox || !showMessageBox("Mechshift cannot start", StartupErrorText(error)))
        eng::Log::Warning("no window could show why Mechshift cannot start");
    return status;
}

int StartWindowed(app::AppOptions& options, std::ostream& out, std::ostream& err) {
    FailedStart() = options;
    platform::Init();
    // In the browser the frames run after this function has been left and its locals destroyed: the
    // session lives on the heap there, for as long as the page.
    auto held = std::make_unique<app::Session>();
    app::Session& session = platform::kWeb ? *held.release() : *held;
    std::string error;
    if (!app::UseFreshDemoProfile(options, out, error)) return ReportStartupError(error, 1, err);
    if (int status = session.Begin(options, error); status != 0) {
        // Nothing of the running game is touched: its lock, its store and its log file stay its own.
        session.End();
        return ReportStartupError(error, status, err);
    }
    int status = 1;
    try {
        status = app::RunWindowed(options);
    } catch (const content::DataError& e) {
        // A data file read as a scene is built names itself and its field; one that is missing is
        // an install fault (1), one that is wrong is bad input (2).
        err << app::ErrorLine(e.what());
        status = dynamic_cast<const content::DataMissingError*>(&e) ? 1 : 2;
    }
    session.End();
    return status;
}

}  // namespace front
