#include "app/front/InputMapper.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiSystem.h"
#include "game/hud/ControlPrompts.h"
#include "game/hud/DialogInputLock.h"
#include "game/services/AdsUtility.h"
#include "game/state/KeyBindings.h"

namespace front {

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Subtracts the dead zone and rescales the rest, so the output grows from 0 at the edge instead of
// jumping to 0.15: an input of 0.1 gives 0, 0.575 gives 0.425 / 0.85 = 0.5, and 1 still gives 1.
// copysign mirrors this for negative values.
float Deadzone(float v) {
    const float dz = 0.15f;
    if (std::abs(v) < dz) return 0.f;
    return (v - std::copysign(dz, v)) / (1.f - dz);
}

// Pixels per second of drag or mouse motion that turn the view as fast as a full stick does. Mouse
// values are not clamped to a full stick: sensitivity alone sets the gain.
constexpr float kFullLookSpeed = 900.f;

}  // namespace

InputMapper::InputMapper(InputBindings bindings) : bindings_(std::move(bindings)) {
    // A desktop player has the keyboard and mouse in hand until they touch something else.
    ControlPrompts::SetKind(InputKind::KeyboardMouse);
    const std::string who = "the keyboard and gamepad bindings (app/front/InputBindings.cpp)";
    for (const auto* table : {&bindings_.actionButtons, &bindings_.keyButtons})
        for (const auto& [name, labels] : *table)
            for (const std::string& label : labels) named_.Add(label, who + ", " + name);
    for (const std::string& label : bindings_.focusLostButtons) named_.Add(label, who);
}

// The floor of one pixel keeps joystickRadius() above zero, and Update divides by it.
void InputMapper::SetScreen(float pixelWidth, float pixelHeight, float uiScale) {
    width_ = std::max(1.f, pixelWidth);
    height_ = std::max(1.f, pixelHeight);
    eng::Canvas::uiScale = std::clamp(uiScale, 0.5f, 3.f);
    eng::UiSystem::SetScreenSize(width_, height_);
}

// Labels are the outer loop, so the order of the table beats the order of the buttons: with the
// tutorial's and the HUD's fly buttons both active, the tutorial's label comes first and wins.
// Returns null when no label matches a button that is interactable and allowed by the dialog lock.
eng::Button* InputMapper::FindButton(const std::vector<std::string>& labels) const {
    auto buttons = eng::Button::ActiveButtons();
    for (const std::string& label : labels)
        for (eng::Button* b : buttons) {
            if (!b->IsInteractable() || !DialogInputLock::Allows(*b)) continue;
            auto all = b->Labels();
            if (std::find(all.begin(), all.end(), label) != all.end()) return b;
        }
    return nullptr;
}

bool InputMapper::OverUi(float x, float y) const {
    float sx = x, sy = y, sw = width_, sh = height_;
    if (eng::UiSystem::HitTest(sx, sy, sw, sh)) return true;
    // A panel without a handler still takes the touch (a dialog's backdrop blocks the joystick).
    bool over = false;
    eng::UiSystem::Walk(sw, sh, [&](const eng::UiElement& e) {
        if (over || !e.blocksRaycasts) return;
        const eng::Rect& r = e.screenRect;
        if (sx < r.x || sx > r.x + r.width || sy < r.y || sy > r.y + r.height) return;
        for (auto* g : e.object->GetComponents<eng::Graphic>())
            if (g->enabled() && g->raycastTarget) over = true;
    });
    return over;
}

// The check for an earlier hold comes before the holder is recorded, so a repeated key-down from
// the same holder, or a second device on the same key, presses nothing again. The engine key is
// set before the labels are looked up, because keys without a button still need their state.
void InputMapper::PressKeyButton(const std::string& holder, const std::string& key) {
    bool wasHeld = false;
    for (auto& [h, k] : holders_)
        if (k == key) wasHeld = true;
    holders_[holder] = key;
    if (wasHeld) return;
    eng::Input::SetKey(key, true);
    const std::vector<std::string>* labels = LabelsFor(key);
    if (!labels) return;
    eng::Button* b = FindButton(*labels);
    if (!b) {
        // The control is not on screen: the HUD says why when it knows (no flying car on this level).
        if (!DialogInputLock::Locked()) ControlPrompts::ExplainMissing(*labels);
        return;
    }
    // The posted call runs later, when the button may be gone, so it carries a Ref and tests it
    // again.
    eng::Ref<eng::Button> ref(b);
    heldButtons_[key] = ref;
    // Presses run in the UI step of the frame, as a touch on the button would.
    eng::Engine::PostUi([ref] {
        if (eng::Button* btn = ref.get()) btn->PointerDown();
    });
}

