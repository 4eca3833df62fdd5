/*
 * Works out whether a control accepts presses, and from that which tint it shows and on which
 * graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng {

bool Selectable::IsInteractable() const {
    if (!interactable || !enabled() || !gameObject() || !gameObject()->activeInHierarchy()) return false;
    // Starts at the control's own object; one enabled non-interactable group anywhere above locks
    // it, whatever groups nearer to it say.
    for (const GameObject* o = gameObject(); o; o = o->parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return colors.disabledColor;
    if (pressed_) return colors.pressedColor;
    return colors.normalColor;
}

Graphic* Selectable::TintTarget() const {
    if (Graphic* g = targetGraphic.get()) return g;
    if (auto* img = GetComponent<Image>()) return img;
    return GetComponent<Text>();
}

}  // namespace eng
