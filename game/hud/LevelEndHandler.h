// The buttons of the level-complete and level-fail dialogs: next, home, restart and the revive video.
// Next and restart arm the navigation flags; the hub then reloads the scene.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class Image;
}

class LevelEndHandler : public eng::Behaviour {
  public:
    // The first handler to reach its first frame; a destroyed one counts as absent.
    static inline eng::Ref<LevelEndHandler> instance1;
    static inline eng::Event<LevelEndHandler> OnNextPressed{"LevelEndHandler.OnNextPressed"};
    static inline eng::Event<LevelEndHandler> OnRestartPressed{"LevelEndHandler.OnRestartPressed"};

    eng::Ref<eng::GameObject> revive_dilog;
    eng::Ref<eng::GameObject> RobotSelection;
    eng::Ref<eng::GameObject> LevelSelection;
    eng::Ref<eng::GameObject> levelFailDialogue;
    eng::Ref<eng::Image> timeFiller;
    eng::Ref<eng::Image> reviveFiller;

    void NextClicked();
    void HomeClicked();
    void RestartClicked();
    void WatchVideoClicked();
    void RewardedVideoComplete();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    eng::Routine WaitForVideoEnd();

    eng::Subscriptions subs_;
    eng::RoutineHandle videoWait_;
};
