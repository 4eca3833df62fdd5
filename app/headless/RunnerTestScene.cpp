#include "app/headless/Session.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace app {

namespace {

// Logs a heartbeat once a second of game time, so a headless run shows its clock moving.
class RunnerHeartbeat : public eng::Behaviour {
  public:
    void Start() override { StartRoutine(Beat()); }

  private:
    eng::Routine Beat() {
        for (int n = 1;; ++n) {
            co_await eng::Seconds(1.0);
            eng::Log::Info("RunnerTest: " + std::to_string(n) + " s");
        }
    }
};

}  // namespace

void RegisterRunnerTestScene() {
    eng::SceneManager::Register(kRunnerTestScene, [](eng::Scene&) {
        eng::GameObject* root = eng::GameObject::Create("RunnerTest");
        root->AddComponent<RunnerHeartbeat>();
    });
}

}  // namespace app
