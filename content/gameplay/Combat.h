// The fighting side of "GamePlay": the miniguns' barrel lines and effects, and the armed criminals
// on foot that the level records place.
#pragma once

#include <string>

#include "content/GamePlayScene.h"
#include "engine/core/GameObject.h"

namespace content {

// Wires both miniguns of the player's rig (keys "miniGun", "miniGun2", "playerCam", "myPlayer" of
// refs.named) and publishes what the criminals need: "deadCriminal", "enemyAimPoint".
void ArmMiniguns(GamePlayRefs& refs);

// An armed criminal standing at `feet`, tagged "Enemy": NPC kit brain, gun, health, dead body.
eng::GameObject* AddArmedCriminal(eng::GameObject* parent, const std::string& name, eng::Vec3 feet,
                                  const GamePlayRefs& refs);

}  // namespace content
