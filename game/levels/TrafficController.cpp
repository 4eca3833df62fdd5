#include "game/levels/TrafficController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "kits/path/PathMover.h"

namespace {
constexpr float kPlayerRadius = 0.6f;  // the robot's capsule, with a little to spare
}

bool TrafficController::StopsFor(const eng::Collider& other) const {
    // Going round the player, the car no longer waits for them.
    if (other.tag() == "Player") return !car || !car->detouring();
    return other.tag() == "Enemy";
}

// Runs repeatedly while somebody stays inside, so it must bear being called on a car already
// paused. The car reference must be set.
void TrafficController::Halt() {
    car->Pause();
    for (auto& a : wheelAnims)
        if (eng::Animation* anim = a.get()) anim->Stop();
}

void TrafficController::OnTriggerEnter(eng::Collider& other) {
    if (!StopsFor(other)) return;
    eng::Log::Info("enter men");
    Halt();
}

void TrafficController::OnTriggerStay(eng::Collider& other) {
    if (!StopsFor(other)) return;
    Halt();
    if (other.tag() != "Player" || goRoundAfter <= 0.f) return;
    const double now = eng::Time::timeD();
    if (waitingSince_ < 0.0) waitingSince_ = now;
    if (now - waitingSince_ >= goRoundAfter) GoRound(other);
}

// Out to the side away from the player, past them, and back into the lane on the way to the path's
// next point.
void TrafficController::GoRound(const eng::Collider& player) {
    waitingSince_ = -1.0;
    kits::PathMover* mover = car.get();
    if (!mover) return;
    const eng::Transform& t = mover->transform();
    eng::Vec3 ahead = t.forward();
    ahead.y = 0.f;
    if (glm::length(ahead) < 1e-4f) return;
    ahead = glm::normalize(ahead);
    const eng::Vec3 right(ahead.z, 0.f, -ahead.x);
    const eng::Vec3 from = t.position();
    eng::Vec3 to = player.transform().position() - from;
    to.y = 0.f;
    const float along = std::max(glm::dot(to, ahead), carLength * 0.5f);
    const float across = glm::dot(to, right);
    const float side = across > 0.f ? -1.f : 1.f;
    // The car's middle this far to the side of the lane: its flank `clearance` off the player's.
    const float out = across + side * (carWidth * 0.5f + clearance + kPlayerRadius);
    const eng::Vec3 beside = from + ahead * along + right * out;
    const eng::Vec3 past = beside + ahead * (carLength + 1.f);
    mover->Detour({from + ahead * (along * 0.35f) + right * (out * 0.6f), beside, past,
                   from + ahead * (along + carLength * 2.f + 6.f)});
    for (auto& a : wheelAnims)
        if (eng::Animation* anim = a.get()) anim->Play();
    eng::Log::Info("traffic: going round the player");
}

// Whoever is still in the way pauses the car again at the next physics step.
void TrafficController::OnTriggerExit(eng::Collider& other) {
    if (other.tag() == "Player") waitingSince_ = -1.0;
    if (!StopsFor(other)) return;
    car->Resume();
    for (auto& a : wheelAnims)
        if (eng::Animation* anim = a.get()) anim->Play();
}
