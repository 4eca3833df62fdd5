// What buttons and sliders share: the interactable state, the tints the renderer draws for it, and
// the rule for when presses are ignored (not interactable, disabled, inactive in the hierarchy, or
// under a CanvasGroup that is not interactable).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
};

class Selectable : public Behaviour, public PointerHandler {
  public:
    bool interactable = true;
    ColorBlock colors;
    // The graphic the tint applies to; empty: the Image or Text on the same object.
    Ref<Graphic> targetGraphic;

    // Whether a press reaches it now.
    bool IsInteractable() const;
    // Held down by a pointer (and still interactable).
    bool pressed() const { return pressed_ && IsInteractable(); }
    // The tint for the current state: disabled, pressed or normal.
    Color CurrentTint() const;
    Graphic* TintTarget() const;

    void OnDisable() override { pressed_ = false; }

    // Keyboard and pad navigation of a focused control (UiFocus): confirm pressed and released, as a
    // tap would press and lift it; a step left or right, taken by controls with a value (false when
    // the control has none, so the focus moves instead).
    virtual void SubmitPress() {}
    virtual void SubmitRelease() {}
    virtual bool StepValue(int /*direction*/) { return false; }

    // Where the focus goes from here, per direction (up, down, left, right), when the nearest
    // control that way is not the one a player expects; used while that control can be reached, else
    // the nearest one is.
    Ref<Selectable> navUp, navDown, navLeft, navRight;

  protected:
    bool pressed_ = false;
};

}  // namespace eng
