/*
 * Steps the trail's time through a chain of short routines, each of which picks its successor by
 * isMoveUp.
 */
#include "game/levels/TrailEffectManager.h"

#include "engine/render/TrailRenderer.h"

void TrailEffectManager::Start() {
    trailRender = GetComponent<eng::TrailRenderer>();
    showTrailEffect();
}

void TrailEffectManager::showTrailEffect() {
    // Called once from Start; another call would run a second chain alongside.
    StartRoutine(isMoveUp ? showTrailNext() : showTrailBack());
}

eng::Routine TrailEffectManager::showTrailBack() {
    // One step either flips the direction or changes the time by 0.05, not both.
    if (trailRender->time <= 0.1f)
        isMoveUp = true;
    else
        trailRender->time -= 0.05f;
    co_await eng::Seconds(0.1);
    showTrailEffect();
}

eng::Routine TrailEffectManager::showTrailNext() {
    if (trailRender->time >= 0.1f)
        isMoveUp = false;
    else
        trailRender->time += 0.05f;
    co_await eng::Seconds(0.1);
    showTrailEffect();
}
