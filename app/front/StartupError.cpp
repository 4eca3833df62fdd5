#include "app/front/StartupError.h"

#include <SDL.h>

#include <cstdlib>

#include "app/front/LogFile.h"
#include "app/front/WindowedApp.h"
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
    canvas->AddComponent<StartupErrorScreen>()->reason = reason;
}

}  // namespace

void ReportStartupError(const app::AppOptions& options, const std::string& reason) {
    const std::string stateDir = StateDirFor(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    const std::string logPath = stateDir.empty() ? std::string() : stateDir + "/mechshift.log";
    eng::SceneManager::Register(kScene, [reason, logPath](eng::Scene&) { BuildScreen(reason, logPath); });
    eng::SceneManager::LoadNow(kScene);
    // A script was written for the game, not for this screen; --until still ends an unattended run.
    app::AppOptions screen = options;
    screen.scriptFile.clear();
    screen.demo = false;
    const int status = app::RunWindowed(screen);
    eng::SceneManager::Unload();
    if (status != 1 || !options.screenshotFile.empty()) return;

    // No window: the log file and the desktop's own message box.
    LogFile logFile;
    std::string error;
    if (!stateDir.empty() && logFile.Open(stateDir, error)) {
        eng::Log::SetStderr(false);
        eng::Log::Error(reason);
        eng::Log::SetStderr(true);
    }
    std::string text = "Mechshift cannot start:\n\n" + reason;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Mechshift", text.c_str(), nullptr) != 0)
        eng::Log::Warning(std::string("cannot show a message box either: ") + SDL_GetError());
}

}  // namespace front
