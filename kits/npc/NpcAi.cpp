#include "kits/npc/NpcAi.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace kits {

namespace {

std::vector<eng::Ref<NpcAi>>& RegistryList() {
    static std::vector<eng::Ref<NpcAi>> list;
    return list;
}

eng::Vec3 Flat(eng::Vec3 v) {
    return {v.x, 0.f, v.z};
}

eng::Vec3 RotateY(eng::Vec3 v, float degrees) {
    const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

}  // namespace

const std::vector<eng::Ref<NpcAi>>& NpcAi::Registry() {
    auto& list = RegistryList();
    list.erase(std::remove_if(list.begin(), list.end(), [](const eng::Ref<NpcAi>& r) { return !r.get(); }),
               list.end());
    return list;
}

void NpcAi::Unregister(NpcAi* npc) {
    auto& list = RegistryList();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [npc](const eng::Ref<NpcAi>& r) { return !r.get() || r.get() == npc; }),
               list.end());
}

void NpcAi::OnEnable() {
    if (stopped_) return;
    Unregister(this);
    RegistryList().emplace_back(this);
}

void NpcAi::OnDisable() {
    Unregister(this);
}

bool NpcAi::TargetIsPlayer() const {
    eng::GameObject* t = target.get();
    return t && t->activeInHierarchy() &&
           (t->CompareTag("Player") || (!fallbackTag.empty() && t->CompareTag(fallbackTag)));
}

bool NpcAi::Shows(const eng::Animator* a) const {
    return a && shownOn_ == a;
}

void NpcAi::TurnOn(eng::GameObject* attacker) {
    if (!attacker || stopped_) return;
    alerted = true;
    hunting = true;
    target = attacker;
}

void NpcAi::Stop() {
    stopped_ = true;
    hunting = false;
    StopAllRoutines();
    shownOn_ = nullptr;  // whatever the animator shows now, it shows idle from here
    SetState(State::Idle);
    Unregister(this);
}

void NpcAi::SetState(State s) {
    state_ = s;
    eng::Animator* a = animator.get();
    // Most frames keep the state: the three bools are written when it changes, or to a new animator.
    if (!a || (s == shownState_ && shownOn_ == a)) return;
    a->SetBool("Attacking", s == State::Attack);
    a->SetBool("Run", s == State::Chase);
    a->SetBool("Idle", s == State::Idle);
    shownOn_ = a;
    shownState_ = s;
}

constexpr double kLookInterval = 0.25;

eng::GameObject* NpcAi::CurrentTarget() {
    eng::GameObject* t = target.get();
    if (t && !t->activeInHierarchy()) t = nullptr;
    // A crowd with nobody to fight would otherwise search every frame: after a look that found
    // nobody, the next waits a quarter of a second.
    if (!t && !hunting && eng::Time::timeD() >= nextLook_) {
        t = eng::GameObject::FindWithTag(targetTag);
        if (!t && !fallbackTag.empty())
            for (eng::GameObject* o : eng::GameObject::FindGameObjectsWithTag(fallbackTag))
                if (o->GetComponent<eng::Rigidbody>()) {
                    t = o;
                    break;
                }
        target = t;
        nextLook_ = t ? -1.0 : eng::Time::timeD() + kLookInterval;
    }
    return t;
}

namespace {
bool IsPartOf(const eng::GameObject* o, const eng::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace

// The wanted heading if the way is clear, else the nearest of a fan of headings that is.
eng::Vec3 NpcAi::SteerAround(eng::Vec3 wanted) const {
    const eng::Vec3 from = transform().position() + eng::Vec3(0.f, probeHeight, 0.f);
    for (float turn : {0.f, 35.f, -35.f, 70.f, -70.f, 110.f, -110.f}) {
        const eng::Vec3 dir = RotateY(wanted, turn);
        if (!eng::Physics::Raycast(from, dir, probeLength, obstacleMask)) return dir;
    }
    return eng::Vec3(0.f);
}

void NpcAi::Update() {
    if (stopped_) return;
    eng::GameObject* t = CurrentTarget();
    const eng::Vec3 me = transform().position();
    const float dt = static_cast<float>(eng::Time::deltaTime());
    if (!t) {
        SetState(State::Idle);
        return;
    }
    const eng::Vec3 toTarget = Flat(t->transform().position() - me);
    const float distance = glm::length(toTarget);
    const bool noticed = hunting ? distance <= loseRange : distance <= sightRange;
    if (!noticed) {
        hunting = false;
        SetState(State::Idle);
        return;
    }
    if (distance < 1e-3f) return;
    const eng::Vec3 heading = toTarget / distance;

    eng::Vec3 move(0.f), strafe(0.f);
    // In shooting distance but behind a wall from the target (a robot tucked into a corner), it keeps
    // coming round until it has a clear line: a corner is no shelter from someone who walks up.
    if (distance <= shootDistance && eng::Time::timeD() >= nextSightCheck_) {
        const eng::Vec3 chest = me + eng::Vec3(0.f, probeHeight, 0.f);
        const eng::Vec3 aim = t->transform().position() + eng::Vec3(0.f, probeHeight, 0.f);
        eng::RaycastHit blocker;
        inSight_ = !eng::Physics::Linecast(chest, aim, blocker, obstacleMask,
                                           eng::QueryTriggerInteraction::Ignore) ||
                   IsPartOf(blocker.gameObject, t);
        nextSightCheck_ = eng::Time::timeD() + 0.2;
    }
    if (distance > shootDistance || (!inSight_ && distance > 2.f)) {
        move = SteerAround(heading);
        SetState(State::Chase);
    } else {
        SetState(State::Attack);
        if (strafeSpeed > 0.f) {
            const double now = eng::Time::timeD();
            if (now >= strafeUntil_) {
                strafeSide_ = -strafeSide_;
                strafeUntil_ = now + strafeSwitch;
            }
            // A sidestep goes straight across the line of fire or not at all: blocked, it turns back.
            strafe = eng::Vec3(heading.z, 0.f, -heading.x) * strafeSide_;
            const eng::Vec3 chest = me + eng::Vec3(0.f, probeHeight, 0.f);
            if (eng::Physics::Raycast(chest, strafe, probeLength, obstacleMask)) {
                strafe = eng::Vec3(0.f);
                strafeSide_ = -strafeSide_;
                strafeUntil_ = now + strafeSwitch;
            }
        }
    }

    // Turn to face where it walks, or the target while it stands and shoots (sidestepping too).
    const eng::Vec3 face = glm::length(move) > 0.f ? move : heading;
    const float wantedYaw = glm::degrees(std::atan2(face.x, face.z));
    const float yaw = transform().eulerAngles().y;
    float delta = std::fmod(wantedYaw - yaw + 540.f, 360.f) - 180.f;
    const float step = turnSpeed * dt;
    delta = std::clamp(delta, -step, step);
    transform().SetEulerAngles({0.f, yaw + delta, 0.f});

    const eng::Vec3 velocity = glm::length(move) > 0.f ? move * walkSpeed : strafe * strafeSpeed;
    if (glm::length(velocity) == 0.f) return;
    eng::Vec3 next = me + velocity * dt;
    if (snapToGround) {
        eng::RaycastHit ground;
        if (eng::Physics::Raycast(next + eng::Vec3(0.f, 1.f, 0.f), eng::Vec3(0.f, -1.f, 0.f), ground, 2.5f,
                                  obstacleMask))
            next.y = ground.point.y;
    }
    transform().SetPosition(next);
}

}  // namespace kits
