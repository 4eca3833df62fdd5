// The flight kit: the player control's wanted speed, and the craft flying where its pilot steers it,
// clear of the ground.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "kits/flight/FlightCamera.h"
#include "kits/flight/FlightPlayerControl.h"
#include "kits/flight/FlightSystem.h"
#include "tests/kits/KitScene.h"

using namespace eng;
using kittest::RunFor;

namespace {

class FlightTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kittest::Load([this] {
            kittest::Ground(0, 2000.f);
            GameObject* craft = GameObject::Create("Craft");
            craft->transform().SetLocalPosition(Vec3(0.f, 1.f, 0.f));
            craft->AddComponent<BoxCollider>()->size = Vec3(4.f, 1.f, 5.f);
            craft->AddComponent<Rigidbody>()->mass = 900.f;
            flight_ = craft->AddComponent<kits::FlightSystem>();
            pilot_ = craft->AddComponent<kits::FlightPlayerControl>();
            cam_ = GameObject::Create("Cam")->AddComponent<kits::FlightCamera>();
            cam_->target = craft;
        });
    }
    void TearDown() override { kittest::Unload(); }
    Vec3 Pos() const { return flight_->transform().position(); }

    kits::FlightSystem* flight_ = nullptr;
    kits::FlightPlayerControl* pilot_ = nullptr;
    kits::FlightCamera* cam_ = nullptr;
};

TEST_F(FlightTest, ThePlayerControlWantsCruiseSpeedOnlyWhileTheStickIsPushedAndNoZoneHoldsIt) {
    struct Case {
        float vertical;
        bool held;
        float speedBefore, want;
    };
    for (Case c : {Case{0.f, false, 150.f, 0.f}, Case{1.f, false, 150.f, 20.f}, Case{-0.4f, false, 0.f, 20.f},
                   Case{1.f, true, 5.f, 5.f}, Case{0.f, true, 5.f, 5.f}}) {
        SCOPED_TRACE(testing::Message() << "vertical " << c.vertical << " held " << c.held);
        Input::SetAxis("PlaneVertical", c.vertical);
        pilot_->holdSpeed = [held = c.held] { return held; };
        flight_->Speed = c.speedBefore;
        RunFor(1.f / 60.f);
        EXPECT_FLOAT_EQ(flight_->Speed, c.want);
    }
}

TEST_F(FlightTest, TheCraftClimbsClearOfTheGroundFliesItsNoseAndTurnsWithTheStick) {
    RunFor(1.f);  // hovering: lifts itself to its clearance
    EXPECT_NEAR(Pos().y, flight_->minHeight, 0.6f);
    EXPECT_NEAR(Pos().z, 0.f, 0.1f);

    Input::SetAxis("PlaneVertical", 0.3f);  // a light push: cruise, nose slightly down
    RunFor(3.f);
    EXPECT_GT(Pos().z, 25.f);
    EXPECT_GT(Pos().y, flight_->minHeight - 0.6f);  // pushed down, held above the ground
    EXPECT_NEAR(flight_->airSpeed(), 20.f, 0.5f);
    // The camera is behind the craft, looking at it.
    EXPECT_LT(cam_->transform().position().z, Pos().z - 5.f);

    Input::SetAxis("PlaneHorizontal", 1.f);
    float before = flight_->heading();
    RunFor(1.f);
    EXPECT_GT(std::remainder(flight_->heading() - before, 360.f), 60.f);  // turned right
    Input::SetAxis("PlaneHorizontal", 0.f);
    Input::SetAxis("PlaneVertical", 0.f);
    RunFor(3.f);  // let go: slows to a hover
    EXPECT_NEAR(flight_->airSpeed(), 0.f, 0.01f);
}

// The view's axes (a moving mouse) steer where the craft goes with no key held: it flies on, turns
// with the mouse and climbs when it moves up; once the mouse rests it stops turning and slows.
TEST_F(FlightTest, AMovingMouseSteersTheCraftWhereItGoesAndItSlowsOnceTheMouseRests) {
    pilot_->steerHorizontalAxis = "Horizontal_Touch";
    pilot_->steerVerticalAxis = "Vertical_Touch";
    RunFor(1.f);
    const float startY = Pos().y;
    Input::SetAxis("Horizontal_Touch", 0.6f);
    Input::SetAxis("Vertical_Touch", 0.5f);
    float before = flight_->heading();
    RunFor(2.f);
    EXPECT_GT(std::remainder(flight_->heading() - before, 360.f), 40.f);  // turned right
    EXPECT_GT(flight_->airSpeed(), 15.f);                                 // and flew on
    EXPECT_GT(Pos().y, startY + 3.f);                                     // climbing
    Input::SetAxis("Horizontal_Touch", 0.f);
    Input::SetAxis("Vertical_Touch", 0.f);
    RunFor(0.5f);
    before = flight_->heading();
    RunFor(0.5f);
    EXPECT_LT(std::abs(std::remainder(flight_->heading() - before, 360.f)), 3.f);
    RunFor(3.f);
    EXPECT_NEAR(flight_->airSpeed(), 0.f, 0.01f);
}

}  // namespace
