// The NPC kit's sidestep: a shooter with a strafe speed moves across its target's line while it shoots,
// keeps its distance, changes side on time, and turns back when a wall blocks its way.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "kits/npc/NpcAi.h"
#include "tests/kits/KitScene.h"

namespace {

using eng::GameObject;
using eng::Vec3;

struct Shooter {
    GameObject* target = nullptr;
    kits::NpcAi* ai = nullptr;
};

Shooter Build(float strafeSpeed) {
    Shooter s;
    kittest::Load([&] {
        s.target = GameObject::Create("Target");
        s.target->SetTag("Player");
        GameObject* o = GameObject::Create("Shooter");
        o->transform().SetPosition({0.f, 0.f, 10.f});
        s.ai = o->AddComponent<kits::NpcAi>();
        s.ai->animator = o->AddComponent<eng::Animator>();
        s.ai->snapToGround = false;
        s.ai->shootDistance = 15.f;
        s.ai->strafeSpeed = strafeSpeed;
        s.ai->strafeSwitch = 2.f;
    });
    return s;
}

TEST(NpcStrafe, AShooterSidestepsAcrossItsTargetAndChangesSideOnTime) {
    Shooter s = Build(2.f);
    kittest::RunFor(1.f);
    EXPECT_EQ(s.ai->state(), kits::NpcAi::State::Attack);
    const float x1 = s.ai->transform().position().x;
    EXPECT_NEAR(std::abs(x1), 2.f, 0.2f) << "a second at 2 m/s across the line";
    kittest::RunFor(0.9f);
    const float x2 = s.ai->transform().position().x;
    EXPECT_GT(std::abs(x2), std::abs(x1) + 1.5f) << "the same way until the switch";
    kittest::RunFor(2.f);
    EXPECT_LT(std::abs(s.ai->transform().position().x), std::abs(x2) - 2.5f) << "then back the other way";
    EXPECT_NEAR(glm::length(s.ai->transform().position()), 10.f, 1.f) << "no nearer, hardly farther";
    kittest::Unload();
}

TEST(NpcStrafe, WithoutAStrafeSpeedItStandsAndAWallSendsItTheOtherWay) {
    Shooter still = Build(0.f);
    kittest::RunFor(1.5f);
    EXPECT_EQ(still.ai->state(), kits::NpcAi::State::Attack);
    EXPECT_NEAR(still.ai->transform().position().x, 0.f, 1e-4f);
    kittest::Unload();

    Shooter walled = Build(2.f);
    kittest::RunFor(0.1f);
    const float side = walled.ai->transform().position().x > 0.f ? 1.f : -1.f;
    kittest::Box("Wall", {side * 1.5f, 1.f, 10.f}, {0.4f, 3.f, 8.f});
    kittest::RunFor(1.5f);
    EXPECT_LT(walled.ai->transform().position().x * side, 1.3f) << "it never walks into the wall";
    EXPECT_LT(walled.ai->transform().position().x * side, 0.f) << "it turned to the open side";
    kittest::Unload();
}

// A shooter left with nobody to fight keeps looking (a few times a second, not every frame) and
// takes on a target that comes back.
TEST(NpcStrafe, AShooterWithoutATargetTakesOnOneThatComesBack) {
    Shooter s = Build(0.f);
    s.target->SetActive(false);
    kittest::RunFor(1.f);
    EXPECT_EQ(s.ai->state(), kits::NpcAi::State::Idle);
    s.target->SetActive(true);
    kittest::RunFor(0.5f);
    EXPECT_EQ(s.ai->state(), kits::NpcAi::State::Attack);
    kittest::Unload();
}

}  // namespace

// The animator's bools follow the state, on a new animator as well as on the first.
TEST(NpcStrafe, TheAnimatorShowsTheStateEvenWhenItIsSwapped) {
    Shooter s = Build(0.f);
    kittest::RunFor(0.5f);
    auto shows = [](eng::Animator* a) {
        return std::string(a->GetBool("Idle") ? "I" : "") + (a->GetBool("Run") ? "R" : "") +
               (a->GetBool("Attacking") ? "A" : "");
    };
    EXPECT_EQ(shows(s.ai->animator.get()), "A");
    auto* other = GameObject::Create("Body", s.ai->gameObject())->AddComponent<eng::Animator>();
    s.ai->animator = other;
    kittest::RunFor(0.1f);
    EXPECT_EQ(shows(other), "A");
    s.target->transform().SetPosition({0.f, 0.f, 200.f});
    kittest::RunFor(0.1f);
    EXPECT_EQ(s.ai->state(), kits::NpcAi::State::Idle);
    EXPECT_EQ(shows(other), "I");
    kittest::Unload();
}
