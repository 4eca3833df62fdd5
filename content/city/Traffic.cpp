#include "content/city/Traffic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "content/city/CityLayers.h"
#include "content/city/Geometry.h"
#include "content/gameplay/LevelData.h"
#include "content/people/People.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/levels/TrafficController.h"
#include "game/levels/TrafficLod.h"
#include "game/levels/TrafficYield.h"
#include "game/state/GameConstants.h"
#include "kits/path/PathMover.h"

namespace content {

namespace {

using eng::Vec2;
using eng::Vec3;

constexpr float kStreetGap = 60.f;
constexpr float kFirstStreet = -120.f;
// From a street's centre line to its kerb; WalkPath adds the plan's walkOffset to this.
constexpr float kHalfRoad = 6.f;
// Height of the walkers' path points; the cars' lane points stay at 0.
constexpr float kKerb = 0.15f;

// The spellings that "cars" may use, matched exactly. The map is built on the first call and
// stays, so iterators from separate calls can be compared, as ReadTrafficPlan does with end().
const std::map<std::string, VehicleKind>& KindNames() {
    static const std::map<std::string, VehicleKind> names{{"Sedan", VehicleKind::Sedan},
                                                          {"Hatchback", VehicleKind::Hatchback},
                                                          {"Taxi", VehicleKind::Taxi},
                                                          {"Van", VehicleKind::Van},
                                                          {"PoliceCar", VehicleKind::PoliceCar},
                                                          {"Ambulance", VehicleKind::Ambulance},
                                                          {"FireEngine", VehicleKind::FireEngine}};
    return names;
}

// The side of the way to drive on: the right, seen from above with x east and z north.
Vec2 RightOf(Vec2 d) {
    // A quarter turn clockwise that keeps the length: north (0, 1) gives east (1, 0), and east
    // gives south (0, -1).
    return Vec2(d.y, -d.x);
}

// Includes the closing leg from the last point back to the first. An empty path has length 0.
float Length(const std::vector<Vec3>& path) {
    float l = 0.f;
    for (size_t i = 0; i < path.size(); ++i) l += glm::length(path[(i + 1) % path.size()] - path[i]);
    return l;
}

// The closed path with a point inserted `distance` metres along it, turned to start there.
std::vector<Vec3> StartingAt(const std::vector<Vec3>& path, float distance) {
    // Takes whole legs off `distance` until the rest falls within one. On a square with 10 m
    // sides, 25 m uses up two legs and starts 5 m along the third. The result has n + 1 points:
    // the new one, then the old ones in order, ending with the corner where the split leg began.
    size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        Vec3 a = path[i], b = path[(i + 1) % n];
        float seg = glm::length(b - a);
        // The last leg takes whatever is left, so a distance that rounding has pushed just past
        // the full length still finds a start; the min below then holds it to the end of the leg.
        if (distance <= seg || i + 1 == n) {
            // Two points in the same place make a leg of no length, which must not be divided by.
            Vec3 at = seg > 1e-4f ? a + (b - a) * (std::min(distance, seg) / seg) : a;
            std::vector<Vec3> out{at};
            for (size_t k = 1; k <= n; ++k) out.push_back(path[(i + k) % n]);
            return out;
        }
        distance -= seg;
    }
    // Reached only when the path is empty.
    return path;
}

// Projects p onto the line from a to b and clamps to its ends, so a point beyond an end is
// measured to that end. Heights are ignored. A leg of no length counts as the single point a.
float GroundDistance(Vec3 p, Vec3 a, Vec3 b) {
    Vec2 q(p.x, p.z), s(a.x, a.z), e(b.x, b.z);
    Vec2 d = e - s;
    float l2 = glm::dot(d, d);
    float t = l2 > 1e-8f ? std::clamp(glm::dot(q - s, d) / l2, 0.f, 1.f) : 0.f;
    return glm::length(q - (s + d * t));
}

}  // namespace

