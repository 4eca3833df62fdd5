/*
 * Turns the player back into the robot when the car enters the trigger, then shows a notice that
 * Update counts down and OnDisable cuts short.
 */
#include "game/levels/CarArrivalZone.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hud/GpUiManager.h"

namespace {
bool IsPlayersCar(eng::Collider& c) {
    // The tag may sit on the collider's own object or on the body it belongs to.
    if (c.gameObject()->CompareTag("PlayerCar")) return true;
    eng::Rigidbody* body = c.attachedRigidbody();
    return body && body->gameObject()->CompareTag("PlayerCar");
}
}  // namespace

void CarArrivalZone::OnTriggerEnter(eng::Collider& other) {
    if (once || !IsPlayersCar(other)) return;
    // Set before the switch, so another collider of the same car entering does not repeat it.
    once = true;
    GpUiManager::SwitchToRobotMode();
    if (eng::GameObject* line = notice.get()) {
        line->SetActive(true);
        noticeLeft_ = noticeSeconds;
    }
}

void CarArrivalZone::Update() {
    // A positive remainder means that the notice is still up.
    if (noticeLeft_ <= 0.f) return;
    noticeLeft_ -= eng::Time::deltaTime();
    if (noticeLeft_ <= 0.f)
        if (eng::GameObject* line = notice.get()) line->SetActive(false);
}

void CarArrivalZone::OnDisable() {
    // The line belongs to the zone's moment: it does not outlive the zone.
    if (noticeLeft_ > 0.f)
        if (eng::GameObject* line = notice.get()) line->SetActive(false);
    noticeLeft_ = 0.f;
}
