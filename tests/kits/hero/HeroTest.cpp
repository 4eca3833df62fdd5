#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "kits/hero/HeroController.h"
#include "kits/hero/OrbitCamera.h"
#include "tests/kits/KitScene.h"

using namespace eng;
using kittest::RunFor;

namespace {

GameObject* MakeHero(Vec3 at) {
    GameObject* hero = GameObject::Create("Hero");
    hero->SetTag("Player");
    hero->transform().SetLocalPosition(at);
    auto* capsule = hero->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 2.f;
    capsule->center = Vec3(0.f, 1.f, 0.f);
    hero->AddComponent<Rigidbody>();
    hero->AddComponent<Animator>();
    hero->AddComponent<kits::HeroController>();
    return hero;
}

GameObject* MakeCamera(float yaw) {
    GameObject* cam = GameObject::Create("Cam");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition(Vec3(0.f, 3.f, -6.f));
    cam->transform().SetLocalRotation(Euler(10.f, yaw, 0.f));
    return cam;
}

class HeroTest : public ::testing::Test {
  protected:
    void TearDown() override { kittest::Unload(); }
    static kits::HeroController* Hero() {
        return GameObject::Find("Hero")->GetComponent<kits::HeroController>();
    }
};

TEST_F(HeroTest, WalksRelativeToTheCameraAndFacesTheWay) {
    struct Case {
        float camYaw, h, v;
        Vec3 way;
    };
    const Case cases[] = {
        {0.f, 0.f, 1.f, {0, 0, 1}},
        {90.f, 0.f, 1.f, {1, 0, 0}},
        {180.f, 1.f, 0.f, {-1, 0, 0}},  // right of a camera looking back along -Z
        {0.f, 0.f, -1.f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        kittest::Load([&] {
            kittest::Ground();
            MakeCamera(c.camYaw);
            MakeHero({0, 0.05f, 0});
        });
        RunFor(0.5f);  // settle
        Vec3 start = Hero()->transform().position();
        Input::SetAxis("Horizontal", c.h);
        Input::SetAxis("Vertical", c.v);
        RunFor(1.f);
        Vec3 moved = Hero()->transform().position() - start;
        EXPECT_GT(glm::dot(moved, c.way), 4.f) << c.camYaw;  // about walkSpeed × 1 s
        EXPECT_LT(std::abs(moved.y), 0.1f) << c.camYaw;      // stays on the ground
        EXPECT_GT(glm::dot(Hero()->transform().forward(), c.way), 0.99f) << c.camYaw;
        EXPECT_TRUE(Hero()->grounded);
        Animator* a = Hero()->GetComponent<Animator>();
        EXPECT_NEAR(a->GetFloat("AxisY"), c.v, 0.05f);
        EXPECT_NEAR(a->GetFloat("AxisX"), c.h, 0.05f);
        EXPECT_TRUE(a->GetBool("Grounded"));

        Input::SetAxis("Horizontal", 0.f);
        Input::SetAxis("Vertical", 0.f);
        RunFor(0.5f);
        EXPECT_LT(glm::length(Hero()->body()->velocity()), 0.1f) << "stops without input";
        kittest::Unload();
    }
}

// Standing still far longer than a resting body takes to fall asleep, the hero still feels the ground
// and walks off at the first push of the stick.
TEST_F(HeroTest, StandingStillForLongDoesNotPutTheHeroToSleep) {
    kittest::Load([&] {
        kittest::Ground();
        MakeCamera(0.f);
        MakeHero({0, 0.05f, 0});
    });
    RunFor(6.f);
    EXPECT_FALSE(Hero()->body()->IsSleeping());
    EXPECT_TRUE(Hero()->grounded);
    Vec3 start = Hero()->transform().position();
    Input::SetAxis("Vertical", 1.f);
    RunFor(0.5f);
    Input::SetAxis("Vertical", 0.f);
    EXPECT_GT(Hero()->transform().position().z - start.z, 1.f);
}

TEST_F(HeroTest, StopsAtAWall) {
    kittest::Load([] {
        kittest::Ground();
        kittest::Box("Wall", {0.f, 2.f, 5.5f}, {10.f, 4.f, 1.f});  // near face at z = 5
        MakeCamera(0.f);
        MakeHero({0, 0.05f, 0});
    });
    Input::SetAxis("Vertical", 1.f);
    RunFor(3.f);
    float z = Hero()->transform().position().z;
    EXPECT_LT(z, 5.f - 0.35f);  // the capsule's radius stays outside the wall
    EXPECT_GT(z, 4.f);
    EXPECT_LT(std::abs(Hero()->body()->velocity().z), 0.5f);
    EXPECT_TRUE(Hero()->grounded);
}

// On a roof a tap of the stick towards the edge stops the hero at it; pushing on for a moment
// steps off, and walking along the edge is never held.
TEST_F(HeroTest, HoldsAtTheEdgeOfADropUntilPushedOn) {
    kittest::Load([] {
        kittest::Ground();
        kittest::Box("Roof", {0.f, 4.f, 0.f}, {20.f, 8.f, 8.f});  // top at y = 8, edge at z = 4
        MakeCamera(0.f);
        MakeHero({0, 8.05f, 1.f});
    });
    RunFor(0.5f);
    ASSERT_TRUE(Hero()->grounded);
    // A tap forward, and the stick held for a short while, end on the roof.
    Input::SetAxis("Vertical", 1.f);
    RunFor(0.4f);
    EXPECT_TRUE(Hero()->atEdge());
    Input::SetAxis("Vertical", 0.f);
    RunFor(0.5f);
    EXPECT_GT(Hero()->transform().position().y, 7.9f);
    EXPECT_LT(Hero()->transform().position().z, 4.f);
    // Along the edge the hero walks freely.
    const float x = Hero()->transform().position().x;
    Input::SetAxis("Horizontal", 1.f);
    RunFor(0.5f);
    Input::SetAxis("Horizontal", 0.f);
    EXPECT_GT(Hero()->transform().position().x - x, 2.f);
    // Pushed on, it steps off.
    Input::SetAxis("Vertical", 1.f);
    RunFor(1.5f);
    Input::SetAxis("Vertical", 0.f);
    EXPECT_LT(Hero()->transform().position().y, 7.f);
}

TEST_F(HeroTest, GroundProbeSeesOnlyTheGroundLayersWithinItsLength) {
    struct Case {
        float height;  // feet above the ground
        int groundLayer;
        int mask;
        bool grounded;
    };
    const Case cases[] = {
        {0.05f, 0, ~0, true},
        {0.1f, 8, 1 << 8, true},
        {0.1f, 8, 1 << 9, false},  // the ground is not on a ground layer
        {0.5f, 0, ~0, false},      // feet 0.5 m up: past groundedDistance (1.15 from the centre)
    };
    for (const Case& c : cases) {
        kittest::Load([&] {
            kittest::Ground(c.groundLayer);
            GameObject* hero = MakeHero({0, c.height, 0});
            hero->GetComponent<Rigidbody>()->useGravity = false;
            hero->GetComponent<Rigidbody>()->isKinematic = true;
            hero->GetComponent<kits::HeroController>()->groundLayers = c.mask;
        });
        RunFor(0.1f);
        EXPECT_EQ(Hero()->grounded, c.grounded) << c.height << " " << c.mask;
        kittest::Unload();
    }
}

TEST_F(HeroTest, FallsJumpsAndTogglesCombatOncePerPulse) {
    kittest::Load([] {
        kittest::Ground();
        MakeCamera(0.f);
        MakeHero({0, 3.f, 0});
    });
    RunFor(0.1f);
    EXPECT_FALSE(Hero()->grounded);
    RunFor(1.2f);
    EXPECT_TRUE(Hero()->grounded);
    EXPECT_NEAR(Hero()->transform().position().y, 0.f, 0.1f);
    EXPECT_FLOAT_EQ(Hero()->body()->mass, 3.f);

    Input::SetButton("Jump", true);
    RunFor(0.1f);
    Input::SetButton("Jump", false);
    RunFor(0.2f);
    EXPECT_FALSE(Hero()->grounded);
    EXPECT_GT(Hero()->transform().position().y, 0.5f);
    RunFor(1.5f);
    EXPECT_TRUE(Hero()->grounded);

    // The game pulses doCombat for 0.1 s: one toggle per pulse.
    for (int expected : {kits::HeroController::Combat, kits::HeroController::Base}) {
        Hero()->doCombat = !Hero()->doCombat;
        RunFor(0.1f);
        Hero()->doCombat = !Hero()->doCombat;
        RunFor(0.1f);
        EXPECT_EQ(Hero()->baseState, expected);
    }
}

TEST_F(HeroTest, OrbitCameraKeepsItsPitchWithinTheLimits) {
    struct Case {
        float axis, minY, maxY, expected;
    };
    const Case cases[] = {
        {-1.f, -40.f, 70.f, 70.f},  // pulled down for long: looks down at the maximum
        {1.f, -40.f, 70.f, -40.f},
        {1.f, 5.f, 5.f, 5.f},  // locked, as the game does on foot
        {-1.f, -50.f, 60.f, 60.f},
    };
    for (const Case& c : cases) {
        kits::OrbitCamera* orbit = nullptr;
        kittest::Load([&] {
            kittest::Ground();
            GameObject* hero = MakeHero({0, 0.05f, 0});
            GameObject* cam = GameObject::Create("Orbit");
            orbit = cam->AddComponent<kits::OrbitCamera>();
            orbit->target = hero;
            orbit->minAngleY = c.minY;
            orbit->maxAngleY = c.maxY;
        });
        Input::SetAxis("Vertical_Touch", c.axis);
        RunFor(5.f);
        EXPECT_FLOAT_EQ(orbit->angleY, c.expected);
        // The camera looks at the pivot, from above it when the pitch is positive.
        Vec3 toPivot = orbit->pivot() - orbit->transform().position();
        EXPECT_GT(glm::dot(glm::normalize(toPivot), orbit->transform().forward()), 0.999f);
        EXPECT_NEAR(std::asin(-glm::normalize(toPivot).y), glm::radians(c.expected), 1e-3f);
        kittest::Unload();
    }
}

TEST_F(HeroTest, OrbitCameraTurnsWithTheTouchAxisAndComesInFrontOfWalls) {
    kits::OrbitCamera* orbit = nullptr;
    GameObject* hero = nullptr;
    kittest::Load([&] {
        kittest::Ground();
        kittest::Box("Wall", {0.f, 5.f, -3.f}, {20.f, 10.f, 1.f});  // behind the hero, face at z = -2.5
        hero = MakeHero({0, 0.05f, 0});
        orbit = GameObject::Create("Orbit")->AddComponent<kits::OrbitCamera>();
        orbit->target = hero;
        orbit->distance = 6.f;
        orbit->angleY = 5.f;
        orbit->collisionLayers = 1 << 0;
    });
    RunFor(0.1f);
    Vec3 p = orbit->transform().position();
    // In front of the wall by the ball's radius, not inside or behind it.
    EXPECT_GT(p.z, -2.5f + orbit->collisionMargin - 0.02f);
    EXPECT_LT(glm::length(orbit->pivot() - p), 3.f);
    EXPECT_TRUE(orbit->PulledIn());
    EXPECT_NEAR(orbit->FollowDistance(), glm::length(orbit->pivot() - p), 1e-3f);
    const float held = orbit->FollowDistance();

    // Half a second at full deflection turns 50 degrees.
    Input::SetAxis("Horizontal_Touch", 1.f);
    RunFor(0.5f);
    EXPECT_NEAR(orbit->angleX, 50.f, 1.f);
    Input::SetAxis("Horizontal_Touch", 0.f);
    // Looking back along -Z the camera stands on the open side: it eases back out, no jump.
    orbit->angleX = 180.f;
    RunFor(0.1f);
    EXPECT_FALSE(orbit->PulledIn());
    EXPECT_GT(orbit->FollowDistance(), held);
    EXPECT_LT(orbit->FollowDistance(), 5.f);
    RunFor(2.f);
    EXPECT_NEAR(glm::length(orbit->pivot() - orbit->transform().position()), 6.f, 0.01f);
    EXPECT_NEAR(orbit->FollowDistance(), 6.f, 0.01f);
    EXPECT_FLOAT_EQ(orbit->figureAlpha(), 1.f);

    // Backed up to the wall the camera comes in to its least distance and never into the hero:
    // the hero's figure fades out instead, and comes back once the camera is clear.
    orbit->angleX = 0.f;
    hero->transform().SetPosition({0.f, 0.05f, -1.6f});
    orbit->height = 1.5f;
    RunFor(0.2f);
    Vec3 at = orbit->transform().position();
    EXPECT_GT(at.z, -2.5f);
    EXPECT_NEAR(orbit->FollowDistance(), orbit->minDistance, 0.01f);
    EXPECT_LT(orbit->figureAlpha(), 0.5f);
    orbit->angleX = 180.f;
    RunFor(2.f);
    EXPECT_FLOAT_EQ(orbit->figureAlpha(), 1.f);
}

// Thin things (a tree, a robot) may come between the camera and the hero, but the camera never comes
// to rest inside one: in front of it instead.
TEST_F(HeroTest, OrbitCameraPassesThinThingsButDoesNotRestInsideThem) {
    kits::OrbitCamera* orbit = nullptr;
    kittest::Load([&] {
        kittest::Ground(8);
        kittest::Box("Lamp", {0.f, 2.f, -2.5f}, {0.3f, 4.f, 0.3f}, 10);  // between, not at the camera
        kittest::Box("Tree", {0.f, 2.f, -6.f}, {2.f, 6.f, 2.f}, 10);     // where the camera wants to be
        GameObject* hero = MakeHero({0, 0.05f, 0});
        orbit = GameObject::Create("Orbit")->AddComponent<kits::OrbitCamera>();
        orbit->target = hero;
        orbit->distance = 6.f;
        orbit->height = 1.8f;
        orbit->angleY = 0.f;
        orbit->minAngleY = orbit->maxAngleY = 0.f;
        orbit->collisionLayers = 1 << 8;
        orbit->insideLayers = 1 << 10;
    });
    RunFor(0.2f);
    Vec3 p = orbit->transform().position();
    EXPECT_GT(p.z, -5.f);   // in front of the tree's face
    EXPECT_LT(p.z, -2.7f);  // but behind the lamp: it passed it
    EXPECT_TRUE(orbit->PulledIn());
}

}  // namespace
