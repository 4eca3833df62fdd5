// Marks a UI subtree as one group of keyboard and pad navigation (a dialog, a screen): which control
// takes the focus when it comes up, which button Escape or B presses, or that its controls are not
// reached by keys at all (the HUD in play, where arrows and the d-pad drive the robot).
// A control belongs to the nearest group above it; with none, its canvas is its group.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"

namespace eng {

class FocusGroup : public Behaviour {
  public:
    bool navigable = true;
    // Focused first when the group comes up; empty: its first control in hierarchy order.
    Ref<Selectable> firstSelected;
    // Pressed by Escape or B while the group has the focus; empty: the back key reaches the game.
    Ref<Button> cancelButton;

    // Adds a group to `root` (or updates the one it has).
    static FocusGroup* Mark(GameObject* root, Button* cancel = nullptr, Selectable* first = nullptr) {
        auto* g = root->GetComponent<FocusGroup>();
        if (!g) g = root->AddComponent<FocusGroup>();
        if (cancel) g->cancelButton = cancel;
        if (first) g->firstSelected = first;
        return g;
    }
    // Keeps keys and the pad away from the controls below `root`.
    static FocusGroup* Exclude(GameObject* root) {
        FocusGroup* g = Mark(root);
        g->navigable = false;
        return g;
    }
};

}  // namespace eng
