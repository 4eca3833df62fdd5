// The flying car's damage: what each hit costs on the HUD, what losing the craft does to the level,
// and hits after the level has ended.
#include <gmock/gmock.h>

#include "GameTest.h"
#include "HubRig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/gameplay/FlyingCarDamage.h"
#include "game/levels/PlayerDead.h"
#include "kits/flight/FlightPlayerControl.h"

namespace {

using eng::GameObject;
using eng::Vec3;

// Sets up a flying craft with 100 HP, the level hub with its HUD, and an inactive wreck template,
// then calls ApplyDamage directly and reads HP, the health bar and the level flags. HP falls by
// the damage given, but the bar falls by a fixed share per hit, so the two don't track each other.
// Losing the craft takes effect in two stages: the level fails during the call, and the object is
// gone after the next frame.
class FlyingCarDamageTest : public GameTest {
  protected:
    HubRig rig;
    FlyingCarDamage* car = nullptr;
    GameObject* wreck = nullptr;
    GameObject* shooter = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        GameConstants::currentLevel = 8;
        // Build has to come before Activate, and the HUD used further down exists only after it.
        rig.Build();
        rig.Activate();
        wreck = GameObject::Create("Wreck");
        wreck->AddComponent<eng::BoxCollider>();
        wreck->AddComponent<eng::Rigidbody>()->useGravity = false;
        // Kept inactive as a template; the wreck that is thrown is a clone of it.
        wreck->SetActive(false);
        GameObject* jet = GameObject::Create("Jet");
        jet->transform().SetPosition({0.f, 60.f, 0.f});
        auto* body = jet->AddComponent<eng::Rigidbody>();
        body->useGravity = false;
        jet->AddComponent<kits::FlightPlayerControl>();
        car = jet->AddComponent<FlyingCarDamage>();
        car->HP = 100.f;
        car->Effect = wreck;
        car->GameManager = rig.hub;
        car->onDead = jet->AddComponent<PlayerDead>();
        // Gives the craft a speed that the wreck can be seen to inherit.
        body->SetVelocity({0.f, 0.f, 20.f});
        shooter = GameObject::Create("EnemyJet");
        Frames(1);  // the HUD registers itself on its first frame
        rig.ui->hud->healthBarFiller->SetFillAmount(1.f);
    }
    float Bar() const { return rig.ui->hud->healthBarFiller->fillAmount(); }
};

// Damage of 5 and then 40 takes HP from 100 to 95 and 55, yet the bar loses 0.2 both times: 1.0,
// 0.8, 0.6.
TEST_F(FlyingCarDamageTest, EachHitTakesAFifthOffTheBarWhateverTheDamage) {
    car->ApplyDamage(5.f, shooter);
    EXPECT_FLOAT_EQ(car->HP, 95.f);
    EXPECT_NEAR(Bar(), 0.8f, 1e-5f);
    car->ApplyDamage(40.f, shooter);
    EXPECT_FLOAT_EQ(car->HP, 55.f);
    EXPECT_NEAR(Bar(), 0.6f, 1e-5f);
    EXPECT_FALSE(GameConstants::levelFailed);
}

TEST_F(FlyingCarDamageTest, LosingTheCraftFailsTheLevelAndThrowsOffItsWreck) {
    // Cleared so that the 1 found later must come from losing the craft.
    GameConstants::reasonOfFailure = 0;
    // The reference turns null when the object is destroyed, which a plain pointer could not show.
    eng::Ref<GameObject> jet(car->gameObject());
    // Leaves 40 HP, so the next 60 is more than the craft has.
    car->ApplyDamage(60.f, shooter);
    car->ApplyDamage(60.f, shooter);  // fatal: the bar keeps what it had
    EXPECT_NEAR(Bar(), 0.8f, 1e-5f);
    // The craft still exists until the frame ends, so a further hit can reach it and must be
    // ignored.
    car->ApplyDamage(60.f, shooter);  // the same frame: nothing more happens
    EXPECT_EQ(GameConstants::reasonOfFailure, 1);
    EXPECT_TRUE(GameConstants::levelFailed);
    Frames(1);
    EXPECT_FALSE(jet.get());
    // The clone isn't handed back by the damage code, so it is looked up by its tag and its clone
    // name.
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
