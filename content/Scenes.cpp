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

// The built-in demo: a first launch from the splash through consent, the welcome bonus, level
// selection (declining the tutorial) and the guided first robot purchase into level 0, then a minute of play (walk, turn,
// fire, fly, pause and resume). Times are seconds of real time since start.
std::string DemoScript() {
    return R"(# First launch: consent, the welcome bonus, into level selection.
at 0.6 click ConsentScript.YesClicked
at 2.0 click welcomebonus.Onclaim
at 4.0 click MainMenuHandler.PlayButtonClicked
# A newcomer is offered the tutorial; the demo goes straight to the missions.
at 4.6 click TutorialOffer.NotNowClicked
# Level 0, then robot selection with its guided first purchase.
at 6.0 click LevelCard0
at 8.0 click BuyButton
at 9.0 click YesButton
at 10.0 click PurchaseOkButton
at 12.0 click RobotSelectionHandler.SelectClicked
# Select asks for an interstitial; the player closes it.
at 13.0 ad close
# In the level: the objective at 10 s, then a minute of play.
at 24.5 click ObjectiveDialogueHandler.OkButtonClicked
at 26 axis Vertical 0.6
at 27 press GamePlayManager.OnFireDown
at 42 release GamePlayManager.OnFireUp
at 43 axis Vertical 0
at 44 axis Horizontal_Touch 0.4
at 46 axis Horizontal_Touch 0
at 47 click GpUiManager.flyButtonPressed
at 48 axis Vertical 1
at 54 click GpUiManager.flyButtonPressed
at 58 axis Vertical 0
at 60 click GpUiManager.ShowPauseDialogue
at 61.5 ad close
at 63 click PauseHandler.ResumeClicked
at 64 axis Vertical 0.6
at 65 press GamePlayManager.OnFireDown
at 72 release GamePlayManager.OnFireUp
at 74 axis Vertical 0
)";
}

}  // namespace content
