// The enemy robots' own bodies: five frames (scout, gunner, rocketeer, brute, warlord), each with its
// silhouette, its weapons' size and its wreck, in the hostile palette (dark red, black, warning
// stripes, glowing red eyes). Meshes are built once per process; the parts hang at each frame's own
// pivots, under the same names the enemy robot's clips move.
#pragma once

#include <string>

#include "engine/core/Texture.h"
#include "engine/render/Mesh.h"

namespace content::enemy {

using eng::MeshPtr;
using eng::Vec3;

// Material slots of the enemy meshes: the kind's armour, its trim, dark joints, glowing lights and
// the yellow and black warning stripes.
enum Slot { kArmour = 0, kTrim = 1, kJoint = 2, kLight = 3, kStripes = 4 };

enum class Frame { Scout, Gunner, Rocketeer, Brute, Warlord };
constexpr int kFrameCount = 5;

// The frame of that name ("scout" ... "warlord"); false when there is none.
bool FrameNamed(const std::string& name, Frame& out);
const char* FrameName(Frame f);

struct FrameMeshes {
    MeshPtr torso, head, arm, leg;
    MeshPtr gunBody, gunBarrels, pod;
    MeshPtr wreck;  // the frame's own parts strewn on the ground, scorched
    // Where the parts hang, in the model's space (feet at the origin, facing +Z); head, arms, guns
    // and the pod from the torso.
    Vec3 torsoPivot, headPivot, armPivotL, armPivotR, legPivotL, legPivotR, gunMountL, gunMountR, podMount;
    float gunScale = 1.f;  // the miniguns' size against the player's
    float barrelLength = 0.7f;
};
const FrameMeshes& MeshesOf(Frame f);

// The warning stripes' picture: yellow and black bands across, 32 x 32.
eng::TexturePtr StripesTexture();
// The armour's picture of a frame: panel seams and bolts over white, so the kind's colour shows.
eng::TexturePtr ArmourTexture();

}  // namespace content::enemy
