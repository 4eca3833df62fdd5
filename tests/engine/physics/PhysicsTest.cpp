#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace eng;

namespace {

// Writes every contact callback it receives as "kind:other", into a log shared by the test.
class Recorder : public Behaviour {
  public:
    std::vector<std::string>* log = nullptr;
    std::vector<Collision> collisions;
    std::vector<Collision> exits;
    bool collisionStays = false;  // "touch" lines every step while in contact

    void OnTriggerEnter(Collider& c) override { Add("enter", c.gameObject()->name); }
    void OnTriggerStay(Collider& c) override { Add("stay", c.gameObject()->name); }
    void OnTriggerExit(Collider& c) override { Add("exit", c.gameObject()->name); }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Add("hit", c.gameObject->name);
    }
    void OnCollisionStay(const Collision& c) override {
        if (collisionStays) Add("touch", c.gameObject->name);
    }
    void OnCollisionExit(const Collision& c) override {
        exits.push_back(c);
        Add("part", c.gameObject->name);
    }

  private:
    void Add(const char* kind, const std::string& other) {
        if (log) log->push_back(gameObject()->name + " " + kind + ":" + other);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override { Engine::ResetForTests(); }
    void TearDown() override {
        SceneManager::Unload();
        Physics::ResetLayerCollisions();
    }

    // Builds and activates a scene made by `build`.
    void Load(std::function<void()> build) {
        SceneManager::Register("physics-test", [build](Scene&) { build(); });
        SceneManager::LoadNow("physics-test");
    }

    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(0.02);
    }

