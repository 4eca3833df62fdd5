/*
 * Reacts to one player entry; once is set before the event goes out, so subscribers already find
 * it used.
 */
#include "game/levels/DropPerson.h"

#include "engine/physics/Collider.h"
#include "game/levels/MissionSteps.h"

void DropPerson::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || once) return;
    once = true;
    missions::HideFigure(gameObject());
    missions::Show(mapPoint, false);
    OnDropingPosition.Raise();
}
