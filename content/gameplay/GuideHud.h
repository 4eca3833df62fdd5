// The HUD's way to the goal: the ring, edge arrow and name plate the goal guide moves, and the
// player's trace row beside it.
#pragma once

#include "content/GamePlayScene.h"

namespace content {

void BuildGoalGuide(GamePlayRefs& refs, eng::GameObject* status);

}  // namespace content
