#include "kits/hero/HeroController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace kits {

using eng::Vec3;

namespace {
// Returns exactly zero when there is no horizontal part, and callers compare against that.
Vec3 Flat(Vec3 v) {
    v.y = 0.f;
    float len = glm::length(v);
    return len > 1e-4f ? v / len : Vec3(0.f);
}
}  // namespace

eng::Rigidbody* HeroController::body() const {
    return body_.get();
}

eng::CapsuleCollider* HeroController::capsule() const {
    return capsule_.get();
}

void HeroController::SwitchAnimationSet(const eng::AnimatorControllerPtr& set) {
    if (!set) return;
    if (eng::Animator* a = animator.get())
        if (a->runtimeAnimatorController() != set) a->SetRuntimeAnimatorController(set);
}

bool HeroController::UsesAnimationSet(const eng::AnimatorControllerPtr& set) const {
    eng::Animator* a = animator.get();
    return a && set && a->runtimeAnimatorController() == set;
}

Vec3 HeroController::CameraForwardFlat() const {
    const eng::Transform& t = cam ? cam->transform() : transform();
    Vec3 f = Flat(t.forward());
    // A camera looking straight down has no flat forward; its up vector points where it faces.
    if (f == Vec3(0.f)) f = Flat(t.up());
    return f == Vec3(0.f) ? Vec3(0, 0, 1) : f;
}

Vec3 HeroController::CameraRightFlat() const {
    Vec3 f = CameraForwardFlat();
    // A quarter turn clockwise seen from above: forward (0, 0, 1) gives right (1, 0, 0). It is
    // unit length because the forward is.
    return Vec3(f.z, 0.f, -f.x);
}

void HeroController::Awake() {
    if (!body_) body_ = GetComponent<eng::Rigidbody>();
    if (!capsule_) capsule_ = GetComponent<eng::CapsuleCollider>();
    if (!animator) animator = gameObject()->GetComponentInChildren<eng::Animator>(true);
    if (eng::Rigidbody* b = body()) b->freezeRotation = true;  // the controller does all the turning
}

void HeroController::Start() {
    if (!cam) cam = eng::GameObject::FindWithTag("MainCamera");
    if (eng::Rigidbody* b = body()) {
        b->mass = bodyMass;
        b->drag = baseDrag;
    }
    if (eng::Animator* a = animator.get(); a && !a->runtimeAnimatorController())
        SwitchAnimationSet(animCtrl.baseC);
    DrawWeapon();
}

void HeroController::ReadInputs() {
    // Holding left shift stops the flight turn, which uses mX alone.
    mX = eng::Input::GetKey("left shift") ? 0.f : eng::Input::GetAxis("Horizontal_Touch");
    h = eng::Input::GetAxis("Horizontal");
    v = eng::Input::GetAxis("Vertical");
    doJump = eng::Input::GetButton("Jump");
}

// The ray starts at the capsule's centre, not at the feet, so groundedDistance has to exceed half
// the capsule's height to reach the floor the hero stands on.
bool HeroController::ProbeGround() {
    float centre = capsule_ ? capsule_->center.y : 0.f;
    Vec3 up = transform().up();
    Vec3 origin = transform().position() + up * centre;
    return eng::Physics::Raycast(origin, -up, groundedDistance, groundLayers);
}

void HeroController::DriveAnimator(float dt) {
    eng::Animator* a = animator.get();
    if (!a) return;
    a->SetFloat("AxisY", v, setFloatDampTime, dt);
    a->SetFloat("AxisX", h, setFloatDampTime, dt);
    a->SetBool("Grounded", grounded);
    // Lets a set tell a hard landing from stepping off a kerb.
    if (eng::Rigidbody* b = body()) a->SetFloat("VelocityY", b->velocity().y);
}

void HeroController::FixedUpdate() {
    float dt = eng::Time::fixedDeltaTime();
    // With readInput off, the input fields keep the values they last held and still steer the
    // hero.
    if (readInput) ReadInputs();
    grounded = ProbeGround();
    DriveAnimator(dt);
    // Only the change to true counts, so the game's 0.1 s pulse of doCombat toggles once.
    if (doCombat && !lastDoCombat_) {
        if (baseState == Base) {
            baseState = Combat;
            DrawWeapon();
        } else if (baseState == Combat) {
            baseState = Base;
        }
    }
    // Recorded in every state, so a pulse that arrives during flight is used up without effect and
    // does not toggle combat after landing.
    lastDoCombat_ = doCombat;

    switch (baseState) {
        case Fly:
            FlyStep(dt);
            break;
        case Combat:
            CombatStep(dt);
            break;
        default:
            BaseStep(dt);
            break;
    }
}

void HeroController::BaseStep(float dt) {
    MoveOnFoot(dt, false);
}

void HeroController::CombatStep(float dt) {
    // Flight starts from the base step: leave combat so that the take-off is seen there at once.
    if (doFly) {
        baseState = Base;
        BaseStep(dt);
        return;
    }
    MoveOnFoot(dt, true);
}

void HeroController::FlyStep(float dt) {
    ApplyFlyDrag();
    FlyTurn(dt);
    FlyMove(dt);
}

