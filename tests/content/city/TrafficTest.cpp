// The city's traffic and pedestrians: the authored loops keep to the right-hand lane of the streets,
// leave each level's mission spots clear, and in a running level the cars drive and wait for the
// robot in front of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/city/CityLayers.h"
#include "content/city/Traffic.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiSystem.h"
#include "game/levels/TrafficLod.h"
#include "kits/path/PathMover.h"
#include "tests/content/SceneFixture.h"

namespace {

using eng::GameObject;
using eng::Vec3;

constexpr float kStreets[] = {-120.f, -60.f, 0.f, 60.f, 120.f};

// The nearest street centre line to a coordinate.
float NearestStreet(float v) {
    float best = kStreets[0];
    for (float s : kStreets)
        if (std::abs(v - s) < std::abs(v - best)) best = s;
    return best;
}

TEST(TrafficPlanTest, LoopsKeepToTheRightHandLaneAtTownSpeeds) {
    content::TrafficPlan plan = content::LoadTrafficPlan();
    ASSERT_GE(plan.loops.size(), 8u);
    int legs = 0;
    for (const content::TrafficLoop& loop : plan.loops) {
        SCOPED_TRACE(loop.name);
        EXPECT_GE(loop.speed, 8.f);
        EXPECT_LE(loop.speed, 14.f);
        std::vector<Vec3> path = content::LanePath(loop, plan);
        for (size_t i = 0; i < path.size(); ++i) {
            Vec3 a = path[i], b = path[(i + 1) % path.size()];
            Vec3 d = b - a;
            if (glm::length(d) < 20.f) continue;  // the curves through the crossings
            ++legs;
            Vec3 mid = (a + b) * 0.5f, dir = glm::normalize(d);
            // Along z the street's centre is at x = s; the right of a car going +z is +x.
            bool alongZ = std::abs(dir.z) > 0.99f;
            ASSERT_TRUE(alongZ || std::abs(dir.x) > 0.99f) << "legs run along a street";
            float across = alongZ ? mid.x : mid.z;
            float offset = across - NearestStreet(across);
            float rightSign = alongZ ? (dir.z > 0.f ? 1.f : -1.f) : (dir.x > 0.f ? -1.f : 1.f);
            EXPECT_NEAR(offset * rightSign, plan.laneOffset, 1e-3f) << "on the right of its way";
            EXPECT_LT(std::abs(offset) + 1.2f, 6.f) << "the whole car on the asphalt";
        }
    }
    EXPECT_GE(legs, static_cast<int>(plan.loops.size()) * 4);
}

// The widest vehicle (a fire engine) driving every loop meets no parked car, lamp, tree or wall,
// and nor do the people on the pavements.
TEST(TrafficPlanTest, LanesRunClearOfParkedCarsAndStreetFurniture) {
    eng::Engine::ResetForTests();
    content::GamePlayRefs refs;
    eng::SceneManager::Register("lanes", [&refs](eng::Scene& scene) {
        refs.scene = &scene;
        refs.environment = eng::GameObject::Create("Environment");
        content::BuildCity(refs);
    });
    eng::SceneManager::LoadNow("lanes");
    eng::Engine::Frame(1.0 / 60);
    const int solid = content::Bit(content::kPropLayer) | content::Bit(content::kBuildingLayer);
    const float halfWidth = content::VehicleSize(content::VehicleKind::FireEngine).x * 0.5f;
    content::TrafficPlan plan = content::LoadTrafficPlan();
    for (const content::TrafficLoop& loop : plan.loops) {
        std::vector<Vec3> path = content::LanePath(loop, plan);
        for (size_t i = 0; i < path.size(); ++i) {
            Vec3 a = path[i], b = path[(i + 1) % path.size()];
            float len = glm::length(b - a);
            for (float t = 0.f; t <= len; t += 0.5f) {
                Vec3 p = a + (b - a) * (len > 0.f ? t / len : 0.f) + Vec3(0, 1.2f, 0);
                ASSERT_FALSE(eng::Physics::CheckSphere(p, halfWidth, solid))
                    << loop.name << " runs into something at " << p.x << ", " << p.z;
            }
        }
    }
    // And the people walk round the pavements past the lamps and trees.
    for (const content::PedestrianWalk& walk : plan.walks)
        for (bool reverse : {false, true}) {
            std::vector<Vec3> path = content::WalkPath(walk, plan, reverse);
            for (size_t i = 0; i < path.size(); ++i) {
                Vec3 a = path[i], b = path[(i + 1) % path.size()];
                float len = glm::length(b - a);
                for (float t = 0.f; t <= len; t += 0.5f) {
                    Vec3 p = a + (b - a) * (len > 0.f ? t / len : 0.f) + Vec3(0, 1.f, 0);
                    ASSERT_FALSE(eng::Physics::CheckSphere(p, 0.35f, solid))
                        << walk.name << " walks into something at " << p.x << ", " << p.z;
                }
            }
        }
    eng::SceneManager::Unload();
}

TEST(TrafficPlanTest, BadDataNamesTheFileAndTheField) {
    const std::string good = R"({"laneOffset": 2.6, "cornerRadius": 6, "clearance": 14, "walkOffset": 2.6,
        "walkClearance": 10, "walkSpeed": [1.1, 1.6], "walks": [],
        "loops": [{"name": "A", "speed": 10, "cars": ["Taxi"], "corners": [[0, 0], [60, 0], [60, 60], [0, 60]]}]})";
    EXPECT_EQ(content::ReadTrafficPlan(content::DataFile::FromString("traffic.json", good)).loops.size(), 1u);
    struct Case {
        std::string from, to, field;
    };
    const Case cases[] = {
        {R"("Taxi")", R"("Tank")", "loops[0].cars[0]"},
        {R"([60, 60], [0, 60])", R"([70, 60], [0, 60])", "loops[0].corners[1]"},
        {R"("speed": 10)", R"("speed": 0)", "loops[0].speed"},
        {R"([1.1, 1.6])", R"([1.6])", "walkSpeed"},
        {R"("laneOffset": 2.6,)", "", "laneOffset"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        text.replace(text.find(c.from), c.from.size(), c.to);
        try {
            content::ReadTrafficPlan(content::DataFile::FromString("traffic.json", text));
            ADD_FAILURE() << c.field << " accepted";
        } catch (const content::DataError& e) {
            EXPECT_NE(std::string(e.what()).find("traffic.json: " + c.field), std::string::npos) << e.what();
        }
    }
}

