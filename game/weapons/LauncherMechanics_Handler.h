// The robot's rocket launcher: fires one homing missile per press and re-arms 10 s after each shot.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class LauncherMechanics_Handler : public eng::Behaviour {
  public:
    // false when a missile has just been fired, true when the launcher is ready again.
    static inline eng::Event<LauncherMechanics_Handler, bool> SetRocketButton{
        "LauncherMechanics_Handler.SetRocketButton"};

    eng::Ref<eng::GameObject> rocketSpawn_Point;
    eng::Ref<eng::GameObject> rocket;  // the missile template

    // Does not refuse a press during the wait: the greyed-out HUD button is what prevents it.
    void rocketLauncher_Clicked();

  private:
    eng::Routine Rearm();
    eng::Routine Launch();
};
