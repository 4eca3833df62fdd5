/*
 * Reacts to landing zones by setting the flight speed and switching the landing button. Stay and
 * exit pass the same two tests, the level's record and the collider's tag, before they touch
 * isCity, the speed or the button.
 */
#include "game/gameplay/JetToRobotConversionTriger.h"

#include "engine/physics/Collider.h"
#include "game/levels/LevelHandler.h"
#include "kits/flight/FlightSystem.h"

namespace {
bool IsZone(eng::Collider& other) {
    eng::GameObject* o = other.gameObject();
    return o && o->CompareTag("conversion");
}
}  // namespace

bool JetToRobotConversionTriger::ZonesWork() {
    return LevelHandler::CurrentKinds().landingZones;
}

void JetToRobotConversionTriger::Start() {
    // A later component leaves a living holder in place.
    if (!JtoC) JtoC = this;
}

void JetToRobotConversionTriger::SetSpeed(float speed) {
    if (kits::FlightSystem* f = FlightSystemhandler.get()) f->Speed = speed;
}

void JetToRobotConversionTriger::OnTriggerStay(eng::Collider& other) {
    if (!ZonesWork() || !IsZone(other)) return;
    isCity = true;
    SetSpeed(5.f);
    // Stay repeats while the contact lasts, so the button is switched on only when it is off.
    if (eng::GameObject* b = groundcarbutton.get(); b && !b->activeSelf()) b->SetActive(true);
}

void JetToRobotConversionTriger::OnTriggerExit(eng::Collider& other) {
    if (!ZonesWork() || !IsZone(other)) return;
    isCity = false;
    // The craft leaves at 20 whatever speed it had on entry.
    SetSpeed(20.f);
    if (eng::GameObject* b = groundcarbutton.get()) b->SetActive(false);
}
