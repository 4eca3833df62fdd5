#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "kits/car/CarCamera.h"
#include "kits/car/CarController.h"
#include "tests/kits/KitScene.h"

using namespace eng;
using kittest::RunFor;

namespace {

class CarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kittest::Load([this] {
            kittest::Ground(0, 2000.f);  // room for a long run
            GameObject* car = GameObject::Create("Car");
            car->transform().SetLocalPosition(Vec3(0.f, 0.3f, 0.f));
            auto* box = car->AddComponent<BoxCollider>();
            box->size = Vec3(1.8f, 0.9f, 4.2f);
            box->center = Vec3(0.f, 0.75f, 0.f);
            car->AddComponent<Rigidbody>()->mass = 1200.f;
            car_ = car->AddComponent<kits::CarController>();
            cam_ = GameObject::Create("CarCam")->AddComponent<kits::CarCamera>();
            cam_->target = car;
        });
        RunFor(1.f);  // settles on its springs
    }
    void TearDown() override { kittest::Unload(); }
    float Heading() const {
        Vec3 f = car_->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    kits::CarController* car_ = nullptr;
    kits::CarCamera* cam_ = nullptr;
};

TEST_F(CarTest, RidesOnItsSpringsAboveTheGround) {
    EXPECT_TRUE(car_->grounded());
    float y = car_->transform().position().y;
    // The anchors hang 0.45 above the origin; at rest the springs carry the weight with some travel.
    EXPECT_GT(y, 0.f);
    EXPECT_LT(y, 0.45f);
    EXPECT_LT(std::abs(car_->body()->velocity().y), 0.05f);
}

TEST_F(CarTest, AcceleratesToItsLimitAndBoostRaisesIt) {
    Input::SetAxis("Vertical", 1.f);
    RunFor(1.f);
    EXPECT_NEAR(car_->forwardSpeed(), car_->acceleration * 1.f, 1.5f);
    RunFor(5.f);
    EXPECT_NEAR(car_->forwardSpeed(), car_->maxSpeed, 1.f);
    EXPECT_GT(car_->transform().position().z, 60.f);
    EXPECT_NEAR(car_->transform().position().x, 0.f, 0.1f);  // straight on with no steering

    car_->SetBoost(true);
    RunFor(2.f);
    EXPECT_GT(car_->forwardSpeed(), car_->maxSpeed + 5.f);
    car_->SetBoost(false);

    Input::SetAxis("Vertical", -1.f);  // brakes, then reverses
    RunFor(3.f);
    EXPECT_LT(car_->forwardSpeed(), 0.f);
    EXPECT_GT(car_->forwardSpeed(), -car_->reverseSpeed - 0.5f);
}

TEST_F(CarTest, SteersBothWaysOnlyWhileMovingAndHoldsTheRoad) {
    Input::SetAxis("Horizontal", 1.f);
    RunFor(1.f);
    EXPECT_NEAR(Heading(), 0.f, 0.5f) << "no turning on the spot";

    Input::SetAxis("Vertical", 0.6f);
    RunFor(2.f);
    float right = Heading();
    EXPECT_GT(right, 20.f);
    EXPECT_GT(car_->transform().position().x, 1.f);
    // Grip: the car goes where it points, it does not slide sideways.
    Vec3 vel = car_->body()->velocity();
    EXPECT_LT(std::abs(glm::dot(vel, car_->transform().right())), 0.2f * glm::length(vel));
    EXPECT_LT(std::abs(car_->transform().up().y - 1.f), 1e-3f);  // stays upright

    Input::SetAxis("Horizontal", -1.f);
    RunFor(2.f);
    EXPECT_LT(Heading(), right - 20.f);
}

// A key tapped for half a second at cruising speed moves the car over a lane; it does not turn it
// off the road. Held, the wheels come round to a full turn; at a crawl the turn is tight.
TEST_F(CarTest, AShortTapOfTheSteeringChangesLaneNotDirection) {
    Input::SetAxis("Vertical", 1.f);
    RunFor(2.5f);
    const float speed = car_->forwardSpeed();
    ASSERT_GT(speed, 18.f);
    const float before = Heading();
    Input::SetAxis("Horizontal", 1.f);
    RunFor(0.1f);
    EXPECT_GT(car_->wheelSteer(), 0.2f);  // ramping in, not at full lock at once
    EXPECT_LT(car_->wheelSteer(), 0.5f);
    RunFor(0.4f);
    Input::SetAxis("Horizontal", 0.f);
    RunFor(1.f);
    const float tapped = std::remainder(Heading() - before, 360.f);
    EXPECT_GT(tapped, 3.f);   // it did steer
    EXPECT_LT(tapped, 18.f);  // a lane, not a new direction (a full lock at once made it about 90)
    EXPECT_FLOAT_EQ(car_->wheelSteer(), 0.f);

    // At full speed a held turn keeps within what the tyres hold: about 33 degrees a second.
    Input::SetAxis("Horizontal", -1.f);
    const float start = Heading();
    RunFor(1.f);
    const float rate = -std::remainder(Heading() - start, 360.f);
    EXPECT_GT(rate, 20.f);
    EXPECT_LT(rate, 50.f);
}

TEST_F(CarTest, ChaseCameraFollowsBehindTheCar) {
    Input::SetAxis("Vertical", 1.f);
    Input::SetAxis("Horizontal", 0.5f);
    RunFor(3.f);
    Input::SetAxis("Horizontal", 0.f);
    RunFor(3.f);  // straight again: the camera swings back behind
    Vec3 toCar = car_->transform().position() - cam_->transform().position();
    Vec3 flat = glm::normalize(Vec3(toCar.x, 0.f, toCar.z));
    EXPECT_GT(glm::dot(flat, car_->transform().forward()), 0.95f);
    EXPECT_GT(cam_->transform().position().y, car_->transform().position().y + 1.f);
    EXPECT_GT(glm::dot(glm::normalize(toCar), cam_->transform().forward()), 0.95f);
}

}  // namespace
