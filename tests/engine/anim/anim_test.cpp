// The clip player and the animator as the game drives them: clips by name at a speed, parameters,
// damping and swapped animation sets.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace eng;

namespace {

class AnimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetForTests();
        SceneManager::Register("empty", [](Scene&) {});
        SceneManager::LoadNow("empty");
    }
    void TearDown() override { Engine::ResetForTests(); }
    // Runs n frames of 1/60 s, the unit behind the numbers below: 60 frames are one second of play
    // at speed 1.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(1.0 / 60);
    }
};

// A one-second clip that raises the object from y 0 to 1.
AnimationClipPtr Lift(const char* name, WrapMode wrap = WrapMode::Default) {
    // The keys blend linearly over one second, so y equals the share of the clip played so far,
    // and the tests can read progress from the height.
    auto c = AnimationClip::Create(name, 1.f, wrap);
    c->AddPositionKey("", 0.f, Vec3(0, 0, 0)).AddPositionKey("", 1.f, Vec3(0, 1, 0));
    return c;
}

}  // namespace

TEST_F(AnimTest, ClipAtSpeedFiveIsDoneAfterAFifthOfASecond) {
    auto* gun = GameObject::Create("Gun")->AddComponent<Animation>();
    gun->playAutomatically = false;
    gun->AddClip(Lift("gun_open"));
    gun->AddClip(Lift("gun_close"));
    // The two clips get their speed by different routes, the method here and the state's field
    // below; both must have the same effect.
    gun->SetSpeed("gun_open", 5);
    (*gun)["gun_close"].speed = 5;

    ASSERT_TRUE(gun->Play("gun_open"));
    EXPECT_TRUE(gun->IsPlaying("gun_open"));
    // At speed 5 each frame plays 5/60 of the clip, so 11 frames reach 55/60 = 11/12 and the
    // twelfth reaches exactly 1, where the clip ends.
    Frames(11);  // 0.183 s
    EXPECT_TRUE(gun->IsPlaying("gun_open"));
    EXPECT_NEAR(gun->transform().localPosition().y, 11.f / 12.f, 1e-3f);
    EXPECT_NEAR((*gun)["gun_open"].normalizedTime(), 11.f / 12.f, 1e-3f);
    Frames(1);  // 0.2 s
    EXPECT_FALSE(gun->IsPlaying("gun_open"));
    EXPECT_FALSE(gun->isPlaying());
    EXPECT_FLOAT_EQ(gun->transform().localPosition().y, 1.f);  // the last pose stays

    // Playing the other clip stops the first; playing a running clip does not rewind it.
    gun->Play("gun_open");
    // Three frames at speed 5 play 15/60 = 0.25 of a clip. The running clip is abandoned there,
    // and its time must go back to 0 when the other one starts.
    Frames(3);
    gun->Play("gun_close");
    EXPECT_FALSE(gun->IsPlaying("gun_open"));
    EXPECT_EQ((*gun)["gun_open"].time(), 0.f);
    Frames(3);
    // A rewind would make normalizedTime read 0 here instead of the 0.25 already played.
    gun->Play("gun_close");
    EXPECT_NEAR((*gun)["gun_close"].normalizedTime(), 0.25f, 1e-3f);
    gun->Stop();
    EXPECT_FALSE(gun->isPlaying());
    EXPECT_EQ((*gun)["gun_close"].time(), 0.f);
}

TEST_F(AnimTest, UnknownClipsAreReportedNotPlayed) {
    auto* anim = GameObject::Create("OfficerToDie")->AddComponent<Animation>();
    anim->AddClip(Lift("idle"));
    // Capturing starts before Play, so that the message it logs is caught.
    LogCapture log;
    EXPECT_FALSE(anim->Play("GotShot"));
    EXPECT_TRUE(log.Contains("GotShot"));
    // Play answers an unknown name with false and a log line, but indexing throws, so a speed set
    // on a misspelt clip cannot pass unnoticed.
    EXPECT_THROW((*anim)["GotShot"].speed = 2, MissingReference);
}

