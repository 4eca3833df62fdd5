// Chooses what the top of the HUD tells the player for the kind of level being played: the kill
// counter while kills are the task, the rescue line ("REACH THE INJURED  120 m") once the task is a
// rescue, and the TIME row only on levels that have a clock, the bars panel closing up without it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng
class GpUiManager;

class RescueStatus : public eng::Behaviour {
  public:
    enum class Panel { Kills, Rescue, Battle };
    enum class Step { Reach, PickUp, Carry, Delivered };

    // The panels of the status row.
    eng::Ref<eng::GameObject> killCounter;
    eng::Ref<eng::GameObject> rescuePanel;
    eng::Ref<eng::Text> rescueLine;
    eng::Ref<GpUiManager> hud;  // tells whether the player stands at the pick-up point

    // The bars panel: the TIME row, the rows above and below it inside the panel, and what sits under
    // the panel (the minimap), moved up by one row when the TIME row goes.
    eng::Ref<eng::RectTransform> bars;
    eng::Ref<eng::GameObject> timerRow;
    std::vector<eng::Ref<eng::RectTransform>> rowsAbove;
    std::vector<eng::Ref<eng::RectTransform>> rowsBelow;
    std::vector<eng::Ref<eng::RectTransform>> underBars;
    float rowStep = 48.f;

    // What the player may be in; the first of them that is in the world is the one in play.
    eng::Ref<eng::GameObject> robot;
    eng::Ref<eng::GameObject> flyingCar;
    eng::Ref<eng::GameObject> groundCar;
    eng::Ref<eng::GameObject> tutorialRoot;  // the guided tutorial, which has no clock

    // What the status row should show now (for the current level and its progress).
    Panel Shown() const;
    Step CurrentStep() const;
    static std::string LineFor(Step step, float metres);

    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

  private:
    struct Placed {
        eng::Ref<eng::RectTransform> rt;
        float y = 0.f;
    };
    void Refresh();
    void LayOutBars(bool withTimer);
    eng::GameObject* InPlay() const;
    eng::GameObject* Target(Step step) const;

    bool laidOut_ = false;
    bool withTimer_ = true;
    float barsY_ = 0.f, barsHeight_ = 0.f;
    std::vector<Placed> placed_;
    float lastMetres_ = -1.f;
};
