#include "content/Scenes.h"

#include "content/GamePlayScene.h"
#include "sdk/AdMediation.h"

namespace content {

void RegisterScenes() {
    eng::SceneManager::Register("GamePlay", BuildGamePlay);
    // Scripts may talk to the ad stand-in before the game scene is up.
    sdk::AdMediation::RegisterCommands();
}

std::string DemoScript() {
    return {};
}

}  // namespace content