TEST_F(AnimTest, LoopingClipAnimatesChildrenAndFiresEventsEveryCycle) {
    auto* root = GameObject::Create("buyButton");
    auto* arm = GameObject::Create("Arm", root);
    auto* glow = GameObject::Create("Glow", GameObject::Create("Hand", arm));
    int atStart = 0, atHalf = 0;
    auto clip = AnimationClip::Create("attention", 1.f, WrapMode::Loop);
    // One clip mixes kinds of track: the Arm's turn blends between its keys, the scale has a
    // single key that holds at any time, and the Glow's active keys switch without blending. Paths
    // are relative to the object that carries the player, and an empty path is that object itself.
    clip->AddEulerKey("Arm", 0.f, Vec3(0, 0, 0))
        .AddEulerKey("Arm", 1.f, Vec3(0, 90, 0))
        .AddScaleKey("", 0.5f, Vec3(0.8f))
        .AddActiveKey("Arm/Hand/Glow", 0.f, true)
        .AddActiveKey("Arm/Hand/Glow", 0.5f, false)
        .AddEvent(0.f, "start", [&](GameObject& o) { atStart += &o == root; })
        .AddEvent(0.5f, "half", [&](GameObject& o) { atHalf += &o == root; });

    auto* anim = root->AddComponent<Animation>();
    anim->clip = clip;
    // The clip was assigned after the component was added, so switching the object off and on
    // gives automatic play a fresh start with the clip in place.
    root->SetActive(false);
    root->SetActive(true);  // playAutomatically
    ASSERT_TRUE(anim->IsPlaying("attention"));

    // A quarter of the cycle turns the Arm a quarter of 90 degrees, 22.5, and lies before the
    // Glow's switch at 0.5.
    Frames(15);  // 0.25 s
    EXPECT_NEAR(arm->transform().localEulerAngles().y, 22.5f, 0.1f);
    EXPECT_TRUE(glow->activeSelf());
    Frames(30);  // 0.75 s
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_NEAR(root->transform().localScale().x, 0.8f, 1e-5f);
    Frames(90);  // 2.25 s: cycles started at 0, 1 and 2; halves passed at 0.5 and 1.5
    EXPECT_EQ(atStart, 3);
    EXPECT_EQ(atHalf, 2);
    // 2.25 s is a quarter into the third cycle, so the pose must match the one at 0.25 s, with the
    // Glow switched on again.
    EXPECT_NEAR(arm->transform().localEulerAngles().y, 22.5f, 0.2f);
    EXPECT_TRUE(glow->activeSelf());
}

TEST_F(AnimTest, ClampForeverHoldsTheEndAndKeepsPlaying) {
    auto* anim = GameObject::Create("convertedcar")->AddComponent<Animation>();
    anim->AddClip(Lift("startfly", WrapMode::ClampForever));
    anim->Play("startfly");
    // Two seconds into a one-second clip: with the default wrap mode it would have stopped at the
    // first, but here it still counts as playing.
    Frames(120);
    EXPECT_TRUE(anim->IsPlaying("startfly"));
    EXPECT_FLOAT_EQ(anim->transform().localPosition().y, 1.f);
}

