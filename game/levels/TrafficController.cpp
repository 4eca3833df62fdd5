/*
 * Pauses and resumes a path-following car from its trigger volume, keeping the wheel animations in
 * step with it. No count of occupants is kept: leaving resumes the car, and the stay callback
 * halts it again if somebody else remains.
 */
#include "game/levels/TrafficController.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "kits/path/PathMover.h"

bool TrafficController::StopsFor(const eng::Collider& other) {
    return other.tag() == "Player" || other.tag() == "Enemy";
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
    if (StopsFor(other)) Halt();
}

// Whoever is still in the way pauses the car again at the next physics step.
void TrafficController::OnTriggerExit(eng::Collider& other) {
    if (!StopsFor(other)) return;
    car->Resume();
    for (auto& a : wheelAnims)
        if (eng::Animation* anim = a.get()) anim->Play();
}
