#include "game/camera/screenRotation.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

void screenRotation::Awake() {
    cam = &transform();
}

void screenRotation::LateUpdate() {
    float v = std::clamp(eng::Input::GetAxis("Horizontal_Touch"), -1.f, 1.f);
    horizontalMovementValue = v;
    angleH += v * horizontalAimingSpeed * eng::Time::deltaTime();
    // The object turns against the sign of the accumulated angle: stick right turns it left.
    cam->SetRotation(eng::Euler(0.f, -angleH, 0.f));
}
