/*
 * Passes the first entry tagged "Player" to the tutorial handler. `once` is set before the handler
 * lookup, so a missing handler still uses up the point.
 */
#include "game/levels/TutorialWalkPoint.h"

#include "engine/physics/Collider.h"
#include "game/levels/TutorialHandler.h"

void TutorialWalkPoint::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || once) return;
    once = true;
    TutorialHandler* handler = tutorialHandler.get();
    if (!handler) return;
    if (isLevelComplete)
        handler->FinalPointReached();
    else
        handler->JoyStickTutorialEnd();
}