void HeroController::MoveOnFoot(float dt, bool faceCamera) {
    eng::Rigidbody* b = body();
    if (!b) return;
    eng::Vec2 stick(h, v);
    if (glm::length(stick) > 1.f) stick = glm::normalize(stick);
    Vec3 dir = CameraForwardFlat() * stick.y + CameraRightFlat() * stick.x;

    // A drop ahead: hold at the edge for a moment.
    atEdge_ = false;
    if (grounded && edgeHold > 0.f && glm::length(dir) > 0.01f) {
        const eng::CapsuleCollider* c = capsule();
        const float reach = (c ? c->radius : 0.5f) + edgeProbe;
        const Vec3 ahead = transform().position() + glm::normalize(dir) * reach + Vec3(0.f, 0.5f, 0.f);
        atEdge_ = !eng::Physics::Raycast(ahead, Vec3(0.f, -1.f, 0.f), 0.5f + edgeDrop, groundLayers,
                                         eng::QueryTriggerInteraction::Ignore);
    }
    edgeTime_ = atEdge_ ? edgeTime_ + dt : 0.f;
    if (atEdge_ && edgeTime_ < edgeHold) dir = Vec3(0.f);

    Vec3 vel = b->velocity();
    Vec3 flat(vel.x, 0.f, vel.z);
    float accel = groundAccel * (grounded ? 1.f : airControl);
    // In the air with no stick the hero keeps its momentum.
    if (grounded || glm::length(dir) > 0.01f) flat = eng::MoveTowards(flat, dir * walkSpeed, accel * dt);
    float up = vel.y;
    if (doJump && grounded && up < jumpSpeed * 0.5f) {
        up = jumpSpeed;
        if (eng::Animator* a = animator.get()) a->SetBool("Jump", true);
    } else if (grounded) {
        if (eng::Animator* a = animator.get(); a && a->GetBool("Jump")) a->SetBool("Jump", false);
    }
    b->SetVelocity(Vec3(flat.x, up, flat.z));

    if (faceCamera)
        TurnTowards(CameraForwardFlat(), turnSpeed * dt);
    else if (glm::length(dir) > 0.05f)
        TurnTowards(dir, turnSpeed * dt);
}

// Turns by yaw alone, at most maxDegrees per call, and rebuilds the rotation from it, which drops
// any tilt. Facing 170 with -170 wanted, the difference wraps to +20; a limit of 12 then ends at
// 182.
void HeroController::TurnTowards(Vec3 flatDir, float maxDegrees) {
    Vec3 d = Flat(flatDir);
    if (d == Vec3(0.f)) return;
    Vec3 f = Flat(transform().forward());
    float current = f == Vec3(0.f) ? 0.f : glm::degrees(std::atan2(f.x, f.z));
    float wanted = glm::degrees(std::atan2(d.x, d.z));
    float delta = std::remainder(wanted - current, 360.f);
    delta = std::clamp(delta, -maxDegrees, maxDegrees);
    transform().SetRotation(eng::Euler(0.f, current + delta, 0.f));
}

// The upward velocity replaces whatever the body had, so a running hero leaves the ground straight
// up. Flight drag is not set here; the first FlyStep does it.
void HeroController::BeginFlight(const eng::AnimatorControllerPtr& set) {
    if (eng::Rigidbody* b = body()) {
        b->useGravity = false;
        b->SetVelocity(Vec3(0.f, 5.f, 0.f));
    }
    if (eng::Animator* a = animator.get()) a->SetBool("Jump", true);
    SwitchAnimationSet(set);
    HolsterWeapon();
    baseState = Fly;
}

// Gravity and drag must both come back, since flight changed them. Velocity is left as it is, so
// the hero falls with the speed it had, and this does not call DrawWeapon; entering Combat does.
void HeroController::EndFlight(const eng::AnimatorControllerPtr& set) {
    if (eng::Rigidbody* b = body()) {
        b->useGravity = true;
        b->drag = baseDrag;
    }
    SwitchAnimationSet(set);
    baseState = Base;
}

void HeroController::ApplyFlyDrag() {
    if (eng::Rigidbody* b = body()) b->drag = flyDrag;
}

void HeroController::FlyTurn(float dt) {
    if (mX == 0.f) return;
    transform().Rotate(Vec3(0.f, mX * dt * diveRotSpeed * 5.f, 0.f));
}

// Sideways motion follows the hero's own right, forward motion the camera's full direction, so
// looking up while pushing forward climbs. The direction is normalised, so a slight push already
// gives full flySpeed. With the stick centred the velocity is not touched and drag slows the hero.
void HeroController::FlyMove(float dt) {
    eng::Rigidbody* b = body();
    if (!b || (h == 0.f && v == 0.f)) return;
    Vec3 camForward = cam ? cam->transform().forward() : transform().forward();
    Vec3 dir = transform().right() * h + camForward * v;
    if (!grounded) {
        if (glm::length(dir) > 1e-4f) b->SetVelocity(glm::normalize(dir) * flySpeed);
        return;
    }
    // Touching down while moving: hop back into the air after a moment.
    groundTime += dt;
    // The time adds up only while grounded with the stick pushed, and is cleared here only by the
    // hop, so short touches accumulate. At 0.62 s the hop is about 13.6 m/s; the cap holds it to
    // 22.
    if (groundTime > 0.6f) {
        b->SetVelocity(transform().up() * 22.f * std::min(groundTime, 1.f));
        groundTime = 0.f;
    }
}

}  // namespace kits
