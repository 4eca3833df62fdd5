// The rescue route through the hub: the player walks into the pick-up point, is offered the PICK UP
// button, and reaching the final spot stops the robot, logs the completion and wins the level 2 s on.
#include <gmock/gmock.h>

#include "GameTest.h"
#include "HubRig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/levels/DropPerson.h"
#include "game/levels/FinalSpotHandler.h"
#include "game/levels/PickUpHandler.h"

namespace {

using eng::GameObject;
using eng::Vec3;

// Each test gets a fresh hub rig and builds trigger points around it. The points are made inactive
// so that a test can set their fields before switching them on; a body is then moved into the box
// by WalkTo, which also runs the physics. Results are read from the point's `once` flag, from
// renderer flags and from the event trace. A test that needs the hub, HUD or robot controller
// calls rig.Activate() itself.
class RescuePointsTest : public GameTest {
  protected:
    HubRig rig;

    void SetUp() override {
        GameTest::SetUp();
        rig.Build();
        // The player waits 50 units away on z, far outside the 4-unit boxes, so no point is
        // entered before a test moves the player.
        Body(rig.player, {0.f, 0.f, -50.f});
    }

    // A kinematic capsule body, as the robot and the vehicles have, standing at `at`.
    static void Body(GameObject* o, Vec3 at) {
        // The position comes before the body and collider, so that they first exist at `at` and
        // not at the origin, where a trigger may stand.
        o->transform().SetPosition(at);
        auto* body = o->AddComponent<eng::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto* capsule = o->AddComponent<eng::CapsuleCollider>();
        capsule->center = {0.f, 1.f, 0.f};
    }

    // A trigger point at `at`: child 0 a ground marker, child 1 the figure (a body and a head).
    template <class T>
    T* Point(const std::string& name, Vec3 at) {
        GameObject* o = GameObject::Create(name);
        // Kept off until the caller has filled in fields such as `finalSpot` and `mapPoint`; a
        // point returned from here does nothing before SetActive(true).
        o->SetActive(false);
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = {4.f, 4.f, 4.f};
        // The order of creation matters: RingShown reads child 0 and FigureShown child 1, so the
        // ring has to be made first.
        GameObject::Create("Ring", o)->AddComponent<eng::MeshRenderer>();
        GameObject* figure = GameObject::Create("Figure", o);
        figure->AddComponent<eng::SkinnedMeshRenderer>();
        GameObject::Create("Head", figure)->AddComponent<eng::MeshRenderer>();
        return o->AddComponent<T>();
    }

    static GameObject* Marker(const std::string& name) { return GameObject::Create(name); }

    // The object jumps straight to `at`, so it touches nothing on the way. The run that follows
    // lets the physics notice the entry or exit before the caller checks anything.
    static void WalkTo(GameObject* o, Vec3 at) {
        o->transform().SetPosition(at);
        RunFor(0.1);  // a few physics steps
    }

