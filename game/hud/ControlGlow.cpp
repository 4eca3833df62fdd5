/*
 * Copies the button's pressed state to the glow object on every late update, touching the object
 * only when the two differ. Without a button the glow counts as not held and goes dark.
 */
#include "game/hud/ControlGlow.h"

#include "engine/ui/Button.h"

void ControlGlow::Awake() {
    if (!button) button = GetComponent<eng::Button>();
}

void ControlGlow::LateUpdate() {
    eng::GameObject* g = glow.get();
    if (!g) return;
    const eng::Button* b = button.get();
    const bool held = b && b->pressed();
    if (g->activeSelf() != held) g->SetActive(held);
}

void ControlGlow::OnDisable() {
    // A control hidden while held comes back unlit.
    if (eng::GameObject* g = glow.get()) g->SetActive(false);
}
