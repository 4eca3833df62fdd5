// Touch yaw and the decaying camera shake.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Random.h"
#include "game/camera/ShakeCamera.h"
#include "game/camera/screenRotation.h"

namespace {

using CameraTest = GameFixture;

// Sixty frames of 1/60 s make one second, so a full input of 1 adds 40 to angleH. The yaw is
// applied with the opposite sign, and -40 degrees reads back as 360 - 40 = 320.
TEST_F(CameraTest, FullRightForOneSecondTurnsFortyDegreesLeft) {
    screenRotation* rot = nullptr;
    Load("cam", [&] { rot = eng::GameObject::Create("Rig")->AddComponent<screenRotation>(); });
    eng::Input::SetAxis("Horizontal_Touch", 3.f);  // clamped to 1
    Frames(60);
    EXPECT_FLOAT_EQ(rot->horizontalMovementValue, 1.f);
    EXPECT_NEAR(rot->angleH, 40.f, 1e-3f);
    eng::Vec3 e = rot->transform().eulerAngles();
    EXPECT_NEAR(e.y, 320.f, 1e-2f);  // -40 degrees about the world up axis
    EXPECT_NEAR(e.x, 0.f, 1e-3f);
    EXPECT_NEAR(e.z, 0.f, 1e-3f);
}

class ShakeTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        eng::Random::Seed(7);
        Load("cam", [this] { shake_ = eng::GameObject::Create("Camera")->AddComponent<ShakeCamera>(); });
        shake_->transform().SetPosition({1, 2, 3});
    }
    // Frames until the shake is over.
    int RunOut() {
        int n = 0;
        // The cap makes a shake that never ends fail the count instead of hanging the run.
        while (shake_->isShakeRunning && n < 1000) {
            Frames(1);
            ++n;
        }
        return n;
    }
    ShakeCamera* shake_ = nullptr;
};

TEST_F(ShakeTest, ShakeLastsIntensityOverDecayFramesAroundThePose) {
    shake_->shakeIntensity = 0.2f;
    shake_->DoShake();
    EXPECT_TRUE(shake_->isShakeRunning);
    // Read before any frame has run: DoShake already applies the first offset itself, and it stays
    // within the full intensity of 0.2.
    eng::Vec3 p = shake_->transform().position();
    EXPECT_LE(glm::length(p - eng::Vec3(1, 2, 3)), 0.2f + 1e-5f);
    EXPECT_NEAR(glm::length(shake_->transform().rotation()), 1.f, 1e-5f);
    // The intensity falls by 0.02 a frame, so 0.2 lasts 0.2 / 0.02 = 10 frames.
    EXPECT_EQ(RunOut(), 10);
}

TEST_F(ShakeTest, RotationDrawsItsNoiseInComponentOrder) {
    // A seeded run must shake the same on every build, whatever order a compiler evaluates
    // arguments in.
    shake_->shakePosition = false;
    shake_->shakeIntensity = 0.5f;
    eng::Random::Seed(11);
    shake_->DoShake();
    // Seeding again with 11 replays the numbers DoShake drew. Separate statements fix the order as
    // x, y, z, w, although the Quat constructor takes w first. Each term is at most 0.5 * 0.2 =
    // 0.1 from the identity rotation.
    eng::Random::Seed(11);
    float x = eng::Random::Range(-0.5f, 0.5f) * 0.2f;
    float y = eng::Random::Range(-0.5f, 0.5f) * 0.2f;
    float z = eng::Random::Range(-0.5f, 0.5f) * 0.2f;
    float w = 1.f + eng::Random::Range(-0.5f, 0.5f) * 0.2f;
    eng::Quat expected = glm::normalize(eng::Quat(w, x, y, z));
    eng::Quat q = shake_->transform().rotation();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(q[i], expected[i], 1e-5f) << i;
    EXPECT_EQ(shake_->transform().position(), eng::Vec3(1, 2, 3));
}

TEST_F(ShakeTest, NoStrengthLeavesThePoseAlone) {
    // Zero and negative strength must both return before any offset is applied; the pose has to
    // match exactly.
    for (float s : {0.f, -1.f}) {
        shake_->shakeIntensity = s;
        shake_->DoShake();
        EXPECT_FALSE(shake_->isShakeRunning);
        EXPECT_EQ(shake_->transform().position(), eng::Vec3(1, 2, 3));
        EXPECT_EQ(shake_->transform().rotation(), eng::Quat(1, 0, 0, 0));
    }
}

TEST_F(ShakeTest, SecondRequestMovesTheCentreWithoutExtendingTheShake) {
    shake_->shakeIntensity = 0.2f;
    shake_->DoShake();
    Frames(4);
    shake_->transform().SetPosition({10, 0, 0});
    shake_->shakeIntensity = 0.5f;
    // While a shake runs, a new request takes over the position but not the strength: the offset
    // below is still held to 0.2, not 0.5.
    shake_->DoShake();
    EXPECT_EQ(shake_->OriginalPos, eng::Vec3(10, 0, 0));
    Frames(1);
    EXPECT_LE(glm::length(shake_->transform().position() - eng::Vec3(10, 0, 0)), 0.2f);
    // Four frames and then one have passed, so five of the ten remain.
    EXPECT_EQ(RunOut(), 5);  // the first shake's ten frames, not a fresh 25
}

TEST_F(ShakeTest, DeactivationMidShakeDoesNotBlockTheNextOne) {
    shake_->shakeIntensity = 0.2f;
    shake_->DoShake();
    shake_->gameObject()->SetActive(false);
    shake_->gameObject()->SetActive(true);
    // If the running flag survived deactivation with nothing left to advance the shake, this call
    // would count as a second request and RunOut would reach its cap of 1000 instead of 10.
    shake_->DoShake();
    EXPECT_TRUE(shake_->isShakeRunning);
    EXPECT_EQ(RunOut(), 10);
}

}  // namespace
