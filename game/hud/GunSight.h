// The flying car's gunsight: a cross on the screen where the car's guns shoot, a little way ahead of
// its nose, since the chase camera looks over the car and not along its guns. It turns red while an
// enemy sits inside the guns' aim assist, so a newcomer sees when holding fire will land.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace kits {
class FlightGun;
}

class GunSight : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> craft;              // the flying car
    std::vector<eng::Ref<kits::FlightGun>> guns;  // its guns: the sight sits between their lines
    eng::Ref<eng::GameObject> mark;               // under a rectangle that fills the canvas
    std::vector<eng::Ref<eng::Image>> strokes;    // the cross's strokes, tinted by what is in it
    std::vector<eng::Ref<eng::Image>> shades;     // their dark outlines
    float distance = 60.f;                        // metres ahead of the guns the sight is drawn
    float onTargetDegrees = 7.f;                  // the guns' own assist cone
    eng::Color idle{1.f, 1.f, 1.f, 0.9f};
    eng::Color onTarget{1.f, 0.3f, 0.2f, 1.f};

    bool shown() const { return shown_; }
    bool onEnemy() const { return onEnemy_; }
    // Where the sight sits, canvas units from the screen's centre (x right, y up).
    eng::Vec2 position() const { return at_; }

    void LateUpdate() override;

  private:
    void Show(bool on);
    bool shown_ = false, onEnemy_ = false;
    eng::Vec2 at_{0.f};
};
