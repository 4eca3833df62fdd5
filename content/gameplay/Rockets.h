// The rockets of "GamePlay": the missile the robot's launcher copies, the explosion it leaves, the
// aim marker it chases, the damage areas rockets burst in, and the explosion other wrecks reuse.
#pragma once

#include "content/GamePlayScene.h"
#include "engine/core/GameObject.h"

namespace content {

// Arms the launcher under refs.named["rocketLauncher"] with the missile template, puts the aim marker
// (tagged "Target") in the gameplay root and rings the world with stopping volumes.
void BuildRockets(GamePlayRefs& refs);

// A rocket damage area around an enemy (anything with CharacterDamage, or the flight kit's damage
// manager, on itself or above): a trigger sphere of `radius` centred at `centre` in the enemy's own
// space. Robots, criminals and aircraft all take one.
eng::GameObject* AddRocketDamageArea(eng::GameObject* enemy, float radius, eng::Vec3 centre);

// An explosion template under `holder` (inactive): the missions' explosion (fireball, debris, smoke,
// a flash of light) with a camera jolt; with `withSound` it also bangs by itself.
eng::GameObject* MakeExplosionTemplate(eng::GameObject* holder, const std::string& name, float scale,
                                       bool withSound);

}  // namespace content
