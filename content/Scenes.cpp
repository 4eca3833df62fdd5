#include "content/Scenes.h"

#include "content/GamePlayScene.h"
#include "content/frontend/Screens.h"
#include "engine/core/Engine.h"
#include "sdk/AdMediation.h"

namespace content {

void RegisterScenes() {
    // The app's first scene; it loads "GamePlay" in the background.
    eng::SceneManager::Register("Splash", BuildSplash);
    eng::SceneManager::Register("GamePlay", BuildGamePlay);
    // Scripts may talk to the ad stand-in before the game scene is up.
    sdk::AdMediation::RegisterCommands();
}

std::string DemoScript() {
    return {};
}

}  // namespace content
