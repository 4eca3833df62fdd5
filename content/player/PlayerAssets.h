// What the player builder makes besides objects: the materials the hub re-colours and the four
// robots' textures. BuildPlayer fills it for the scene being built; the gameplay builder, which runs
// after it, reads it to wire the hub (robotBodyTexture, robotHatTexture, carMaterial, wigsMaterial,
// robotHat, robotBody) and the robot's flight particles.
#pragma once

#include <vector>

#include "content/GamePlayScene.h"
#include "engine/core/Texture.h"
#include "engine/render/Material.h"

namespace content {

struct PlayerAssets {
    // One entry per robot (index GameConstants::currentRobot, 0..3): green, yellow, red, blue.
    std::vector<eng::TexturePtr> robotBodyTexture;
    std::vector<eng::TexturePtr> robotHatTexture;
    eng::MaterialPtr carMaterial;   // the car's paint: ground car, flying car and both transformation models
    eng::MaterialPtr wigsMaterial;  // the flying car's wings, the spoiler and the skirts
    eng::MaterialPtr robotHat;      // the robot's head (texture robotHatTexture[robot])
    eng::MaterialPtr robotBody;     // the robot's armour (texture robotBodyTexture[robot])
    std::vector<eng::GameObject*> flyParticles;  // the robot's thruster flames, inactive
};

// The assets of the last scene BuildPlayer built into `refs.scene`; empty when it built none there.
const PlayerAssets& PlayerAssetsFor(const GamePlayRefs& refs);

}  // namespace content
