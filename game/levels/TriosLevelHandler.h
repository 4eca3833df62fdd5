// The hostage mission (the trios level): criminals shoot a civilian and run; the first hostage is
// offered for rescue, and a fade to black later moves the pick-up to the second one.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {
class Image;
}

class TriosLevelHandler : public eng::Behaviour {
  public:
    static inline eng::Event<TriosLevelHandler> ShowLevelObjective{"TriosLevelHandler.ShowLevelObjective"};
    // Raised while the screen is black, with the second pick-up point.
    static inline eng::Event<TriosLevelHandler, eng::GameObject*> SetPickUpPosition{
        "TriosLevelHandler.SetPickUpPosition"};
    static inline eng::Event<TriosLevelHandler> OnExitPickingPosition{
        "TriosLevelHandler.OnExitPickingPosition"};

    eng::Ref<eng::GameObject> cutSceneCam;
    eng::Ref<eng::GameObject> dummyCriminals;  // children 0 and 1 carry path movers and "run"
    eng::Ref<eng::GameObject> dummyCivilians;  // child 0 plays "GotShot"
    eng::Ref<eng::GameObject> pickingPosition1;
    eng::Ref<eng::GameObject> realCivilian;
    eng::Ref<eng::GameObject> realCriminals;
    eng::Ref<eng::GameObject> pickingPosition2;
    eng::Ref<eng::GameObject> realCivilian2;
    float delayTime = 4.f;
    float fadeAmount = 0.1f;
    float fadeDelay = 0.05f;
    eng::Ref<eng::Image> blackImage;  // full screen
    eng::Color temp{0.f, 0.f, 0.f, 0.f};

    void OnEnable() override;
    // Authored-event operations.
    void ShowPickingPosition();
    void ShowCriminals();

  private:
    eng::Routine PoliceStationHandling();
    eng::Routine FadeInOutHandler();
};
