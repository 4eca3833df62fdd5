// The goal marker's way along the streets for the ground car: a crossing at a time round the blocks,
// never the straight line through them; and back to the injured when the robot has walked off them.
#include <gtest/gtest.h>

#include <vector>

#include "GameTest.h"
#include "HubRig.h"
#include "game/hud/GoalGuide.h"

namespace {

using eng::Vec2;

TEST(GoalGuideRoute, TheCarIsSentRoundTheBlocksACrossingAtATime) {
    const std::vector<float> streets{-120.f, -60.f, 0.f, 60.f, 120.f};
    struct Case {
        const char* what;
        Vec2 from, to;
        Vec2 next;
        float length;
    };
    const Case cases[] = {
        // On the goal's own street: straight there.
        {"same street", {0.f, -108.f}, {0.f, -20.f}, {0.f, -20.f}, 88.f},
        // Along one street to a goal on a cross street: its crossing first.
        {"cross street", {0.f, -108.f}, {32.f, -63.8f}, {0.f, -60.f}, 48.f + 32.2f},
        // In that crossing already: on along the cross street.
        {"in the crossing", {1.f, -61.f}, {32.f, -63.8f}, {32.f, -63.8f}, 31.1f},
        // A goal on a parallel street: across by the cross street that makes the way shortest.
        {"parallel street", {0.f, -100.f}, {60.f, -70.f}, {0.f, -60.f}, 40.f + 60.f + 10.f},
        // A goal back from the kerb (the hospital's door) belongs to the street it faces.
        {"door off the street", {60.f, 20.f}, {92.f, 49.f}, {60.f, 60.f}, 40.f + 33.9f},
        // Off the streets (a park, the fields): straight there.
        {"off the streets", {30.f, 30.f}, {92.f, 49.f}, {92.f, 49.f}, 64.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GoalGuide::Leg leg = GoalGuide::Route(c.from, c.to, streets, 6.f);
        EXPECT_NEAR(leg.next.x, c.next.x, 0.01f);
        EXPECT_NEAR(leg.next.y, c.next.y, 0.01f);
        EXPECT_NEAR(leg.length, c.length, 0.2f);
    }
    // The way on from the crossing, which the marker's arrow shows there.
    const GoalGuide::Leg turn = GoalGuide::Route({0.f, -108.f}, {32.f, -63.8f}, streets, 6.f);
    EXPECT_EQ(turn.after, Vec2(32.f, -63.8f));
    // No grid: straight there.
    const GoalGuide::Leg bare = GoalGuide::Route({0.f, 0.f}, {30.f, 40.f}, {}, 6.f);
    EXPECT_EQ(bare.next, Vec2(30.f, 40.f));
    EXPECT_FLOAT_EQ(bare.length, 50.f);
}

// At the injured with PICK UP offered, the person is no longer drawn: a robot that has walked off the
// spot is led back to it, and once on it the marker goes on to where they are taken.
class GoalGuideAtThePickUp : public GameTest {
  protected:
    HubRig rig;
    GoalGuide* guide = nullptr;
    eng::GameObject* spot = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        GameConstants::currentLevel = 1;
        rig.Build();
        rig.Activate();
        spot = eng::GameObject::Create("PickingPosition");
        spot->transform().SetPosition({20.f, 0.f, 0.f});
        rig.hub->pickingUpPosition = spot;
        guide = eng::GameObject::Create("Guide")->AddComponent<GoalGuide>();
        guide->robot = rig.player;
        Frames(1);
        rig.ui->hud->inPickingPosition = true;
    }
};

TEST_F(GoalGuideAtThePickUp, AWalkedOffRobotIsLedBackToTheSpot) {
    rig.player->transform().SetPosition({0.f, 0.f, 0.f});
    guide->LateUpdate();
    EXPECT_EQ(guide->goal(), GoalGuide::Goal::PickUp);
    EXPECT_EQ(guide->goalLabel(), "PICK UP");
    EXPECT_NEAR(guide->distance(), 20.f, 0.1f);
    // On the spot: nothing more to lead to here.
    rig.player->transform().SetPosition({19.f, 0.f, 0.f});
    guide->LateUpdate();
    EXPECT_NE(guide->goal(), GoalGuide::Goal::PickUp);
    // Picked up: the spot is no goal however far the robot goes.
    rig.ui->hud->inPickingPosition = false;
    rig.player->transform().SetPosition({0.f, 0.f, 0.f});
    guide->LateUpdate();
    EXPECT_NE(guide->goal(), GoalGuide::Goal::PickUp);
}

}  // namespace