    Recorder* Record(GameObject* o) {
        auto* r = o->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }

    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

// A static trigger volume and a kinematic mover whose collider sits on a child: both the child and
// the body's object hear about it.
struct TriggerScene {
    GameObject* zone;
    GameObject* mover;
    GameObject* probe;
};

TriggerScene BuildTriggerScene(PhysicsTest* t, std::function<Recorder*(GameObject*)> record) {
    TriggerScene s{};
    (void)t;
    s.zone = GameObject::Create("Zone");
    auto* box = s.zone->AddComponent<BoxCollider>();
    box->size = Vec3(2.f);
    box->isTrigger = true;
    record(s.zone);
    s.mover = GameObject::Create("Mover");
    s.mover->transform().SetLocalPosition(Vec3(-5.f, 0.f, 0.f));
    s.mover->AddComponent<Rigidbody>()->isKinematic = true;
    record(s.mover);
    s.probe = GameObject::Create("Probe", s.mover);
    s.probe->AddComponent<SphereCollider>()->radius = 0.5f;
    record(s.probe);
    return s;
}

TEST_F(PhysicsTest, TriggerEnterStayExitReachBothSidesAndTheBodyObject) {
    TriggerScene s;
    Load([&] { s = BuildTriggerScene(this, [&](GameObject* o) { return Record(o); }); });

    Steps(1);
    EXPECT_EQ(Take(), Lines{});

    s.mover->transform().SetLocalPosition(Vec3(0.5f, 0.f, 0.f));
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Zone enter:Probe", "Probe enter:Zone", "Mover enter:Zone"}));

    Steps(2);  // every step while inside
    EXPECT_EQ(Take(), (Lines{"Zone stay:Probe", "Probe stay:Zone", "Mover stay:Zone", "Zone stay:Probe",
                             "Probe stay:Zone", "Mover stay:Zone"}));

    s.mover->transform().SetLocalPosition(Vec3(5.f, 0.f, 0.f));
    Steps(2);
    EXPECT_EQ(Take(), (Lines{"Zone exit:Probe", "Probe exit:Zone", "Mover exit:Zone"}));
}

TEST_F(PhysicsTest, LeavingTheWorldDeliversTheExitsItCauses) {
    struct Case {
        const char* name;
        std::function<void(TriggerScene&)> leave;
        std::function<void(TriggerScene&)> back;
        Lines exits;
    };
    const Case cases[] = {
        {"mover deactivated",
         [](TriggerScene& s) { s.mover->SetActive(false); },
         [](TriggerScene& s) { s.mover->SetActive(true); },
         {"Zone exit:Probe", "Probe exit:Zone", "Mover exit:Zone"}},
        {"zone collider disabled",
         [](TriggerScene& s) { s.zone->GetComponent<BoxCollider>()->SetEnabled(false); },
         [](TriggerScene& s) { s.zone->GetComponent<BoxCollider>()->SetEnabled(true); },
         {"Zone exit:Probe", "Probe exit:Zone", "Mover exit:Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ResetForTests();
        TriggerScene s;
        Load([&] { s = BuildTriggerScene(this, [&](GameObject* o) { return Record(o); }); });
        s.mover->transform().SetLocalPosition(Vec3(0.f));
        Steps(1);
        Take();
        size_t inWorld = PhysicsWorld::Instance().colliderCount();

        c.leave(s);  // at once, not at the next step
        EXPECT_EQ(Take(), c.exits);
        EXPECT_EQ(PhysicsWorld::Instance().colliderCount(), inWorld - 1);
        Steps(2);
        EXPECT_EQ(Take(), Lines{});

        c.back(s);
        Steps(1);
        EXPECT_EQ(Take(), (Lines{"Zone enter:Probe", "Probe enter:Zone", "Mover enter:Zone"}));
    }
}

// Deactivates its target as soon as something enters its object's trigger.
class DeactivateOnEnter : public Behaviour {
  public:
    GameObject* target = nullptr;
    void OnTriggerEnter(Collider&) override { target->SetActive(false); }
};

TEST_F(PhysicsTest, ACallbackThatRemovesTheOtherSideEndsThePairCleanly) {
    TriggerScene s;
    Load([&] {
        s = BuildTriggerScene(this, [&](GameObject* o) { return Record(o); });
        s.zone->AddComponent<DeactivateOnEnter>()->target = s.mover;
    });
    s.mover->transform().SetLocalPosition(Vec3(0.f));
    Steps(1);
    // The mover never heard its enter, so it gets no exit either.
    EXPECT_EQ(Take(), (Lines{"Zone enter:Probe", "Zone exit:Probe"}));
    EXPECT_EQ(PhysicsWorld::Instance().triggerPairCount(), 0u);
    Steps(2);
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(PhysicsTest, SceneTeardownEmptiesTheWorldWithoutCallbacks) {
    TriggerScene s;
    Load([&] { s = BuildTriggerScene(this, [&](GameObject* o) { return Record(o); }); });
    s.mover->transform().SetLocalPosition(Vec3(0.f));
    Steps(1);
    Take();
    ASSERT_EQ(PhysicsWorld::Instance().bodyCount(), 1u);

    SceneManager::Register("empty", [](Scene&) {});
    SceneManager::LoadNow("empty");
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(PhysicsWorld::Instance().colliderCount(), 0u);
    EXPECT_EQ(PhysicsWorld::Instance().bodyCount(), 0u);
    EXPECT_EQ(PhysicsWorld::Instance().triggerPairCount(), 0u);
}

// A ground box (top at y 0.5) with three balls of radius 0.5 and a trigger zone around each place:
// A rests on the ground inside zone ZA; C rests on the ground inside ZC; B floats without gravity
// high above zone ZB. Only the ground and the zones record, each collision stay included.
struct ContactScene {
    GameObject *ground, *a, *b, *c;
};

ContactScene BuildContactScene(std::function<Recorder*(GameObject*)> record) {
    ContactScene s{};
    s.ground = GameObject::Create("Ground");
    s.ground->AddComponent<BoxCollider>()->size = Vec3(40.f, 1.f, 40.f);
    record(s.ground)->collisionStays = true;
    auto ball = [](const char* name, Vec3 at, bool gravity) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetLocalPosition(at);
        o->AddComponent<Rigidbody>()->useGravity = gravity;
        o->AddComponent<SphereCollider>()->radius = 0.5f;
        return o;
    };
    auto zone = [&](const char* name, Vec3 at) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetLocalPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = Vec3(3.f);
        box->isTrigger = true;
        record(o);
    };
    zone("ZA", {0.f, 1.f, 0.f});
    zone("ZB", {-10.f, 1.f, 0.f});
    zone("ZC", {10.f, 1.f, 0.f});
    s.a = ball("A", {0.f, 1.f, 0.f}, true);
    s.b = ball("B", {-10.f, 10.f, 0.f}, false);
    s.c = ball("C", {10.f, 1.f, 0.f}, true);
    return s;
}

TEST_F(PhysicsTest, TriggerAndCollisionCallbacksOfAStepComeInOneOrder) {
    ContactScene s;
    Load([&] { s = BuildContactScene([&](GameObject* o) { return Record(o); }); });
    Steps(10);  // A and C settle on the ground
    Lines settled = Take();
    EXPECT_EQ(settled.back(), "Ground touch:C");
    ASSERT_EQ(PhysicsWorld::Instance().contactPairCount(), 2u);

    // In one step: B arrives in ZB and on the ground, A stays in ZA and on the ground, C leaves both.
    s.b->transform().SetPosition({-10.f, 1.f, 0.f});
    s.c->transform().SetPosition({10.f, 10.f, 0.f});
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"ZB enter:B", "ZA stay:A", "ZC exit:C", "Ground hit:B", "Ground touch:A",
                             "Ground part:C"}));
    const Collision& left = s.ground->GetComponent<Recorder>()->exits.at(0);
    EXPECT_EQ(left.rigidbody, s.c->GetComponent<Rigidbody>());
    EXPECT_TRUE(left.contacts.empty());
}