TEST_F(AnimTest, DampedFloatEasesTowardsTheTargetWithoutOvershoot) {
    auto* animator = GameObject::Create("robot")->AddComponent<Animator>();
    const float dt = 1.f / 60.f;
    float last = 0.f;
    for (int i = 0; i < 60; ++i) {
        // Time comes only from the dt passed in; no engine frame runs in this test, so each call
        // is one damping step of 1/60 s.
        animator->SetFloat("AxisY", 1.f, 0.1f, dt);
        float v = animator->GetFloat("AxisY");
        // The first step must move the value but not jump to the target: it has to land strictly
        // between 0 and 0.5.
        if (i == 0) {
            EXPECT_GT(v, 0.f);
            EXPECT_LT(v, 0.5f);
        }
        // ASSERT stops at the first step that goes back or passes the target, rather than
        // repeating the failure for the rest of the loop.
        ASSERT_GE(v, last);
        ASSERT_LE(v, 1.f);
        last = v;
    }
    EXPECT_GT(last, 0.99f);
    // The same second of easing, now downwards from about 1 to -1, so the bound below catches an
    // overshoot on the other side.
    for (int i = 0; i < 60; ++i) animator->SetFloat("AxisY", -1.f, 0.1f, dt);
    EXPECT_NEAR(animator->GetFloat("AxisY"), -1.f, 0.01f);
    EXPECT_GE(animator->GetFloat("AxisY"), -1.f);

    // A damping time of zero must set the value outright and not be used as a divisor.
    animator->SetFloat("AxisX", 0.7f, 0.f, dt);  // no damping: at once
    EXPECT_FLOAT_EQ(animator->GetFloat("AxisX"), 0.7f);
    animator->SetFloat("AxisX", 0.2f, 0.1f, 0.f);  // no time passed: no change
    EXPECT_FLOAT_EQ(animator->GetFloat("AxisX"), 0.7f);
}

TEST_F(AnimTest, SwappingControllersKeepsParametersAndStartsTheDefaultState) {
    auto baseC = AnimatorController::Create("baseC");
    // The last argument is the default value: 1 makes Grounded true on an animator that has not
    // set it yet.
    baseC->AddParameter("Grounded", AnimatorController::ParamType::Bool, 1.f)
        .AddState("Idle")
        .AddState("Walk")
        .AddTransition("Idle", "Walk", {{"AxisY", AnimatorController::ConditionMode::Greater, 0.1f}})
        .AddTransition("Walk", "Idle", {{"AxisY", AnimatorController::ConditionMode::Less, 0.1f}});
    auto fly = AnimatorController::Create("fly");
    fly->AddState("Takeoff").AddState("Hover");
    // The first controller names no default and starts in Idle, its first state; naming Hover here
    // shows that the choice overrides the order of adding.
    fly->defaultState = "Hover";

    auto* animator = GameObject::Create("robot")->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(baseC);
    EXPECT_EQ(animator->controllerName(), "baseC");
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(animator->GetBool("Grounded"));  // the controller's default

    // AxisY is declared by neither controller: setting it on the animator is enough for the
    // transition's condition to read it.
    animator->SetFloat("AxisY", 1.f);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Walk");

    animator->SetBool("Grounded", false);
    // Parameters belong to the animator and not to the controller, so both values must survive a
    // swap to a set that declares neither.
    animator->SetRuntimeAnimatorController(fly);
    EXPECT_EQ(animator->runtimeAnimatorController(), fly);
    EXPECT_EQ(animator->currentStateName(), "Hover");
    EXPECT_FALSE(animator->GetBool("Grounded"));
    EXPECT_FLOAT_EQ(animator->GetFloat("AxisY"), 1.f);

    // The state starts over at Idle although AxisY is still 1; the kept value then drives the step
    // to Walk on the next frame, not during the swap.
    animator->SetRuntimeAnimatorController(baseC);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("Grounded"));  // kept, not reset to the default
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    animator->SetRuntimeAnimatorController(baseC);  // the set already in use: nothing changes
    EXPECT_EQ(animator->currentStateName(), "Walk");
}

