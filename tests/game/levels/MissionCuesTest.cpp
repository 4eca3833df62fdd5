// The missions' own cues: the approach zone that turns the player's car back into the robot at a
// car level's pick-up, and the cue that fires once a gang is down.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hud/GpUiManager.h"
#include "game/levels/CarArrivalZone.h"
#include "game/levels/CharacterDamage.h"
#include "game/levels/GroupClearedCue.h"
#include "game/state/GameConstants.h"

namespace {

using eng::GameObject;
using eng::Vec3;

class MissionCuesTest : public GameTest {
  protected:
    // A kinematic body without gravity stays where the test puts it, so entering or leaving the
    // zone happens through SetPosition alone. The capsule's centre is raised 1 m above the
    // object's origin.
    static GameObject* Body(const std::string& name, const std::string& tag, Vec3 at) {
        GameObject* o = GameObject::Create(name);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        auto* body = o->AddComponent<eng::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        o->AddComponent<eng::CapsuleCollider>()->center = {0.f, 1.f, 0.f};
        return o;
    }
};

TEST_F(MissionCuesTest, OnlyThePlayersCarTurnsBackIntoTheRobotOnceAndTheLineGoesAfterItsTime) {
    int conversions = 0;
    // The event is static and the callback refers to a local counter, so the token has to be given
    // back before the test returns.
    eng::EventToken token = GpUiManager::OnSwitchToRobotMode.Subscribe([&] { ++conversions; });
    GameObject* zone = GameObject::Create("ApproachZone");
    auto* box = zone->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    // Centred on the origin, the box reaches 5 m each way along x: a car at x = 2 is inside, one
    // at x = -30 is outside.
    box->size = {10.f, 5.f, 10.f};
    auto* arrival = zone->AddComponent<CarArrivalZone>();
    GameObject* line = GameObject::Create("Notice");
    line->SetActive(false);
    arrival->notice = line;
    arrival->noticeSeconds = 3.f;

    GameObject* robot = Body("Robot", "Player", {30.f, 0.f, 0.f});
    GameObject* car = Body("GroundCar", "PlayerCar", {-30.f, 0.f, 0.f});
    robot->transform().SetPosition({0.f, 0.f, 0.f});  // the robot on foot, a traffic car: not this zone's
    RunFor(0.2);
    EXPECT_EQ(conversions, 0);
    EXPECT_FALSE(line->activeSelf());

    car->transform().SetPosition({2.f, 0.f, 0.f});
    // A moved body is noticed by the physics steps that follow, so a short run comes before each
    // check.
    RunFor(0.2);
    EXPECT_EQ(conversions, 1);
    EXPECT_TRUE(line->activeSelf());
    car->transform().SetPosition({-30.f, 0.f, 0.f});
    RunFor(0.2);
    car->transform().SetPosition({0.f, 0.f, 0.f});  // driving in again changes nothing
    // The line came up on entry, 0.4 s before this run. It is checked at about 2.4 s, still inside
    // its 3 s, and again at about 3.4 s, when it must be gone.
    RunFor(2.f);
    EXPECT_EQ(conversions, 1);
    EXPECT_TRUE(line->activeSelf());
    RunFor(1.f);
    EXPECT_FALSE(line->activeSelf());
    GpUiManager::OnSwitchToRobotMode.Unsubscribe(token);
}

TEST_F(MissionCuesTest, TheGangCueFiresOnceWhenTheLastMemberIsDown) {
    GameObject* gang = GameObject::Create("RealCriminals");
    gang->SetActive(false);  // the opening has not shown them yet
    GameObject* a = GameObject::Create("Criminal0", gang);
    GameObject* b = GameObject::Create("Criminal1", gang);
    GameObject* cueObject = GameObject::Create("Director");
    auto* cue = cueObject->AddComponent<GroupClearedCue>();
    cue->group = gang;
    int fired = 0;
    cue->onCleared = [&] { ++fired; };
    a->SetActive(false);
    b->SetActive(false);
    RunFor(0.2);
    EXPECT_EQ(fired, 0) << "a gang not yet in the level is not cleared";

    // The members are raised before their parent, so the gang appears complete; the short run then
    // lets the cue see it standing before anyone falls.
    a->SetActive(true);
    b->SetActive(true);
    gang->SetActive(true);
    RunFor(0.2);
    a->SetActive(false);
    RunFor(0.2);
    EXPECT_EQ(fired, 0);
    b->SetActive(false);
    RunFor(0.2);
    EXPECT_EQ(fired, 1);
    // The gang stays down, so a cue without memory would keep firing here.
    RunFor(0.5);
    EXPECT_EQ(fired, 1);
}

// The fail dialog and the pause hide every enemy: a hidden gunman with health left is not down, and
// a level that has ended plays no more of its story.
TEST_F(MissionCuesTest, TheGangCueIgnoresGunmenHiddenByADialogAndWaitsNoMoreOnceTheLevelEnded) {
    GameObject* gang = GameObject::Create("RealCriminals");
    GameObject* a = GameObject::Create("Criminal0", gang);
    a->AddComponent<CharacterDamage>()->hitPoints = 100.f;
    GameObject* b = GameObject::Create("Criminal1", gang);
    auto* bHealth = b->AddComponent<CharacterDamage>();
    bHealth->hitPoints = 100.f;
    auto* cue = GameObject::Create("Director")->AddComponent<GroupClearedCue>();
    cue->group = gang;
    int fired = 0;
    cue->onCleared = [&] { ++fired; };
    a->SetActive(false);
    b->SetActive(false);
    RunFor(0.2);
    EXPECT_EQ(fired, 0) << "hidden, not killed";
    a->SetActive(true);
    b->SetActive(true);
    a->GetComponent<CharacterDamage>()->hitPoints = 0.f;
    a->SetActive(false);
    GameConstants::levelFailed = true;
    bHealth->hitPoints = 0.f;
    b->SetActive(false);
    RunFor(0.2);
    EXPECT_EQ(fired, 0) << "the level has failed";
    GameConstants::levelFailed = false;
    RunFor(0.2);
    EXPECT_EQ(fired, 1);
}

}  // namespace