// Works from the key stored at the press, not from the current bindings, so rebinding an action
// while its key is held cannot leave the old key down. The holder is erased first so that the loop
// sees only the others.
void InputMapper::ReleaseKeyButton(const std::string& holder) {
    auto h = holders_.find(holder);
    if (h == holders_.end()) return;
    std::string key = h->second;
    holders_.erase(h);
    for (auto& [other, k] : holders_)
        if (k == key) return;  // another device still holds the key
    eng::Input::SetKey(key, false);
    auto it = heldButtons_.find(key);
    if (it == heldButtons_.end()) return;
    eng::Ref<eng::Button> ref = it->second;
    heldButtons_.erase(it);
    eng::Engine::PostUi([ref] {
        if (eng::Button* btn = ref.get()) {
            // A hold that something else ended (a dialog, a cut-scene) is not a tap.
            const bool held = btn->pressed();
            if (btn->PointerUp() && held) btn->Click();
        }
    });
}

// An action without a table entry, such as moveForward in the defaults, falls through to the fixed
// keys and then to null. The pointer refers into bindings_, so don't keep it across a change to
// the tables.
const std::vector<std::string>* InputMapper::LabelsFor(const std::string& key) const {
    std::string action = KeyBindings::ActionOf(key);
    if (auto it = bindings_.actionButtons.find(action);
        !action.empty() && it != bindings_.actionButtons.end())
        return &it->second;
    if (auto it = bindings_.keyButtons.find(key); it != bindings_.keyButtons.end()) return &it->second;
    return nullptr;
}

// The result can be an empty string when the action has no key, so callers test for that before
// pressing.
std::string InputMapper::KeyOf(const std::string& actionOrKey) {
    return KeyBindings::Find(actionOrKey) ? KeyBindings::KeyFor(actionOrKey) : actionOrKey;
}

void InputMapper::KeyDown(const std::string& key) {
    ControlPrompts::SetKind(InputKind::KeyboardMouse);
    std::string k = Lower(key);
    // A key the menus take never enters holders_, so it sets no engine key and does not count as
    // movement in Update.
    if (NavDown("key:" + k, NavOfKey(k)) == NavResult::Taken) return;
    PressKeyButton("key:" + k, k);
}

void InputMapper::KeyUp(const std::string& key) {
    if (NavUp("key:" + Lower(key))) return;
    ReleaseKeyButton("key:" + Lower(key));
}

void InputMapper::GamepadButton(const std::string& name, bool down) {
    // Before the menus take it: a pad-only player's first A on a dialog already switches the words.
    if (down) ControlPrompts::SetKind(InputKind::Gamepad);
    if (down) {
        NavResult nav = NavDown("pad:" + name, NavOfPad(name));
        if (nav == NavResult::Taken) return;
        // B is the pad's back button wherever a menu has the focus, as Escape is.
        if (nav == NavResult::BackKey) return PressKeyButton("pad:" + name, "escape");
    } else if (NavUp("pad:" + name)) {
        return;
    }
    auto it = bindings_.gamepadKeys.find(name);
    if (it == bindings_.gamepadKeys.end()) return;
    if (down) {
        std::string key = KeyOf(it->second);
        if (!key.empty()) PressKeyButton("pad:" + name, key);
    } else
        ReleaseKeyButton("pad:" + name);
}

// The zone is chosen here and kept until the pointer lifts, however far it moves. On a
// 1280-pixel-wide screen a touch at x = 639 starts the joystick and one at 640 starts the look
// pad. A second down with the same id first lifts the old one, so its UI press or fire hold is not
// left behind.
void InputMapper::PointerDown(int id, float x, float y) {
    if (pointers_.count(id)) PointerUp(id, x, y);
    ControlPrompts::SetKind(id == 0 ? InputKind::KeyboardMouse : InputKind::Touch);
    Pointer p;
    p.start = p.last = {x, y};
    eng::UiFocus::SetVisible(false);
    if (OverUi(x, y)) {
        p.zone = Zone::Ui;
        eng::UiSystem::PointerDown(id, x, y);
    } else if (id == 0) {
        p.zone = Zone::Fire;
        MouseFire(true);
    } else {
        p.zone = x < width_ * 0.5f ? Zone::Joystick : Zone::Look;
    }
    pointers_[id] = p;
}

