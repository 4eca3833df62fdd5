// Named input the game reads: axes, buttons and keys. Nothing here polls hardware: the app's
// keyboard/gamepad/touch mapping, the on-screen controls and headless scripts write values, the
// game's components read them.
//
// Axes ("Horizontal", "Vertical", "Horizontal_Touch", "Vertical_Touch", "PlaneHorizontal",
// "PlaneVertical", or any other name) hold the last value set; an axis never set reads 0.
// Buttons and keys are held or not; GetButtonDown/GetButtonUp (GetKeyDown/GetKeyUp) report a change
// from the moment it is made until the end of the frame that follows it: a change made between frames
// (app events, script steps) is seen during the whole next frame, one made inside a frame (a UI
// callback, an Update) for the rest of that frame. Engine::Frame calls EndFrame() as its last step.
// A press and release before the same frame report both edges in that frame.
// Key names are lower case, as the app maps them: "escape" (the Android back key), "left shift",
// "space", "return", "a".."z", "0".."9", "up", "down", "left", "right".
#pragma once

#include <string>
#include <vector>

namespace eng {

class Input {
  public:
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name) { return GetAxis(name); }
    static void SetAxis(const std::string& name, float value);
    // While held every axis reads 0 (a cut-scene has taken the controls away); values set meanwhile
    // are kept and read again once released. A scene load releases it.
    static void HoldAxes(bool held);
    static bool axesHeld();

    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    static void SetButton(const std::string& name, bool held);

    // Key names are compared case-insensitively ("Escape" == "escape").
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    static void SetKey(const std::string& name, bool held);
    static bool anyKey();
    // The keys whose down edge is live (pressed since the end of the frame before), in name order:
    // what a "press a key" prompt waits for.
    static std::vector<std::string> KeysDown();

    // Ends the frame's edges (called by the frame loop).
    static void EndFrame();
    // Scene load: the controls that fed axes and buttons are gone, so axes read 0 and buttons are
    // released (without edges). Keys are physical and stay as they are.
    static void ResetSceneInputs();
    // Everything back to a fresh process (tests).
    static void Reset();
};

}  // namespace eng
