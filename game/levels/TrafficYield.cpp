/*
 * Applies the same halt and resume to the controller's car and wheels, but for the tag PlayerCar,
 * which the controller ignores. Both controller and its car must be set.
 */
#include "game/levels/TrafficYield.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Collider.h"
#include "game/levels/TrafficController.h"
#include "kits/path/PathMover.h"

namespace {

bool IsPlayerCar(const eng::Collider& other) {
    return other.tag() == "PlayerCar";
}

void Halt(TrafficController& c) {
    c.car->Pause();
    for (auto& a : c.wheelAnims)
        if (eng::Animation* anim = a.get()) anim->Stop();
}

}  // namespace

void TrafficYield::OnTriggerEnter(eng::Collider& other) {
    if (IsPlayerCar(other)) Halt(*controller);
}

// Repeated while the car stays inside, so it is halted again if the controller resumes it when a
// robot or enemy leaves.
void TrafficYield::OnTriggerStay(eng::Collider& other) {
    if (IsPlayerCar(other)) Halt(*controller);
}

void TrafficYield::OnTriggerExit(eng::Collider& other) {
    if (!IsPlayerCar(other)) return;
    controller->car->Resume();
    for (auto& a : controller->wheelAnims)
        if (eng::Animation* anim = a.get()) anim->Play();
}
