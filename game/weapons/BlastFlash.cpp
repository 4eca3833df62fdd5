#include "game/weapons/BlastFlash.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/camera/ShakeCamera.h"
#include "game/hud/HitFeedback.h"

void BlastFlash::OnEnable() {
    age_ = 0.f;
    if (eng::Light* l = flash.get()) {
        if (startIntensity_ < 0.f) startIntensity_ = l->intensity;
        l->intensity = startIntensity_;
        l->SetEnabled(true);
    }
    eng::Camera* cam = eng::Camera::Top();
    if (!cam) return;
    float dist = glm::length(cam->transform().position() - transform().position());
    if (dist >= shakeReach) return;
    const float near = 1.f - dist / shakeReach;
    // The view's own jolt, whatever camera is in use (the flying car's too), the nearer the harder.
    HitFeedback::Shake(near * near * 0.9f);
    auto* shake = cam->gameObject()->GetComponent<ShakeCamera>();
    if (!shake) return;
    shake->shakeIntensity = shakeStrength * near;
    shake->DoShake();
}

void BlastFlash::Update() {
    eng::Light* l = flash.get();
    if (!l) return;
    if (startIntensity_ < 0.f) startIntensity_ = l->intensity;  // given after the blast came on
    age_ += eng::Time::deltaTime();
    float k = std::clamp(1.f - age_ / fadeSeconds, 0.f, 1.f);
    l->intensity = startIntensity_ * k * k;
    if (k <= 0.f) l->SetEnabled(false);
}
