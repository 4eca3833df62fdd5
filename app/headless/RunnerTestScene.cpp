#include "app/headless/Session.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace app {

namespace {

// Logs a heartbeat once a second of game time, so a headless run shows its clock moving, and
// answers the two buttons the way a menu would.
class RunnerTestMenu : public eng::Behaviour {
  public:
    void Start() override { StartRoutine(Beat()); }
    void PlayClicked() {
        ++plays_;
        eng::Log::Info("RunnerTest: play " + std::to_string(plays_));
    }
    void QuitClicked() { eng::Engine::Quit(); }

  private:
    eng::Routine Beat() {
        for (int n = 1;; ++n) {
            co_await eng::Seconds(1.0);
            eng::Log::Info("RunnerTest: " + std::to_string(n) + " s");
        }
    }
    int plays_ = 0;
};

}  // namespace

void RegisterRunnerTestScene() {
    eng::SceneManager::Register(kRunnerTestScene, [](eng::Scene&) {
        eng::GameObject* root = eng::GameObject::Create("RunnerTest");
        auto* menu = root->AddComponent<RunnerTestMenu>();
        eng::GameObject* buttons = eng::GameObject::Create("Menu", root);
        eng::GameObject::Create("Play", buttons)
            ->AddComponent<eng::Button>()
            ->AddListener("RunnerTestMenu.PlayClicked", [menu] { menu->PlayClicked(); });
        eng::GameObject::Create("Quit", buttons)
            ->AddComponent<eng::Button>()
            ->AddListener("RunnerTestMenu.QuitClicked", [menu] { menu->QuitClicked(); });
    });
}

}  // namespace app