class TrafficLevelTest : public SceneFixture {
  protected:
    static void StartLevel(int level) {
        GameConstants::currentLevel = level;
        GameConstants::PlayLevel = true;
        eng::SceneManager::LoadNow("GamePlay");
    }
    static std::vector<kits::PathMover*> Cars() {
        return eng::GameObject::FindPath("Environment/Traffic")->GetComponentsInChildren<kits::PathMover>();
    }
    static std::vector<kits::PathMover*> Walkers() {
        return eng::GameObject::FindPath("NPCManager/Pedestrians")
            ->GetComponentsInChildren<kits::PathMover>(true);
    }
};

TEST_F(TrafficLevelTest, CarsDriveTheLevelAndWaitForTheRobotInFrontOfThem) {
    StartLevel(3);
    RunFor(6.0);  // the robot is placed at 5 s
    std::vector<kits::PathMover*> cars = Cars();
    ASSERT_GE(cars.size(), 8u);
    std::vector<Vec3> before;
    for (auto* c : cars) before.push_back(c->transform().position());
    RunFor(3.0);
    int moved = 0;
    for (size_t i = 0; i < cars.size(); ++i) {
        if (glm::length(cars[i]->transform().position() - before[i]) > 15.f)
            ++moved;
        else
            EXPECT_TRUE(cars[i]->isPaused())
                << cars[i]->gameObject()->name << " waits for a robber in its way";
    }
    EXPECT_GE(moved, static_cast<int>(cars.size()) - 2) << "the cars drive their loops";
    EXPECT_FALSE(Walkers().empty());
    EXPECT_TRUE(Walkers()[0]->gameObject()->activeInHierarchy()) << "people walk on a robot level";

    // The robot steps into the road ahead of a car driving along a street.
    kits::PathMover* car = nullptr;
    for (auto* c : cars)
        if (c->isMoving() && std::abs(c->transform().forward().z) > 0.999f) car = c;
    ASSERT_NE(car, nullptr);
    GameObject* robot = eng::GameObject::FindWithTag("Player");
    ASSERT_NE(robot, nullptr);
    Vec3 ahead = car->transform().position() + car->transform().forward() * 9.f;
    robot->transform().SetPosition(ahead + Vec3(0, 0.2f, 0));
    eng::LogCapture log;
    RunFor(2.0);
    EXPECT_TRUE(car->isPaused());
    EXPECT_TRUE(log.Contains("enter men"));
    Vec3 waiting = car->transform().position();
    EXPECT_GT(glm::length(robot->transform().position() - waiting), 3.f) << "it stopped short of the robot";
    RunFor(2.0);
    EXPECT_LT(glm::length(car->transform().position() - waiting), 0.01f) << "and waits";
    robot->transform().SetPosition(ahead + Vec3(40.f, 0.2f, 0));
    RunFor(2.0);
    EXPECT_TRUE(car->isMoving()) << "it drives on once the robot has gone";
    EXPECT_GT(glm::length(car->transform().position() - waiting), 10.f);
}

