// The aircraft's side of the kill count: which deaths of an enemy aircraft the hub counts, and the
// spawner that keeps aircraft in the air.
#include <gmock/gmock.h>

#include "GameTest.h"
#include "HubRig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/levels/EnemyDead.h"
#include "game/levels/Spawner.h"
#include "kits/flight/DamageManager.h"
#include "kits/flight/FlightPlayerControl.h"

namespace {

using eng::GameObject;
using eng::Vec3;

// Shoots down aircraft with different killers and compares the hub's kill count with what each
// killer should earn, then steps a Spawner frame by frame and logs when copies appear. SetUp
// builds and activates one HubRig for the test, and the kill tests read enemiesKilledSoFar from
// it. Aircraft() supplies the victim: hits go into its DamageManager, whose onDead points at the
// EnemyDead on the same object. Damage acts inside the call that deals it, while the removal of
// the object shows after a frame has run.
class AircraftTest : public GameTest {
  protected:
    HubRig rig;

    void SetUp() override {
        GameTest::SetUp();
        // Set before the rig is built and activated, so whatever runs then already finds level 8.
        GameConstants::currentLevel = 8;
        rig.Build();
        rig.Activate();
        // Five is more than the single kill a test case here can score, so the count stays short
        // of the goal.
        rig.hub->totalEnemiesToKill = 5;
    }

