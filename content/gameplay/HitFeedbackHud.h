// The HUD's hit feedback: the flash, the direction marker, the wall warning's frame and the short line
// for what happened in the fight, on the HUD canvas under its controls.
#pragma once

#include "content/GamePlayScene.h"
#include "engine/core/GameObject.h"

namespace content {

void AddHitFeedback(eng::GameObject* canvas, GamePlayRefs& refs);

}  // namespace content
