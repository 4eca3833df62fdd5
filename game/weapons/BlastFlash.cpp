/*
 * Enabling resets the age and the light's intensity and shakes the top camera once if it is in
 * reach; Update then dims the light by its age and switches it off.
 */
#include "game/weapons/BlastFlash.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/camera/ShakeCamera.h"

void BlastFlash::OnEnable() {
    age_ = 0.f;
    if (eng::Light* l = flash.get()) {
        // A negative value means not yet read; later enables reuse the first reading, not a faded
        // one.
        if (startIntensity_ < 0.f) startIntensity_ = l->intensity;
        l->intensity = startIntensity_;
    }
    eng::Camera* cam = eng::Camera::Top();
    if (!cam) return;
    auto* shake = cam->gameObject()->GetComponent<ShakeCamera>();
    if (!shake) return;
    float dist = glm::length(cam->transform().position() - transform().position());
    if (dist >= shakeReach) return;
    shake->shakeIntensity = shakeStrength * (1.f - dist / shakeReach);
    shake->DoShake();
}

void BlastFlash::Update() {
    eng::Light* l = flash.get();
    if (!l || startIntensity_ < 0.f) return;
    age_ += eng::Time::deltaTime();
    float k = std::clamp(1.f - age_ / fadeSeconds, 0.f, 1.f);
    // Squared, so halfway through the fade a quarter of the intensity is left.
    l->intensity = startIntensity_ * k * k;
    if (k <= 0.f) l->SetEnabled(false);
}
