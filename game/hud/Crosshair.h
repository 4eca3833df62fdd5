// The robot's aiming mark at the centre of the screen, where the miniguns shoot. Its strokes are
// hidden while a dialog or the pause has the screen (the robot's control set, which holds it, is
// hidden in the cars and faded out in cut-scenes) and take the warning colour while a gun is
// turned to an enemy, so a newcomer sees when a shot will land.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {
class Image;
}
class MiniGun_FireScript_Handler;

class Crosshair : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> mark;             // holds the strokes
    std::vector<eng::Ref<eng::Image>> strokes;  // tinted by what is under the mark
    std::vector<eng::Ref<MiniGun_FireScript_Handler>> guns;
    eng::Color idle{1.f, 1.f, 1.f, 0.85f};
    eng::Color onTarget{1.f, 0.3f, 0.2f, 1.f};

    bool onEnemy() const { return onEnemy_; }

    void LateUpdate() override;

  private:
    bool onEnemy_ = false;
};
