// The clip player and the animator as the game drives them: clips by name at a speed, parameters,
// damping and swapped animation sets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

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
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(1.0 / 60);
    }
};

// A one-second clip that raises the object from y 0 to 1.
AnimationClipPtr Lift(const char* name, WrapMode wrap = WrapMode::Default) {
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
    gun->SetSpeed("gun_open", 5);
    (*gun)["gun_close"].speed = 5;

    ASSERT_TRUE(gun->Play("gun_open"));
    EXPECT_TRUE(gun->IsPlaying("gun_open"));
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
    Frames(3);
    gun->Play("gun_close");
    EXPECT_FALSE(gun->IsPlaying("gun_open"));
    EXPECT_EQ((*gun)["gun_open"].time(), 0.f);
    Frames(3);
    gun->Play("gun_close");
    EXPECT_NEAR((*gun)["gun_close"].normalizedTime(), 0.25f, 1e-3f);
    gun->Stop();
    EXPECT_FALSE(gun->isPlaying());
    EXPECT_EQ((*gun)["gun_close"].time(), 0.f);
}

TEST_F(AnimTest, UnknownClipsAreReportedNotPlayed) {
    auto* anim = GameObject::Create("OfficerToDie")->AddComponent<Animation>();
    anim->AddClip(Lift("idle"));
    LogCapture log;
    EXPECT_FALSE(anim->Play("GotShot"));
    EXPECT_TRUE(log.Contains("GotShot"));
    EXPECT_THROW((*anim)["GotShot"].speed = 2, MissingReference);
}

TEST_F(AnimTest, LoopingClipAnimatesChildrenAndFiresEventsEveryCycle) {
    auto* root = GameObject::Create("buyButton");
    auto* arm = GameObject::Create("Arm", root);
    auto* glow = GameObject::Create("Glow", GameObject::Create("Hand", arm));
    int atStart = 0, atHalf = 0;
    auto clip = AnimationClip::Create("attention", 1.f, WrapMode::Loop);
    clip->AddEulerKey("Arm", 0.f, Vec3(0, 0, 0))
        .AddEulerKey("Arm", 1.f, Vec3(0, 90, 0))
        .AddScaleKey("", 0.5f, Vec3(0.8f))
        .AddActiveKey("Arm/Hand/Glow", 0.f, true)
        .AddActiveKey("Arm/Hand/Glow", 0.5f, false)
        .AddEvent(0.f, "start", [&](GameObject& o) { atStart += &o == root; })
        .AddEvent(0.5f, "half", [&](GameObject& o) { atHalf += &o == root; });

    auto* anim = root->AddComponent<Animation>();
    anim->clip = clip;
    root->SetActive(false);
    root->SetActive(true);  // playAutomatically
    ASSERT_TRUE(anim->IsPlaying("attention"));

    Frames(15);  // 0.25 s
    EXPECT_NEAR(arm->transform().localEulerAngles().y, 22.5f, 0.1f);
    EXPECT_TRUE(glow->activeSelf());
    Frames(30);  // 0.75 s
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_NEAR(root->transform().localScale().x, 0.8f, 1e-5f);
    Frames(90);  // 2.25 s: cycles started at 0, 1 and 2; halves passed at 0.5 and 1.5
    EXPECT_EQ(atStart, 3);
    EXPECT_EQ(atHalf, 2);
    EXPECT_NEAR(arm->transform().localEulerAngles().y, 22.5f, 0.2f);
    EXPECT_TRUE(glow->activeSelf());
}

TEST_F(AnimTest, ClampForeverHoldsTheEndAndKeepsPlaying) {
    auto* anim = GameObject::Create("convertedcar")->AddComponent<Animation>();
    anim->AddClip(Lift("startfly", WrapMode::ClampForever));
    anim->Play("startfly");
    Frames(120);
    EXPECT_TRUE(anim->IsPlaying("startfly"));
    EXPECT_FLOAT_EQ(anim->transform().localPosition().y, 1.f);
}

