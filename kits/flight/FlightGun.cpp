/*
 * Update runs the tracer and cooldown timers down and calls Shoot when the trigger is held and the
 * gun is ready. Shoot starts from the muzzle's direction, lets Assisted bend it, adds the spread,
 * and takes the first ray hit that IsOwn does not claim. Damage is dealt before onHit is called,
 * and the tracer is drawn to the end point whether or not anything was struck.
 */
#include "kits/flight/FlightGun.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "kits/flight/DamageManager.h"

namespace kits {

using eng::Vec3;

namespace {
// The collider's centre is preferred because an object's origin can lie away from the middle of
// its body.
Vec3 AimPoint(const eng::GameObject& o) {
    if (auto* c = o.GetComponent<eng::Collider>(); c && c->enabled()) return c->bounds().center;
    return o.transform().position();
}
}  // namespace

// Update is what hides the tracer and flash when their time is up, so both must be put out here or
// they would stay lit.
void FlightGun::OnDisable() {
    trigger = false;
    tracerLeft_ = 0.f;
    if (auto* t = tracer.get()) t->SetEnabled(false);
    if (auto* f = flash.get()) f->SetEnabled(false);
}

void FlightGun::Update() {
    float dt = eng::Time::deltaTime();
    if (tracerLeft_ > 0.f) {
        tracerLeft_ -= dt;
        if (tracerLeft_ <= 0.f) {
            if (auto* t = tracer.get()) t->SetEnabled(false);
            if (auto* f = flash.get()) f->SetEnabled(false);
        }
    }
    // Clamping at zero drops leftover time, so a long frame still fires one round: 0.25 s at a
    // fireRate of 0.1 does not fire two.
    cooldown_ = std::max(0.f, cooldown_ - dt);
    if (!trigger || cooldown_ > 0.f || dt <= 0.f) return;
    Shoot();
    cooldown_ = fireRate;
}

// Climbs the parents so that a collider on any child of the owner counts as its own. Without an
// owner nothing is excluded.
bool FlightGun::IsOwn(const eng::GameObject* o) const {
    const eng::GameObject* mine = owner.get();
    if (!mine) return false;
    for (; o; o = o->parent())
        if (o == mine) return true;
    return false;
}

eng::GameObject* FlightGun::Assisted(Vec3 from, Vec3 ahead) const {
    if (assistDegrees <= 0.f) return nullptr;
    eng::GameObject* best = nullptr;
    // Starting at the cone's limit makes one comparison do both jobs: with a limit of 5, targets
    // at 7, 4 and 2 degrees leave the one at 2, however far away it is within range.
    float bestAngle = assistDegrees;
    for (eng::GameObject* o : eng::GameObject::FindGameObjectsWithTag(targetTag)) {
        if (IsOwn(o)) continue;
        Vec3 to = AimPoint(*o) - from;
        float dist = glm::length(to);
        // The lower bound also keeps the division by dist away from zero.
        if (dist < 1.f || dist > range) continue;
        float angle = glm::degrees(std::acos(std::clamp(glm::dot(to / dist, ahead), -1.f, 1.f)));
        if (angle < bestAngle) {
            bestAngle = angle;
            best = o;
        }
    }
    return best;
}

void FlightGun::Shoot() {
    eng::GameObject* m = muzzle ? muzzle.get() : gameObject();
    const Vec3 from = m->transform().position();
    Vec3 dir = m->transform().forward();
    if (eng::GameObject* t = Assisted(from, dir)) dir = glm::normalize(AimPoint(*t) - from);
    if (spread > 0.f) {
        eng::Quat jitter =
            eng::Euler(eng::Random::Range(-spread, spread), eng::Random::Range(-spread, spread), 0.f);
        // The jitter is applied in the frame of the aimed direction, so the error stays centred on
        // the aim.
        dir = eng::LookRotation(dir) * (jitter * Vec3(0.f, 0.f, 1.f));
    }
    ++rounds_;

    Vec3 end = from + dir * range;
    eng::GameObject* struck = nullptr;
    for (const eng::RaycastHit& hit :
         eng::Physics::RaycastAll(from, dir, range, hitMask, eng::QueryTriggerInteraction::Ignore)) {
        if (IsOwn(hit.gameObject)) continue;
        end = hit.point;
        struck = hit.gameObject;
        break;
    }
    if (struck) {
        ++hits_;
        float damage = eng::Random::Range(damageMin, damageMax);
        eng::GameObject* shooter = owner.get();
        // The callback may end the struck object's life; the damage manager is asked first.
        eng::Ref<eng::GameObject> struckRef(struck);
        if (auto* craft = struck->GetComponentInParent<DamageManager>()) craft->ApplyDamage(damage, shooter);
        if (onHit) onHit(struckRef.get(), damage, shooter);
    }

    if (auto* t = tracer.get()) {
        t->SetPositionCount(2);
        t->SetPosition(0, from);
        t->SetPosition(1, end);
        t->SetEnabled(true);
    }
    if (auto* f = flash.get()) f->SetEnabled(true);
    tracerLeft_ = tracerTime;
    if (auto* s = shotSource.get(); s && shotClip) s->PlayOneShot(shotClip, shotVolume);
}

}  // namespace kits
