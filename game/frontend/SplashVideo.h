// The start-up scene's driver: shows the loading indicator a moment after the title card appears and
// loads the game scene in the background, which replaces the splash once it is ready.
#pragma once

#include <string>

#include "engine/core/GameObject.h"

class SplashVideo : public eng::Behaviour {
  public:
    std::string sceneToLoad = "GamePlay";
    eng::Ref<eng::GameObject> dummyloading;

    void Start() override;
    eng::Routine SceneLoad();
};
