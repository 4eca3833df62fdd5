#include "game/hud/DialogInputLock.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/hud/ControlHold.h"

namespace {
// Behind the pause dialog the world runs at 0.00001; the end-of-level slow motion (0.05) is not a
// pause, and its dialogs lock by being open.
constexpr float kPausedBelow = 0.01f;
}  // namespace

bool DialogInputLock::Locked() {
    const DialogInputLock* lock = current_.get();
    return lock && lock->LockedNow();
}

bool DialogInputLock::Allows(const eng::Button& button) {
    const DialogInputLock* lock = current_.get();
    return !lock || !lock->LockedNow() || !lock->IsControl(*button.gameObject());
}

bool DialogInputLock::LockedNow() const {
    if (eng::Time::timeScale() < kPausedBelow) return true;
    for (const auto& ref : dialogs)
        if (eng::GameObject* d = ref.get(); d && d->activeInHierarchy()) return true;
    return false;
}

bool DialogInputLock::IsControl(const eng::GameObject& o) const {
    for (const eng::GameObject* p = &o; p; p = p->parent())
        for (const auto& ref : controls)
            if (ref.get() == p) return true;
    return false;
}

void DialogInputLock::OnEnable() {
    current_ = this;
    wasLocked_ = false;
}

void DialogInputLock::OnDisable() {
    if (current_.get() == this) current_ = nullptr;
}

void DialogInputLock::LateUpdate() {
    // After the frame's routines, which is where the hub opens its dialogs: the guns stop in the
    // frame the dialog comes up.
    const bool locked = LockedNow();
    if (locked && !wasLocked_) LetGo();
    wasLocked_ = locked;
}

void DialogInputLock::LetGo() {
    for (const auto& ref : controls) ControlHold::LetGoUnder(ref.get());
}
