// A short line on the HUD that says why a key or pad button did nothing: its control is not on
// screen in this mode or on this level ("No flying car on this level."). Shown for a few seconds of
// real time; the wording names the controls of the input in use.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {
class Text;
}

class ControlNotice : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> panel;  // shown while the notice stands
    eng::Ref<eng::Text> label;
    float seconds = 3.f;

    // The notice for a press that found none of these controls, or "" when there is nothing to say.
    static std::string ReasonFor(const std::vector<std::string>& labels);
    // Shows ReasonFor(labels) on the HUD's notice, when a level is being played.
    static void Explain(const std::vector<std::string>& labels);
    // Shows text on the HUD's notice, when a level is being played: why a press was turned down.
    static void Tell(const std::string& text);

    void Show(const std::string& text);
    const std::string& shown() const { return shown_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    static inline eng::Ref<ControlNotice> current_;
    std::string shown_;
    double until_ = 0.0;
};