TEST_F(AnimTest, TriggersAreUsedUpAndExitTimesWaitForTheClip) {
    auto jumpClip = AnimationClip::Create("jump", 0.5f);
    // The clip rises from 0 to 2 in half a second, so after t seconds of play y is 4t.
    jumpClip->AddPositionKey("", 0.f, Vec3(0)).AddPositionKey("", 0.5f, Vec3(0, 2, 0));
    auto c = AnimatorController::Create("baseC");
    // The starred transition leaves from any state and needs the trigger. The way back has no
    // condition, only an exit time of 1, so it waits for one full pass of the clip.
    c->AddState("Idle")
        .AddState("Jump", jumpClip, 1.f, false)
        .AddTransition("*", "Jump", {{"Jump", AnimatorController::ConditionMode::If}})
        .AddTransition("Jump", "Idle", {}, true, 1.f);
    c->AddParameter("Jump", AnimatorController::ParamType::Trigger);

    auto* animator = GameObject::Create("robot")->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(c);
    animator->SetTrigger("Jump");
    // The frame that takes the transition uses up the trigger and starts the clip at time 0, which
    // is why the next 20 frames give 20/30 of the clip below and not 21/30.
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Jump");
    EXPECT_FALSE(animator->GetTrigger("Jump"));
    Frames(20);  // a third of a second into the half-second clip
    EXPECT_EQ(animator->currentStateName(), "Jump");
    EXPECT_NEAR(animator->transform().localPosition().y, 2.f * 20.f / 30.f, 0.01f);
    // The thirtieth frame brings the clip to 0.5 s, its full length, and so opens the exit to
    // Idle.
    Frames(10);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    // A disabled animator takes no transition; the trigger waits for it.
    animator->SetEnabled(false);
    // Parameters can still be set while the component is disabled; only the reading of them waits.
    animator->SetTrigger("Jump");
    Frames(2);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Jump");

    LogCapture log;
    animator->SetFloat("Jump", 3.f);  // wrong type: refused
    EXPECT_TRUE(log.Contains("Jump"));
    EXPECT_FALSE(animator->Play("Swim"));
    // Play enters a state directly: no transition and no frame is needed before IsInState reports
    // it.
    EXPECT_TRUE(animator->Play("Idle"));
    EXPECT_TRUE(animator->IsInState("Idle"));
}

// The animator keeps the bones it found; a bone replaced, renamed or moved elsewhere is found (or
// not) by its path again, as a fresh lookup would.
TEST_F(AnimTest, AnAnimatorFollowsItsBonesThroughReplacementRenameAndReparent) {
    auto clip = AnimationClip::Create("wave", 1.f, WrapMode::Loop);
    // Both keys hold the same position, so the Hand belongs at (0, 1, 0) whatever the clip time,
    // and the checks need not count frames.
    clip->AddPositionKey("Arm/Hand", 0.f, Vec3(0, 1, 0)).AddPositionKey("Arm/Hand", 1.f, Vec3(0, 1, 0));
    auto c = AnimatorController::Create("waver");
    c->AddState("Wave", clip);
    GameObject* robot = GameObject::Create("robot");
    GameObject* arm = GameObject::Create("Arm", robot);
    GameObject* hand = GameObject::Create("Hand", arm);
    robot->AddComponent<Animator>()->SetRuntimeAnimatorController(c);
    Frames(2);
    EXPECT_EQ(hand->transform().localPosition(), Vec3(0, 1, 0));

    Destroy(hand);
    Frames(1);
    // The path is the same but the object is not: an animator that went on using the bone it first
    // found would leave this one unposed.
    GameObject* second = GameObject::Create("Hand", arm);
    Frames(1);
    EXPECT_EQ(second->transform().localPosition(), Vec3(0, 1, 0)) << "a new bone of the same path";

    // Moving the bone off the clip's value first makes a stale link visible, as the next frame
    // would put it back at (0, 1, 0).
    second->transform().SetLocalPosition(Vec3(0.f));
    second->name = "Claw";
    Frames(1);
    EXPECT_EQ(second->transform().localPosition(), Vec3(0.f)) << "renamed: no longer on the path";

    // The old name and the new parent are set before the next frame, so the bone is not back on
    // the robot's path when the animator runs. Its path below the new root is also Arm/Hand, so a
    // search not confined to the robot would wrongly match it.
    second->name = "Hand";
    GameObject* other = GameObject::Create("Arm");
    second->SetParent(other, false);
    Frames(1);
    EXPECT_EQ(second->transform().localPosition(), Vec3(0.f)) << "under another root's Arm: not this robot's";
}