TEST_F(AnimTest, DampedFloatEasesTowardsTheTargetWithoutOvershoot) {
    auto* animator = GameObject::Create("robot")->AddComponent<Animator>();
    const float dt = 1.f / 60.f;
    float last = 0.f;
    for (int i = 0; i < 60; ++i) {
        animator->SetFloat("AxisY", 1.f, 0.1f, dt);
        float v = animator->GetFloat("AxisY");
        if (i == 0) {
            EXPECT_GT(v, 0.f);
            EXPECT_LT(v, 0.5f);
        }
        ASSERT_GE(v, last);
        ASSERT_LE(v, 1.f);
        last = v;
    }
    EXPECT_GT(last, 0.99f);
    for (int i = 0; i < 60; ++i) animator->SetFloat("AxisY", -1.f, 0.1f, dt);
    EXPECT_NEAR(animator->GetFloat("AxisY"), -1.f, 0.01f);
    EXPECT_GE(animator->GetFloat("AxisY"), -1.f);

    animator->SetFloat("AxisX", 0.7f, 0.f, dt);  // no damping: at once
    EXPECT_FLOAT_EQ(animator->GetFloat("AxisX"), 0.7f);
    animator->SetFloat("AxisX", 0.2f, 0.1f, 0.f);  // no time passed: no change
    EXPECT_FLOAT_EQ(animator->GetFloat("AxisX"), 0.7f);
}

TEST_F(AnimTest, SwappingControllersKeepsParametersAndStartsTheDefaultState) {
    auto baseC = AnimatorController::Create("baseC");
    baseC->AddParameter("Grounded", AnimatorController::ParamType::Bool, 1.f)
        .AddState("Idle")
        .AddState("Walk")
        .AddTransition("Idle", "Walk", {{"AxisY", AnimatorController::ConditionMode::Greater, 0.1f}})
        .AddTransition("Walk", "Idle", {{"AxisY", AnimatorController::ConditionMode::Less, 0.1f}});
    auto fly = AnimatorController::Create("fly");
    fly->AddState("Takeoff").AddState("Hover");
    fly->defaultState = "Hover";

    auto* animator = GameObject::Create("robot")->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(baseC);
    EXPECT_EQ(animator->controllerName(), "baseC");
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(animator->GetBool("Grounded"));  // the controller's default

    animator->SetFloat("AxisY", 1.f);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Walk");

    animator->SetBool("Grounded", false);
    animator->SetRuntimeAnimatorController(fly);
    EXPECT_EQ(animator->runtimeAnimatorController(), fly);
    EXPECT_EQ(animator->currentStateName(), "Hover");
    EXPECT_FALSE(animator->GetBool("Grounded"));
    EXPECT_FLOAT_EQ(animator->GetFloat("AxisY"), 1.f);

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
    jumpClip->AddPositionKey("", 0.f, Vec3(0)).AddPositionKey("", 0.5f, Vec3(0, 2, 0));
    auto c = AnimatorController::Create("baseC");
    c->AddState("Idle")
        .AddState("Jump", jumpClip, 1.f, false)
        .AddTransition("*", "Jump", {{"Jump", AnimatorController::ConditionMode::If}})
        .AddTransition("Jump", "Idle", {}, true, 1.f);
    c->AddParameter("Jump", AnimatorController::ParamType::Trigger);

    auto* animator = GameObject::Create("robot")->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(c);
    animator->SetTrigger("Jump");
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Jump");
    EXPECT_FALSE(animator->GetTrigger("Jump"));
    Frames(20);  // a third of a second into the half-second clip
    EXPECT_EQ(animator->currentStateName(), "Jump");
    EXPECT_NEAR(animator->transform().localPosition().y, 2.f * 20.f / 30.f, 0.01f);
    Frames(10);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    // A disabled animator takes no transition; the trigger waits for it.
    animator->SetEnabled(false);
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
    EXPECT_TRUE(animator->Play("Idle"));
    EXPECT_TRUE(animator->IsInState("Idle"));
}

