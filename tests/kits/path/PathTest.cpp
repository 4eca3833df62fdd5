// The path kit: speed along the points, facing, timed and open pauses, stop, loop, wheels and walk.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "kits/path/PathMover.h"
#include "tests/kits/KitScene.h"

namespace {

kits::PathMover* mover = nullptr;
eng::Animation* wheels = nullptr;

void Build(bool loop) {
    kittest::Load([loop] {
        eng::GameObject* car = eng::GameObject::Create("Car");
        mover = car->AddComponent<kits::PathMover>();
        mover->points = {{0.f, 0.f, 0.f}, {0.f, 0.f, 10.f}, {10.f, 0.f, 10.f}};
        mover->speed = 5.f;
        mover->loop = loop;
        mover->turnSpeed = 0.f;
        eng::GameObject* wheel = eng::GameObject::Create("Wheel", car);
        wheels = wheel->AddComponent<eng::Animation>();
        wheels->playAutomatically = false;
        wheels->AddClip(eng::AnimationClip::Create("spin", 1.f, eng::WrapMode::Loop));
        mover->wheelAnims = {wheels};
        mover->wheelClip = "spin";
    });
}

eng::Vec3 Pos() {
    return mover->transform().position();
}

}  // namespace

TEST(PathMover, MovesAtItsSpeedAlongThePointsFacingWhereItGoes) {
    Build(false);
    EXPECT_FALSE(mover->isMoving());
    kittest::RunFor(1.f);
    EXPECT_NEAR(Pos().z, 0.f, 1e-4f);  // nothing until started
    mover->StartMoving();
    kittest::RunFor(1.f);
    EXPECT_NEAR(Pos().z, 5.f, 0.1f);
    EXPECT_NEAR(mover->transform().forward().z, 1.f, 1e-3f);
    EXPECT_TRUE(wheels->isPlaying());
    kittest::RunFor(2.f);  // round the corner: 10 along z, then 5 along x
    EXPECT_NEAR(Pos().x, 5.f, 0.15f);
    EXPECT_NEAR(mover->transform().forward().x, 1.f, 1e-3f);
    kittest::RunFor(2.f);
    EXPECT_TRUE(mover->finished());
    EXPECT_NEAR(Pos().x, 10.f, 1e-3f);
    EXPECT_FALSE(wheels->isPlaying());
    kittest::Unload();
}

TEST(PathMover, PausesForATimeOrUntilResumedAndStopsForGood) {
    Build(false);
    mover->StartMoving();
    kittest::RunFor(0.5f);
    mover->Pause(0.2f);
    float z = Pos().z;
    EXPECT_FALSE(wheels->isPlaying());
    kittest::RunFor(0.1f);
    EXPECT_NEAR(Pos().z, z, 1e-4f);
    kittest::RunFor(0.2f);
    EXPECT_GT(Pos().z, z + 0.2f);  // went on by itself

    mover->Pause();
    mover->Pause(0.1f);  // a timed pause does not cut an open one short
    z = Pos().z;
    kittest::RunFor(1.f);
    EXPECT_NEAR(Pos().z, z, 1e-4f);
    mover->Resume();
    kittest::RunFor(0.2f);
    EXPECT_GT(Pos().z, z);

    mover->Stop();
    mover->Resume();  // a stopped mover stays put
    z = Pos().z;
    kittest::RunFor(1.f);
    EXPECT_NEAR(Pos().z, z, 1e-4f);
    EXPECT_FALSE(mover->isMoving());
    kittest::Unload();
}

TEST(PathMover, LoopsBackToTheFirstPoint) {
    Build(true);
    mover->StartMoving();
    // 10 + 10 + the closing leg of about 14.1 at 5 m/s: about 6.8 s round.
    kittest::RunFor(7.2f);
    EXPECT_FALSE(mover->finished());
    EXPECT_TRUE(mover->isMoving());
    EXPECT_LT(Pos().x, 1.f);
    EXPECT_GT(Pos().z, 0.5f);  // on the first leg again
    kittest::Unload();
}

namespace {
// A car driving 100 m straight up a street it is a child of, at 5 m/s; returns the street.
eng::GameObject* LoadCarOnAStreet(float turnSpeed) {
    eng::GameObject* street = nullptr;
    kittest::Load([&street, turnSpeed] {
        street = eng::GameObject::Create("Street");
        eng::GameObject* car = eng::GameObject::Create("Car", street);
        mover = car->AddComponent<kits::PathMover>();
        mover->points = {{0.f, 0.f, 0.f}, {0.f, 0.f, 100.f}};
        mover->speed = 5.f;
        if (turnSpeed > 0.f) mover->turnSpeed = turnSpeed;
        mover->startOnEnable = true;
    });
    return street;
}
}  // namespace

// Whatever turns it on a straight leg, the object itself or the street it belongs to, it turns back
// to the way it goes at its turning speed.
TEST(PathMover, TurnsBackToItsWayWhenSomethingElseTurnsIt) {
    eng::GameObject* street = LoadCarOnAStreet(90.f);
    auto forward = [] { return mover->transform().forward(); };
    kittest::RunFor(0.5f);
    EXPECT_NEAR(forward().z, 1.f, 1e-4f);

    mover->transform().SetRotation(eng::Euler(0.f, 90.f, 0.f));
    kittest::RunFor(0.5f);  // halfway back
    EXPECT_NEAR(forward().z, std::cos(glm::radians(45.f)), 0.03f);
    kittest::RunFor(0.6f);
    EXPECT_NEAR(forward().z, 1.f, 1e-4f);

    // The street turns about the car, which stays on its line.
    const eng::Vec3 at = Pos();
    street->transform().SetRotation(eng::Euler(0.f, 30.f, 0.f));
    street->transform().SetPosition(street->transform().position() + at - Pos());
    EXPECT_NEAR(forward().x, 0.5f, 1e-3f);
    kittest::RunFor(0.5f);
    EXPECT_NEAR(forward().z, 1.f, 1e-4f);
    EXPECT_NEAR(Pos().x, 0.f, 1e-3f);
    kittest::Unload();
}

// Put somewhere else on its way, by a hand on the object or on the street it belongs to, it goes on
// from where it was put.
TEST(PathMover, GoesOnFromWhereSomethingElsePutsIt) {
    eng::GameObject* street = LoadCarOnAStreet(0.f);
    kittest::RunFor(0.5f);
    const float z = Pos().z;
    mover->transform().SetPosition({2.f, 0.f, z});
    kittest::RunFor(0.5f);  // on towards the far point, slowly back across
    EXPECT_NEAR(Pos().x, 1.95f, 0.02f);
    EXPECT_NEAR(Pos().z, z + 2.5f, 0.05f);
    street->transform().SetPosition({3.f, 0.f, 0.f});
    kittest::RunFor(0.5f);
    EXPECT_NEAR(Pos().x, 4.82f, 0.03f);
    EXPECT_NEAR(Pos().z, z + 5.f, 0.05f);
    kittest::Unload();
}