TEST_F(TrafficLevelTest, CarLevelsHaveTrafficButNoPedestriansAndMissionSpotsStayClear) {
    StartLevel(4);  // a car level: the pedestrian hit on South Avenue
    RunFor(6.0);
    EXPECT_FALSE(Cars().empty());
    for (auto* w : Walkers()) EXPECT_FALSE(w->gameObject()->activeInHierarchy());
    std::vector<Vec3> spots = content::MissionSpots(4);
    ASSERT_FALSE(spots.empty());
    float nearest = 1e9f;
    for (int k = 0; k < 40; ++k) {
        for (auto* c : Cars())
            for (const Vec3& s : spots) {
                Vec3 d = c->transform().position() - s;
                nearest = std::min(nearest, std::sqrt(d.x * d.x + d.z * d.z));
            }
        RunFor(1.0);
    }
    EXPECT_GT(nearest, 12.f) << "no car passes the mission's scene";
}

// ---------------------------------------------------------------- level of detail

class TrafficLodTest : public TrafficLevelTest {
  protected:
    void SetUp() override {
        TrafficLevelTest::SetUp();
        StartLevel(3);
        RunFor(6.0);  // the robot is placed at 5 s
        lod = eng::GameObject::FindPath("Environment/Traffic")->GetComponent<TrafficLod>();
        robot = eng::GameObject::FindWithTag("Player");
        ASSERT_NE(lod, nullptr);
        ASSERT_NE(robot, nullptr);
    }
    static float Ground(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
    // Whether the physics world holds the car's body box: a probe at its middle finds it.
    static bool InWorld(kits::PathMover* car) {
        auto* box = car->gameObject()->GetComponent<eng::BoxCollider>();
        Vec3 middle = car->transform().TransformPoint(box->center);
        for (eng::Collider* c : eng::Physics::OverlapSphere(middle, 0.3f))
            if (c == box) return true;
        return false;
    }
    // How far the car stands from the polyline of its path.
    static float OffPath(kits::PathMover* car) {
        const std::vector<Vec3>& p = car->path();
        Vec3 at = car->transform().position();
        float best = 1e9f;
        for (size_t i = 0; i < p.size(); ++i) {
            Vec3 a = p[i], b = p[(i + 1) % p.size()], d = b - a;
            float t = std::clamp(glm::dot(at - a, d) / std::max(glm::dot(d, d), 1e-6f), 0.f, 1.f);
            best = std::min(best, glm::length(at - (a + d * t)));
        }
        return best;
    }
    // A car out of the step, driving along a street, the farthest from the robot.
    kits::PathMover* FarCar() const {
        kits::PathMover* far = nullptr;
        for (auto* c : Cars())
            if (!lod->InStep(c->gameObject()) && c->isMoving() &&
                (!far || Ground(c->transform().position(), robot->transform().position()) >
                             Ground(far->transform().position(), robot->transform().position())))
                far = c;
        return far;
    }
    TrafficLod* lod = nullptr;
    GameObject* robot = nullptr;
};

TEST_F(TrafficLodTest, OnlyCarsNearTheRobotTakePartInThePhysicsStep) {
    std::vector<kits::PathMover*> cars = Cars();
    ASSERT_EQ(lod->carCount(), cars.size());
    int out = 0;
    for (auto* c : cars) {
        float d = glm::length(c->transform().position() - robot->transform().position());
        SCOPED_TRACE(c->gameObject()->name + " at " + std::to_string(d) + " m");
        EXPECT_EQ(InWorld(c), lod->InStep(c->gameObject()));
        if (d < lod->radius - 5.f) {
            EXPECT_TRUE(lod->InStep(c->gameObject()));
        }
        if (d > lod->radius + lod->leaveMargin + 5.f) {
            bool nearEnemy = false;
            for (GameObject* e : eng::GameObject::FindGameObjectsWithTag("Enemy"))
                nearEnemy |= glm::length(e->transform().position() - c->transform().position()) <
                             lod->nearRadius + 15.f;
            if (!nearEnemy) {
                EXPECT_FALSE(lod->InStep(c->gameObject()));
            }
        }
        out += !lod->InStep(c->gameObject());
    }
    EXPECT_GT(out, static_cast<int>(cars.size()) / 2) << "most of the city's cars are far from everything";
}

// In and out of the step a car keeps its place on its path and its pace: nothing jumps.
TEST_F(TrafficLodTest, ACarKeepsItsPathPositionInAndOutOfTheStep) {
    kits::PathMover* car = FarCar();
    ASSERT_NE(car, nullptr);
    const float dt = 1.f / 60.f;
    auto follow = [&](double seconds, bool wantIn) {
        bool sawIn = false;
        float travelled = car->distanceTravelled();
        double moving = 0.0;
        Vec3 last = car->transform().position();
        for (double t = 0.0; t < seconds; t += dt) {
            const bool wasIn = lod->InStep(car->gameObject());
            const bool wasMoving = car->isMoving();
            eng::Engine::Frame(dt);
            const bool in = lod->InStep(car->gameObject());
            sawIn |= in;
            if (wasMoving) moving += dt;
            EXPECT_LT(OffPath(car), 0.02f) << "on its path at " << t << " s";
            if (wasIn && in) {
                EXPECT_LT(glm::length(car->transform().position() - last), car->speed * dt * 1.05f + 1e-3f)
                    << "no jump at " << t << " s";
            }
            if (in) {
                EXPECT_TRUE(InWorld(car)) << "its body is where it is drawn";
            }
            last = car->transform().position();
        }
        EXPECT_EQ(sawIn, wantIn);
        // Frames out of the step move it in batches: the distance it covers is the same.
        if (!car->isPaused()) {
            EXPECT_NEAR(car->distanceTravelled() - travelled, car->speed * moving, car->speed * dt * 5.f);
        }
    };
    follow(1.0, false);
    // The robot lands on the road behind it: the car comes into the step and drives away.
    const Vec3 home = robot->transform().position();
    robot->transform().SetPosition(car->transform().position() - car->transform().forward() * 30.f +
                                   Vec3(0, 0.2f, 0));
    follow(1.5, true);
    EXPECT_TRUE(lod->InStep(car->gameObject()));
    robot->transform().SetPosition(home);
    follow(2.0, true);
    EXPECT_FALSE(lod->InStep(car->gameObject())) << "it leaves the step once the robot is far";
    follow(1.0, false);
}

// People nobody sees are moved on only now and then: they cover the same ground on their paths.
TEST_F(TrafficLodTest, PeopleOutOfSightKeepWalkingTheirPaths) {
    std::vector<kits::PathMover*> walkers = Walkers();
    ASSERT_FALSE(walkers.empty());
    std::vector<float> before;
    for (auto* w : walkers) before.push_back(w->distanceTravelled());
    RunFor(3.0);
    for (size_t i = 0; i < walkers.size(); ++i) {
        SCOPED_TRACE(walkers[i]->gameObject()->name);
        EXPECT_FALSE(walkers[i]->enabled()) << "out of sight, its mover rests";
        EXPECT_NEAR(walkers[i]->distanceTravelled() - before[i], walkers[i]->speed * 3.f,
                    walkers[i]->speed * 0.1f);
        EXPECT_LT(OffPath(walkers[i]), 0.02f);
    }
}

// A car that would come back round the robot waits out of the step, and drives on once the robot
// has stepped clear; a car coming back with the robot ahead of it stops short of it, as a car in
// the step does.
TEST_F(TrafficLodTest, ACarComingBackNeverLandsOnTheRobotAndStopsForIt) {
    kits::PathMover* car = FarCar();
    ASSERT_NE(car, nullptr);
    Vec3 spot = car->transform().position();
    const Vec3 placed = spot + Vec3(0, 0.2f, 0);
    robot->transform().SetPosition(placed);
    RunFor(0.5);
    // Out of sight it was last moved a few steps ago: it has caught up with its path and waits.
    spot = car->transform().position();
    RunFor(1.0);
    EXPECT_FALSE(lod->InStep(car->gameObject())) << "not inside the robot";
    EXPECT_FALSE(InWorld(car));
    EXPECT_LT(glm::length(car->transform().position() - spot), 1e-4f) << "it waits where it was";
    EXPECT_LT(Ground(robot->transform().position(), placed), 0.5f) << "and pushes nobody";
    robot->transform().SetPosition(spot + car->transform().right() * 14.f + Vec3(0, 0.2f, 0));
    RunFor(1.0);
    EXPECT_TRUE(lod->InStep(car->gameObject()));
    EXPECT_TRUE(car->isMoving()) << "it drives on once the robot is clear";

    // Another car, far away: the robot waits at the next crossing on its way.
    robot->transform().SetPosition(Vec3(0.f, 0.2f, -500.f));
    RunFor(1.0);
    kits::PathMover* next = FarCar();
    ASSERT_NE(next, nullptr);
    const std::vector<Vec3>& path = next->path();
    size_t k = static_cast<size_t>(next->targetIndex()) % path.size();
    float ahead = glm::length(path[k] - next->transform().position());
    for (size_t n = 0; n < path.size(); ++n) {
        Vec3 a = path[k], b = path[(k + 1) % path.size()], c = path[(k + 2) % path.size()];
        bool turns = glm::dot(glm::normalize(b - a), glm::normalize(c - b)) < 0.98f;
        if (turns && ahead > 25.f) break;
        ahead += glm::length(b - a);
        k = (k + 1) % path.size();
    }
    Vec3 crossing = path[(k + 1) % path.size()];
    robot->transform().SetPosition(crossing + Vec3(0, 0.2f, 0));
    RunFor(6.0);
    EXPECT_TRUE(lod->InStep(next->gameObject()));
    EXPECT_TRUE(next->isPaused()) << "it stops for the robot at the crossing";
    EXPECT_GT(glm::length(robot->transform().position() - next->transform().position()), 3.f)
        << "short of the robot";
}

}  // namespace
