// The flying car's landing zones: inside one the craft is slowed and offered the landing button, on
// the way out it is let go; only on the levels that have zones. And the robot/jet hand-over.
#include <gmock/gmock.h>

#include "GameTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/ControllerSwitcher.h"
#include "game/gameplay/JetToRobotConversionTriger.h"
#include "game/gameplay/PlayerPositionSwitching.h"
#include "kits/flight/FlightSystem.h"

namespace {

using eng::GameObject;
using eng::Vec3;

// Moves a craft by hand between trigger boxes and runs the simulation briefly after each move so
// that the enter and exit callbacks arrive. The zone test follows speed, button and isCity through
// a full visit, once per level. The other two cover the swap of active objects between robot and
// jet, with its delay, and a control set that hides the car controls when it is switched on.
class ConversionZoneTest : public GameTest {};

TEST_F(ConversionZoneTest, AZoneSlowsTheCraftAndOffersLandingOnlyOnItsLevels) {
    struct Case {
        int level;
        bool reacts;
    };
    // Levels 2 and 9 have working zones; on 8 and 3 the same zone must be ignored.
    for (Case c : {Case{2, true}, Case{9, true}, Case{8, false}, Case{3, false}}) {
        SCOPED_TRACE(c.level);
        // A new world for each level, paired with the TearDown that ends the pass, so that objects
        // and constants from one level don't reach the next.
        SetUp();
        GameConstants::currentLevel = c.level;
        GameObject* zone = GameObject::Create("Zone");
        // The tag is what sets this trigger apart from the plain one below, which has the same
        // size.
        zone->SetTag("conversion");
        auto* box = zone->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = {20.f, 20.f, 20.f};
        GameObject* other = GameObject::Create("NotAZone");  // an ordinary trigger changes nothing
        other->transform().SetLocalPosition({100.f, 0.f, 0.f});
        auto* plain = other->AddComponent<eng::BoxCollider>();
        plain->isTrigger = true;
        plain->size = {20.f, 20.f, 20.f};
        GameObject* button = GameObject::Create("LandHere");
        button->SetActive(false);

        GameObject* jet = GameObject::Create("Jet");
        // Starts inside the untagged trigger, so the first checks show that overlapping it leaves
        // speed and isCity alone.
        jet->transform().SetLocalPosition({100.f, 0.f, 0.f});
        auto* body = jet->AddComponent<eng::Rigidbody>();
        // Kinematic, so the craft stays where the test puts it.
        body->isKinematic = true;
        jet->AddComponent<eng::BoxCollider>()->isTrigger = true;
        auto* flight = jet->AddComponent<kits::FlightSystem>();
        auto* trigger = jet->AddComponent<JetToRobotConversionTriger>();
        trigger->FlightSystemhandler = flight;
        trigger->groundcarbutton = button;
        flight->Speed = 20.f;
        RunFor(0.1);
        EXPECT_EQ(JetToRobotConversionTriger::JtoC.get(), trigger);
        EXPECT_FALSE(trigger->isCity);
        EXPECT_FLOAT_EQ(flight->Speed, 20.f);

        // Into the tagged zone at the origin and out of the plain trigger at x = 100.
        jet->transform().SetPosition({0.f, 0.f, 0.f});
        RunFor(0.1);
        EXPECT_EQ(trigger->isCity, c.reacts);
        // On a zone level the speed drops from 20 to 5.
        EXPECT_FLOAT_EQ(flight->Speed, c.reacts ? 5.f : 20.f);
        EXPECT_EQ(button->activeSelf(), c.reacts);

        // Changed while still inside, so that the exit can be told apart: a zone level writes 20
        // on the way out, while the others keep this 40.
        flight->Speed = 40.f;
        // Clear of both boxes, which reach only 10 from their centres.
        jet->transform().SetPosition({0.f, 0.f, 100.f});
        RunFor(0.1);
        EXPECT_FALSE(trigger->isCity);
        EXPECT_FLOAT_EQ(flight->Speed, c.reacts ? 20.f : 40.f);
        EXPECT_FALSE(button->activeSelf());
        TearDown();
    }
}

TEST_F(ConversionZoneTest, TheHandOverMovesTheDestinationButKeepsItsOwnRotation) {
    auto make = [](const char* name, bool active) {
        GameObject* o = GameObject::Create(name);
        o->SetActive(active);
        return o;
    };
    GameObject* robot = make("Robot", true);
    GameObject* robotcam = make("RobotCam", true);
    GameObject* jet = make("Jet", false);
    GameObject* jetcam = make("JetCam", false);
    GameObject* toJet = make("RobotToJet", false);
    robot->transform().SetPosition({10.f, 0.f, 5.f});
    robot->transform().SetEulerAngles({0.f, 90.f, 0.f});
    // A heading unlike the robot's 90 degrees, so a copied rotation would show.
    jet->transform().SetEulerAngles({0.f, 200.f, 0.f});
    eng::Quat jetTurn = jet->transform().rotation();
    auto* handOver = GameObject::Create("Switch")->AddComponent<PlayerPositionSwitching>();
    handOver->robot = robot;
    handOver->robotcam = robotcam;
    handOver->jet = jet;
    handOver->jetcam = jetcam;
    handOver->robotToJet = toJet;

    handOver->ConvertyToJet();
    // The jet is placed at once, while it is still inactive; its activation comes later.
    EXPECT_EQ(jet->transform().position(), Vec3(10.f, 0.f, 5.f));
    EXPECT_EQ(jet->transform().rotation(), jetTurn);
    EXPECT_FALSE(robot->activeSelf());
    EXPECT_FALSE(robotcam->activeSelf());
    EXPECT_TRUE(toJet->activeSelf());
    // The jet appears about four seconds after the call: still off at 3.9 s, on at 4.1 s. The
    // robot and its camera are already gone in that gap, when the conversion object is what shows.
    RunFor(3.9);
    EXPECT_FALSE(jet->activeSelf());
    RunFor(0.2);
    EXPECT_TRUE(jet->activeSelf());
    EXPECT_TRUE(jetcam->activeSelf());
    EXPECT_TRUE(toJet->activeSelf());  // left as it is
}

TEST_F(ConversionZoneTest, AControlSetPutsTheGroundCarControlsAwayWhenItComesUp) {
    GameObject* carControls = GameObject::Create("DrivoControls");
    GameObject* set = GameObject::Create("JetControls");
    // Switched off before the component is added, so that the later SetActive(true) is the moment
    // it comes up.
    set->SetActive(false);
    set->AddComponent<ControllerSwitcher>()->GroundCarControls = carControls;
    set->SetActive(true);
    EXPECT_FALSE(carControls->activeSelf());
}

}  // namespace
