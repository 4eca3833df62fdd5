// The player's models: the robot in parts that its clips move, the robot whole (for the transforming
// and wrecked models), the ground car, its wheels, the flying car, the weapons, and the robots'
// textures. Meshes are built once per process and shared by every load of the scene.
#pragma once

#include <string>

#include "engine/core/Texture.h"
#include "engine/render/Mesh.h"

namespace content::player {

using eng::MeshPtr;
using eng::Vec3;

// Material slots of the robot's meshes: armour (robotBody), head (robotHat), joints, lights.
enum RobotSlot { kArmour = 0, kHead = 1, kJoint = 2, kLight = 3 };
// Material slots of the cars' meshes: paint (carMaterial), wings and trim (wigsMaterial), glass,
// dark trim, lights.
enum CarSlot { kPaint = 0, kWings = 1, kGlass = 2, kTrim = 3, kLamp = 4 };

// Where the robot's parts hang, in the robot's space (feet at the origin, facing +Z).
constexpr Vec3 kTorsoPivot{0.f, 1.62f, 0.f};
constexpr Vec3 kHeadPivot{0.f, 1.14f, 0.f};     // from the torso
constexpr Vec3 kArmPivotL{-0.86f, 0.86f, 0.f};  // from the torso
constexpr Vec3 kArmPivotR{0.86f, 0.86f, 0.f};
constexpr Vec3 kLegPivotL{-0.28f, 1.45f, 0.f};  // from the robot
constexpr Vec3 kLegPivotR{0.28f, 1.45f, 0.f};
constexpr Vec3 kGunMountL{-0.86f, 1.3f, 0.14f};  // miniguns on the shoulders, from the torso
constexpr Vec3 kGunMountR{0.86f, 1.3f, 0.14f};
constexpr Vec3 kLauncherMount{-0.36f, 1.28f, -0.5f};  // the rocket pod over the back, from the torso
constexpr Vec3 kBarrelsAt{0.f, 0.f, 0.28f};           // from a minigun
constexpr float kBarrelLength = 0.7f;
constexpr float kRobotHeight = 3.35f;

// Where the car's wheels turn, in the car's space (origin between the wheels, about 0.19 m above
// the ground when it rests on its springs).
constexpr Vec3 kWheelAt[4] = {
    {-0.9f, 0.17f, 1.35f}, {0.9f, 0.17f, 1.35f}, {-0.9f, 0.17f, -1.35f}, {0.9f, 0.17f, -1.35f}};
constexpr float kWheelRadius = 0.36f;

struct RobotMeshes {
    MeshPtr torso, head, arm, leg;
    MeshPtr whole;  // every part at rest, for the transforming model
    MeshPtr wreck;  // the parts strewn on the ground, scorched
    MeshPtr gunBody, gunBarrels, launcher;
};
const RobotMeshes& Robot();

struct CarMeshes {
    MeshPtr body;   // the ground car without its wheels
    MeshPtr wheel;  // one wheel, vertex coloured
    MeshPtr jet;    // the flying car: the body with wings, engines, fins and hover pads
    MeshPtr wings;  // the flying car's wings, fins and engines alone (they unfold on take-off)
    MeshPtr pads;   // the hover pads alone
};
const CarMeshes& Cars();

// The armour and head textures of robot 0..3: green, yellow, red, blue, each with its own marks.
eng::TexturePtr RobotBodyTexture(int robot);
eng::TexturePtr RobotHatTexture(int robot);

}  // namespace content::player
