// The hit feedback: the marker points where a hit came from as seen from the view on top and follows it
// as the view turns; the flash and the shake grow with the hit; nothing shows once the level is over.
#include <gmock/gmock.h>

#include "GameTest.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/CraftWallWarning.h"
#include "game/hud/HitFeedback.h"
#include "game/state/GameConstants.h"

namespace {

using eng::GameObject;
using eng::Vec3;

class HitFeedbackTest : public GameTest {
  protected:
    HitFeedback* feedback = nullptr;
    eng::Camera* cam = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        GameObject* view = GameObject::Create("View");
        view->transform().SetPosition({0.f, 2.f, 0.f});
        cam = view->AddComponent<eng::Camera>();
        GameObject* root = GameObject::Create("HitFeedback");
        root->SetActive(false);
        feedback = root->AddComponent<HitFeedback>();
        for (eng::Ref<eng::Image>* slot : {&feedback->flash, &feedback->marker, &feedback->edges}) {
            GameObject* o = GameObject::Create("Part", root);
            o->AddComponent<eng::RectTransform>();
            *slot = o->AddComponent<eng::Image>();
        }
        for (int k = 0; k < 8; ++k)
            feedback->markerSprites.push_back(eng::Texture::Solid("m", 1, 1, 255, 0, 0));
        root->SetActive(true);
    }
    static void RunForReal(double seconds) {
        double until = eng::Time::unscaledTimeD() + seconds - 1e-9;
        while (eng::Time::unscaledTimeD() < until) eng::Engine::Frame(1.0 / 60.0);
    }
    float ShakeDegrees() const { return glm::degrees(glm::angle(cam->viewShake)); }
};

TEST_F(HitFeedbackTest, TheMarkerPointsAtTheShooterAndFollowsItAsTheViewTurns) {
    struct Case {
        const char* where;
        Vec3 from;
        float angle;
    } cases[] = {{"ahead", {0.f, 2.f, 30.f}, 0.f},
                 {"to the right", {30.f, 5.f, 0.f}, 90.f},
                 {"behind", {0.f, 2.f, -30.f}, 180.f},
                 {"to the left", {-30.f, 2.f, 0.f}, -90.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        cam->transform().SetRotation(eng::Quat(1.f, 0.f, 0.f, 0.f));
        HitFeedback::RobotHit(10.f, c.from);
        Frames(1);
        ASSERT_TRUE(feedback->markerShown());
        EXPECT_NEAR(std::remainder(feedback->markerAngle() - c.angle, 360.f), 0.f, 0.5f);
        EXPECT_TRUE(feedback->marker->gameObject()->activeSelf());
        // The view turns right by 90 degrees: the shooter now shows 90 degrees further left.
        cam->transform().SetRotation(eng::Euler(0.f, 90.f, 0.f));
        Frames(1);
        EXPECT_NEAR(std::remainder(feedback->markerAngle() - (c.angle - 90.f), 360.f), 0.f, 0.5f);
    }
    RunForReal(2.0);
    EXPECT_FALSE(feedback->markerShown()) << "it fades once the hit is old";
    EXPECT_FALSE(feedback->marker->gameObject()->activeSelf());
}

TEST_F(HitFeedbackTest, AHeavierHitFlashesAndShakesHarderAndBothDieAway) {
    HitFeedback::RobotHit(4.f, Vec3(0.f, 0.f, 10.f));
    Frames(1);
    const float lightFlash = feedback->flashAlpha(), lightShake = ShakeDegrees();
    EXPECT_GT(lightFlash, 0.f);
    EXPECT_GT(lightShake, 0.f);
    RunForReal(1.0);
    EXPECT_FLOAT_EQ(feedback->flashAlpha(), 0.f);
    EXPECT_FALSE(feedback->flash->gameObject()->activeSelf());
    EXPECT_NEAR(ShakeDegrees(), 0.f, 1e-3f) << "the view comes back to the camera's own pose";
    HitFeedback::RobotHit(30.f, Vec3(0.f, 0.f, 10.f));
    Frames(1);
    EXPECT_GT(feedback->flashAlpha(), lightFlash * 1.5f);
    EXPECT_GT(feedback->shake(), 0.5f);
}

// The flying car heading for a wall at 20 m/s: the edges light up before it gets there, the closer
// the brighter; flying clear of it they go dark again.
TEST_F(HitFeedbackTest, AWallAheadOfTheFlyingCarLightsTheScreensEdgesFirst) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({0.f, 50.f, 40.f});
    wall->AddComponent<eng::BoxCollider>()->size = {30.f, 30.f, 1.f};
    GameObject* craft = GameObject::Create("FlyingCar");
    craft->transform().SetPosition({0.f, 50.f, 0.f});
    auto* body = craft->AddComponent<eng::Rigidbody>();
    body->useGravity = false;
    auto* warning = craft->AddComponent<CraftWallWarning>();
    auto place = [&](float z) {
        craft->transform().SetPosition({0.f, 50.f, z});
        body->SetVelocity({0.f, 0.f, 20.f});
        eng::Physics::SyncTransforms();
    };
    place(0.f);
    Frames(2);
    EXPECT_FLOAT_EQ(warning->urgency(), 0.f) << "40 m off: two seconds away";
    place(25.f);
    Frames(1);
    const float far = warning->urgency();
    EXPECT_GT(far, 0.f);
    EXPECT_GT(feedback->edgeAlpha(), 0.f);
    EXPECT_TRUE(feedback->edges->gameObject()->activeSelf());
    place(33.f);
    Frames(1);
    EXPECT_GT(warning->urgency(), far);
    place(-40.f);
    RunForReal(0.5);
    EXPECT_FLOAT_EQ(feedback->edgeAlpha(), 0.f);
    EXPECT_FALSE(feedback->edges->gameObject()->activeSelf());
}

TEST_F(HitFeedbackTest, NothingShowsOnceTheLevelIsOver) {
    GameConstants::levelFailed = true;
    HitFeedback::RobotHit(30.f, Vec3(0.f, 0.f, 10.f));
    HitFeedback::Say("ENEMY CRASHED");
    HitFeedback::WallNear(1.f);
    Frames(1);
    EXPECT_FALSE(feedback->markerShown());
    EXPECT_FLOAT_EQ(feedback->flashAlpha(), 0.f);
    EXPECT_FLOAT_EQ(feedback->edgeAlpha(), 0.f);
    EXPECT_EQ(feedback->lineShown(), "");
}

}  // namespace
