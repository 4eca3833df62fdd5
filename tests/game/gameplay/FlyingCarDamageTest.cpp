// The flying car's damage: what each hit and each knock on scenery costs on the HUD, what losing the
// craft does to the level, and hits after the level has ended.
#include <gmock/gmock.h>

#include "GameTest.h"
#include "HubRig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/gameplay/FlyingCarDamage.h"
#include "game/levels/PlayerDead.h"
#include "kits/flight/FlightPlayerControl.h"

namespace {

using eng::GameObject;
using eng::Vec3;

class FlyingCarDamageTest : public GameTest {
  protected:
    HubRig rig;
    FlyingCarDamage* car = nullptr;
    GameObject* wreck = nullptr;
    GameObject* shooter = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        GameConstants::currentLevel = 8;
        rig.Build();
        rig.Activate();
        wreck = GameObject::Create("Wreck");
        wreck->AddComponent<eng::BoxCollider>();
        wreck->AddComponent<eng::Rigidbody>()->useGravity = false;
        wreck->SetActive(false);
        GameObject* jet = GameObject::Create("Jet");
        jet->transform().SetPosition({0.f, 60.f, 0.f});
        auto* body = jet->AddComponent<eng::Rigidbody>();
        body->useGravity = false;
        jet->AddComponent<kits::FlightPlayerControl>();
        car = jet->AddComponent<FlyingCarDamage>();
        car->HP = car->maxHP = 100.f;
        car->crashDamage = 2.5f;
        car->scrapeDamage = 0.5f;
        car->Effect = wreck;
        car->GameManager = rig.hub;
        rig.hub->jet = jet;
        car->onDead = jet->AddComponent<PlayerDead>();
        body->SetVelocity({0.f, 0.f, 20.f});
        shooter = GameObject::Create("EnemyJet");
        Frames(1);  // the HUD registers itself on its first frame
        rig.ui->hud->healthBarFiller->SetFillAmount(1.f);
    }
    float Bar() const { return rig.ui->hud->healthBarFiller->fillAmount(); }
};

// The bar is the craft's armour: a graze barely moves it, a heavy hit takes its share, and the fatal
// one empties it (a fixed fifth a hit emptied it on a few grazes and hid the fatal one).
TEST_F(FlyingCarDamageTest, EachHitTakesItsShareOfTheArmourOffTheBar) {
    car->ApplyDamage(5.f, shooter);
    EXPECT_FLOAT_EQ(car->HP, 95.f);
    EXPECT_NEAR(Bar(), 0.95f, 1e-5f);
    car->ApplyDamage(40.f, shooter);
    EXPECT_FLOAT_EQ(car->HP, 55.f);
    EXPECT_NEAR(Bar(), 0.55f, 1e-5f);
    EXPECT_FALSE(GameConstants::levelFailed);
}

// Scenery met head on costs by the closing speed; a scrape along it by its sliding speed, once per
// grind, so flying along a wall wears the craft down instead of ending the level at the first touch.
TEST_F(FlyingCarDamageTest, AKnockCostsInProportionToItsSpeed) {
    GameObject* wall = GameObject::Create("Wall");
    const Vec3 headOn(0.f, 0.f, -1.f), alongside(1.f, 0.f, 0.f);
    struct Case {
        const char* what;
        float speed;  // of the wall, coming at the craft along -z
        Vec3 normal;
        float cost;
        bool scrape;
    } cases[] = {
        {"head on at 20 m/s", 20.f, headOn, (20.f - 9.f) * 2.5f, false},
        {"a scrape at 20 m/s", 20.f, alongside, 0.5f * 20.f, true},
        {"a scrape at 40 m/s", 40.f, alongside, 0.5f * 40.f, true},
        {"a touch at 6 m/s", 6.f, headOn, 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car->HP = 100.f;
        eng::Collision hit;
        hit.gameObject = wall;
        hit.relativeVelocity = {0.f, 0.f, -c.speed};
        hit.normal = c.normal;
        car->OnCollisionEnter(hit);
        EXPECT_NEAR(car->HP, 100.f - c.cost, 1e-4f);
        if (c.cost > 0.f) {
            EXPECT_NEAR(Bar(), car->HP / 100.f, 1e-5f);
        }
        if (c.scrape) {
            car->OnCollisionEnter(hit);  // the same grind a moment later
            EXPECT_NEAR(car->HP, 100.f - c.cost, 1e-4f) << "one cost per grind";
        }
        RunFor(0.5);
    }
    EXPECT_EQ(car->lastAttacker(), nullptr) << "scenery is nobody's attack";
}

TEST_F(FlyingCarDamageTest, LosingTheCraftFailsTheLevelAndThrowsOffItsWreck) {
    GameConstants::reasonOfFailure = 0;
    eng::Ref<GameObject> jet(car->gameObject());
    car->ApplyDamage(60.f, shooter);
    car->ApplyDamage(60.f, shooter);  // fatal: the bar shows it
    EXPECT_FLOAT_EQ(Bar(), 0.f);
    car->ApplyDamage(60.f, shooter);  // the same frame: nothing more happens
    EXPECT_EQ(GameConstants::reasonOfFailure, 1);
    EXPECT_TRUE(GameConstants::levelFailed);
    Frames(1);
    EXPECT_FALSE(jet.get());
    auto wrecks = GameObject::FindGameObjectsWithTag("Untagged");
    GameObject* thrown = nullptr;
    for (GameObject* o : wrecks)
        if (o->name == "Wreck(Clone)") thrown = o;
    ASSERT_TRUE(thrown);
    auto* body = thrown->GetComponent<eng::Rigidbody>();
    EXPECT_NEAR(body->velocity().z, 20.f, 1.f) << "it carries on with the craft's speed";
    EXPECT_GT(glm::length(body->angularVelocity()), 0.f) << "and spins";
}

TEST_F(FlyingCarDamageTest, HitsAfterTheLevelHasEndedChangeNothing) {
    // Completed and failed are tried one at a time, since either flag alone has to block the hit.
    for (bool complete : {true, false}) {
        GameConstants::levelComplete = complete;
        GameConstants::levelFailed = !complete;
        // More than the full 100 HP: a hit that got through would kill the craft.
        car->ApplyDamage(150.f, shooter);
        EXPECT_FLOAT_EQ(car->HP, 100.f);
        EXPECT_FALSE(car->dead());
        EXPECT_FLOAT_EQ(Bar(), 1.f);
    }
}

}  // namespace