// Checks the values as it reads them, so the functions that use the plan don't check them again.
// It depends on Fail throwing: the code after a failed check goes on to use the value, for example
// the iterator of an unknown vehicle kind.
TrafficPlan ReadTrafficPlan(const DataFile& file) {
    const nlohmann::json& root = file.root();
    TrafficPlan plan;
    plan.laneOffset = file.Field<float>(root, "laneOffset");
    plan.cornerRadius = file.Field<float>(root, "cornerRadius");
    plan.clearance = file.Field<float>(root, "clearance");
    plan.walkOffset = file.Field<float>(root, "walkOffset");
    plan.walkClearance = file.Field<float>(root, "walkClearance");
    const nlohmann::json& ws = file.Array(root, "walkSpeed");
    // Size and types are tested before the numbers are read. Equal speeds are allowed: [1.2, 1.2]
    // passes, while [0, 1] and [2, 1] fail.
    if (ws.size() != 2 || !ws[0].is_number() || !ws[1].is_number() || ws[0].get<float>() <= 0.f ||
        ws[1].get<float>() < ws[0].get<float>())
        file.Fail("walkSpeed", "expected [slowest, fastest] in m/s");
    plan.walkSpeedMin = ws[0].get<float>();
    plan.walkSpeedMax = ws[1].get<float>();

    const nlohmann::json& loops = file.Array(root, "loops");
    for (size_t i = 0; i < loops.size(); ++i) {
        std::string at = "loops[" + std::to_string(i) + "]";
        const nlohmann::json& j = loops[i];
        TrafficLoop loop;
        loop.name = file.Field<std::string>(j, "name", at);
        loop.speed = file.Field<float>(j, "speed", at);
        if (loop.speed <= 0.f) file.Fail(at + ".speed", "expected a speed above 0");
        const nlohmann::json& corners = file.Array(j, "corners", at);
        for (size_t k = 0; k < corners.size(); ++k) {
            const nlohmann::json& c = corners[k];
            if (!c.is_array() || c.size() != 2 || !c[0].is_number() || !c[1].is_number())
                file.Fail(at + ".corners[" + std::to_string(k) + "]", "expected [x, z]");
            loop.corners.emplace_back(c[0].get<float>(), c[1].get<float>());
        }
        if (loop.corners.size() < 3) file.Fail(at + ".corners", "expected at least 3 crossings");
        for (size_t k = 0; k < loop.corners.size(); ++k) {
            Vec2 d = loop.corners[(k + 1) % loop.corners.size()] - loop.corners[k];
            // True when both coordinates change or neither does, so a diagonal leg and a repeated
            // corner both fail: from [0, 0], [60, 0] passes but [60, 60] and [0, 0] don't. The
            // closing leg is checked too. LanePath normalises every leg and so needs each to have
            // a length.
            if ((std::abs(d.x) > 1e-3f) == (std::abs(d.y) > 1e-3f))
                file.Fail(at + ".corners[" + std::to_string(k) + "]",
                          "each leg runs along one street (x or z alone changes)");
        }
        const nlohmann::json& cars = file.Array(j, "cars", at);
        for (size_t k = 0; k < cars.size(); ++k) {
            std::string where = at + ".cars[" + std::to_string(k) + "]";
            // A value that is not a string gives end(), the same as an unknown name, so one test
            // covers both.
            auto it = cars[k].is_string() ? KindNames().find(cars[k].get<std::string>()) : KindNames().end();
            if (it == KindNames().end()) file.Fail(where, "expected a vehicle kind (Sedan, Taxi, Van, ...)");
            loop.cars.push_back(it->second);
        }
        plan.loops.push_back(std::move(loop));
    }

    const nlohmann::json& walks = file.Array(root, "walks");
    for (size_t i = 0; i < walks.size(); ++i) {
        std::string at = "walks[" + std::to_string(i) + "]";
        const nlohmann::json& j = walks[i];
        PedestrianWalk w;
        w.name = file.Field<std::string>(j, "name", at);
        const nlohmann::json& block = file.Array(j, "block", at);
        // The range is checked on 64-bit values before they are narrowed to int, so a huge number
        // cannot wrap round into 0..3.
        if (block.size() != 2 || !block[0].is_number_integer() || !block[1].is_number_integer() ||
            block[0].get<int64_t>() < 0 || block[0].get<int64_t>() > 3 || block[1].get<int64_t>() < 0 ||
            block[1].get<int64_t>() > 3)
            file.Fail(at + ".block", "expected [i, j] with each 0..3");
        w.blockX = block[0].get<int>();
        w.blockZ = block[1].get<int>();
        w.people = file.Field<int>(j, "people", at);
        if (w.people < 0) file.Fail(at + ".people", "expected 0 or more");
        plan.walks.push_back(std::move(w));
    }
    return plan;
}

