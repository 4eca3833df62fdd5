/*
 * Releases controls that would otherwise stay held. LateUpdate records whether the button is
 * pressed, and OnDisable acts on that record; LetGoUnder instead releases a whole subtree at once.
 */
#include "game/hud/ControlHold.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "kits/joystick/TouchJoystick.h"

void ControlHold::LetGoUnder(eng::GameObject* root) {
    if (!root) return;
    for (eng::Button* b : root->GetComponentsInChildren<eng::Button>(true))
        if (b->pressed()) b->PointerUp();
    for (kits::TouchJoystick* stick : root->GetComponentsInChildren<kits::TouchJoystick>(true))
        if (stick->held()) stick->Release();
}

void ControlHold::Awake() {
    if (!button) button = GetComponent<eng::Button>();
}

void ControlHold::LateUpdate() {
    const eng::Button* b = button.get();
    held_ = b && b->pressed();
}

void ControlHold::OnDisable() {
    const eng::Button* b = button.get();
    if (!held_ || !b) return;
    // Cleared first, so a second disable does not post the release again.
    held_ = false;
    // In the next UI step, as a lifted finger's release would come: the hierarchy is being changed now.
    auto releases = b->onPointerUp();
    // The handler list is captured by value, so the posted call uses neither this component nor
    // the button.
    eng::Engine::PostUi([releases] {
        for (const auto& r : releases)
            if (r.fn) r.fn();
    });
}
