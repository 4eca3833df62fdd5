// A place the tutorial sends the player to: the first time the player walks (or flies) into its
// trigger it moves the tutorial on, to the flying stage or, on the final point, to the landing.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class Collider;
}

class TutorialHandler;

class TutorialWalkPoint : public eng::Behaviour {
  public:
    eng::Ref<TutorialHandler> tutorialHandler;
    bool isLevelComplete = false;  // the final point
    bool once = false;

    void OnTriggerEnter(eng::Collider& other) override;
};
