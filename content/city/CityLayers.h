// The physics layers of the scene and the masks built from them. The city's ground, buildings and
// props sit on their own layers so the hero's ground probe, the cameras and the weapons can pick
// what they hit.
#pragma once

namespace content {

constexpr int kGroundLayer = 8;    // "Ground": the ground, roads and pavements
constexpr int kBuildingLayer = 9;  // "Buildings": walls, roofs and the city's edge
constexpr int kPropLayer = 10;     // "Props": lamps, trees, parked cars, pumps
constexpr int kPlayerLayer = 11;   // "Player": the robot and the player's vehicles
constexpr int kMissileLayer = 12;  // homing missiles: they meet neither each other nor the player
// The traffic cars' feelers: they meet only what a car waits for (the player's robot and vehicles,
// the enemies and people on the default layer), never the road, the scenery or other cars.
constexpr int kFeelerLayer = 13;
constexpr int kCraftLayer = 14;  // the enemy's aircraft: they never meet each other

constexpr int Bit(int layer) {
    return 1 << layer;
}
// What the hero stands on.
constexpr int kWalkableMask = Bit(kGroundLayer) | Bit(kBuildingLayer) | Bit(kPropLayer);
// What the cameras keep out of (props are thin; a camera jumping at every lamp post reads badly).
constexpr int kCameraBlockMask = Bit(kGroundLayer) | Bit(kBuildingLayer);
// What the cameras may pass but never come to rest inside: props (trees, lamps, parked cars) and
// whatever stands on the default layer (people, enemy robots).
constexpr int kCameraInsideMask = Bit(0) | Bit(kPropLayer) | Bit(kCraftLayer);

// Gives the layers above their names, and sets which of them ignore each other; the same every
// time.
void NameSceneLayers();

}  // namespace content