TEST_F(PhysicsTest, ContactsEndWhenASideLeavesTheWorld) {
    struct Case {
        const char* name;
        std::function<void(ContactScene&)> leave;
        std::function<void(ContactScene&)> back;
        Lines exits;  // at once
    };
    const Case cases[] = {
        {"ball deactivated",
         [](ContactScene& s) { s.a->SetActive(false); },
         [](ContactScene& s) { s.a->SetActive(true); },
         {"ZA exit:A", "A exit:ZA", "Ground part:A", "A part:Ground"}},
        {"ball collider disabled",
         [](ContactScene& s) { s.a->GetComponent<SphereCollider>()->SetEnabled(false); },
         [](ContactScene& s) { s.a->GetComponent<SphereCollider>()->SetEnabled(true); },
         {"ZA exit:A", "A exit:ZA", "Ground part:A", "A part:Ground"}},
        {"ground collider disabled",
         [](ContactScene& s) { s.ground->GetComponent<BoxCollider>()->SetEnabled(false); },
         [](ContactScene& s) { s.ground->GetComponent<BoxCollider>()->SetEnabled(true); },
         {"Ground part:A", "A part:Ground"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ResetForTests();
        ContactScene s;
        Load([&] { s = BuildContactScene([&](GameObject* o) { return Record(o); }); });
        s.c->SetActive(false);
        Steps(10);
        Take();
        // The ball heard its enter too: its own side gets the exit even as it goes.
        auto* ball = s.a->AddComponent<Recorder>();
        ball->log = &log;
        c.leave(s);
        EXPECT_EQ(Take(), c.exits);
        EXPECT_EQ(PhysicsWorld::Instance().contactPairCount(), 0u);
        Steps(2);
        for (const std::string& l : Take()) EXPECT_EQ(l.find("Ground"), std::string::npos) << l;
        c.back(s);
        Steps(1);
        Lines again = Take();
        EXPECT_NE(std::find(again.begin(), again.end(), "Ground hit:A"), again.end());
    }
}

TEST_F(PhysicsTest, SceneTeardownEndsContactsWithoutCallbacks) {
    ContactScene s;
    Load([&] { s = BuildContactScene([&](GameObject* o) { return Record(o); }); });
    Steps(10);
    Take();
    ASSERT_EQ(PhysicsWorld::Instance().contactPairCount(), 2u);
    SceneManager::Register("empty", [](Scene&) {});
    SceneManager::LoadNow("empty");
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(PhysicsWorld::Instance().contactPairCount(), 0u);
}

// A kinematic body carrying a trigger, moved by its Transform as the path kit moves things: it finds
// a dynamic player capsule and a static wall alike.
TEST_F(PhysicsTest, AKinematicTriggerMovedByItsTransformEntersStaysAndExits) {
    for (bool dynamicOther : {true, false}) {
        SCOPED_TRACE(dynamicOther ? "player capsule" : "static wall");
        Engine::ResetForTests();
        GameObject* mover = nullptr;
        Load([&] {
            GameObject* other = GameObject::Create("Other");
            other->transform().SetLocalPosition({0.f, 1.f, 0.f});
            if (dynamicOther) {
                auto* body = other->AddComponent<Rigidbody>();
                body->useGravity = false;
                body->freezeRotation = true;
                auto* capsule = other->AddComponent<CapsuleCollider>();
                capsule->radius = 0.4f;
                capsule->height = 1.8f;
            } else {
                other->AddComponent<BoxCollider>()->size = {1.f, 2.f, 1.f};
            }
            Record(other);
            mover = GameObject::Create("Mover");
            mover->transform().SetLocalPosition({-6.f, 1.f, 0.f});
            mover->AddComponent<Rigidbody>()->isKinematic = true;
            auto* box = mover->AddComponent<BoxCollider>();
            box->size = Vec3(2.f);
            box->isTrigger = true;
            Record(mover);
        });
        Lines got;
        for (int i = 0; i <= 12; ++i) {  // 1 m a step, from x -6 to 6
            mover->transform().SetLocalPosition({-6.f + float(i), 1.f, 0.f});
            Steps(1);
            for (auto& l : Take()) got.push_back(std::to_string(i) + " " + l);
        }
        // Overlapping from x -1.5 to 1.5: steps 5, 6 and 7.
        // The trigger's side hears first.
        EXPECT_EQ(got, (Lines{"5 Mover enter:Other", "5 Other enter:Mover", "6 Mover stay:Other",
                              "6 Other stay:Mover", "7 Mover stay:Other", "7 Other stay:Mover",
                              "8 Mover exit:Other", "8 Other exit:Mover"}));
    }
}

// A box resting on a ground slab falls asleep; each way of touching it wakes it.
TEST_F(PhysicsTest, RestingBodiesSleepUntilSomethingWakesThem) {
    struct Case {
        const char* name;
        std::function<void(GameObject* box, GameObject* ground, GameObject* ball)> wake;
        bool movesAfter;  // it then leaves its resting place within half a second
    };
    const Case cases[] = {
        {"a force",
         [](GameObject* b, GameObject*, GameObject*) {
             b->GetComponent<Rigidbody>()->AddForce({300.f, 0.f, 0.f});
         },
         true},
        {"a velocity",
         [](GameObject* b, GameObject*, GameObject*) {
             b->GetComponent<Rigidbody>()->SetVelocity({2.f, 0.f, 0.f});
         },
         true},
        {"a teleport",
         [](GameObject* b, GameObject*, GameObject*) {
             b->transform().SetPosition({0.f, 3.f, 0.f});
         },
         true},
        {"a field", [](GameObject* b, GameObject*, GameObject*) { b->GetComponent<Rigidbody>()->mass = 2.f; },
         false},
        {"gravity turned off",
         [](GameObject* b, GameObject*, GameObject*) { b->GetComponent<Rigidbody>()->useGravity = false; },
         false},
        {"a body falling on it", [](GameObject*, GameObject*, GameObject* ball) { ball->SetActive(true); },
         false},
        {"the ground taken away", [](GameObject*, GameObject* g, GameObject*) { g->SetActive(false); }, true},
        {"the ground moved away",
         [](GameObject*, GameObject* g, GameObject*) {
             eng::Vec3 p = g->transform().localPosition();
             p.x = 30.f;
             g->transform().SetLocalPosition(p);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ResetForTests();
        GameObject *box = nullptr, *ground = nullptr, *ball = nullptr;
        Load([&] {
            ground = GameObject::Create("Ground");
            ground->AddComponent<BoxCollider>()->size = Vec3(20.f, 1.f, 20.f);  // top at 0.5
            box = GameObject::Create("Box");
            box->transform().SetLocalPosition({0.f, 1.f, 0.f});
            box->AddComponent<Rigidbody>();
            box->AddComponent<BoxCollider>();
            ball = GameObject::Create("Ball");
            ball->transform().SetLocalPosition({0.f, 2.2f, 0.f});
            ball->AddComponent<Rigidbody>();
            ball->AddComponent<SphereCollider>()->radius = 0.5f;
            ball->SetActive(false);
        });
        auto* body = box->GetComponent<Rigidbody>();
        Steps(50);
        EXPECT_FALSE(body->IsSleeping());  // 2 s at rest first
        Steps(100);
        ASSERT_TRUE(body->IsSleeping());
        Vec3 rest = box->transform().position();
        EXPECT_NEAR(rest.y, 1.f, 0.02f);

        c.wake(box, ground, ball);
        Steps(15);  // the ball needs a few steps to come down
        EXPECT_FALSE(body->IsSleeping());
        Steps(10);
        if (c.movesAfter) {
            EXPECT_GT(glm::distance(box->transform().position(), rest), 0.3f);
        }
    }
}

TEST_F(PhysicsTest, ASleepingBodyStillLiesOnTheGroundAndStaysInATrigger) {
    GameObject *box = nullptr, *keptAwake = nullptr;
    Load([&] {
        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<BoxCollider>()->size = Vec3(20.f, 1.f, 20.f);
        Record(ground)->collisionStays = true;
        GameObject* zone = GameObject::Create("Zone");
        zone->transform().SetLocalPosition({0.f, 1.f, 0.f});
        auto* z = zone->AddComponent<BoxCollider>();
        z->size = Vec3(3.f);
        z->isTrigger = true;
        Record(zone);
        box = GameObject::Create("Box");
        box->transform().SetLocalPosition({0.f, 1.f, 0.f});
        box->AddComponent<Rigidbody>();
        box->AddComponent<BoxCollider>();
        keptAwake = GameObject::Create("Awake");
        keptAwake->transform().SetLocalPosition({5.f, 1.f, 0.f});
        keptAwake->AddComponent<Rigidbody>()->sleepThreshold = 0.f;
        keptAwake->AddComponent<BoxCollider>();
    });
    Steps(150);
    ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_FALSE(keptAwake->GetComponent<Rigidbody>()->IsSleeping());
    Take();
    // Asleep it still lies on the ground (no exit, no stays: it costs nothing) and stays in the zone.
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Zone stay:Box", "Ground touch:Awake"}));
    EXPECT_EQ(PhysicsWorld::Instance().contactPairCount(), 2u);
    box->GetComponent<Rigidbody>()->WakeUp();
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Zone stay:Box", "Ground touch:Box", "Ground touch:Awake"}));
}

// Two boxes on the x axis at 5 and 10, both 1 wide; the near one is a child of a body.
struct CastScene {
    GameObject* nearBody;
    GameObject* nearBox;
    GameObject* farBox;
    GameObject* veil;  // a trigger in front of both
};

CastScene BuildCastScene() {
    CastScene s{};
    s.farBox = GameObject::Create("Far");
    s.farBox->transform().SetLocalPosition(Vec3(10.f, 0.f, 0.f));
    s.farBox->AddComponent<BoxCollider>();
    s.nearBody = GameObject::Create("NearBody");
    s.nearBody->transform().SetLocalPosition(Vec3(5.f, 0.f, 0.f));
    auto* rb = s.nearBody->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    s.nearBox = GameObject::Create("NearBox", s.nearBody);
    s.nearBox->layer = 8;
    s.nearBox->AddComponent<BoxCollider>();
    s.veil = GameObject::Create("Veil");
    s.veil->transform().SetLocalPosition(Vec3(2.f, 0.f, 0.f));
    auto* veil = s.veil->AddComponent<BoxCollider>();
    veil->isTrigger = true;
    return s;
}

TEST_F(PhysicsTest, LinecastReturnsTheNearestHitWithTheBodysObject) {
    CastScene s;
    Load([&] { s = BuildCastScene(); });

    for (Vec3 from : {Vec3(0.f), Vec3(0.f, 0.2f, 0.f)}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Linecast(from, from + Vec3(20.f, 0.f, 0.f), hit));
        EXPECT_EQ(hit.gameObject, s.nearBody);
        EXPECT_EQ(hit.collider->gameObject(), s.nearBox);
        EXPECT_EQ(hit.rigidbody, s.nearBody->GetComponent<Rigidbody>());
        EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
    }
    // From the far side the far box is the nearer one.
    RaycastHit back;
    ASSERT_TRUE(Physics::Linecast(Vec3(20.f, 0.f, 0.f), Vec3(0.f), back));
    EXPECT_EQ(back.gameObject, s.farBox);
    EXPECT_NEAR(back.point.x, 10.5f, 1e-3f);
    // A segment that ends short of everything solid hits nothing.
    EXPECT_FALSE(Physics::Linecast(Vec3(0.f), Vec3(4.f, 0.f, 0.f)));
}

// A ball swept past boxes and a capsule stops where its surface first touches one: face on, past an
// edge that a ray would miss, against a round shape; it does not hit what it starts in.
TEST_F(PhysicsTest, SphereCastStopsWhereTheBallFirstTouches) {
    CastScene s;
    GameObject* pillar = nullptr;
    Load([&] {
        s = BuildCastScene();
        pillar = GameObject::Create("Pillar");
        pillar->transform().SetLocalPosition(Vec3(0.f, 0.f, 8.f));
        pillar->AddComponent<Rigidbody>()->isKinematic = true;
        auto* cap = pillar->AddComponent<CapsuleCollider>();
        cap->radius = 0.5f;
        cap->height = 4.f;
    });
    Steps(1);
    RaycastHit hit;
    // Face on: the centre stops a radius short of the near box's face at x = 4.5.
    ASSERT_TRUE(Physics::SphereCast(Vec3(0.f), 0.3f, Vec3(1.f, 0.f, 0.f), hit, 20.f));
    EXPECT_EQ(hit.gameObject, s.nearBody);
    EXPECT_NEAR(hit.distance, 4.2f, 0.02f);
    EXPECT_NEAR(hit.point.x, 4.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1.f, 0.02f);
    // Passing 0.2 m beside the box's side (z = 0.5): a ray misses it, the ball grazes it.
    EXPECT_FALSE(Physics::Linecast(Vec3(0.f, 0.f, 0.7f), Vec3(20.f, 0.f, 0.7f), Physics::kAllLayers,
                                   QueryTriggerInteraction::Ignore));
    ASSERT_TRUE(Physics::SphereCast(Vec3(0.f, 0.f, 0.7f), 0.3f, Vec3(1.f, 0.f, 0.f), hit, 20.f));
    EXPECT_EQ(hit.gameObject, s.nearBody);
    // Bullet rounds a box's edges by its 4 cm margin: the edge met is 0.34 m round, 0.04 m inside.
    EXPECT_NEAR(hit.distance, 4.54f - std::sqrt(0.34f * 0.34f - 0.24f * 0.24f), 0.01f);
    // Too short to get there, or masked off.
    EXPECT_FALSE(Physics::SphereCast(Vec3(0.f), 0.3f, Vec3(1.f, 0.f, 0.f), hit, 4.f));
    ASSERT_TRUE(Physics::SphereCast(Vec3(0.f), 0.3f, Vec3(1.f, 0.f, 0.f), hit, 20.f, ~(1 << 8)));
    EXPECT_EQ(hit.gameObject, s.farBox);
    // The capsule, swept at along z: a radius 0.3 ball stops 0.8 m short of its axis.
    ASSERT_TRUE(Physics::SphereCast(Vec3(0.f), 0.3f, Vec3(0.f, 0.f, 1.f), hit, 20.f));
    EXPECT_EQ(hit.gameObject, pillar);
    EXPECT_NEAR(hit.distance, 7.2f, 0.05f);
    // Starting inside the near box, that box is not hit; the far one is.
    ASSERT_TRUE(Physics::SphereCast(Vec3(5.f, 0.f, 0.f), 0.3f, Vec3(1.f, 0.f, 0.f), hit, 20.f));
    EXPECT_EQ(hit.gameObject, s.farBox);
}

// A short probe that starts a few centimetres over a field-sized ground box (a falling meteor's step,
// a foot probe) finds the ground where it is, straight down or slanted; one from inside finds nothing.
TEST_F(PhysicsTest, AShortRayJustAboveALargeGroundBoxHitsIt) {
    Load([] {
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetLocalPosition(Vec3(0.f, -0.5f, 0.f));
        ground->AddComponent<BoxCollider>()->size = Vec3(800.f, 1.f, 800.f);
    });
    Steps(1);
    for (float height : {0.01f, 0.03f, 0.08f, 0.3f})
        for (float x : {-185.f, -3.f, 0.f, 17.5f, 150.f})
            for (Vec3 dir : {Vec3(0.f, -1.f, 0.f), glm::normalize(Vec3(0.3f, -1.f, 0.2f))}) {
                SCOPED_TRACE("height " + std::to_string(height) + " x " + std::to_string(x));
                RaycastHit hit;
                ASSERT_TRUE(Physics::Raycast(Vec3(x, height, 40.f), dir, hit, 0.75f));
                EXPECT_NEAR(hit.point.y, 0.f, 0.01f);
            }
    // One that starts inside the box does not hit it.
    EXPECT_FALSE(Physics::Raycast(Vec3(0.f, -0.3f, 40.f), Vec3(0.f, -1.f, 0.f), 0.75f));
    EXPECT_FALSE(Physics::Raycast(Vec3(0.f, -0.3f, 40.f), Vec3(0.f, 1.f, 0.f), 0.75f));
}

TEST_F(PhysicsTest, CastsFollowLayerMasksAndTriggerChoice) {
    CastScene s;
    Load([&] { s = BuildCastScene(); });
    struct Case {
        const char* name;
        int mask;
        QueryTriggerInteraction triggers;
        GameObject* CastScene::*expected;
    };
    const Case cases[] = {
        {"default", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, &CastScene::nearBody},
        {"layer 8 skipped", ~(1 << 8), QueryTriggerInteraction::UseGlobal, &CastScene::farBox},
        {"only layer 8", 1 << 8, QueryTriggerInteraction::UseGlobal, &CastScene::nearBody},
        {"triggers included", Physics::kAllLayers, QueryTriggerInteraction::Collide, &CastScene::veil},
        {"nothing", 0, QueryTriggerInteraction::Collide, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool any = Physics::Raycast(Vec3(0.f), Vec3(1.f, 0.f, 0.f), hit, 100.f, c.mask, c.triggers);
        EXPECT_EQ(any, c.expected != nullptr);
        if (any && c.expected) {
            EXPECT_EQ(hit.gameObject, s.*c.expected);
        }
    }
    EXPECT_FALSE(Physics::Raycast(Vec3(0.f), Vec3(1.f, 0.f, 0.f), 4.f));  // too short
    EXPECT_EQ(Physics::RaycastAll(Vec3(0.f), Vec3(1.f, 0.f, 0.f)).size(), 2u);

    // An object moved to another layer is cast against on its new layer.
    s.nearBox->layer = 0;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0.f), Vec3(1.f, 0.f, 0.f), hit, 100.f, ~(1 << 8)));
    EXPECT_EQ(hit.gameObject, s.nearBody);
}

TEST(LayerMask, NamesAndMasks) {
    LayerMask::SetLayerName(8, "Enemy");
    LayerMask::SetLayerName(31, "Player");
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Nobody"), -1);
    EXPECT_EQ(LayerMask::LayerToName(31), "Player");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::GetMask("Enemy", "Player", "Nobody"), (1 << 8) | static_cast<int>(1u << 31));
    LayerMask::ResetNames();
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingColliders) {
    CastScene s;
    Load([&] { s = BuildCastScene(); });
    auto names = [](std::vector<Collider*> cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject()->name);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(7.5f, 0.f, 0.f), 2.2f)), (Lines{"Far", "NearBox"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(7.5f, 0.f, 0.f), 1.9f)), Lines{});
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(7.5f, 0.f, 0.f), 2.2f, 1 << 8)), Lines{"NearBox"});
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(2.f, 0.f, 0.f), 0.1f)), Lines{});
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(2.f, 0.f, 0.f), 0.1f, Physics::kAllLayers,
                                           QueryTriggerInteraction::Collide)),
              Lines{"Veil"});
}

