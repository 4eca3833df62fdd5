/*
 * A one-shot trigger that moves the mission from pick-up to destination.
 */
#include "game/levels/PickUpHandler.h"

#include "engine/physics/Collider.h"
#include "game/levels/MissionSteps.h"

void PickUpHandler::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || once) return;
    // Set first, so a further player collider entering cannot raise the event again.
    once = true;
    missions::Show(finalSpot, true);
    missions::HideFigure(gameObject());
    missions::Show(mapPoint, false);
    OnPickingPosition.Raise();
}
