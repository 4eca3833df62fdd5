// The city's two hazards a level can send the player to: the pond in the east field, whose water
// fails the level for a player who falls in, and the meteor field in the west, where meteors rain
// on a player who stays.
#pragma once

#include "content/GamePlayScene.h"
#include "engine/core/Math.h"

namespace content {

// The pond (x, z), out in the east field away from every story route.
constexpr eng::Vec2 kPondMin{152.f, -36.f};
constexpr eng::Vec2 kPondMax{184.f, -8.f};
constexpr float kWaterLevel = 0.04f;  // the surface, inside a low bank of stones

// Whether a point of the ground lies within `margin` of the pond.
bool NearPond(eng::Vec2 p, float margin);

// The meteor field's centre on the ground, in the west field.
constexpr eng::Vec3 kMeteorField{-185.f, 0.f, 40.f};

// The pond (refs.named["Pond"], its water "Pond/Water" with waterCollideCheck) and the meteor
// trap (refs.named["MeteorTrap"], with spwanMeteor and its meteor template) under Environment.
void BuildHazards(GamePlayRefs& refs);

}  // namespace content