TEST_F(PhysicsTest, FallingBodyOnStaticGround) {
    struct Case {
        const char* name;
        bool useGravity;
        bool ignoreLayers;
        bool lands;
    };
    const Case cases[] = {
        {"lands", true, false, true},
        {"layers ignore each other", true, true, false},
        {"no gravity", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ResetForTests();
        Physics::ResetLayerCollisions();
        if (c.ignoreLayers) Physics::IgnoreLayerCollision(9, 10);
        GameObject *ground = nullptr, *ball = nullptr;
        Recorder *groundRec = nullptr, *ballRec = nullptr;
        Load([&] {
            ground = GameObject::Create("Ground");
            ground->layer = 9;
            ground->AddComponent<BoxCollider>()->size = Vec3(20.f, 1.f, 20.f);  // top at 0.5
            groundRec = Record(ground);
            ball = GameObject::Create("Ball");
            ball->layer = 10;
            ball->transform().SetLocalPosition(Vec3(0.f, 3.f, 0.f));
            ball->AddComponent<Rigidbody>()->useGravity = c.useGravity;
            ball->AddComponent<SphereCollider>()->radius = 0.5f;
            ballRec = Record(ball);
        });
        Steps(100);
        float y = ball->transform().position().y;
        if (c.lands) {
            EXPECT_NEAR(y, 1.f, 0.05f);
            EXPECT_EQ(Take(), (Lines{"Ground hit:Ball", "Ball hit:Ground"}));
            const Collision& hit = ballRec->collisions.at(0);
            EXPECT_EQ(hit.collider->gameObject(), ground);
            EXPECT_EQ(hit.rigidbody, nullptr);
            EXPECT_GT(hit.normal.y, 0.9f);           // toward the receiver
            EXPECT_GT(hit.relativeVelocity.y, 5.f);  // the ground "comes up" at the falling ball
            EXPECT_NEAR(hit.point.y, 0.5f, 0.05f);
            const Collision& felt = groundRec->collisions.at(0);
            EXPECT_EQ(felt.rigidbody, ball->GetComponent<Rigidbody>());
            EXPECT_LT(felt.normal.y, -0.9f);
            EXPECT_LT(felt.relativeVelocity.y, -5.f);
        } else {
            EXPECT_TRUE(Take().empty());
            if (c.useGravity)
                EXPECT_LT(y, -5.f);
            else
                EXPECT_FLOAT_EQ(y, 3.f);
        }
    }
}

// Layers that ignore each other never make a pair, not even in the broadphase, and a change to the
// matrix reaches what already stands in the world: a trigger riding on a car that stands still,
// overlapping a wall, hears the wall as soon as the layers meet again, and its exit when they part.
TEST_F(PhysicsTest, IgnoredLayersNeverPairAndAChangedMatrixTakesEffectAtOnce) {
    Physics::IgnoreLayerCollision(9, 13);
    Load([&] {
        GameObject* wall = GameObject::Create("Wall");
        wall->layer = 9;
        wall->AddComponent<BoxCollider>()->size = Vec3(4.f);
        GameObject* car = GameObject::Create("Car");
        car->transform().SetLocalPosition(Vec3(0.f, 0.f, 3.f));
        car->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* feeler = GameObject::Create("Feeler", car);
        feeler->layer = 13;
        auto* box = feeler->AddComponent<BoxCollider>();
        box->size = Vec3(2.f);
        box->isTrigger = true;
        Record(feeler);
    });
    btOverlappingPairCache* pairs =
        PhysicsWorld::Instance().bulletWorld()->getBroadphase()->getOverlappingPairCache();
    Steps(3);
    EXPECT_EQ(pairs->getNumOverlappingPairs(), 0);
    EXPECT_TRUE(Take().empty());
    Physics::IgnoreLayerCollision(9, 13, false);
    Steps(2);
    EXPECT_EQ(pairs->getNumOverlappingPairs(), 1);
    EXPECT_EQ(Take(), (Lines{"Feeler enter:Wall", "Feeler stay:Wall"}));
    Physics::IgnoreLayerCollision(9, 13);
    Steps(2);
    EXPECT_EQ(pairs->getNumOverlappingPairs(), 0);
    EXPECT_EQ(Take(), (Lines{"Feeler exit:Wall"}));
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step, force 10 on mass 2
    };
    const Case cases[] = {
        {ForceMode::Force, 10.f / 2.f * 0.02f},
        {ForceMode::Acceleration, 10.f * 0.02f},
        {ForceMode::Impulse, 10.f / 2.f},
        {ForceMode::VelocityChange, 10.f},
    };
    Rigidbody* rb = nullptr;
    Load([&] {
        auto* o = GameObject::Create("Body");
        rb = o->AddComponent<Rigidbody>();
        rb->mass = 2.f;
        rb->useGravity = false;
        rb->angularDrag = 0.f;
        o->AddComponent<SphereCollider>();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        rb->SetVelocity(Vec3(0.f));
        rb->AddForce(Vec3(10.f, 0.f, 0.f), c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
    }
    // A force lasts one step.
    rb->SetVelocity(Vec3(0.f));
    rb->AddForce(Vec3(10.f, 0.f, 0.f));
    Steps(3);
    EXPECT_NEAR(rb->velocity().x, 0.1f, 1e-4f);
}

TEST_F(PhysicsTest, BodiesAndTheirTransforms) {
    GameObject *platform = nullptr, *crate = nullptr;
    Load([&] {
        platform = GameObject::Create("Platform");
        platform->AddComponent<Rigidbody>()->isKinematic = true;
        platform->AddComponent<BoxCollider>()->size = Vec3(4.f, 1.f, 4.f);
        crate = GameObject::Create("Crate");
        crate->transform().SetLocalPosition(Vec3(20.f, 0.f, 0.f));
        auto* rb = crate->AddComponent<Rigidbody>();
        rb->useGravity = false;
        crate->AddComponent<BoxCollider>();
    });
    RaycastHit hit;

    // A kinematic body follows its Transform at the next step.
    platform->transform().SetLocalPosition(Vec3(0.f, 0.f, 6.f));
    Steps(1);
    EXPECT_FALSE(Physics::Raycast(Vec3(0.f, 5.f, 0.f), Vec3(0.f, -1.f, 0.f), 10.f));
    ASSERT_TRUE(Physics::Raycast(Vec3(0.f, 5.f, 6.f), Vec3(0.f, -1.f, 0.f), hit, 10.f));
    EXPECT_EQ(hit.gameObject, platform);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);

    // A dynamic body writes its Transform, and code that moves the Transform teleports it.
    crate->GetComponent<Rigidbody>()->SetVelocity(Vec3(0.f, 0.f, 1.f));
    Steps(10);
    EXPECT_NEAR(crate->transform().position().z, 0.2f, 1e-3f);
    crate->transform().SetLocalPosition(Vec3(-20.f, 0.f, 0.f));
    Steps(1);
    EXPECT_NEAR(crate->GetComponent<Rigidbody>()->position().x, -20.f, 1e-4f);
    EXPECT_NEAR(crate->transform().position().x, -20.f, 1e-4f);
    EXPECT_NEAR(crate->GetComponent<Rigidbody>()->velocity().z, 1.f, 1e-4f);

    // MovePosition moves a kinematic body and its Transform after the step.
    platform->GetComponent<Rigidbody>()->MovePosition(Vec3(0.f, 0.f, -6.f));
    EXPECT_NEAR(platform->transform().position().z, 6.f, 1e-4f);
    Steps(1);
    EXPECT_NEAR(platform->transform().position().z, -6.f, 1e-4f);
    EXPECT_TRUE(Physics::Raycast(Vec3(0.f, 5.f, -6.f), Vec3(0.f, -1.f, 0.f), 10.f));
}

TEST_F(PhysicsTest, CollidersLeaveAndRejoinTheirBody) {
    GameObject *car = nullptr, *shell = nullptr;
    Load([&] {
        car = GameObject::Create("Car");
        car->AddComponent<Rigidbody>()->isKinematic = true;
        shell = GameObject::Create("Shell", car);
        shell->AddComponent<BoxCollider>();
    });
    auto* rb = car->GetComponent<Rigidbody>();
    auto* box = shell->GetComponent<BoxCollider>();
    auto hitObject = [] {
        RaycastHit hit;
        return Physics::Raycast(Vec3(-5.f, 0.f, 0.f), Vec3(1.f, 0.f, 0.f), hit, 10.f) ? hit.gameObject
                                                                                      : nullptr;
    };
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(hitObject(), car);

    rb->SetEnabled(false);  // the collider stays, as a static one
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(hitObject(), shell);
    rb->SetEnabled(true);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(hitObject(), car);

    // A collider moved under the body joins it.
    GameObject* crate = nullptr;
    {
        crate = GameObject::Create("Crate");
        crate->transform().SetLocalPosition(Vec3(0.f, 0.f, -3.f));
        crate->AddComponent<BoxCollider>();
    }
    crate->SetParent(car);
    Steps(1);
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    RaycastHit carried;
    ASSERT_TRUE(Physics::Raycast(Vec3(-5.f, 0.f, -3.f), Vec3(1.f, 0.f, 0.f), carried, 10.f));
    EXPECT_EQ(carried.gameObject, car);
    crate->SetParent(nullptr);
    Steps(1);
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    Destroy(crate);
    Steps(1);

    // A clone is a body of its own with its own collider.
    GameObject* copy = Instantiate(car, Vec3(0.f, 0.f, 3.f), Quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(PhysicsWorld::Instance().bodyCount(), 2u);
    EXPECT_EQ(PhysicsWorld::Instance().colliderCount(), 2u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(-5.f, 0.f, 3.f), Vec3(1.f, 0.f, 0.f), hit, 10.f));
    EXPECT_EQ(hit.gameObject, copy);
    EXPECT_EQ(hit.rigidbody, copy->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirTransform) {
    GameObject* wall = nullptr;
    Load([&] {
        auto* root = GameObject::Create("Root");
        wall = GameObject::Create("Wall", root);
        wall->AddComponent<CapsuleCollider>();
    });
    EXPECT_TRUE(Physics::Raycast(Vec3(-5.f, 0.f, 0.f), Vec3(1.f, 0.f, 0.f), 10.f));
    wall->parent()->transform().SetLocalPosition(Vec3(0.f, 0.f, 3.f));  // the parent moves
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Vec3(-5.f, 0.f, 0.f), Vec3(1.f, 0.f, 0.f), 10.f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(-5.f, 0.f, 3.f), Vec3(1.f, 0.f, 0.f), hit, 10.f));
    EXPECT_NEAR(hit.point.x, -0.5f, 5e-3f);  // Bullet's cast on rounded shapes is a few mm off
}

