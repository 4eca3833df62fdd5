// The menu half of InputMapper: which keys and pad buttons navigate, and how a held direction
// repeats. The focus itself (what is reachable, where a move goes) is eng::UiFocus's.
#include <cmath>

#include "app/front/InputMapper.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFocus.h"

namespace front {

namespace {

// A held direction moves once, then again after a pause, then steadily.
constexpr float kRepeatDelay = 0.4f;
constexpr float kRepeatEvery = 0.12f;
// The stick counts as pushed past this, and as let go below the lower mark.
constexpr float kStickPush = 0.5f;
constexpr float kStickLetGo = 0.3f;

eng::NavDirection DirectionOf(InputMapper::Nav n) {
    switch (n) {
        case InputMapper::Nav::Up:
            return eng::NavDirection::Up;
        case InputMapper::Nav::Down:
            return eng::NavDirection::Down;
        case InputMapper::Nav::Left:
            return eng::NavDirection::Left;
        default:
            return eng::NavDirection::Right;
    }
}

bool IsDirection(InputMapper::Nav n) {
    return n == InputMapper::Nav::Up || n == InputMapper::Nav::Down || n == InputMapper::Nav::Left ||
           n == InputMapper::Nav::Right;
}

}  // namespace

InputMapper::Nav InputMapper::NavOfKey(const std::string& key) {
    if (key == "up") return Nav::Up;
    if (key == "down") return Nav::Down;
    if (key == "left") return Nav::Left;
    if (key == "right") return Nav::Right;
    if (key == "return" || key == "keypad enter") return Nav::Confirm;
    if (key == "escape") return Nav::Back;
    return Nav::None;
}

InputMapper::Nav InputMapper::NavOfPad(const std::string& button) {
    if (button == "dpup") return Nav::Up;
    if (button == "dpdown") return Nav::Down;
    if (button == "dpleft") return Nav::Left;
    if (button == "dpright") return Nav::Right;
    if (button == "a") return Nav::Confirm;
    if (button == "b" || button == "start" || button == "back") return Nav::Back;
    return Nav::None;
}

InputMapper::NavResult InputMapper::NavDown(const std::string& holder, Nav nav) {
    if (nav == Nav::None || navHeld_.count(holder)) return NavResult::Game;
    // Rebinding a key: every key is the game's until it is bound. Escape cancels through the screen's
    // own back binding.
    if (eng::UiFocus::capturingKeys() && holder.rfind("key:", 0) == 0) return NavResult::Game;
    if (!eng::UiFocus::Active()) return NavResult::Game;
    eng::Selectable* target = nullptr;
    if (IsDirection(nav)) {
        eng::UiFocus::SetVisible(true);
        eng::UiFocus::Move(DirectionOf(nav));
        repeatHolder_ = holder;
        repeatNav_ = nav;
        repeatIn_ = kRepeatDelay;
    } else if (nav == Nav::Confirm) {
        eng::UiFocus::SetVisible(true);
        target = eng::UiFocus::Current();
    } else {
        // A screen with no back button of its own (the main menu: its back key asks to quit, a level:
        // it pauses) leaves Escape to the game. One with a back button that cannot be pressed yet (an
        // ad's Close in its first seconds) keeps it from what lies below.
        bool hasBack = false;
        target = eng::UiFocus::CancelButton(&hasBack);
        if (!hasBack) return NavResult::BackKey;
    }
    eng::Ref<eng::Selectable> ref(target);
    navHeld_[holder] = ref;
    // Presses run in the UI step of the frame, as a tap on the control would.
    if (target)
        eng::Engine::PostUi([ref] {
            if (eng::Selectable* s = ref.get()) s->SubmitPress();
        });
    return NavResult::Taken;
}

bool InputMapper::NavUp(const std::string& holder, bool act) {
    auto it = navHeld_.find(holder);
    if (it == navHeld_.end()) return false;
    eng::Ref<eng::Selectable> ref = it->second;
    navHeld_.erase(it);
    if (repeatHolder_ == holder) repeatNav_ = Nav::None;
    if (ref)
        eng::Engine::PostUi([ref, act] {
            eng::Selectable* s = ref.get();
            if (!s) return;
            if (act) {
                s->SubmitRelease();
            } else if (auto* b = dynamic_cast<eng::Button*>(s)) {
                b->PointerUp();
            }
        });
    return true;
}

void InputMapper::NavUpdate(float dt) {
    // The left stick: pushed past the mark, its main direction is held as a d-pad's would be.
    Nav stick = Nav::None;
    float ax = std::abs(stickLeft_.x), ay = std::abs(stickLeft_.y);
    float reach = stickNav_ == Nav::None ? kStickPush : kStickLetGo;
    if (std::max(ax, ay) > reach)
        stick =
            ax > ay ? (stickLeft_.x > 0 ? Nav::Right : Nav::Left) : (stickLeft_.y > 0 ? Nav::Down : Nav::Up);
    if (stick != stickNav_) {
        NavUp("stick", false);
        stickNav_ = Nav::None;
        if (stick != Nav::None && NavDown("stick", stick) == NavResult::Taken) stickNav_ = stick;
    }

    if (repeatNav_ == Nav::None) return;
    repeatIn_ -= dt;
    if (repeatIn_ > 0.f) return;
    repeatIn_ = kRepeatEvery;
    if (eng::UiFocus::Active()) eng::UiFocus::Move(DirectionOf(repeatNav_));
}

}  // namespace front