void InputMapper::PointerMove(int id, float x, float y) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    if (p.zone == Zone::Ui) eng::UiSystem::PointerMove(id, x, y);
    // Moves add up because several can arrive in one frame; this must run before last is
    // overwritten below.
    if (p.zone == Zone::Look) p.pending += eng::Vec2(x, y) - p.last;
    p.last = {x, y};
}

void InputMapper::PointerUp(int id, float x, float y) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Zone zone = it->second.zone;
    pointers_.erase(it);
    if (zone == Zone::Ui) eng::UiSystem::PointerUp(id, x, y);
    if (zone == Zone::Fire) MouseFire(false);
}

void InputMapper::MouseFire(bool down) {
    if (!down) {
        ReleaseKeyButton("mouse");
        return;
    }
    std::string key = KeyOf(bindings_.mouseFireKey);
    if (!key.empty()) PressKeyButton("mouse", key);
}

// Uses the lowest-id joystick pointer, the same one Update reads, so the drawn knob matches the
// movement. At a height of 720 the radius is 86.4 pixels, so a 200-pixel drag to the right draws
// the knob 86.4 pixels from the centre.
InputMapper::StickView InputMapper::joystick() const {
    StickView v;
    for (auto& [id, p] : pointers_) {
        if (p.zone != Zone::Joystick) continue;
        eng::Vec2 off = p.last - p.start;
        float r = joystickRadius();
        if (glm::length(off) > r) off = glm::normalize(off) * r;
        v = {true, p.start, p.start + off};
        break;
    }
    return v;
}

void InputMapper::MouseLook(float dx, float dy) {
    if (dx != 0.f || dy != 0.f) ControlPrompts::SetKind(InputKind::KeyboardMouse);
    mouseLook_ += eng::Vec2(dx, dy);
}

void InputMapper::MouseMoved() {
    ControlPrompts::SetKind(InputKind::KeyboardMouse);
}

void InputMapper::GamepadStick(bool right, float x, float y) {
    eng::Vec2& stick = right ? stickRight_ : stickLeft_;
    // The dead zone is applied before the test below, so the small drift of a resting stick does
    // not switch the prompts to the gamepad.
    stick = {Deadzone(x), Deadzone(y)};
    if (stick != eng::Vec2(0.f)) ControlPrompts::SetKind(InputKind::Gamepad);
}

// Holder names are copied first because ReleaseKeyButton erases from the map being walked.
// Pointers are dropped without PointerUp: a fire hold has already ended through its "mouse"
// holder, and the UI is told once through CancelPointers.
void InputMapper::ReleaseAll() {
    std::vector<std::string> holders;
    for (auto& [h, k] : holders_) holders.push_back(h);
    for (auto& h : holders) ReleaseKeyButton(h);
    bool anyUi = false;
    for (auto& [id, p] : pointers_) anyUi |= p.zone == Zone::Ui;
    pointers_.clear();
    if (anyUi) eng::UiSystem::CancelPointers();
    stickLeft_ = stickRight_ = mouseLook_ = {0.f, 0.f};
    std::vector<std::string> nav;
    for (auto& [h, ref] : navHeld_) nav.push_back(h);
    for (auto& h : nav) NavUp(h, false);
    repeatNav_ = stickNav_ = Nav::None;
}

void InputMapper::FocusLost() {
    ReleaseAll();
    eng::Button* b = FindButton(bindings_.focusLostButtons);
    if (!b) return;
    eng::Ref<eng::Button> ref(b);
    eng::Engine::PostUi([ref] {
        eng::Button* btn = ref.get();
        if (!btn) return;
        // The pause it makes shows no interstitial: the player is away, and would come back to one.
        AdsUtility::interstitialsHeld = true;
        btn->Click();
        AdsUtility::interstitialsHeld = false;
    });
}