// Only colliders whose Transform moved are re-synced before a step, so every way of moving one must
// reach the world: a pose changed twice, or read by game code in between, or changed while the
// world writes a body back; and fields, which tell nobody, are picked up at the next step anyway.
TEST_F(PhysicsTest, MovedCollidersAndChangedFieldsReachTheNextStep) {
    GameObject *post = nullptr, *crate = nullptr;
    BoxCollider* box = nullptr;
    Load([&] {
        post = GameObject::Create("Post");
        box = post->AddComponent<BoxCollider>();
        crate = GameObject::Create("Crate");
        crate->transform().SetLocalPosition(Vec3(0.f, 0.f, 30.f));
        auto* rb = crate->AddComponent<Rigidbody>();
        rb->useGravity = false;
        GameObject* lid = GameObject::Create("Lid", crate);
        lid->transform().SetLocalPosition(Vec3(0.f, 1.f, 0.f));
        lid->AddComponent<BoxCollider>()->isTrigger = true;
    });
    auto nearX = [](float z, float y = 0.f) {
        RaycastHit hit;
        return Physics::Raycast(Vec3(-10.f, y, z), Vec3(1.f, 0.f, 0.f), hit, 20.f, ~0,
                                QueryTriggerInteraction::Collide)
                   ? hit.point.x
                   : 99.f;
    };
    Steps(1);
    EXPECT_NEAR(nearX(0.f), -0.5f, 1e-3f);

    post->transform().SetLocalPosition(Vec3(0.f, 0.f, 3.f));
    EXPECT_NEAR(post->transform().position().z, 3.f, 1e-6f);  // read by code in between
    post->transform().SetLocalPosition(Vec3(0.f, 0.f, 6.f));
    Steps(1);
    EXPECT_EQ(nearX(0.f), 99.f);
    EXPECT_NEAR(nearX(6.f), -0.5f, 1e-3f);

    box->size = Vec3(4.f, 1.f, 1.f);  // the Transform stays
    Steps(1);
    EXPECT_NEAR(nearX(6.f), -2.f, 1e-3f);
    box->center = Vec3(1.f, 0.f, 0.f);
    Steps(1);
    EXPECT_NEAR(nearX(6.f), -1.f, 1e-3f);
    box->isTrigger = true;
    Steps(1);
    RaycastHit solidOnly;
    EXPECT_FALSE(Physics::Raycast(Vec3(-10.f, 0.f, 6.f), Vec3(1.f, 0.f, 0.f), solidOnly, 20.f));

    // A trigger riding on a body follows it after each step, and a teleport of the body after that
    // is seen at the next one.
    crate->GetComponent<Rigidbody>()->SetVelocity(Vec3(5.f, 0.f, 0.f));
    Steps(10);
    EXPECT_NEAR(nearX(30.f, 1.f), 0.5f, 1e-2f);
    crate->GetComponent<Rigidbody>()->SetVelocity(Vec3(0.f));
    crate->transform().SetLocalPosition(Vec3(-5.f, 0.f, 30.f));
    Steps(1);
    EXPECT_NEAR(nearX(30.f, 1.f), -5.5f, 1e-2f);
}

