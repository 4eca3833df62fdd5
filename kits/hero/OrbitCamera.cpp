#include "kits/hero/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

namespace kits {

using eng::Vec3;

Vec3 OrbitCamera::pivot() const {
    eng::GameObject* t = target.get();
    Vec3 base = t ? t->transform().position() : transform().position();
    eng::Quat yaw = eng::Euler(0.f, angleX, 0.f);
    return base + Vec3(0.f, height, 0.f) + yaw * Vec3(sideOffset, 0.f, 0.f);
}

void OrbitCamera::Snap() {
    Place(true, 0.f);
}

void OrbitCamera::SnapBehindTarget() {
    if (eng::GameObject* t = target.get()) {
        Vec3 f = t->transform().forward();
        if (std::abs(f.x) + std::abs(f.z) > 1e-4f) angleX = glm::degrees(std::atan2(f.x, f.z));
    }
    Snap();
}

void OrbitCamera::OnEnable() {
    if (target) Snap();
}

void OrbitCamera::OnDisable() {
    Fade(1.f);
}

void OrbitCamera::Update() {
    float dt = eng::Time::deltaTime();
    angleX += eng::Input::GetAxis(horizontalAxis) * horizontalSpeed * dt;
    angleX = std::remainder(angleX, 360.f);
    // Pushing up looks up, which lowers the camera's downward pitch.
    float dy = eng::Input::GetAxis(verticalAxis) * verticalSpeed * dt;
    angleY += invertY ? dy : -dy;
    Place(false, dt);
}

void OrbitCamera::Place(bool snap, float dt) {
    eng::GameObject* target_ = target.get();
    if (!target_) return;
    // The game may set limits the wrong way round (or equal, to lock the pitch): the lower one wins.
    angleY = std::max(minAngleY, std::min(angleY, maxAngleY));
    eng::Quat rot = eng::Euler(angleY, angleX, 0.f);
    Vec3 from = pivot();
    Vec3 back = rot * Vec3(0.f, 0.f, -1.f);
    boom_.layers = collisionLayers;
    boom_.insideLayers = insideLayers;
    boom_.radius = collisionMargin;
    boom_.minDistance = minDistance;
    boom_.easeOut = easeOut;
    float dist = boom_.Reach(from, back, distance, dt, snap);
    Vec3 wanted = from + back * dist;

    eng::Transform& t = transform();
    Vec3 pos = wanted;
    if (!snap && followSharpness > 0.f) {
        float k = 1.f - std::exp(-followSharpness * dt);
        pos = t.position() + (wanted - t.position()) * k;
        // Never lag behind into a wall: a blocked camera comes in at once.
        if (dist < distance && glm::length(pos - from) > dist) pos = wanted;
    }
    t.SetPosition(pos);
    t.SetRotation(eng::LookRotation(from - pos));
    followDistance_ = glm::length(pos - from);
    pulledIn_ = boom_.pulledIn();

    // How near the camera is to the figure: to the nearest point of its upright axis.
    Vec3 feet = target_->transform().position();
    float up = std::clamp(pos.y - feet.y, 0.f, figureHeight);
    float near = glm::length(pos - (feet + Vec3(0.f, up, 0.f)));
    Fade(fadeFar > fadeNear ? std::clamp((near - fadeNear) / (fadeFar - fadeNear), 0.f, 1.f) : 1.f);
}

void OrbitCamera::Fade(float alpha) {
    if (alpha >= 1.f) {
        // Back to what each renderer had, unless something gave it other materials meanwhile.
        for (Faded& f : faded_)
            if (eng::MeshRenderer* r = f.renderer.get(); r && r->sharedMaterials == f.faded)
                r->sharedMaterials = f.own;
        faded_.clear();
        alpha_ = 1.f;
        return;
    }
    eng::GameObject* figure = target.get();
    if (!figure) return;
    if (faded_.empty()) {
        for (eng::MeshRenderer* r : figure->GetComponentsInChildren<eng::MeshRenderer>(true)) {
            Faded f{r, r->sharedMaterials, {}};
            for (const eng::MaterialPtr& m : f.own) {
                eng::MaterialPtr copy = m ? m->Clone() : nullptr;
                if (copy) copy->transparent = true;
                f.faded.push_back(copy);
            }
            r->sharedMaterials = f.faded;
            faded_.push_back(std::move(f));
        }
    }
    if (alpha == alpha_) return;
    alpha_ = alpha;
    for (Faded& f : faded_) {
        for (const eng::MaterialPtr& m : f.faded) {
            if (!m) continue;
            m->color.a = alpha;
            m->Touch();
        }
    }
}

}  // namespace kits