    // Reads the renderers' own flags on the body and the head, and is true only with both on. It
    // needs the child layout made by Point, so it can't be used on a point built without children.
    static bool FigureShown(eng::Behaviour* point) {
        GameObject* figure = point->gameObject()->GetChild(1);
        return figure->GetComponent<eng::Renderer>()->enabled() &&
               figure->GetChild(0)->GetComponent<eng::Renderer>()->enabled();
    }
    static bool RingShown(eng::Behaviour* point) {
        return point->gameObject()->GetChild(0)->GetComponent<eng::Renderer>()->enabled();
    }
};

TEST_F(RescuePointsTest, PickUpOffersThePickUpButtonOnceAndOpensTheFinalSpot) {
    eng::TraceCapture trace;
    // Point leaves the final spot inactive and the test never switches it on, so finding it active
    // later shows that the pick-up did it.
    auto* finalSpot = Point<FinalSpotHandler>("FinalSpot", {40.f, 0.f, 0.f});
    auto* pick = Point<PickUpHandler>("PickUp", {0.f, 0.f, 0.f});
    pick->finalSpot = finalSpot->gameObject();
    pick->mapPoint = Marker("PickUpMarker");
    pick->gameObject()->SetActive(true);
    rig.Activate();
    GameObject* pickPoint = GameObject::Create("PickPoint");
    // Differs from the walk target at the origin, so the player ending at (1, 0, 1) shows that the
    // hub placed it and not WalkTo.
    pickPoint->transform().SetPosition({1.f, 0.f, 1.f});
    rig.hub->pickingUpPosition = pickPoint;

    WalkTo(rig.player, {0.f, 0.f, 0.f});
    EXPECT_EQ(trace.Events("PickUpHandler.OnPickingPosition").size(), 1u);
    EXPECT_TRUE(pick->once);
    EXPECT_TRUE(finalSpot->gameObject()->activeSelf());
    EXPECT_FALSE(FigureShown(pick));
    EXPECT_TRUE(RingShown(pick));
    EXPECT_FALSE(pick->mapPoint->activeSelf());
    // The hub hands the HUD the pick-up and sets the robot at the pick-up point.
    EXPECT_TRUE(rig.ui->hud->inPickingPosition);
    EXPECT_TRUE(rig.ui->pickUp->activeSelf());
    EXPECT_EQ(rig.player->transform().position(), Vec3(1.f, 0.f, 1.f));

    // Out and back in: nothing more happens.
    WalkTo(rig.player, {0.f, 0.f, -50.f});
    // The first entry hid the marker. It is put back by hand, so a second run of the point would
    // show up as the marker being hidden again.
    pick->mapPoint->SetActive(true);
    WalkTo(rig.player, {0.f, 0.f, 0.f});
    EXPECT_EQ(trace.Events("PickUpHandler.OnPickingPosition").size(), 1u);
    EXPECT_TRUE(pick->mapPoint->activeSelf());
}

// The rig is never activated here, which leaves the drop event without a listener on the first
// entry. The point must still mark itself used and hide its figure and marker.
TEST_F(RescuePointsTest, DropPointClearsItselfOnceWithNobodyListening) {
    eng::TraceCapture trace;
    auto* drop = Point<DropPerson>("Drop", {0.f, 0.f, 0.f});
    drop->mapPoint = Marker("DropMarker");
    drop->gameObject()->SetActive(true);
    WalkTo(rig.player, {0.f, 0.f, 0.f});
    EXPECT_TRUE(drop->once);
    EXPECT_FALSE(FigureShown(drop));
    EXPECT_FALSE(drop->mapPoint->activeSelf());
    EXPECT_TRUE(trace.Events("DropPerson.OnDropingPosition").empty());  // no subscriber, no raise

    eng::Subscriptions subs;
    int drops = 0;
    // This listener arrives after the point has been used. The count stays at 0 because `once` was
    // set by the first entry, even though no event went out then.
    subs.Add(DropPerson::OnDropingPosition, [&] { ++drops; });
    WalkTo(rig.player, {0.f, 0.f, -50.f});
    WalkTo(rig.player, {0.f, 0.f, 0.f});
    EXPECT_EQ(drops, 0);
}

TEST_F(RescuePointsTest, OnlyAColliderTaggedPlayerUsesAPoint) {
    rig.Activate();
    GameObject* car = GameObject::Create("TrafficCar");
    // The tag begins with "Player", so a point that compared only the start of the tag would
    // wrongly accept this car.
    car->SetTag("PlayerCar");
    Body(car, {0.f, 0.f, -80.f});
    GameObject* enemy = GameObject::Create("Criminal");
    enemy->SetTag("Enemy");
    Body(enemy, {0.f, 0.f, -90.f});

    // The three points stand 20 units apart with boxes 4 wide, so a visitor is in one at a time.
    auto* finalSpot = Point<FinalSpotHandler>("FinalSpot", {40.f, 0.f, 0.f});
    auto* pick = Point<PickUpHandler>("PickUp", {0.f, 0.f, 0.f});
    pick->finalSpot = finalSpot->gameObject();
    pick->mapPoint = Marker("PickUpMarker");
    auto* drop = Point<DropPerson>("Drop", {20.f, 0.f, 0.f});
    drop->mapPoint = Marker("DropMarker");
    for (eng::Behaviour* p : std::initializer_list<eng::Behaviour*>{finalSpot, pick, drop})
        p->gameObject()->SetActive(true);

    eng::TraceCapture trace;
    eng::TraceCapture analytics;
    for (GameObject* o : {car, enemy})
        for (eng::Behaviour* p : std::initializer_list<eng::Behaviour*>{finalSpot, pick, drop}) {
            WalkTo(o, p->transform().position());
            // Leaving for z -70 after each visit makes the next one a new entry.
            WalkTo(o, {0.f, 0.f, -70.f});
        }
    // Longer than the 2 s between reaching the final spot and winning, so a win started by the car
    // or the enemy would be in the trace by now.
    RunFor(2.5);
    EXPECT_FALSE(pick->once || drop->once || finalSpot->once);
    EXPECT_TRUE(FigureShown(pick) && FigureShown(drop) && FigureShown(finalSpot));
    EXPECT_TRUE(pick->mapPoint->activeSelf() && drop->mapPoint->activeSelf());
    EXPECT_TRUE(trace.OfKind("event").empty());
    EXPECT_TRUE(trace.OfKind("analytics").empty());
    EXPECT_FALSE(rig.ui->hud->inPickingPosition);
    EXPECT_TRUE(rig.ctrl->enabled());
}

struct FinalSpotCase {
    const char* what;
    // Becomes GameConstants::currentLevel and the end of the expected analytics name: level 4
    // gives "Level_Completed_No_4".
    int level;
    bool flyingCar;  // the entrant is the flying car: tagged "Player", no robot controller on it
};

class FinalSpotArrival : public RescuePointsTest, public ::testing::WithParamInterface<FinalSpotCase> {};

// googletest finds this by argument type and prints `what` for a failing case instead of the raw
// bytes, so it stays in the same namespace as FinalSpotCase.
void PrintTo(const FinalSpotCase& c, std::ostream* os) {
    *os << c.what;
}

TEST_P(FinalSpotArrival, StopsTheRobotLogsAtEntryAndWinsTwoSecondsLater) {
    const FinalSpotCase& c = GetParam();
    GameConstants::currentLevel = c.level;
    rig.Activate();
    GameObject* entrant = rig.player;
    if (c.flyingCar) {
        entrant = GameObject::Create("FlyingCar");
        entrant->SetTag("Player");
        Body(entrant, {0.f, 0.f, -60.f});
    }
    auto* spot = Point<FinalSpotHandler>("FinalSpot", {0.f, 0.f, 0.f});
    spot->gameObject()->SetActive(true);
    // Moves the clock off zero before the entry, so the time check below can't be met by an event
    // stamped 0.
    RunFor(0.5);

    eng::TraceCapture trace;
    const double entry = eng::Time::timeD();
    WalkTo(entrant, {0.f, 0.f, 0.f});
    EXPECT_TRUE(spot->once);
    // The expected value is the flag itself: the robot's arrival switches its controller off
    // (false), while the flying car leaves it on (true).
    EXPECT_EQ(rig.ctrl->enabled(), c.flyingCar) << c.what;  // the robot stops at once
    std::vector<eng::Trace::Json> analytics = trace.OfKind("analytics");
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0]["name"], "Level_Completed_No_" + std::to_string(c.level));
    // WalkTo runs for 0.1 s after `entry` is read, hence the tolerance.
    EXPECT_NEAR(analytics[0]["gt"].get<double>(), entry, 0.1);
    EXPECT_TRUE(trace.Events("FinalSpotHandler.LevelCompleteHandler").empty());
    EXPECT_TRUE(FigureShown(spot));

    // Leaves and enters again while the win is pending. The second entry falls about 0.2 s after
    // the first, so a second win would be due near 2.2 s, inside the 2.3 s run in total, and would
    // break the count of one.
    WalkTo(entrant, {0.f, 0.f, -50.f});
    WalkTo(entrant, {0.f, 0.f, 0.f});
    RunFor(2.0);
    std::vector<eng::Trace::Json> won = trace.Events("FinalSpotHandler.LevelCompleteHandler");
    ASSERT_EQ(won.size(), 1u);
    EXPECT_NEAR(won[0]["gt"].get<double>() - analytics[0]["gt"].get<double>(), 2.0, kDt);
    EXPECT_TRUE(rig.ui->hud->levelCompleteDialogue->activeSelf());
    EXPECT_FALSE(FigureShown(spot));
    EXPECT_TRUE(RingShown(spot));
    EXPECT_EQ(trace.OfKind("analytics").size(), 2u);  // and the dialog's own "CompletedLevelNo"
}

INSTANTIATE_TEST_SUITE_P(Arrivals, FinalSpotArrival,
                         ::testing::Values(FinalSpotCase{"robot on level 0", 0, false},
                                           FinalSpotCase{"robot on level 4", 4, false},
                                           FinalSpotCase{"flying car on level 9", 9, true}));

// The object is created active and has no children, so the handler must cope with a missing ring
// and figure and still win the level after its delay.
TEST_F(RescuePointsTest, APointWithoutAFigureChildIsUsedAllTheSame) {
    rig.Activate();
    GameObject* bare = GameObject::Create("BareSpot");
    auto* box = bare->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->size = {4.f, 4.f, 4.f};
    auto* spot = bare->AddComponent<FinalSpotHandler>();
    eng::TraceCapture trace;
    WalkTo(rig.player, {0.f, 0.f, 0.f});
    RunFor(2.1);
    EXPECT_TRUE(spot->once);
    EXPECT_EQ(trace.Events("FinalSpotHandler.LevelCompleteHandler").size(), 1u);
}

}  // namespace
