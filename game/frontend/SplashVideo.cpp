#include "game/frontend/SplashVideo.h"

#include "engine/core/Engine.h"

void SplashVideo::Start() {
    StartRoutine(SceneLoad());
}

eng::Routine SplashVideo::SceneLoad() {
    co_await eng::Seconds(0.1);
    dummyloading->SetActive(true);
    // Not awaited: the loaded scene replaces this one, routines included, when it is ready.
    eng::SceneManager::LoadSceneAsync(sceneToLoad);
}