TrafficPlan LoadTrafficPlan() {
    return ReadTrafficPlan(DataFile::Load("traffic.json"));
}

// Gives one point for a crossing driven straight through and seven for a turn, in driving order,
// so a plain rectangle of four corners has 28 points.
std::vector<Vec3> LanePath(const TrafficLoop& loop, const TrafficPlan& plan) {
    std::vector<Vec3> out;
    const auto& c = loop.corners;
    size_t n = c.size();
    constexpr int kArcSteps = 6;
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = c[(i + n - 1) % n], here = c[i], next = c[(i + 1) % n];
        Vec2 dIn = glm::normalize(here - prev), dOut = glm::normalize(next - here);
        // Legs run along x or z, so the dot product is near 1 when going straight on and near 0 at
        // a right-angle turn.
        if (glm::dot(dIn, dOut) > 0.99f) {  // straight on through the crossing
            Vec2 p = here + RightOf(dIn) * plan.laneOffset;
            out.emplace_back(p.x, 0.f, p.y);
            continue;
        }
        // Where the two lanes meet, and a curve from one to the other through it.
        Vec2 meet = here + (RightOf(dIn) + RightOf(dOut)) * plan.laneOffset;
        // The curve begins and ends cornerRadius away from where the lanes meet. With the default
        // plan, driving north and turning east at (0, 0), the lanes meet at (2.2, -2.2), a is
        // (2.2, -8.2) and b is (8.2, -2.2).
        Vec2 a = meet - dIn * plan.cornerRadius, b = meet + dOut * plan.cornerRadius;
        for (int k = 0; k <= kArcSteps; ++k) {
            float t = static_cast<float>(k) / kArcSteps;
            // A quadratic Bezier curve from a to b, drawn towards `meet` without touching it. In
            // the example above its middle, t = 0.5, is (3.7, -3.7).
            Vec2 p = a * (1 - t) * (1 - t) + meet * 2.f * t * (1 - t) + b * t * t;
            out.emplace_back(p.x, 0.f, p.y);
        }
    }
    return out;
}

std::vector<Vec3> WalkPath(const PedestrianWalk& walk, const TrafficPlan& plan, bool reverse) {
    // With the default walkOffset the inset is 8.6 m, so block 0 is walked between -111.4 and
    // -68.6 on both axes.
    float inset = kHalfRoad + plan.walkOffset;
    float x0 = kFirstStreet + kStreetGap * static_cast<float>(walk.blockX) + inset;
    float z0 = kFirstStreet + kStreetGap * static_cast<float>(walk.blockZ) + inset;
    float x1 = x0 + kStreetGap - 2.f * inset, z1 = z0 + kStreetGap - 2.f * inset;
    // Corners cut a little, as people do.
    const float cut = 1.2f;
    // Two points for each corner, beginning on the south side and heading east. The closing leg
    // from the last point to the first cuts the south-west corner.
    std::vector<Vec3> out{{x0 + cut, kKerb, z0}, {x1 - cut, kKerb, z0}, {x1, kKerb, z0 + cut},
                          {x1, kKerb, z1 - cut}, {x1 - cut, kKerb, z1}, {x0 + cut, kKerb, z1},
                          {x0, kKerb, z1 - cut}, {x0, kKerb, z0 + cut}};
    if (reverse) std::reverse(out.begin(), out.end());
    return out;
}

// A distance of exactly `clearance` is enough. With no spots the path is clear.
bool PathClearOf(const std::vector<Vec3>& path, const std::vector<Vec3>& spots, float clearance) {
    for (const Vec3& s : spots)
        for (size_t i = 0; i < path.size(); ++i)
            if (GroundDistance(s, path[i], path[(i + 1) % path.size()]) < clearance) return false;
    return true;
}

