#include "kits/flight/EnemyAircraftAi.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "kits/flight/FlightGun.h"
#include "kits/flight/FlightSystem.h"

namespace kits {

using eng::Vec3;

void EnemyAircraftAi::OnEnable() {
    if (!craft) craft = GetComponent<FlightSystem>();
    if (!gun) gun = gameObject()->GetComponentInChildren<FlightGun>(true);
    state_ = State::Patrol;
    stateTime_ = 0.f;
    // A random start inside the pause length keeps aircraft enabled together from firing in step.
    burstClock_ = eng::Random::Range(0.f, burstPause);
}

void EnemyAircraftAi::OnDisable() {
    // The gun keeps firing while its trigger is set, and Update no longer runs to release it.
    if (FlightGun* g = gun.get()) g->CeaseFire();
}

eng::GameObject* EnemyAircraftAi::CurrentTarget() const {
    if (eng::GameObject* t = target.get(); t && t->activeInHierarchy()) return t;
    return eng::GameObject::FindWithTag(targetTag);
}

Vec3 EnemyAircraftAi::PatrolPoint() const {
    // A point a little ahead on the circle, at patrol height: each aircraft joins the circle where it
    // finds itself, so a group spreads out on its own.
    Vec3 off = transform().position() - patrolCentre;
    // The angle runs from +z towards +x, hence sin for x and cos for z below. The lead of 0.6 rad
    // is about 34 degrees, or 54 m of arc at radius 90.
    float phase = std::atan2(off.x, off.z) + 0.6f;
    return patrolCentre + Vec3(std::sin(phase) * patrolRadius, 0.f, std::cos(phase) * patrolRadius) +
           Vec3(0.f, patrolAltitude - patrolCentre.y, 0.f);
}

void EnemyAircraftAi::Steer(Vec3 wanted, float speed) {
    FlightSystem* f = craft.get();
    if (!f) return;
    Vec3 pos = transform().position();
    Vec3 d = wanted - pos;
    if (glm::dot(d, d) < 1e-4f) return;
    d = glm::normalize(d);

    // Pull up from whatever stands ahead.
    eng::RaycastHit hit;
    // The target itself is no obstacle, or an attacker would climb away from its prey.
    if (eng::Physics::Raycast(pos, transform().forward(), hit, lookAhead, obstacleMask,
                              eng::QueryTriggerInteraction::Ignore) &&
        !hit.gameObject->CompareTag(targetTag))
        d = glm::normalize(Vec3(d.x * 0.3f, 1.f, d.z * 0.3f));
    // A y of 0.4 asks for about 24 degrees nose up.
    if (pos.y < minAltitude) d.y = std::max(d.y, 0.4f);

    float wantYaw = glm::degrees(std::atan2(d.x, d.z));
    // The remainder picks the short way round: heading 170 and wanted -170 give +20, not -340, and
    // so a turn input of 0.57.
    float yawErr = std::remainder(wantYaw - f->heading(), 360.f);
    float turn = std::clamp(yawErr / 35.f, -1.f, 1.f);
    float wantPitch =
        std::clamp(glm::degrees(std::asin(std::clamp(d.y, -1.f, 1.f))), -f->maxPitch, f->maxPitch);
    float pitch = std::clamp((wantPitch - f->pitch()) / 12.f, -1.f, 1.f);
    f->TurnControl(turn);
    // The roll input also yaws the craft by half its value, so a full turn adds up to 1.3 times
    // turnRate.
    f->AxisControl({turn * 0.6f, pitch});
    f->SpeedUp(0.f);
    f->Speed = speed;
}

void EnemyAircraftAi::Shooting(bool inSights, float dt) {
    FlightGun* g = gun.get();
    if (!g) return;
    burstClock_ += dt;
    // A burst starts as soon as the gun has rested and the target is in the sights, not on a clock of
    // its own: a pass that lasts a second or two would otherwise often see no round at all.
    if (burstClock_ >= burstTime + burstPause && inSights) burstClock_ = 0.f;
    g->trigger = inSights && burstClock_ < burstTime;
}

void EnemyAircraftAi::Update() {
    float dt = eng::Time::deltaTime();
    if (dt <= 0.f) return;
    stateTime_ += dt;
    Vec3 pos = transform().position();
    eng::GameObject* t = CurrentTarget();
    Vec3 tp = t ? t->transform().position() : Vec3(0.f);
    float dist = t ? glm::length(tp - pos) : 1e9f;

    switch (state_) {
        case State::Patrol:
            if (t && dist < detectRange) {
                state_ = State::Attack;
                stateTime_ = 0.f;
            }
            break;
        case State::Attack:
            // Leaving takes 1.3 times the detection range (312 m against 240 m), so a target at
            // the edge does not flip the state back and forth.
            if (!t || dist > detectRange * 1.3f) {
                state_ = State::Patrol;
                stateTime_ = 0.f;
            } else if (dist < breakDistance) {
                state_ = State::BreakAway;
                stateTime_ = 0.f;
                Vec3 away = pos - tp;
                away.y = 0.f;
                if (glm::dot(away, away) < 1e-3f) away = transform().forward();
                // Off to one side and up, so it swings round for another pass.
                breakDir_ =
                    glm::normalize(glm::normalize(away) + transform().right() * 0.8f + Vec3(0.f, 0.5f, 0.f));
            }
            break;
        case State::BreakAway:
            if (stateTime_ > breakTime) {
                // Only time ends the break. If the target is still within breakDistance, the next
                // Update breaks away again with a fresh direction.
                state_ = t && dist < detectRange ? State::Attack : State::Patrol;
                stateTime_ = 0.f;
            }
            break;
    }

    bool inSights = false;
    if (state_ == State::Patrol) {
        Steer(PatrolPoint(), patrolSpeed);
    } else if (state_ == State::BreakAway) {
        Steer(pos + breakDir_ * 50.f, attackSpeed);
    } else {
        // Attack is never left standing without a target by the switch above, so tp is real here.
        // The altitude floor lifts only the steering point; the cone test below still uses the
        // true aim point.
        Vec3 aim = tp + Vec3(0.f, 1.f, 0.f);
        Vec3 wanted = aim;
        wanted.y = std::max(wanted.y, minAltitude);
        Steer(wanted, attackSpeed);
        Vec3 to = aim - pos;
        float len = glm::length(to);
        if (len > 1e-3f && len < fireRange) {
            float off =
                glm::degrees(std::acos(std::clamp(glm::dot(to / len, transform().forward()), -1.f, 1.f)));
            inSights = off < fireCone;
        }
    }
    Shooting(inSights, dt);
}

}  // namespace kits
