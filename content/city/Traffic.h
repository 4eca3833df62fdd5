// The city's traffic and pedestrians, authored in content/data/traffic.json: cars that loop round
// the blocks on the right-hand lane and wait for the player and the enemies in front of them, and
// people walking round the pavements. Loops and walks that would pass a level's mission spots are
// left out of that level.
#pragma once

#include <string>
#include <vector>

#include "content/Data.h"
#include "content/GamePlayScene.h"
#include "content/vehicles/Vehicles.h"
#include "engine/core/Math.h"

namespace content {

struct TrafficLoop {
    std::string name;
    std::vector<eng::Vec2> corners;  // street crossings (x, z), driven in order and back to the first
    float speed = 10.f;              // metres a second
    std::vector<VehicleKind> cars;   // spaced evenly along the loop
};

struct PedestrianWalk {
    std::string name;
    int blockX = 0,
        blockZ = 0;  // the block whose pavement they walk round, 0..3 west to east, south to north
    int people = 2;
};

struct TrafficPlan {
    float laneOffset = 2.2f;     // from the centre line to the middle of the lane
    float cornerRadius = 6.f;    // of the curve through a crossing
    float clearance = 16.f;      // loops keep this far from a level's mission spots
    float walkOffset = 2.6f;     // from the kerb into the pavement
    float walkClearance = 10.f;  // walks keep this far from a level's mission spots
    float walkSpeedMin = 1.1f, walkSpeedMax = 1.6f;
    std::vector<TrafficLoop> loops;
    std::vector<PedestrianWalk> walks;
};

// Reads traffic.json; a bad file or field throws DataError naming them.
TrafficPlan ReadTrafficPlan(const DataFile& file);
TrafficPlan LoadTrafficPlan();

// The points a car follows round a loop: on the lane to the right of its way, each corner rounded.
std::vector<eng::Vec3> LanePath(const TrafficLoop& loop, const TrafficPlan& plan);
// The points a pedestrian follows round a block's pavement (anticlockwise when `reverse` is false).
std::vector<eng::Vec3> WalkPath(const PedestrianWalk& walk, const TrafficPlan& plan, bool reverse);
// Whether every point of a closed path (and the line between them) keeps `clearance` from every spot
// (distances measured on the ground).
bool PathClearOf(const std::vector<eng::Vec3>& path, const std::vector<eng::Vec3>& spots, float clearance);
// Where level `level` stages its scenes and fights: its start, pick-up, final spot and enemies (a
// car waiting among the robbers would stand in the line of fire), and its mission scene's person,
// actors and their paths.
std::vector<eng::Vec3> MissionSpots(int level);

// A traffic car driving `path` from its point `startIndex`: a vehicle on a kinematic body following
// the path, with a trigger volume in front that holds its TrafficController (and TrafficYield).
Vehicle AddTrafficCar(eng::GameObject* parent, const std::string& name, VehicleKind kind,
                      const std::vector<eng::Vec3>& path, size_t startIndex, float speed);
// The cars of `plan`, keeping clear of `spots`; `carsPerLoop` > 0 overrides each loop's own list
// and `maxCars` >= 0 stops after that many (benchmarks: the same loops more densely filled).
// Returns the cars made.
int AddTraffic(eng::GameObject* parent, const TrafficPlan& plan, const std::vector<eng::Vec3>& spots,
               int carsPerLoop = 0, int maxCars = -1);
// The pedestrians of `plan`, keeping clear of `spots`. Returns the people made.
int AddPedestrians(eng::GameObject* parent, const TrafficPlan& plan, const std::vector<eng::Vec3>& spots);

// Builds the traffic under Environment ("Traffic") and the pedestrians under the NPC manager
// ("Pedestrians", so car levels, which never activate it, have none) for the level about to be
// played; publishes them as refs.named["traffic"] and ["liveEnvironment"].
void BuildTraffic(GamePlayRefs& refs);

}  // namespace content
