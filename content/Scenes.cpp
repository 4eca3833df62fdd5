#include "content/Scenes.h"

#include "content/Data.h"
#include "content/GamePlayScene.h"
#include "content/frontend/Art.h"
#include "content/frontend/Screens.h"
#include "content/services/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "sdk/AdMediation.h"

namespace content {

void CheckNamedButtons() {
    const auto unbound = eng::NamedLabels::UnboundNamedLabels();
    if (unbound.empty()) return;
    const auto& first = unbound.front();
    throw DataError(first.who + ": '" + first.label + "' names no button of the game" +
                    (unbound.size() > 1 ? " (and " + std::to_string(unbound.size() - 1) + " more)" : ""));
}

void RegisterScenes() {
    // The app's first scene; it loads "GamePlay" in the background.
    // What a build drew or synthesised for the first time is kept on disk for the next start.
    auto storing = [](void (*build)(eng::Scene&)) {
        return [build](eng::Scene& scene) {
            build(scene);
            art::StoreCache();
            ClipSynth::StoreCache();
        };
    };
    eng::SceneManager::Register("Splash", storing(BuildSplash));
    // The game's scene holds every button of the game: what scripts and drivers name is checked here.
    eng::SceneManager::Register("GamePlay", [build = storing(BuildGamePlay)](eng::Scene& scene) {
        build(scene);
        CheckNamedButtons();
    });
    // Scripts may talk to the ad stand-in before the game scene is up.
    sdk::AdMediation::RegisterCommands();
}

// The built-in demo: a first launch from the splash through consent, the welcome bonus, level
// selection (declining the tutorial) and the guided first robot purchase into level 0, then a minute
// of play (walk, turn, fire, fly, pause and resume). Times are seconds of real time since start.
std::string DemoScript() {
    return R"(# First launch: the splash decides when the consent dialog comes up; then the welcome bonus and
# level selection.
at 0 wait ConsentScript.YesClicked 30
at 0.5 click ConsentScript.YesClicked
at 1.9 click welcomebonus.Onclaim
at 3.9 click MainMenuHandler.PlayButtonClicked
# A newcomer is offered the tutorial; the demo goes straight to the missions.
at 4.5 click TutorialOffer.NotNowClicked
# Level 0, then robot selection with its guided first purchase.
at 5.9 click LevelCard0
at 7.9 click BuyButton
at 8.9 click YesButton
at 9.9 click PurchaseOkButton
at 11.9 click RobotSelectionHandler.SelectClicked
# Select asks for an interstitial; the player closes it.
at 12.9 ad close
# In the level: the loading and the opening decide when the objective comes up; the robot's controls
# follow it.
at 12.9 wait ObjectiveDialogueHandler.OkButtonClicked 60
at 2.5 click ObjectiveDialogueHandler.OkButtonClicked
at 2.5 wait GamePlayManager.OnFireDown 30
# A minute of play.
at 1.5 axis Vertical 0.6
at 2.5 press GamePlayManager.OnFireDown
# The gang waits at the crossing ahead, left and right of the street: stop and turn to the left one.
at 9 axis Vertical 0
at 9 axis Horizontal_Touch -0.6
at 10.5 axis Horizontal_Touch 0
at 17.5 release GamePlayManager.OnFireUp
at 18.5 axis Vertical 0
at 19.5 axis Horizontal_Touch 0.4
at 21.5 axis Horizontal_Touch 0
at 22.5 click GpUiManager.flyButtonPressed
at 23.5 axis Vertical 1
at 29.5 click GpUiManager.flyButtonPressed
at 33.5 axis Vertical 0
at 35.5 click GpUiManager.ShowPauseDialogue
at 37 ad close
at 38.5 click PauseHandler.ResumeClicked
at 39.5 axis Vertical 0.6
at 40.5 press GamePlayManager.OnFireDown
at 47.5 release GamePlayManager.OnFireUp
at 49.5 axis Vertical 0
)";
}

}  // namespace content
