// The game's particle looks in one place: each effect's settings as one eng::ParticleLook (set on a
// system by eng::Apply), scaled by the effect's size where it has one, and the few materials they
// are drawn with. Flames, sparks and glows are marked emissive, so a glow pass picks them up.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/ParticleLook.h"

namespace content::looks {

// Materials: a flame tongue (tip up), a soft lumpy puff of smoke or dust, a small hard spark and a
// dark chip of debris.
eng::MaterialPtr FlameMaterial();
eng::MaterialPtr SmokeMaterial();
eng::MaterialPtr SparkMaterial();
eng::MaterialPtr DebrisMaterial();

// Fire, `size` metres across: its white-hot heart, its flames and the embers above it.
eng::ParticleLook FireCore(float size);
eng::ParticleLook Flames(float size);
eng::ParticleLook Embers(float size);
// Smoke rolling up from a patch `size` across, `rate` puffs a second, rising about `height` metres.
eng::ParticleLook Smoke(float size, float rate, float height);

// An explosion of `size`: its flash, the fireball, sparks, debris, the first puff of smoke and the
// column of smoke that goes on rising after it.
eng::ParticleLook FlashBurst(float size);
eng::ParticleLook Fireball(float size);
eng::ParticleLook BlastSparks(float size);
eng::ParticleLook Debris(float size);
eng::ParticleLook SmokePuff(float size);
eng::ParticleLook AfterSmoke(float size);

// A collision: sparks, glass and dust.
eng::ParticleLook CrashSparks();
eng::ParticleLook Glass();
eng::ParticleLook Dust();

// A fire hose's jet along +z.
eng::ParticleLook WaterSpray();

// A round striking: sparks in `color`, `count` of them at up to `speed` m/s; and the puff of grit a
// round knocks off a wall.
eng::ParticleLook ImpactSparks(eng::Color color, int count, float speed);
eng::ParticleLook ImpactDust();

}  // namespace content::looks
