// The city's small scripts: the showcase sequencers, traffic that waits for the player and the
// enemies, the water that fails the level, the meteor trap and the motion and trail effects.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TrailRenderer.h"
#include "game/hud/GpUiManager.h"
#include "game/levels/CutScene1.h"
#include "game/levels/CutScene5Script.h"
#include "game/levels/CutSceneHandler.h"
#include "game/levels/EdgeClimbTriggerActivate.h"
#include "game/levels/RandomForceScript.h"
#include "game/levels/SimpleRotate.h"
#include "game/levels/TrafficController.h"
#include "game/levels/TrafficYield.h"
#include "game/levels/TrailEffectManager.h"
#include "game/levels/cutscene6Script.h"
#include "game/levels/spwanMeteor.h"
#include "game/levels/waterCollideCheck.h"
#include "kits/path/PathMover.h"

namespace {

using eng::GameObject;
using eng::Vec3;

// Runs small level scripts through simulated time and checks what they do to other objects: active
// flags, positions, velocities and a trail's length. Each test builds its scene in code, usually
// wiring a script while its object is inactive and then switching it on, so that its clock starts
// from known values. RunFor covers spans of seconds, and Steps is used where it matters in which
// physics step a trigger event arrives. TrafficCar bundles the mover, the trigger volume and the
// controller that the two traffic tests share.
class AmbientTest : public GameTest {
  protected:
    // Steps whole physics steps, one frame each.
    static void Steps(int n) {
        // A frame as long as the fixed step leaves no time over, so the number of physics steps is
        // exactly n.
        for (int i = 0; i < n; ++i) eng::Engine::Frame(eng::Time::fixedDeltaTime());
    }
    // Passing false gives an object whose components can be added and filled in before they start.
    static GameObject* Obj(const std::string& name, bool active = true) {
        GameObject* o = GameObject::Create(name);
        o->SetActive(active);
        return o;
    }
    // A box standing at `at`, tagged `tag`, optionally on a kinematic body.
    static GameObject* Box(const std::string& name, const std::string& tag, Vec3 at, bool body = false) {
        // The box is 2 m high, so at y = 1 it reaches from 0 to 2.
        GameObject* o = Obj(name);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        o->AddComponent<eng::BoxCollider>()->size = Vec3(1.f, 2.f, 1.f);
        // Kinematic, so gravity and contacts leave it alone and it moves when a test sets its
        // position.
        if (body) o->AddComponent<eng::Rigidbody>()->isKinematic = true;
        return o;
    }
};

// ---------------------------------------------------------------- sequencers

TEST_F(AmbientTest, SequencersSwapTheirPropsOnTime) {
    struct Case {
        std::string name;
        // Runs while `self` is still inactive. It must fill `props` in the order in which the
        // timeline lists their flags.
        std::function<void(GameObject* self, std::vector<GameObject*>& props)> build;
        // At each time (seconds since activation): the props' active states, then the sequencer's.
        std::vector<std::pair<double, std::vector<bool>>> timeline;
    };
    const std::vector<Case> cases = {
        {"CutScene1",
         [](GameObject* self, std::vector<GameObject*>& p) {
             auto* c = self->AddComponent<CutScene1>();
             p = {Obj("Fire", false)};
             c->fire = p[0];
             // The fire comes on about 1 s in and the sequencer goes off two seconds later, near 3
             // s.
             c->delay = 2.f;
         },
         {{0.9, {false, true}}, {1.1, {true, true}}, {2.9, {true, true}}, {3.1, {true, false}}}},
        {"CutScene5Script",
         [](GameObject* self, std::vector<GameObject*>& p) {
             auto* c = self->AddComponent<CutScene5Script>();
             // The three stand in for one another: the dummy gives way near 3 s and the animated
             // car near 4.5 s, and the sequencer goes off near 7.5 s with the flying car still
             // shown.
             p = {Obj("Dummy"), Obj("Animated", false), Obj("Flying", false)};
             c->car_dummy = p[0];
             c->car_animated = p[1];
             c->car_flying = p[2];
         },
         {{2.9, {true, false, false, true}},
          {3.1, {false, true, false, true}},
          {4.4, {false, true, false, true}},
          {4.6, {false, false, true, true}},
          {7.4, {false, false, true, true}},
          {7.6, {false, false, true, false}}}},
        {"cutscene6Script",
         [](GameObject* self, std::vector<GameObject*>& p) {
             auto* c = self->AddComponent<cutscene6Script>();
             // The swap comes near 4 s and the sequencer switches itself off near 7 s.
             p = {Obj("Dummy"), Obj("Robot", false)};
             c->car_dummy = p[0];
             c->robo_animated = p[1];
         },
         {{3.9, {true, false, true}},
          {4.1, {false, true, true}},
          {6.9, {false, true, true}},
          {7.1, {false, true, false}}}},
        {"CutSceneHandler",
         [](GameObject* self, std::vector<GameObject*>& p) {
             auto* c = self->AddComponent<CutSceneHandler>();
             // Unlike the other three, this sequencer stays on after its swap; the check at 30 s
             // is there to show that.
             p = {Obj("Jet"), Obj("RobotTransform", false)};
             c->jet = p[0];
             c->robotransform = p[1];
         },
         {{4.9, {true, false, true}}, {5.1, {false, true, true}}, {30.0, {false, true, true}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene per case, so props and sequencers of the case before are not running alongside.
        Load(c.name, [] {});
        GameObject* self = Obj(c.name, false);
        std::vector<GameObject*> props;
        c.build(self, props);
        // Activation is time zero for the timeline, so the clock is read straight after it.
        self->SetActive(true);
        double start = eng::Time::timeD();
        for (const auto& [at, want] : c.timeline) {
            // Runs up to an absolute mark rather than for a fixed span. The part of a frame by
            // which one check overshoots is taken off the next run and does not add up.
            RunFor(start + at - eng::Time::timeD());
            for (size_t i = 0; i < props.size(); ++i)
                EXPECT_EQ(props[i]->activeSelf(), want[i]) << props[i]->name << " at " << at;
            // The last flag of a row belongs to the sequencer, one place after the props.
            EXPECT_EQ(self->activeSelf(), want.back()) << "the sequencer at " << at;
        }
    }
}

// ---------------------------------------------------------------- traffic

// A car driving along +z from the origin with its trigger volume 2..6 m ahead of it.
struct TrafficCar {
    GameObject* car = nullptr;
    kits::PathMover* mover = nullptr;
    TrafficController* controller = nullptr;
    // Shared by the mover and the controller, so whether it plays shows the joint result of both.
    eng::Animation* wheel = nullptr;

    void Build(bool yieldToPlayerCar = false) {
        car = GameObject::Create("TrafficCar");
        car->SetActive(false);  // wired first, then started
        car->AddComponent<eng::Rigidbody>()->isKinematic = true;
        mover = car->AddComponent<kits::PathMover>();
        // At 10 m/s the 500 m would last 50 s, far longer than a test runs, so a car that stands
        // still has been paused and has not arrived.
        mover->points = {Vec3(0, 0, 0), Vec3(0, 0, 500)};
        mover->speed = 10.f;
        mover->startOnEnable = true;
        GameObject* w = GameObject::Create("Wheel", car);
        wheel = w->AddComponent<eng::Animation>();
        auto clip = eng::AnimationClip::Create("spin", 0.3f, eng::WrapMode::Loop);
        clip->AddEulerKey("", 0.f, Vec3(0)).AddEulerKey("", 0.3f, Vec3(180.f, 0, 0));
        wheel->AddClip(clip, "spin");
        // With automatic play off, a turning wheel means that the mover or the controller started
        // it.
        wheel->playAutomatically = false;
        mover->wheelAnims = {wheel};
        GameObject* t = GameObject::Create("Feeler", car);
        // A child of the car, so the volume travels ahead of it. With the box's size it covers x
        // from -1.5 to 1.5 and y from 0 to 2.
        t->transform().SetLocalPosition(Vec3(0, 1, 4));
        auto* box = t->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = Vec3(3.f, 2.f, 4.f);
        controller = t->AddComponent<TrafficController>();
        controller->car = mover;
        controller->wheelAnims = {wheel};
        // Added on request, so the same car can be tested with and without yielding to the
        // player's car.
        if (yieldToPlayerCar) t->AddComponent<TrafficYield>()->controller = controller;
        // Starts everything at once; with startOnEnable set, the mover sets off from here.
        car->SetActive(true);
    }
    float z() const { return car->transform().position().z; }
};

TEST_F(AmbientTest, TrafficWaitsForThePlayerThroughAnEnemyComingAndGoing) {
    eng::LogCapture log;
    TrafficCar t;
    t.Build();
    GameObject* player = Box("Robot", "Player", Vec3(0, 1, 30));
    // Parked 40 m to the side, far outside the 3 m wide feeler, until the test brings it in.
    GameObject* enemy = Box("Criminal", "Enemy", Vec3(40, 1, 0));
    Steps(1);
    ASSERT_TRUE(t.mover->isMoving());
    EXPECT_TRUE(t.wheel->isPlaying());
    // Drive up to the robot: the car stops with the robot in its feeler, short of it.
    RunFor(3.0);
    EXPECT_TRUE(t.mover->isPaused());
    EXPECT_FALSE(t.wheel->isPlaying());
    EXPECT_EQ(log.Count("enter men"), 1);
    // The robot's near face is at z 29.5 and the feeler reaches 6 m ahead of the car, so they meet
    // with the car near z 23.5. Unstopped, it would have reached 30 by now.
    float stoppedAt = t.z();
    EXPECT_GT(stoppedAt, 20.f);
    EXPECT_LT(stoppedAt, 30.f - 2.f);
    RunFor(2.0);
    EXPECT_FLOAT_EQ(t.z(), stoppedAt) << "it waits as long as the robot stands there";

    // An enemy steps in beside the robot and out again.
    enemy->transform().SetPosition(Vec3(1, 1, stoppedAt + 3.f));
    // The enemy is now 3 m ahead and 1 m to the side, inside the feeler.
    Steps(2);
    // One line more than before: the two seconds of waiting with the robot inside added none, so
    // the line marks an entry and not each step of a stay.
    EXPECT_EQ(log.Count("enter men"), 2);
    EXPECT_TRUE(t.mover->isPaused());
    enemy->transform().SetPosition(Vec3(40, 1, 0));
    // A single step, because the resumed state lasts no longer: the next step pauses the car
    // again, and a longer run would hide the change.
    Steps(1);
    EXPECT_FALSE(t.mover->isPaused()) << "the enemy's leaving resumes the car";
    EXPECT_TRUE(t.wheel->isPlaying());
    Steps(1);
    EXPECT_TRUE(t.mover->isPaused()) << "the robot still inside pauses it again at the next step";
    EXPECT_FALSE(t.wheel->isPlaying());
    // The car may roll while it is briefly resumed; at 10 m/s, 0.25 m is 25 ms of driving.
    EXPECT_NEAR(t.z(), stoppedAt, 0.25f);

    // The robot walks off: the car drives on.
    player->SetActive(false);
    // Switching the robot off has to count as leaving the feeler, though it has not moved.
    RunFor(1.0);
    EXPECT_TRUE(t.mover->isMoving());
    EXPECT_TRUE(t.wheel->isPlaying());
    // A full second at 10 m/s would give 10 m; 8 leaves room for a late start.
    EXPECT_GT(t.z(), stoppedAt + 8.f);
}

// A robot that stays in the lane does not hold the car up for good, nor the car the robot: after its
// wait the car drives round on the side away from the robot, clear of it, and back into its lane.
TEST_F(AmbientTest, TrafficGoesRoundARobotThatStaysInTheWay) {
    for (float x : {0.4f, -0.9f}) {
        SCOPED_TRACE("robot at x = " + std::to_string(x));
        Load("traffic-round", [] {});
        TrafficCar t;
        t.Build();
        Box("Robot", "Player", Vec3(x, 1, 30));
        RunFor(7.0);
        ASSERT_TRUE(t.mover->isPaused()) << "it still waits a while";
        const float stoppedAt = t.z();
        float nearest = 1e9f, farOut = 0.f;
        for (int i = 0; i < 400; ++i) {
            Steps(1);
            const Vec3 p = t.car->transform().position();
            if (std::abs(p.z - 30.f) < 2.3f) nearest = std::min(nearest, std::abs(p.x - x));
            farOut = std::max(farOut, std::abs(p.x));
            if (std::abs(p.x) > 0.3f) {
                EXPECT_LT(p.x * x, 0.f) << "out on the side away from the robot";
            }
        }
        EXPECT_GT(t.z(), stoppedAt + 20.f) << "it went round and on";
        EXPECT_GT(nearest, 1.f + 0.5f + 1.f) << "it brushed the robot";
        EXPECT_LT(farOut, 4.5f) << "it stays near its lane";
        EXPECT_LT(std::abs(t.car->transform().position().x), 0.6f) << "back in its lane";
    }
}

TEST_F(AmbientTest, TrafficDrivesThroughCiviliansAndStopsForThePlayersCarOnlyWhenItYields) {
    struct Case {
        std::string tag;
        bool yield;
        bool stops;
    };
    // The two PlayerCar rows differ in the yield alone, and Enemy stops the car without it.
    const Case cases[] = {{"Untagged", true, false},
                          {"close", true, false},
                          {"PlayerCar", false, false},
                          {"PlayerCar", true, true},
                          {"Enemy", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag + (c.yield ? " with the yield" : ""));
        Load("traffic-" + c.tag, [] {});
        TrafficCar t;
        t.Build(c.yield);
        // Its near face is at z 11.5, so the feeler touches it when the car is near z 5.5, after
        // roughly half a second of the two.
        Box("Someone", c.tag, Vec3(0, 1, 12), true);  // a walking figure or a car: a kinematic body
        RunFor(2.0);
        EXPECT_EQ(t.mover->isPaused(), c.stops);
        if (!c.stops) {
            // Two seconds at 10 m/s make 20 m, so even a short pause would show. The car has also
            // passed the figure at z 12.
            EXPECT_GT(t.z(), 19.f) << "it drove on at its speed";
        }
    }
}

// ---------------------------------------------------------------- water

TEST_F(AmbientTest, WaterFailsTheLevelOnlyForThePlayer) {
    for (const std::string tag : {"Enemy", "Untagged", "PlayerCar", "Player"}) {
        SCOPED_TRACE(tag);
        Load("water-" + tag, [] {});
        GameObject* hudObj = Obj("HUD", false);
        auto* hud = hudObj->AddComponent<GpUiManager>();
        hud->levelFailDialogue = Obj("LevelFail", false);
        hud->jetmap = Obj("Map");
        hudObj->SetActive(true);
        GpUiManager::instance = hud;
        GameObject* water = Box("Water", "Untagged", Vec3(0, -1, 0));
        water->GetComponent<eng::BoxCollider>()->size = Vec3(20.f, 1.f, 20.f);
        water->AddComponent<waterCollideCheck>();
        GameObject* faller = Obj("Faller");
        faller->SetTag(tag);
        faller->transform().SetPosition(Vec3(0, 2, 0));
        faller->AddComponent<eng::SphereCollider>()->radius = 0.5f;
        faller->AddComponent<eng::Rigidbody>();
        RunFor(1.5);
        bool player = tag == "Player";
        EXPECT_EQ(hud->levelFailDialogue->activeSelf(), player);
        EXPECT_EQ(hud->jetmap->activeSelf(), !player);
        // The level ends there as any fail does: a dialog over a level that runs on would let the
        // robot walk on and log no fail.
        EXPECT_EQ(GameConstants::levelFailed, player);
        EXPECT_EQ(GameConstants::reasonOfFailure, player ? 1 : GameConstants::reasonOfFailure);
    }
}

// ---------------------------------------------------------------- meteors

TEST_F(AmbientTest, MeteorTrapDropsOneMeteorEveryTenSecondsWhileThePlayerStays) {
    // The parent is inactive but the meteor's own flag stays on. The template is therefore hidden,
    // while a copy placed at the scene's root is active at once.
    GameObject* templates = Obj("Templates", false);
    GameObject* meteor = GameObject::Create("Meteor", templates);
    GameObject* point = Obj("MeteorPoint");
    point->transform().SetPosition(Vec3(5, 60, 5));
    // Tilted on purpose: the copy is expected to take the point's position and not its rotation.
    point->transform().SetRotation(eng::Euler(30, 40, 0));
    GameObject* trap = Box("Trap", "Untagged", Vec3(0, 1, 0));
    trap->GetComponent<eng::BoxCollider>()->isTrigger = true;
    // The volume reaches 5 m from its centre, so the player at x 30 is well outside it.
    trap->GetComponent<eng::BoxCollider>()->size = Vec3(10.f);
    auto* spawner = trap->AddComponent<spwanMeteor>();
    spawner->meteor = meteor;
    spawner->spawnPoint = point;
    GameObject* player = Box("Robot", "Player", Vec3(30, 1, 0), true);
    // Counts live copies among the scene's roots. The template is a child and lacks the "(Clone)"
    // ending, so it is not counted.
    auto meteors = [] {
        int n = 0;
        for (const auto& o : eng::SceneManager::Current()->roots())
            if (o->name == "Meteor(Clone)" && !o->destroyed()) ++n;
        return n;
    };
    RunFor(2.0);
    EXPECT_EQ(meteors(), 0) << "nothing falls while the player is away";

    player->transform().SetPosition(Vec3(0, 1, 0));
    Steps(3);
    // An assertion that ends the test, because the pointer found next is dereferenced.
    ASSERT_EQ(meteors(), 1) << "the first falls as the player steps in";
    GameObject* first = nullptr;
    for (const auto& o : eng::SceneManager::Current()->roots())
        if (o->name == "Meteor(Clone)") first = o.get();
    EXPECT_EQ(first->transform().position(), Vec3(5, 60, 5));
    EXPECT_EQ(first->transform().rotation(), eng::Quat(1, 0, 0, 0)) << "no rotation";
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_TRUE(spawner->isFiringMeteor);
    // Each pair of checks brackets a multiple of ten seconds. The clock starts up to three steps
    // after the first drop, so the next ones fall slightly ahead of 10 and 20 s here.
    const std::pair<double, int> timeline[] = {{9.8, 1}, {10.3, 2}, {19.8, 2}, {20.3, 3}, {25.0, 3}};
    double start = eng::Time::timeD();
    for (auto [at, count] : timeline) {
        RunFor(start + at - eng::Time::timeD());
        EXPECT_EQ(meteors(), count) << "at " << at << " s";
    }
    player->transform().SetPosition(Vec3(30, 1, 0));
    // Twenty seconds would hold two more drops, due near 30 and 40 s, had the player stayed.
    RunFor(20.0);
    EXPECT_EQ(meteors(), 3) << "none once the player has left";
}

// ---------------------------------------------------------------- effects

TEST_F(AmbientTest, TrailShrinksToATenthOfASecondThenPulsesAroundIt) {
    GameObject* o = Obj("Trail", false);
    auto* trail = o->AddComponent<eng::TrailRenderer>();
    // Set while the object is inactive, so the effect starts from 0.3.
    trail->time = 0.3f;
    o->AddComponent<TrailEffectManager>();
    o->SetActive(true);
    // The first reduction has happened by the end of this frame, so the first sample is 0.25 and
    // not 0.3.
    Frames(1);
    std::vector<float> seen;
    for (int k = 0; k < 40; ++k) {
        // Sampled before waiting, so the forty readings lie a tenth of a second apart and span
        // about four seconds.
        seen.push_back(trail->time);
        RunFor(0.1);
    }
    // 0.3 falls by 0.05 a tenth of a second down to about 0.1.
    const float falling[] = {0.25f, 0.2f, 0.15f, 0.1f};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(seen[static_cast<size_t>(k)], falling[k], 1e-4f) << k;
    float lo = 1.f, hi = 0.f;
    // Starts after the falling part, so the limits describe the pulse alone: 0.05 either side of
    // 0.1.
    for (size_t k = 5; k < seen.size(); ++k) {
        lo = std::min(lo, seen[k]);
        hi = std::max(hi, seen[k]);
        EXPECT_LE(std::abs(seen[k] - seen[k - 1]), 0.05f + 1e-4f);
    }
    EXPECT_GE(lo, 0.05f - 1e-4f);
    EXPECT_LE(hi, 0.15f + 1e-4f);
    // A trail stuck at 0.1 would pass both limits above; the spread rules that out.
    EXPECT_GT(hi - lo, 0.04f) << "it keeps pulsing";
}

TEST_F(AmbientTest, RotateForceAndEdgeTriggerMoveWhatTheyHold) {
    // SimpleRotate: 50 degrees a second about its own up axis, even when tilted.
    GameObject* sign = Obj("Sign");
    // The tilt lays the sign's up axis along the world's x axis, so a turn about the world's up
    // would swing it away and be noticed.
    sign->transform().SetRotation(eng::Euler(0, 0, 90));
    sign->AddComponent<SimpleRotate>();
    Vec3 up = sign->transform().up();
    Vec3 fwd = sign->transform().forward();
    RunFor(1.0);
    EXPECT_NEAR(glm::length(sign->transform().up() - up), 0.f, 1e-3f) << "turns about its own up";
    // Rounding can push the dot product just past 1, where acos gives no number, hence the clamp.
    float turned = glm::degrees(std::acos(glm::clamp(glm::dot(sign->transform().forward(), fwd), -1.f, 1.f)));
    // The slack of 1.5 degrees is 0.03 s of turning.
    EXPECT_NEAR(turned, 50.f, 1.5f);

    // RandomForceScript: pushes the body along the component's forward, not sideways.
    GameObject* pusher = Obj("Pusher");
    // A quarter turn points the pusher's forward along +x, while the crate's own forward stays +z,
    // so the velocity shows whose direction is used.
    pusher->transform().SetRotation(eng::Euler(0, 90, 0));
    GameObject* crate = Obj("Crate");
    crate->transform().SetPosition(Vec3(0, 50, 0));
    crate->AddComponent<eng::SphereCollider>();
    auto* rb = crate->AddComponent<eng::Rigidbody>();
    // With no gravity and a start at rest, the velocity measured below comes from the push.
    rb->useGravity = false;
    pusher->AddComponent<RandomForceScript>()->rb = rb;
    RunFor(0.5);
    EXPECT_GT(rb->velocity().x, 10.f);
    EXPECT_NEAR(rb->velocity().z, 0.f, 1e-3f);

    // EdgeClimbTriggerActivate: anything entering enables the climbing trigger.
    GameObject* ledge = Box("LedgeVolume", "Untagged", Vec3(100, 1, 0));
    ledge->GetComponent<eng::BoxCollider>()->isTrigger = true;
    GameObject* edge = Obj("Edge");
    auto* climb = edge->AddComponent<eng::BoxCollider>();
    climb->isTrigger = true;
    climb->SetEnabled(false);
    ledge->AddComponent<EdgeClimbTriggerActivate>()->triggerToActivate = climb;
    // Untagged, since the script should react to whatever enters; it waits 19 m above the volume.
    GameObject* ball = Box("Ball", "Untagged", Vec3(100, 20, 0), true);
    // Shows that the climbing trigger stays off while nothing has entered, so the later change is
    // due to the ball.
    RunFor(0.5);
    EXPECT_FALSE(climb->enabled());
    ball->transform().SetPosition(Vec3(100, 1, 0));
    Steps(2);
    EXPECT_TRUE(climb->enabled());
}

}  // namespace
