// What each action, fixed key, gamepad button and screen zone drives: the HUD button an action's key
// presses (by the label of the button's binding, "GpUiManager.flyButtonPressed"), the axes the movement and
// look controls feed, and the button pressed when the window loses focus. The HUD's authors own these tables:
// a label that no button on screen carries makes its key do nothing but its engine key state.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace front {

struct InputBindings {
    // Action id (game/state/KeyBindings.h: "fire", "fly" …) → the labels tried in order; the first
    // active, interactable button that carries one of them is pressed while the action's key is held.
    // Which key that is, the player decides on the options screen.
    std::map<std::string, std::vector<std::string>> actionButtons;
    // Keys that keep their meaning (lower case, as eng::Input names keys: "escape", "return") → the
    // labels tried in order, as for actions.
    std::map<std::string, std::vector<std::string>> keyButtons;
    // Gamepad button or trigger name ("a", "b", "x", "y", "leftshoulder", "rightshoulder",
    // "lefttrigger", "righttrigger", "dpleft", "dpup", "dpright", "dpdown", "start", "back") → the
    // action it presses (its key is held for it), or a fixed key.
    std::map<std::string, std::string> gamepadKeys;
    // The action (or key) a left click on no UI control stands for (firing in the 3D view).
    std::string mouseFireKey = "fire";
    // Tried in order when the window loses focus (the game's own pause during a level).
    std::vector<std::string> focusLostButtons;
    // Axes fed by the movement keys, the left stick and the on-screen movement joystick.
    std::vector<std::string> moveX, moveY;
    // Axes fed by mouse look, the right stick and the look pad.
    std::vector<std::string> lookX, lookY;

    static InputBindings Defaults();
};

}  // namespace front
