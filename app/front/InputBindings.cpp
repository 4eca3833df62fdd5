#include "app/front/InputBindings.h"

namespace front {

InputBindings InputBindings::Defaults() {
    InputBindings b;
    b.actionButtons = {
        // The HUD's fire button spins the miniguns up on press and stops them on release; in the flying
        // car it holds the car's guns.
        {"fire", {"GamePlayManager.OnFireDown", "FlightGun.Fire"}},
        // The tutorial's FLY sits over the HUD's while it is shown; its completion panel goes on.
        {"fly",
         {"TutorialHandler.FlyButtonClicked", "TutorialExit.ContinueClicked",
          "GpUiManager.flyButtonPressed"}},
        {"rocket", {"GpUiManager.rocketFireButtonPressed"}},
        {"pickUp", {"GpUiManager.pickUpButtonPressed"}},
        {"arm", {"GpUiManager.equipWeaponButtonPressed"}},
        {"robot", {"GpUiManager.SwitchRobotModePressed"}},
        {"car", {"GpUiManager.GroundCarActivePressed", "GpUiManager.SwitchJetModePressed"}},
        {"flyingCar", {"GpUiManager.FlyingCarPressed"}},
        {"boost", {"GpUiManager.JetBoostPressed"}},
    };
    b.keyButtons = {
        // Escape is also the back key the menus read themselves; in a level it pauses and resumes.
        {"escape",
         {"OptionsScreen.BackClicked", "PauseHandler.ResumeClicked", "GpUiManager.ShowPauseDialogue",
          "TutorialExit.SkipClicked"}},
        // Enter confirms the objective and moves on from a completed level.
        {"return",
         {"ObjectiveDialogueHandler.OkButtonClicked", "LevelEndHandler.NextClicked",
          "TutorialExit.ContinueClicked"}},
    };
    b.gamepadKeys = {
        {"a", "fly"},
        {"b", "pickUp"},
        {"x", "fire"},
        {"y", "rocket"},
        {"leftshoulder", "arm"},
        {"rightshoulder", "boost"},
        {"righttrigger", "fire"},
        {"lefttrigger", "boost"},
        {"dpleft", "robot"},
        {"dpup", "car"},
        {"dpright", "flyingCar"},
        {"start", "escape"},
        {"back", "escape"},
    };
    b.focusLostButtons = {"GpUiManager.ShowPauseDialogue"};
    // The robot walks on "Horizontal"/"Vertical", the flying car steers on the "Plane" axes and the
    // orbit camera turns on the "_Touch" axes.
    b.moveX = {"Horizontal", "PlaneHorizontal"};
    b.moveY = {"Vertical", "PlaneVertical"};
    b.lookX = {"Horizontal_Touch"};
    b.lookY = {"Vertical_Touch"};
    return b;
}

}  // namespace front