// Two solids of which neither is a dynamic body are never paired, so a body that turns dynamic must
// be paired with what it touches again, and one that turns kinematic must leave its contacts.
TEST_F(PhysicsTest, ABodyTurningDynamicOrKinematicMeetsOrLeavesTheGround) {
    GameObject* crate = nullptr;
    Load([&] {
        auto* ground = GameObject::Create("Ground");
        ground->AddComponent<BoxCollider>()->size = Vec3(20.f, 1.f, 20.f);  // top at 0.5
        crate = GameObject::Create("Crate");
        crate->transform().SetLocalPosition(Vec3(0.f, 1.f, 0.f));  // resting on it
        crate->AddComponent<Rigidbody>()->isKinematic = true;
        crate->AddComponent<BoxCollider>();
        Record(crate);
    });
    auto* rb = crate->GetComponent<Rigidbody>();
    Steps(5);
    EXPECT_TRUE(Take().empty());
    rb->isKinematic = false;
    Steps(30);
    EXPECT_NEAR(crate->transform().position().y, 1.f, 0.05f);
    EXPECT_EQ(Take(), Lines{"Crate hit:Ground"});
    rb->isKinematic = true;
    Steps(2);
    EXPECT_EQ(Take(), Lines{"Crate part:Ground"});
}

}  // namespace
