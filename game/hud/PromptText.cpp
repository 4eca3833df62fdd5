/*
 * Re-expands a label's control names when its text or the input generation changes.
 */
#include "game/hud/PromptText.h"

#include "engine/ui/Text.h"
#include "game/hud/ControlPrompts.h"

void PromptText::Awake() {
    if (!label) label = GetComponent<eng::Text>();
}

void PromptText::Refresh() {
    eng::Text* t = label.get();
    if (!t) return;
    // Text that differs from the last expansion came from outside and becomes the new template.
    const bool newText = t->text != written_;
    if (!newText && generation_ == ControlPrompts::generation()) return;
    if (newText) template_ = t->text;
    generation_ = ControlPrompts::generation();
    written_ = ControlPrompts::Expand(template_);
    t->text = written_;
}