// The animator keeps the bones it found; a bone replaced, renamed or moved elsewhere is found (or
// not) by its path again, as a fresh lookup would.
TEST_F(AnimTest, AnAnimatorFollowsItsBonesThroughReplacementRenameAndReparent) {
    auto clip = AnimationClip::Create("wave", 1.f, WrapMode::Loop);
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
    GameObject* second = GameObject::Create("Hand", arm);
    Frames(1);
    EXPECT_EQ(second->transform().localPosition(), Vec3(0, 1, 0)) << "a new bone of the same path";

    second->transform().SetLocalPosition(Vec3(0.f));
    second->name = "Claw";
    Frames(1);
    EXPECT_EQ(second->transform().localPosition(), Vec3(0.f)) << "renamed: no longer on the path";

    second->name = "Hand";
    GameObject* other = GameObject::Create("Arm");
    second->SetParent(other, false);
    Frames(1);
    EXPECT_EQ(second->transform().localPosition(), Vec3(0.f)) << "under another root's Arm: not this robot's";
}

// An animator that found no way out looks again only once something a condition reads changes:
// however the change comes, the transition is taken on the next frame.
TEST_F(AnimTest, ATransitionIsTakenOnTheFrameAfterWhatItReadsChanges) {
    using Mode = AnimatorController::ConditionMode;
    using Type = AnimatorController::ParamType;
    struct Case {
        const char* what;
        std::function<void(AnimatorController&)> build;
        std::function<void(Animator&)> change;
        int frames;  // the change is made before each of these frames
    };
    const Case cases[] = {
        {"a damped float crossing its threshold",
         [](AnimatorController& c) {
             c.AddParameter("Speed", Type::Float);
             c.AddTransition("Idle", "Go", {{"Speed", Mode::Greater, 0.5f}});
         },
         [](Animator& a) { a.SetFloat("Speed", 1.f, 0.3f, 1.f / 60); }, 60},
        {"an int",
         [](AnimatorController& c) {
             c.AddTransition("Idle", "Go", {{"Gear", Mode::Equals, 2.f}});
         },
         [](Animator& a) { a.SetInteger("Gear", 2); }, 1},
        {"a trigger",
         [](AnimatorController& c) {
             c.AddParameter("Jump", Type::Trigger);
             c.AddTransition("*", "Go", {{"Jump", Mode::If}});
         },
         [](Animator& a) { a.SetTrigger("Jump"); }, 1},
        {"a bool made by the game, not the controller",
         [](AnimatorController& c) {
             c.AddTransition("Idle", "Go", {{"Ready", Mode::If}});
         },
         [](Animator& a) { a.SetBool("Ready", true); }, 1},
    };
    for (const Case& k : cases) {
        auto c = AnimatorController::Create("set");
        c->AddState("Idle").AddState("Go");
        k.build(*c);
        auto* animator = GameObject::Create("robot")->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(c);
        Frames(5);
        ASSERT_EQ(animator->currentStateName(), "Idle") << k.what;
        int frames = 0;
        while (frames < k.frames && !animator->IsInState("Go")) {
            k.change(*animator);
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(animator->currentStateName(), "Go") << k.what;
    }
    // A transition added to the set while the animator waits counts too.
    auto c = AnimatorController::Create("set");
    c->AddState("Idle").AddState("Go");
    auto* animator = GameObject::Create("robot")->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(c);
    Frames(5);
    c->AddTransition("Idle", "Go", {});
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Go");
}

// A culled animator or clip player leaves its bones where they were while no camera sees it, and
// keeps its root's track and its events going; the bones take the pose of the moment once a camera
// sees them again. Cameras see only while pictures are drawn: a headless run poses no culled bone.
TEST_F(AnimTest, ACulledAnimatorPosesItsBonesOnlyWhereACameraSeesThem) {
    auto clip = AnimationClip::Create("stroll", 2.f, WrapMode::Loop);
    clip->AddPositionKey("", 0.f, Vec3(0, 0, 0)).AddPositionKey("", 2.f, Vec3(0, 2, 0));
    clip->AddPositionKey("Body/Arm", 0.f, Vec3(0, 0, 0)).AddPositionKey("Body/Arm", 2.f, Vec3(2, 0, 0));
    int steps = 0;
    clip->AddEvent(0.5f, "step", [&](GameObject&) { ++steps; });
    auto c = AnimatorController::Create("walker");
    c->AddState("Stroll", clip);

    struct Case {
        const char* what;
        Animator::CullingMode mode;
        Vec3 eye;
        float yaw;  // degrees; 0 looks along +z, at the walker
        bool drawn;
        bool posed;
        bool ownPosed;
    };
    using Mode = Animator::CullingMode;
    const Case cases[] = {
        {"in view", Mode::CullUpdateTransforms, {0, 1, -10}, 0.f, true, true, true},
        {"looked away from", Mode::CullUpdateTransforms, {0, 1, -10}, 180.f, true, false, true},
        // The walker's feet just off the side of the view, its body reaching into it.
        {"just off the side", Mode::CullUpdateTransforms, {0, 1, -10}, 52.f, true, true, true},
        {"well off the side", Mode::CullUpdateTransforms, {0, 1, -10}, 62.f, true, false, true},
        {"in view but far away", Mode::CullUpdateTransforms, {0, 1, -300}, 0.f, true, false, true},
        {"in view of a camera that draws nothing",
         Mode::CullUpdateTransforms,
         {0, 1, -10},
         0.f,
         false,
         false,
         true},
        {"all culled, in view", Mode::CullAllTransforms, {0, 1, -10}, 0.f, true, true, true},
        {"all culled, looked away from", Mode::CullAllTransforms, {0, 1, -10}, 180.f, true, false, false},
        {"never culled", Mode::AlwaysAnimate, {0, 1, -10}, 180.f, false, true, true},
    };
    for (bool clipPlayer : {false, true})
        for (const Case& k : cases) {
            Engine::ResetForTests();
            SceneManager::Register("empty", [](Scene&) {});
            SceneManager::LoadNow("empty");
            SetPicturesDrawn(k.drawn);
            steps = 0;
            GameObject* eye = GameObject::Create("eye");
            eye->AddComponent<Camera>();
            eye->transform().SetPosition(k.eye);
            eye->transform().SetEulerAngles({0.f, k.yaw, 0.f});
            GameObject* walker = GameObject::Create("walker");
            GameObject* arm = GameObject::Create("Arm", GameObject::Create("Body", walker));
            if (clipPlayer) {
                auto* player = walker->AddComponent<Animation>();
                player->cullingMode = k.mode;
                player->AddClip(clip);
                player->Play();
            } else {
                auto* animator = walker->AddComponent<Animator>();
                animator->cullingMode = k.mode;
                animator->SetRuntimeAnimatorController(c);
            }
            arm->transform().SetLocalPosition(Vec3(0, 0, 7));
            walker->transform().SetLocalPosition(Vec3(0, 0, 0.5f));
            Frames(60);
            const std::string what = std::string(k.what) + (clipPlayer ? " (clip player)" : "");
            if (k.ownPosed)
                EXPECT_NEAR(walker->transform().localPosition().y, 1.f, 0.05f)
                    << what << ": the root's own track";
            else
                EXPECT_EQ(walker->transform().localPosition(), Vec3(0, 0, 0.5f))
                    << what << ": the root's own track";
            EXPECT_EQ(steps, 1) << what << ": events";
            if (k.posed)
                EXPECT_NEAR(arm->transform().localPosition().x, 1.f, 0.05f) << what;
            else
                EXPECT_EQ(arm->transform().localPosition(), Vec3(0, 0, 7)) << what;

            SetPicturesDrawn(true);
            eye->transform().SetPosition({0, 1, -10});
            eye->transform().SetEulerAngles({0.f, 0.f, 0.f});
            Frames(1);
            EXPECT_NEAR(arm->transform().localPosition().x, 61.f / 60.f, 0.05f) << what << ": seen again";
            EXPECT_NEAR(walker->transform().localPosition().y, 61.f / 60.f, 0.05f) << what << ": seen again";
        }
    SetPicturesDrawn(false);
}

// The bones gameplay reads stay posed out of sight, and so do the bones that carry them: a culled
// criminal's muzzle is exactly where an always posed one's is, while its legs rest.
TEST_F(AnimTest, KeptBonesAndTheBonesAboveThemArePosedOutOfSight) {
    auto clip = AnimationClip::Create("aim", 1.f, WrapMode::Loop);
    clip->AddPositionKey("Chest", 0.f, Vec3(0, 0.9f, 0)).AddPositionKey("Chest", 1.f, Vec3(0, 1.f, 0));
    clip->AddEulerKey("Chest/Arms", 0.f, Vec3(0, 0, 0)).AddEulerKey("Chest/Arms", 1.f, Vec3(-30, 0, 0));
    clip->AddEulerKey("LegL", 0.f, Vec3(30, 0, 0)).AddEulerKey("LegL", 1.f, Vec3(-30, 0, 0));
    auto c = AnimatorController::Create("criminal");
    c->AddState("Aim", clip);
    GameObject::Create("eye")->AddComponent<Camera>();  // a camera, but no pictures drawn

    struct Figure {
        GameObject* root;
        GameObject* muzzle;
        GameObject* leg;
    };
    auto figure = [&](const char* name, CullingMode mode, bool keep) {
        GameObject* root = GameObject::Create(name);
        GameObject* arms = GameObject::Create("Arms", GameObject::Create("Chest", root));
        GameObject* muzzle = GameObject::Create("Muzzle", GameObject::Create("Rifle", arms));
        muzzle->transform().SetLocalPosition(Vec3(0, 0, 0.8f));
        GameObject* leg = GameObject::Create("LegL", root);
        auto* animator = root->AddComponent<Animator>();
        animator->cullingMode = mode;
        if (keep) animator->KeepPosed("Chest/Arms/Rifle/Muzzle");
        animator->SetRuntimeAnimatorController(c);
        return Figure{root, muzzle, leg};
    };
    const Figure always = figure("always", CullingMode::AlwaysAnimate, false);
    const Figure kept = figure("kept", CullingMode::CullUpdateTransforms, true);
    const Figure culled = figure("culled", CullingMode::CullUpdateTransforms, false);
    const Quat legAtStart = culled.leg->transform().localRotation();
    for (int i = 0; i < 3; ++i) {
        Frames(13);
        EXPECT_EQ(kept.muzzle->transform().position(), always.muzzle->transform().position()) << i;
        EXPECT_EQ(kept.leg->transform().localRotation(), legAtStart) << i;
        EXPECT_NE(always.leg->transform().localRotation(), legAtStart) << i;
        EXPECT_NE(culled.muzzle->transform().position(), always.muzzle->transform().position()) << i;
    }
    // A copy (a crowd made from one criminal) keeps the same bones.
    GameObject* copy = Instantiate(kept.root, Vec3(0), Quat(1, 0, 0, 0));
    Frames(5);
    EXPECT_EQ(copy->FindChild("Chest/Arms/Rifle/Muzzle")->transform().position(),
              always.muzzle->transform().position());
}

// A clip that plays once and ends while nobody looks shows its last pose as soon as somebody does,
// unless another clip has been played since.
TEST_F(AnimTest, AOnceClipThatEndedUnseenShowsItsEndWhenSeen) {
    auto open = AnimationClip::Create("open", 0.5f, WrapMode::Once);
    open->AddEulerKey("", 0.f, Vec3(0, 0, 0)).AddEulerKey("", 0.5f, Vec3(0, 90, 0));
    GameObject* eye = GameObject::Create("eye");
    eye->AddComponent<Camera>();
    eye->transform().SetPosition({0, 1, -10});
    for (bool playedAnother : {false, true}) {
        GameObject* door = GameObject::Create("door");
        auto* player = door->AddComponent<Animation>();
        player->cullingMode = CullingMode::CullAllTransforms;
        player->AddClip(open);
        player->AddClip(Lift("lift"));
        SetPicturesDrawn(false);
        player->Play("open");
        Frames(60);
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(door->transform().localRotation(), Quat(1, 0, 0, 0)) << "nobody saw it open";
        if (playedAnother) {
            player->Play("lift");
            player->Stop();
        }
        SetPicturesDrawn(true);
        Frames(1);
        const float yaw = door->transform().localEulerAngles().y;
        if (playedAnother)
            EXPECT_NEAR(yaw, 0.f, 0.01f);
        else
            EXPECT_NEAR(yaw, 90.f, 0.01f);
        Destroy(door);
    }
    SetPicturesDrawn(false);
}

// Sampling takes its shortcuts without moving a pose by a bit: clip time is what fmod gives at any
// play time, and a rotation between keys is what slerp gives (on a key, the key).
TEST_F(AnimTest, SamplingGivesExactlyWhatTheFormulasGive) {
    auto clip = AnimationClip::Create("spin", 0.3f, WrapMode::Loop);
    for (int k = 0; k <= 3; ++k)
        clip->AddEulerKey("", 0.1f * static_cast<float>(k), Vec3(120.f * static_cast<float>(k), 10.f, 0.f));
    clip->AddEulerKey("Back", 0.f, Vec3(10, 0, 0)).AddEulerKey("Back", 0.3f, Vec3(190, 0, 0));  // long way
    clip->AddEulerKey("Still", 0.f, Vec3(5, 0, 0)).AddEulerKey("Still", 0.3f, Vec3(5, 0, 0));
    const double len = clip->length;
    for (double t : {0.0, 0.1, 0.29999, 0.3, 0.45, 0.6, 0.9000001, 17.3, 1234.5678, 98765.4321, 3.0e7}) {
        for (double at : {t, t * len / 0.3}) {  // also whole numbers of cycles, exactly
            EXPECT_EQ(clip->LocalTime(at, WrapMode::Loop), static_cast<float>(std::fmod(at, len))) << at;
            const double m = std::fmod(at, 2.0 * len);
            EXPECT_EQ(clip->LocalTime(at, WrapMode::PingPong),
                      static_cast<float>(m <= len ? m : 2.0 * len - m))
                << at;
        }
    }
    GameObject* root = GameObject::Create("wheel");
    GameObject::Create("Back", root);
    GameObject::Create("Still", root);
    ClipBinding binding;
    for (const auto& track : clip->tracks()) {
        const auto& keys = track.quatKeys;
        for (float f = 0.f; f <= 0.3f; f += 0.0137f) {
            clip->SampleAt(*root, f, binding);
            size_t a = 0;
            while (a + 2 < keys.size() && keys[a + 1].time <= f) ++a;
            const float u = (f - keys[a].time) / (keys[a + 1].time - keys[a].time);
            // On a key (here the first) that key itself; between two, slerp's blend.
            const Quat want =
                f <= keys.front().time ? keys.front().value : glm::slerp(keys[a].value, keys[a + 1].value, u);
            const GameObject* o = track.path.empty() ? root : root->FindChild(track.path);
            EXPECT_EQ(o->transform().localRotation(), want) << track.path << " at " << f;
        }
    }
}
