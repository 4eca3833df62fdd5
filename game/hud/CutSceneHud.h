// Hands the screen to a mission's cut-scene: while any cut-scene camera is active the HUD's controls
// fade out and take no presses (held ones let go first, the input axes read 0) and black bars close
// in at the top and bottom; when the last one goes off the controls come back as the HUD left them.
// The dialogs, the pause button and the status row are not controls and keep working.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class CanvasGroup;
class RectTransform;
}  // namespace eng

class CutSceneHud : public eng::Behaviour {
  public:
    // The roots of the control sets and buttons to take away (their active state is left alone).
    std::vector<eng::Ref<eng::GameObject>> controls;
    eng::Ref<eng::RectTransform> topBar;
    eng::Ref<eng::RectTransform> bottomBar;
    float barHeight = 120.f;  // canvas pixels of each bar once closed in
    float barSeconds = 0.4f;  // real time the bars take to close in or open out

    // Adds the component to a HUD canvas with its two bars behind everything else on it.
    static CutSceneHud* AddTo(eng::GameObject* canvas, std::vector<eng::Ref<eng::GameObject>> controls);

    bool holding() const { return holding_; }
    // How far the bars have closed in, 0 to 1.
    float bars() const { return bars_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    struct Saved {
        eng::Ref<eng::CanvasGroup> group;
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    void Take();
    void GiveBack();
    void PlaceBars();

    std::vector<Saved> saved_;
    bool holding_ = false;
    float bars_ = 0.f;
    eng::Subscriptions subs_;
};
