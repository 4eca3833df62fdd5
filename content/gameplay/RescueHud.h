// The status row's rescue panel beside the kill counter, and the component that picks between them
// and drops the TIME row on levels without a clock; the first levels' hints put away after a while.
// Built on the HUD that BuildGameplay made.
#pragma once

#include "content/GamePlayScene.h"

class RescueStatus;

namespace content {

// Needs the HUD's "Status" row; returns null (and builds nothing) on a canvas without one.
RescueStatus* BuildRescueHud(GamePlayRefs& refs);

}  // namespace content