namespace {

// Anything but three numbers gives NaN in every component, which the callers take as "no point" by
// testing x.
Vec3 PointOf(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        return Vec3(std::numeric_limits<float>::quiet_NaN());
    return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// The places the level's mission scene uses (content/data/missions.json): its person, its actors
// and the paths they drive or walk. The missions' own builder checks the file; here a field that
// is not where it should be is passed over.
void AddMissionScene(int level, std::vector<Vec3>& spots) {
    const DataFile file = DataFile::Load("missions.json");
    const nlohmann::json& missions = file.root().value("missions", nlohmann::json::array());
    for (const nlohmann::json& m : missions) {
        // A level that is not a whole number, or a field of the wrong type below, is the missions'
        // builder's to name (file and field); here that mission is passed over.
        const auto levelOf = m.is_object() ? m.find("level") : m.end();
        if (!m.is_object() || levelOf == m.end() || !levelOf->is_number_integer() ||
            levelOf->get<int64_t>() != level)
            continue;
        try {
            std::map<std::string, Vec3> groups;
            auto add = [&](Vec3 p) {
                if (!std::isnan(p.x)) spots.push_back(p);
            };
            if (m.contains("person") && m["person"].contains("position"))
                add(PointOf(m["person"]["position"]));
            for (const nlohmann::json& a : m.value("actors", nlohmann::json::array())) {
                if (!a.is_object()) continue;
                Vec3 base(0.f);
                if (a.contains("in") && a["in"].is_string() && groups.count(a["in"].get<std::string>()))
                    base = groups[a["in"].get<std::string>()];
                Vec3 at = a.contains("position") ? PointOf(a["position"]) : Vec3(0.f);
                if (!std::isnan(at.x)) {
                    add(base + at);
                    if (a.value("type", "") == "group" && a.contains("name") && a["name"].is_string())
                        groups[a["name"].get<std::string>()] = base + at;
                }
                if (a.contains("path") && a["path"].is_array())
                    for (const nlohmann::json& p : a["path"]) add(PointOf(p));
            }
        } catch (const nlohmann::json::exception&) {
        }
    }
}

}  // namespace

// Gathers from every record of the level, then from its mission scene. A failure to load the level
// records goes on to the caller; only the mission scene may be missing.
std::vector<Vec3> MissionSpots(int level) {
    std::vector<Vec3> spots;
    for (const LevelRecord& r : LoadLevelRecords()) {
        if (r.level != level) continue;
        spots.push_back(r.start.position);
        spots.push_back(r.pickUp.position);
        if (r.finalSpot) spots.push_back(*r.finalSpot);
        spots.insert(spots.end(), r.enemies.begin(), r.enemies.end());
    }
    // The records' spots are already in the list, so they still count if the scene cannot be
    // loaded.
    try {
        AddMissionScene(level, spots);
    } catch (const DataError& e) {
        eng::Log::Warning(std::string("traffic: the mission scenes are not known: ") + e.what());
    }
    return spots;
}

Vehicle AddTrafficCar(eng::GameObject* parent, const std::string& name, VehicleKind kind,
                      const std::vector<Vec3>& path, size_t startIndex, float speed) {
    std::vector<Vec3> points;
    for (size_t k = 0; k < path.size(); ++k) points.push_back(path[(startIndex + k) % path.size()]);
    Vec3 heading = points.size() > 1 ? points[1] - points[0] : Vec3(0, 0, 1);
    float yaw = glm::degrees(std::atan2(heading.x, heading.z));
    Vehicle v = AddVehicle(parent, name, kind, points[0], yaw);
    auto* body = v.root->AddComponent<eng::Rigidbody>();
    body->isKinematic = true;
    body->mass = 1200.f;
    auto* mover = v.root->AddComponent<kits::PathMover>();
    mover->points = points;
    mover->loop = true;
    mover->speed = speed;
    mover->startOnEnable = true;
    mover->turnSpeed = 150.f;
    mover->wheelClip = "spin";
    for (eng::Animation* a : v.wheelAnims) mover->wheelAnims.emplace_back(a);

    // The feeler: the road just ahead of the bumper, from knee to roof height.
    Vec3 size = VehicleSize(kind);
    eng::GameObject* feeler = eng::GameObject::Create("Feeler", v.root);
    feeler->layer = kFeelerLayer;
    feeler->transform().SetLocalPosition(Vec3(0.f, 1.3f, size.z * 0.5f + 2.5f));
    auto* box = feeler->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(size.x, 2.f, 5.f);
    auto* controller = feeler->AddComponent<TrafficController>();
    controller->car = mover;
    controller->carWidth = size.x;
    controller->carLength = size.z;
    for (eng::Animation* a : v.wheelAnims) controller->wheelAnims.emplace_back(a);
    feeler->AddComponent<TrafficYield>()->controller = controller;
    return v;
}

// A loop that passes too near a spot is dropped whole while the others are still filled. A maxCars
// of 0 makes no cars and a negative one sets no limit.
int AddTraffic(eng::GameObject* parent, const TrafficPlan& plan, const std::vector<Vec3>& spots,
               int carsPerLoop, int maxCars) {
    int made = 0;
    for (const TrafficLoop& loop : plan.loops) {
        if (maxCars >= 0 && made >= maxCars) break;
        std::vector<Vec3> path = LanePath(loop, plan);
        if (!PathClearOf(path, spots, plan.clearance)) continue;
        // carsPerLoop changes only the number; the kinds still come from the loop's list, repeated
        // as needed. Five cars from [Sedan, Taxi] are Sedan, Taxi, Sedan, Taxi, Sedan.
        size_t n = carsPerLoop > 0 ? static_cast<size_t>(carsPerLoop) : loop.cars.size();
        // An empty list skips the loop even when carsPerLoop is given, since the index below is
        // taken modulo its size.
        if (n == 0 || loop.cars.empty()) continue;
        float length = Length(path);
        for (size_t i = 0; i < n && (maxCars < 0 || made < maxCars); ++i) {
            // Equal shares of the length: four cars on a 400 m loop start at 0, 100, 200 and 300
            // m. All have the loop's speed. When maxCars stops the filling early, the remaining
            // places stay empty.
            std::vector<Vec3> own = StartingAt(path, length * static_cast<float>(i) / static_cast<float>(n));
            AddTrafficCar(parent, loop.name + "Car" + std::to_string(i), loop.cars[i % loop.cars.size()], own,
                          0, loop.speed);
            ++made;
        }
    }
    return made;
}

int AddPedestrians(eng::GameObject* parent, const TrafficPlan& plan, const std::vector<Vec3>& spots) {
    int made = 0;
    // One sequence from a fixed seed serves all the walks. Each walker draws a start and then a
    // speed, so adding or dropping a draw changes everyone after it.
    geo::Dice dice(2024);
    for (const PedestrianWalk& walk : plan.walks) {
        for (int k = 0; k < walk.people; ++k) {
            // Every second walker goes the other way round.
            bool reverse = k % 2 == 1;
            std::vector<Vec3> path = WalkPath(walk, plan, reverse);
            // Both directions trace the same outline, so if it is too near for one walker it is
            // for all, and the whole walk is left out.
            if (!PathClearOf(path, spots, plan.walkClearance)) break;
            float length = Length(path);
            // Each walker starts within the first 60% of their own share. Two people on a 160 m
            // round start at 0 to 48 m and at 80 to 128 m, each measured along their own
            // direction. The result stays below the full length.
            std::vector<Vec3> own =
                StartingAt(path, length * (static_cast<float>(k) + dice.Range(0.f, 0.6f)) /
                                     static_cast<float>(walk.people));
            Vec3 heading = own[1] - own[0];
            float yaw = glm::degrees(std::atan2(heading.x, heading.z));
            // The look follows the running count over all walks, not k, so the looks don't begin
            // again at each block.
            eng::GameObject* person = AddPerson(parent, walk.name + "Walker" + std::to_string(k),
                                                CivilianLook(made), PersonPose::Walking, own[0], yaw);
            auto* mover = person->AddComponent<kits::PathMover>();
            mover->points = own;
            mover->loop = true;
            mover->speed = dice.Range(plan.walkSpeedMin, plan.walkSpeedMax);
            mover->startOnEnable = true;
            mover->turnSpeed = 240.f;
            mover->animator = person->GetComponentInChildren<eng::Animator>(true);
            ++made;
        }
    }
    return made;
}

void BuildTraffic(GamePlayRefs& refs) {
    eng::GameObject* traffic = eng::GameObject::Create("Traffic", refs.environment);
    eng::GameObject* people = eng::GameObject::Create("Pedestrians", refs.npcManager);
    refs.named["traffic"] = traffic;
    refs.named["liveEnvironment"] = people;
    // A damaged traffic.json stops the start like any other data file, naming its field: a city
    // left quietly empty would hide it.
    TrafficPlan plan = LoadTrafficPlan();
    std::vector<Vec3> spots = MissionSpots(GameConstants::currentLevel);
    AddTraffic(traffic, plan, spots);
    // Cars far from the player and from anything moving leave the physics step.
    auto* lod = traffic->AddComponent<TrafficLod>();
    lod->Adopt(traffic);
    AddPedestrians(people, plan, spots);
    lod->AdoptWalkers(people);
}

}  // namespace content
