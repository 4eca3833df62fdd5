#include "game/gameplay/JetToRobotConversionTriger.h"

#include "engine/physics/Collider.h"
#include "game/state/GameConstants.h"
#include "kits/flight/FlightSystem.h"

namespace {
bool IsZone(eng::Collider& other) {
    eng::GameObject* o = other.gameObject();
    return o && o->CompareTag("conversion");
}
}  // namespace

bool JetToRobotConversionTriger::ZonesWorkOn(int level) {
    return level == 2 || level == 4 || level == 6 || level == 9;
}

void JetToRobotConversionTriger::Start() {
    if (!JtoC) JtoC = this;
}

void JetToRobotConversionTriger::SetSpeed(float speed) {
    if (kits::FlightSystem* f = FlightSystemhandler.get()) f->Speed = speed;
}

void JetToRobotConversionTriger::OnTriggerStay(eng::Collider& other) {
    if (!ZonesWorkOn(GameConstants::currentLevel) || !IsZone(other)) return;
    isCity = true;
    SetSpeed(5.f);
    if (eng::GameObject* b = groundcarbutton.get(); b && !b->activeSelf()) b->SetActive(true);
}

void JetToRobotConversionTriger::OnTriggerExit(eng::Collider& other) {
    if (!ZonesWorkOn(GameConstants::currentLevel) || !IsZone(other)) return;
    isCity = false;
    SetSpeed(20.f);
    if (eng::GameObject* b = groundcarbutton.get()) b->SetActive(false);
}