// Compares with the last value written, not the last computed, so slow changes are not lost: steps
// of 0.00004 are written on the third, when they add up to 0.00012.
void InputMapper::WriteAxes(const std::vector<std::string>& names, float value, float& last) {
    if (std::abs(value - last) < 1e-4f) return;
    last = value;
    for (const std::string& n : names) eng::Input::SetAxis(n, value);
}

// Removing the entry from heldButtons_ is what stops the later ReleaseKeyButton from clicking;
// holders_ is left alone, so the key still counts as held. Entries whose button no longer exists
// are dropped too.
void InputMapper::LetGoOfControls() {
    for (auto it = heldButtons_.begin(); it != heldButtons_.end();) {
        eng::Button* b = it->second.get();
        if (b && DialogInputLock::Allows(*b)) {
            ++it;
            continue;
        }
        // The key stays down, but its release will tap nothing: the press belonged to the level.
        eng::Ref<eng::Button> ref = it->second;
        it = heldButtons_.erase(it);
        eng::Engine::PostUi([ref] {
            if (eng::Button* btn = ref.get(); btn && btn->pressed()) btn->PointerUp();
        });
    }
}

void InputMapper::Update(float dt) {
    // Nothing a player does reaches the robot under a dialog or the pause.
    const bool locked = DialogInputLock::Locked();
    if (locked) LetGoOfControls();
    NavUpdate(dt);
    bool fwd = false, back = false, left = false, right = false;
    for (auto& [h, k] : holders_) {
        std::string action = KeyBindings::ActionOf(k);
        fwd |= action == "moveForward";
        back |= action == "moveBack";
        left |= action == "moveLeft";
        right |= action == "moveRight";
    }
    // Opposite keys cancel to 0, which then lets the joystick or stick steer. Two keys at right
    // angles give (1, 1), which is not scaled to unit length.
    eng::Vec2 keys(static_cast<float>(right) - static_cast<float>(left),
                   static_cast<float>(fwd) - static_cast<float>(back));
    eng::Vec2 stick{0.f};
    eng::Vec2 pad{0.f};
    bool joystick = false;
    // Only the first joystick pointer steers, but the motion of all look pointers is summed. Their
    // pending motion is cleared even while locked, so a drag made under a dialog does not swing
    // the view afterwards.
    for (auto& [id, p] : pointers_) {
        if (p.zone == Zone::Joystick && !joystick) {
            eng::Vec2 off = (p.last - p.start) / joystickRadius();
            if (glm::length(off) > 1.f) off = glm::normalize(off);
            stick = {off.x, -off.y};  // screen y grows downwards
            joystick = true;
        }
        if (p.zone == Zone::Look) {
            pad += p.pending;
            p.pending = {0.f, 0.f};
        }
    }
    if (keys != eng::Vec2(0.f))
        move_ = keys;
    else if (joystick)
        move_ = stick;
    else
        move_ = {stickLeft_.x, -stickLeft_.y};

    // Screen y grows downwards; looking up is a positive axis.
    float rate = dt > 0 ? 1.f / (dt * kFullLookSpeed) : 0.f;
    // Pixels become a speed, so the turn does not depend on the frame rate: at dt = 1/60 the rate
    // is 1/15, and 15 pixels in that frame give 1, a full stick. A dt of 0 gives rate 0, and that
    // frame's motion is dropped.
    eng::Vec2 drag = (pad + mouseLook_) * rate * settings_.lookSensitivity;
    drag.y = settings_.invertY ? drag.y : -drag.y;
    eng::Vec2 stickLook =
        glm::clamp(stickRight_, eng::Vec2(-1.f), eng::Vec2(1.f)) * settings_.padLookSensitivity;
    stickLook.y = settings_.padInvertY ? stickLook.y : -stickLook.y;
    look_ = drag + stickLook;
    mouseLook_ = {0.f, 0.f};
    // Zeroing comes before WriteAxes so that axes still deflected when the lock began are written
    // back to 0.
    if (locked) move_ = look_ = {0.f, 0.f};

    WriteAxes(bindings_.moveX, move_.x, lastMoveX_);
    WriteAxes(bindings_.moveY, move_.y, lastMoveY_);
    WriteAxes(bindings_.lookX, look_.x, lastLookX_);
    WriteAxes(bindings_.lookY, look_.y, lastLookY_);
}

}  // namespace front