    // The default 30 HP outlasts one hit of 20 and not a second: 30, 10, dead.
    static kits::DamageManager* Aircraft(const std::string& name, Vec3 at, float hp = 30.f) {
        GameObject* o = GameObject::Create(name);
        o->SetTag("Enemy");
        o->transform().SetPosition(at);
        o->AddComponent<eng::BoxCollider>()->size = {4.f, 1.f, 4.f};
        auto* body = o->AddComponent<eng::Rigidbody>();
        // Without gravity the craft stays at the height it was given, so a collision happens just
        // where a test sets one up.
        body->useGravity = false;
        auto* health = o->AddComponent<kits::DamageManager>();
        health->HP = hp;
        health->onDead = o->AddComponent<EnemyDead>();
        return health;
    }
    static GameObject* PlayerCraft() {
        GameObject* o = GameObject::Create("FlyingCar");
        o->AddComponent<kits::FlightPlayerControl>();
        return o;
    }
    // Counts the log records whose line is exactly "Yes". A record without a line reads as an
    // empty string and does not match.
    static int YesLines(const eng::TraceCapture& trace) {
        int n = 0;
        for (const auto& j : trace.OfKind("log"))
            if (j.value("line", "") == "Yes") ++n;
        return n;
    }
};

TEST_F(AircraftTest, OnlyTheFlyingCarOrWhatCarriesItCountsAKill) {
    struct Case {
        const char* who;
        std::function<GameObject*()> killer;
        int kills;
    };
    const Case cases[] = {
        {"the player's flying car", [] { return PlayerCraft(); }, 1},
        {"the rig holding the flying car",
         [] {
             GameObject* rig = GameObject::Create("Rig");
             // The killer handed over is the parent and the car is its child, so credit depends on
             // looking below the killer as well.
             PlayerCraft()->SetParent(rig);
             return rig;
         },
         1},
        {"scenery", [] { return GameObject::Create("Tower"); }, 0},
        {"another enemy aircraft",
         [] {
             // This killer is tagged Enemy too. At height 90 it is 40 m above the victim, so the
             // two colliders do not touch.
             return Aircraft("Wingman", {0.f, 90.f, 0.f})->gameObject();
         },
         0},
        {"nobody", [] { return static_cast<GameObject*>(nullptr); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        // A fresh capture per case keeps the "Yes" lines of earlier cases out of the count.
        eng::TraceCapture trace;
        // All cases share one rig, so the counter has to start from zero again.
        rig.hub->enemiesKilledSoFar = 0;
        kits::DamageManager* plane = Aircraft("Fighter", {0.f, 50.f, 0.f});
        GameObject* killer = c.killer();
        plane->ApplyDamage(20.f, killer);
        EXPECT_EQ(rig.hub->enemiesKilledSoFar, 0) << "still flying";
        // The fatal hit, and a second one in the same frame that must not count it twice.
        plane->ApplyDamage(20.f, killer);
        plane->ApplyDamage(20.f, killer);
        EXPECT_TRUE(plane->dead());
        EXPECT_EQ(rig.hub->enemiesKilledSoFar, c.kills);
        EXPECT_EQ(YesLines(trace), c.kills);
        // Taken while the object still exists. A Ref reads null once its object is gone, where a
        // plain pointer would dangle.
        eng::Ref<GameObject> gone(plane->gameObject());
        Frames(1);
        EXPECT_FALSE(gone.get()) << "the aircraft is removed";
    }
}

TEST_F(AircraftTest, ARocketBringsAJetDownInTheRobotsNameWhichCountsNoKill) {
    kits::DamageManager* plane = Aircraft("Fighter", {0.f, 50.f, 0.f}, 300.f);
    rig.hub->RocketFired(plane->gameObject(), nullptr);
    // No frame has run since the rocket, so its damage lands within the call, and 300 HP is not
    // enough to survive it.
    EXPECT_TRUE(plane->dead());
    EXPECT_EQ(rig.hub->enemiesKilledSoFar, 0);
}

TEST_F(AircraftTest, CrashingIntoABuildingDestroysTheAircraftWithoutAKill) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({0.f, 50.f, 8.f});
    wall->AddComponent<eng::BoxCollider>()->size = {20.f, 20.f, 1.f};
    kits::DamageManager* plane = Aircraft("Fighter", {0.f, 50.f, 0.f}, 40.f);
    // The wall's near face is at z 7.5 and the craft's front at z 2, so 5.5 m at 25 m/s takes
    // about 0.22 s, well within the second that follows.
    plane->GetComponent<eng::Rigidbody>()->SetVelocity({0.f, 0.f, 25.f});
    eng::Ref<GameObject> ref(plane->gameObject());
    RunFor(1.0);
    EXPECT_FALSE(ref.get());
    EXPECT_EQ(rig.hub->enemiesKilledSoFar, 0);
}

// Chased into a wall: a crash is the player's kill when the player's rounds hit the aircraft within
// the last 5 s, and otherwise only a line says it crashed.
TEST_F(AircraftTest, ACrashCountsForThePlayerOnlyWithinFiveSecondsOfTheirLastHit) {
    GameObject* tower = GameObject::Create("Tower");
    struct Case {
        const char* what;
        bool hit;
        double secondsSince;
        int kills;
    } cases[] = {
        {"hit 4.5 s before", true, 4.5, 1}, {"hit 5.5 s before", true, 5.5, 0}, {"never hit", false, 1.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::TraceCapture trace;
        rig.hub->enemiesKilledSoFar = 0;
        kits::DamageManager* plane = Aircraft("Fighter", {0.f, 50.f, 0.f}, 80.f);
        if (c.hit) plane->ApplyDamage(10.f, PlayerCraft());
        RunFor(c.secondsSince);
        eng::Collision crash;
        crash.gameObject = tower;
        crash.relativeVelocity = {0.f, 0.f, -30.f};
        crash.normal = {0.f, 0.f, -1.f};
        plane->OnCollisionEnter(crash);
        ASSERT_TRUE(plane->dead());
        EXPECT_EQ(rig.hub->enemiesKilledSoFar, c.kills);
        EXPECT_EQ(YesLines(trace), c.kills);
        int crashedLines = 0;
        for (const auto& j : trace.OfKind("log"))
            if (j.value("line", "") == "EnemyCrashed") ++crashedLines;
        EXPECT_EQ(crashedLines, 1 - c.kills);
        Frames(1);
    }
}

TEST_F(AircraftTest, ASpawnerWithNoIntervalPutsUpACopyEveryTenFramesUpToItsCount) {
    GameObject* templ = GameObject::Create("Balloon");
    templ->SetTag("Enemy");
    templ->transform().SetLocalScale(Vec3(2.f, 3.f, 4.f));
    // Inactive, the template stays out of the tag search, although it carries the same tag as its
    // copies.
    templ->SetActive(false);
    GameObject* at = GameObject::Create("Spawner");
    at->transform().SetPosition({10.f, 5.f, -10.f});
    auto* spawner = at->AddComponent<Spawner>();
    spawner->Objectman = templ;
    // With no interval in seconds, the spacing between copies is counted in frames.
    spawner->timeSpawnMax = 0;
    spawner->enemyCount = 3;
    spawner->radiun = 4;

    auto alive = [] { return GameObject::FindGameObjectsWithTag("Enemy").size(); };
    std::vector<int> spawnFrames;
    // The third copy is due at frame 30, so the other thirty frames show that no fourth one
    // follows.
    for (int frame = 1; frame <= 60; ++frame) {
        size_t before = alive();
        Frames(1);
        if (alive() > before) spawnFrames.push_back(frame);
    }
    EXPECT_THAT(spawnFrames, testing::ElementsAre(10, 20, 30)) << "three copies, ten frames apart, then none";
    for (GameObject* copy : GameObject::FindGameObjectsWithTag("Enemy")) {
        Vec3 p = copy->transform().position(), s = copy->transform().localScale();
        // The copies hang 20 above the spawner's own height of 5, and x lies within 4 of its 10,
        // so from 6 up to 14.
        EXPECT_FLOAT_EQ(p.y, 25.f);
        EXPECT_GE(p.x, 6.f);
        EXPECT_LT(p.x, 14.f);
        EXPECT_GE(s.x, 5.f);
        EXPECT_LE(s.x, 19.f);
        // y and z are 2 whatever the template's scale of (2, 3, 4) says; x alone varies.
        EXPECT_EQ(s.y, 2.f);
        EXPECT_EQ(s.z, 2.f);
        EXPECT_EQ(copy->transform().rotation(), eng::Quat(1.f, 0.f, 0.f, 0.f));
    }
    // One shot down (removed at the end of the frame): the counter has long passed ten frames, so
    // the gap is filled in the next one.
    eng::Destroy(GameObject::FindGameObjectsWithTag("Enemy")[0]);
    Frames(1);
    EXPECT_EQ(alive(), 2u);
    Frames(1);
    EXPECT_EQ(alive(), 3u);
}

// The spawner waits on game time, so at 120 frames a second a copy still comes every sixth of a
// second; under the pause (which hides every enemy from the count) and once the level is over it
// puts up nothing.
TEST_F(AircraftTest, ASpawnerCountsGameTimeAndRestsUnderThePauseAndAfterTheEnd) {
    GameObject* templ = GameObject::Create("Jet");
    templ->SetTag("Enemy");
    templ->SetActive(false);
    auto* spawner = GameObject::Create("Spawner")->AddComponent<Spawner>();
    spawner->Objectman = templ;
    spawner->timeSpawnMax = 0;
    spawner->enemyCount = 3;
    auto alive = [] { return GameObject::FindGameObjectsWithTag("Enemy").size(); };
    std::vector<int> spawnFrames;
    for (int frame = 1; frame <= 120; ++frame) {
        size_t before = alive();
        eng::Engine::Frame(1.0 / 120.0);
        if (alive() > before) spawnFrames.push_back(frame);
    }
    EXPECT_THAT(spawnFrames, testing::ElementsAre(20, 40, 60));

    // Paused: the HUD hides the jets, and the spawner must not read that as three shot down.
    std::vector<eng::Ref<GameObject>> hidden;
    for (GameObject* jet : GameObject::FindGameObjectsWithTag("Enemy")) {
        jet->SetActive(false);
        hidden.emplace_back(jet);
    }
    eng::Time::SetTimeScale(0.00001f);
    for (int frame = 0; frame < 600; ++frame) eng::Engine::Frame(1.0 / 60.0);
    EXPECT_EQ(alive(), 0u) << "jets spawned under the pause";
    eng::Time::SetTimeScale(1.f);
    for (auto& jet : hidden) jet->SetActive(true);

    // Won: two are shot down behind the level-complete dialog, and none comes back.
    GameConstants::levelComplete = true;
    const auto jets = GameObject::FindGameObjectsWithTag("Enemy");
    for (int i = 0; i < 2; ++i) eng::Destroy(jets[static_cast<size_t>(i)]);
    RunFor(3.0);
    EXPECT_EQ(alive(), 1u);
}

}  // namespace
