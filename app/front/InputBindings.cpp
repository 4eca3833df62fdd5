#include "app/front/InputBindings.h"

namespace front {

InputBindings InputBindings::Defaults() {
    InputBindings b;
    b.keyButtons = {
        // The HUD's fire button spins the miniguns up on press and stops them on release; in the flying
        // car it holds the car's guns.
        {"f", {"GamePlayManager.OnFireDown", "GpUiManager.fireButtonPressed", "FlightGun.Fire"}},
        // The tutorial's FLY sits over the HUD's while it is shown; its completion panel goes on.
        {"space",
         {"TutorialHandler.FlyButtonClicked", "TutorialExit.ContinueClicked",
          "GpUiManager.flyButtonPressed"}},
        {"r", {"GpUiManager.rocketFireButtonPressed"}},
        {"e", {"GpUiManager.pickUpButtonPressed"}},
        {"q", {"GpUiManager.equipWeaponButtonPressed"}},
        {"1", {"GpUiManager.SwitchRobotModePressed"}},
        {"2", {"GpUiManager.GroundCarActivePressed", "GpUiManager.SwitchJetModePressed"}},
        {"3", {"GpUiManager.FlyingCarPressed"}},
        {"left shift", {"GpUiManager.JetBoostPressed"}},
        // Escape is also the back key the menus read themselves; in a level it pauses and resumes.
        {"escape",
         {"PauseHandler.ResumeClicked", "GpUiManager.ShowPauseDialogue", "TutorialExit.SkipClicked"}},
        // Enter confirms the objective and moves on from a completed level.
        {"return",
         {"ObjectiveDialogueHandler.OkButtonClicked", "LevelEndHandler.NextClicked",
          "TutorialExit.ContinueClicked"}},
    };
    b.gamepadKeys = {
        {"a", "space"},
        {"b", "e"},
        {"x", "f"},
        {"y", "r"},
        {"leftshoulder", "q"},
        {"rightshoulder", "left shift"},
        {"righttrigger", "f"},
        {"lefttrigger", "left shift"},
        {"dpleft", "1"},
        {"dpup", "2"},
        {"dpright", "3"},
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
