/*
 * Scales by frame time, keeping the turn rate independent of frame rate.
 */
#include "game/levels/SimpleRotate.h"

#include "engine/core/Time.h"

void SimpleRotate::Update() {
    transform().Rotate(eng::Vec3(0.f, static_cast<float>(speed) * eng::Time::deltaTime(), 0.f));
}
