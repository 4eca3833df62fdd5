// Turns the player's devices into what the game reads: engine key states, presses of HUD buttons
// (through the binding table), UI pointer presses, and the movement and look axes. Knows nothing of
// SDL: the front end translates window events into these calls, and tests call them directly.
//
// Touches and clicks on a UI control go to the UI (pointer down and up, so holding works). A touch
// on no control starts a floating joystick on the left part of the screen (the movement axes) or a
// look pad on the right part (the look axes). Axes are written only when the value this mapper
// computes changes, so an on-screen joystick of the HUD that writes the same axes is not overridden.
// While a dialog is open or the game is paused (DialogInputLock) keys press no control of the level
// and the axes read still. Every device event also tells the HUD which kind of input is in use, so its
// prompts name the right controls.
//
// While a menu or dialog has the focus (eng::UiFocus), the arrows, the d-pad and the left stick move
// it (held, they repeat), Enter and A confirm the focused control, Escape, B, Start and Back press
// the group's back button; other keys and buttons, and every key when no menu has the focus, act as
// in play. Keys taken by the menus stay out of the game until released.
#pragma once

#include <map>
#include <string>

#include "app/front/InputBindings.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace eng {
class Button;
class Selectable;
}  // namespace eng

namespace front {

struct InputSettings {
    // Mouse and touch drag.
    float lookSensitivity = 1.f;
    bool invertY = false;
    // The right stick.
    float padLookSensitivity = 1.f;
    bool padInvertY = false;
};

class InputMapper {
  public:
    // What a key or pad button does in the menus.
    enum class Nav { None, Up, Down, Left, Right, Confirm, Back };

    explicit InputMapper(InputBindings bindings = InputBindings::Defaults());

    // The frame in pixels (y down) and the UI-scale setting (applied to every canvas), for the UI
    // hit test and the zones.
    void SetScreen(float pixelWidth, float pixelHeight, float uiScale);
    void SetSettings(const InputSettings& s) { settings_ = s; }
    InputBindings& bindings() { return bindings_; }

    // Keys by their physical name (game/state/KeyBindings.h): what they do comes from the player's
    // bindings at the moment of the press.
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    // Pointer 0 is the mouse's left button; touches use their own ids. Positions in frame pixels.
    void PointerDown(int id, float x, float y);
    void PointerMove(int id, float x, float y);
    void PointerUp(int id, float x, float y);
    // Relative mouse motion while looking (right button held, or the pointer captured), in pixels.
    // It turns the view by the sensitivity with no ceiling: a fast flick is a fast turn.
    void MouseLook(float dx, float dy);
    // The mouse is in hand again (after a touch): prompts name the keyboard and mouse.
    void MouseMoved();
    // The left button while the pointer is captured for looking: always fire, never the UI.
    void MouseFire(bool down);
    // Stick values -1..1 (y down as SDL reports it); triggers 0..1 go through GamepadButton.
    void GamepadStick(bool right, float x, float y);
    void GamepadButton(const std::string& name, bool down);
    // Lifts everything held: keys, pointers, sticks (the window lost focus or a pad was unplugged).
    void ReleaseAll();
    // The window lost focus: presses the focus-lost button when one is on screen.
    void FocusLost();

    // Once per frame, before the engine's frame: writes the axes that changed.
    void Update(float dt);

    // The movement and look values computed last (tests, the HUD overlay).
    eng::Vec2 move() const { return move_; }
    eng::Vec2 look() const { return look_; }
    // Where the floating joystick stands while a finger holds it (the front draws it there).
    struct StickView {
        bool active = false;
        eng::Vec2 centre{0.f}, knob{0.f};  // frame pixels, y down
    };
    StickView joystick() const;
    // How far from its centre the floating joystick reaches, in pixels.
    float joystickRadius() const { return height_ * 0.12f; }

  private:
    enum class Zone { Ui, Joystick, Look, Fire };
    struct Pointer {
        Zone zone = Zone::Ui;
        eng::Vec2 start{0.f}, last{0.f};
        eng::Vec2 pending{0.f};  // look movement not yet turned into an axis value
    };

    eng::Button* FindButton(const std::vector<std::string>& labels) const;
    bool OverUi(float x, float y) const;
    // A holder (a keyboard key, a pad button, the mouse) holds a key; the key is down while any
    // holder holds it, and its HUD button is pressed on the first hold and released on the last.
    void PressKeyButton(const std::string& holder, const std::string& key);
    // The labels a key presses: its action's, else its own as a fixed key.
    const std::vector<std::string>* LabelsFor(const std::string& key) const;
    // An action id stands for the key bound to it; anything else is a key already.
    static std::string KeyOf(const std::string& actionOrKey);
    void ReleaseKeyButton(const std::string& holder);
    // Under a dialog or the pause: lets go of the controls the held keys press.
    void LetGoOfControls();
    void WriteAxes(const std::vector<std::string>& names, float value, float& last);
    // Menu navigation (NavigationMapper.cpp). A press goes to the menus, is left to the game, or is
    // a back press the screen leaves to the game's back key (the main menu's: asking to quit).
    enum class NavResult { Game, Taken, BackKey };
    static Nav NavOfKey(const std::string& key);
    static Nav NavOfPad(const std::string& button);
    NavResult NavDown(const std::string& holder, Nav nav);
    // Lets go of what the holder pressed; `act` false drops the press without acting (focus lost).
    bool NavUp(const std::string& holder, bool act = true);
    void NavUpdate(float dt);

    InputBindings bindings_;
    eng::NamedLabels named_;  // the bindings' labels, checked once the game's scene is built
    InputSettings settings_;
    float width_ = 1280, height_ = 720;
    std::map<std::string, std::string> holders_;                // holder → key
    std::map<std::string, eng::Ref<eng::Button>> heldButtons_;  // key → the button it holds down
    std::map<int, Pointer> pointers_;
    eng::Vec2 stickLeft_{0.f}, stickRight_{0.f};
    eng::Vec2 mouseLook_{0.f};
    eng::Vec2 move_{0.f}, look_{0.f};
    float lastMoveX_ = 0, lastMoveY_ = 0, lastLookX_ = 0, lastLookY_ = 0;
    // Holders whose press went to the menus, and the control each presses (confirm and back).
    std::map<std::string, eng::Ref<eng::Selectable>> navHeld_;
    // The direction held by a key, the d-pad or the stick, and when it repeats.
    std::string repeatHolder_;
    Nav repeatNav_ = Nav::None;
    float repeatIn_ = 0.f;
    Nav stickNav_ = Nav::None;
};

}  // namespace front
