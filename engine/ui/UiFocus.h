// Keyboard and pad navigation over the UI on screen. The controls it reaches are those a tap would
// reach: interactable buttons and sliders whose visible middle is not covered by anything else (a
// dialog's backdrop hides the screen below it), of the topmost navigable group. The focus moves by
// direction to the nearest control that way, is remembered per group (closing a dialog gives it
// back to the screen below), and confirm and back reach the focused control through its own press
// path, so scripts, sounds and analytics see a key press as a tap.
#pragma once

#include <vector>

#include "engine/ui/FocusGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace eng {

enum class NavDirection { Up, Down, Left, Right };

class UiFocus {
  public:
    struct Control {
        Selectable* selectable = nullptr;
        Rect screenRect;  // screen pixels, y down
    };
    // The controls of the active group, in hierarchy order.
    static std::vector<Control> Controls();
    // Whether navigation has the keys now: a navigable group has controls, or covers the middle of
    // the screen (an ad whose Close is not yet pressable still keeps Escape from the level below).
    static bool Active();
    // The focused control, chosen when the focus has to move (the group's first, or the one it had
    // when it was last up); null when no navigable group has controls.
    static Selectable* Current();
    // Its rectangle in screen pixels; false when nothing has the focus.
    static bool CurrentRect(Rect& out);
    // Moves to the nearest control that way; left and right first step a focused slider. False when
    // nothing lies that way.
    static bool Move(NavDirection direction);
    // Puts the focus on `control`: at once when it can be reached, else as soon as its group comes up.
    static void Focus(Selectable* control);
    // The active group's back button while it can be pressed, else null; `named` tells whether the
    // group has one at all (pressable or not).
    static Button* CancelButton(bool* named = nullptr);

    // While `by` is active, keys are not navigation (a control waiting for the next key to bind it
    // must see the arrows and Enter too); null hands them back.
    static void CaptureKeys(const Behaviour* by);
    static bool capturingKeys();

    // The ring shows after a navigation key and hides while the pointer is used.
    static bool visible();
    static void SetVisible(bool shown);
    // Forgets every focus (tests).
    static void Reset();
};

}  // namespace eng
