// Keeps a label's control names in step with the input in use: whatever text is written into the
// label is taken as a template ("{walk} to walk") and shown expanded for the current kind of input,
// and written again when the player changes from touch to keyboard or pad.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"

namespace eng {
class Text;
}

class PromptText : public eng::Behaviour {
  public:
    // The label; the Text on the same object when empty.
    eng::Ref<eng::Text> label;

    const std::string& templateText() const { return template_; }

    void Awake() override;
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    // Takes up a new text written into the label and expands it; cheap when nothing changed.
    void Refresh();

  private:
    std::string template_;
    std::string written_;
    uint64_t generation_ = ~uint64_t(0);
};
