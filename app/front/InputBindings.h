// What each key, gamepad button and screen zone drives: the HUD button a key presses (by the label
// of the button's binding, "GpUiManager.flyButtonPressed"), the axes the movement and look controls
// feed, and the button pressed when the window loses focus. The HUD's authors own these tables: a
// label that no button on screen carries makes its key do nothing but its engine key state.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace front {

struct InputBindings {
    // Key name (lower case, as eng::Input names keys) → the labels tried in order; the first active,
    // interactable button that carries one of them is pressed while the key is held.
    std::map<std::string, std::vector<std::string>> keyButtons;
    // Gamepad button or trigger name ("a", "b", "x", "y", "leftshoulder", "rightshoulder",
    // "lefttrigger", "righttrigger", "dpleft", "dpup", "dpright", "dpdown", "start", "back") → the
    // key it stands for.
    std::map<std::string, std::string> gamepadKeys;
    // The key a left click on no UI control stands for (firing in the 3D view).
    std::string mouseFireKey = "f";
    // Tried in order when the window loses focus (the game's own pause during a level).
    std::vector<std::string> focusLostButtons;
    // Axes fed by WASD / arrows, the left stick and the on-screen movement joystick.
    std::vector<std::string> moveX, moveY;
    // Axes fed by mouse look (right button held), the right stick and the look pad.
    std::vector<std::string> lookX, lookY;

    static InputBindings Defaults();
};

}  // namespace front
