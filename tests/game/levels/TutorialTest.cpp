// The guided tutorial: the fade between stages, the stages by walk point and fly button, and the car
// enabler, driven through the engine with a small rig of bare objects.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/levels/TutorialHandler.h"
#include "game/levels/TutorialWalkPoint.h"
#include "game/levels/Tutorial_Show_Enabler.h"
#include "game/state/SaveKeys.h"
#include "kits/joystick/TouchJoystick.h"

namespace {

using eng::GameObject;
using eng::Vec3;

// Returns an object that is already off. Components added to it don't start until it is activated,
// and a test that later finds it on knows the tutorial switched it on.
GameObject* Hidden(const char* name, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetActive(false);
    return o;
}

// A body with a box collider that is moved into triggers as a player would walk in.
GameObject* Mover(const char* name, const char* tag, Vec3 at) {
    GameObject* o = GameObject::Create(name);
    o->SetTag(tag);
    // Placed before the collider and body are added, so the mover never overlaps a trigger at the
    // origin on its way to `at`.
    o->transform().SetPosition(at);
    o->AddComponent<eng::BoxCollider>()->size = Vec3(1.f);
    auto* body = o->AddComponent<eng::Rigidbody>();
    // Kinematic and free of gravity, it stays exactly where a test puts it, and entries come only
    // from the test's own moves.
    body->isKinematic = true;
    body->useGravity = false;
    return o;
}

// Build wires a handler to bare objects and two walk points but leaves the guide off; activating
// `guide_` starts the opening fade. From there a test moves on with WalkThrough and
// FlyButtonClicked, running the clock past each fade or hint. Listen counts the handler's two
// events and is called before activation, so that none is missed.
class TutorialTest : public GameTest {
  protected:
    // The handler on an inactive object with every reference it names; Start() runs on activation.
    void Build(float fadeAmount = 0.25f, float fadeDelay = 0.1f) {
        // Most of the parts are children of the guide, so they show in the scene only while it is
        // on. The tests read activeSelf, which is each part's own switch.
        guide_ = Hidden("Guide");
        handler_ = guide_->AddComponent<TutorialHandler>();
        // Seven numbered texts, so the text on screen names the stage: "entry 3" is the text at
        // index 3.
        for (int i = 0; i < 7; ++i) handler_->tutorialTexts.push_back("entry " + std::to_string(i));
        heading_ = Hidden("Heading", guide_);
        text_ = GameObject::Create("Text", heading_)->AddComponent<eng::Text>();
        text_->text = "entry 0";
        handler_->tutorialTextField = text_;
        handler_->tutorialHeading = heading_;
        GameObject* stick = GameObject::Create("Joystick");
        joystick_ = stick->AddComponent<kits::TouchJoystick>();
        handler_->joyStickButton = stick;
        fly_ = Hidden("FlyButton", guide_);
        handler_->FlyButton = fly_;
        lookHint_ = Hidden("LookHint", guide_);
        stickHint_ = Hidden("StickHint", guide_);
        handler_->touchDetails = {lookHint_, stickHint_};
        pointer_ = Hidden("PointerToFly", guide_);
        handler_->pointerToFly = pointer_;
        map_ = Hidden("Map", guide_);
        handler_->mapData = map_;
        start_ = GameObject::Create("Start");
        start_->transform().SetPosition({0.f, 0.f, -100.f});
        // The turn of 90 degrees, like the distant position, differs from the player's own, so the
        // test can tell that the fade copies both.
        start_->transform().SetEulerAngles({0.f, 90.f, 0.f});
        handler_->StartPosition = start_;
        player_ = Mover("Robot", "Player", {30.f, 0.f, 30.f});
        handler_->myPlayer = player_;
        black_ = Hidden("Fade", guide_)->AddComponent<eng::Image>();
        handler_->blackImage = black_;
        handler_->fadeAmount = fadeAmount;
        handler_->fadeDelay = fadeDelay;

        // Stands 20 units from the start with a box reaching 3 units each way, so a player placed
        // at the start is not yet inside it.
        first_ = WalkPoint("FirstPoint", {0.f, 0.f, -80.f}, false);
        handler_->playerPoint = first_->gameObject();
        final_ = WalkPoint("Beacon", {0.f, 0.f, 0.f}, true);
        // The tutorial itself must bring up the second point, at its last flying text, so it
        // begins switched off.
        final_->gameObject()->SetActive(false);
        handler_->secondPosition = final_->gameObject();
    }
    TutorialWalkPoint* WalkPoint(const char* name, Vec3 at, bool last) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = {6.f, 6.f, 6.f};
        auto* point = o->AddComponent<TutorialWalkPoint>();
        point->tutorialHandler = handler_;
        // Tells the two points apart: the first opens the touch-pad stage, the last one the
        // closing stage.
        point->isLevelComplete = last;
        return point;
    }
    void Listen() {
        subs_.Add(TutorialHandler::DisableJoyStick, [this] { ++disabled_; });
        subs_.Add(TutorialHandler::LevelCompleteHandler, [this] { ++completed_; });
    }
    void TearDown() override {
        // The listeners write to this fixture's counters, so they go before the base class tears
        // the game down.
        subs_.Clear();
        GameTest::TearDown();
    }
    // Walks the player into `point` and out again.
    void WalkThrough(const TutorialWalkPoint* point) {
        player_->transform().SetPosition(point->transform().position());
        // A few frames let the physics report the entry before the player is taken away again; the
        // frames after the second move do the same for the exit.
        Frames(3);
        player_->transform().SetPosition({30.f, 0.f, 30.f});
        Frames(3);
    }
    // From the start to the touch-pad stage's fly button.
    void ToFlyButton() {
        guide_->SetActive(true);
        // Covers the opening fade, which takes about 2.3 s with the default amount and delay.
        RunFor(3.5);
        WalkThrough(first_);
        // The first 3.5 s cover the fade started by the walk point, the rest the 6 s of touch-pad
        // hints after it.
        RunFor(3.5 + 6.5);
        ASSERT_TRUE(fly_->activeSelf());
    }

    GameObject* guide_ = nullptr;
    TutorialHandler* handler_ = nullptr;
    GameObject* heading_ = nullptr;
    eng::Text* text_ = nullptr;
    kits::TouchJoystick* joystick_ = nullptr;
    GameObject* fly_ = nullptr;
    GameObject* lookHint_ = nullptr;
    GameObject* stickHint_ = nullptr;
    GameObject* pointer_ = nullptr;
    GameObject* map_ = nullptr;
    GameObject* start_ = nullptr;
    GameObject* player_ = nullptr;
    eng::Image* black_ = nullptr;
    TutorialWalkPoint* first_ = nullptr;
    TutorialWalkPoint* final_ = nullptr;
    eng::Subscriptions subs_;
    int disabled_ = 0;
    int completed_ = 0;
};

TEST_F(TutorialTest, FadeReachesBlackInFourStepsAndMovesThePlayerBeforeItClears) {
    Build(0.25f, 0.1f);
    guide_->SetActive(true);
    Frames(1);
    // After one frame the black image is on but still clear: the fade holds for half a second
    // before its first step.
    ASSERT_TRUE(black_->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(black_->color.a, 0.f);

    // Watch the alpha frame by frame: every value it takes, and where the player is at each.
    std::vector<float> steps;
    bool placedWhileBlack = false;
    // The time limit ends the loop if the image is never switched off, so a broken fade fails the
    // test instead of hanging it.
    while (black_->gameObject()->activeSelf() && eng::Time::timeD() < 10.0) {
        Frames(1);
        float a = black_->color.a;
        // Only changes are kept, so the second spent at full black gives a single 1. Steps of 0.25
        // are exact in a float, which is why the list can be compared without a tolerance.
        if (steps.empty() || a != steps.back()) steps.push_back(a);
        // Moving the player is right only while the screen is fully black, so alpha and position
        // are checked in the same frame.
        if (a >= 1.f && glm::length(player_->transform().position() - Vec3(0.f, 0.f, -100.f)) < 1e-3f)
            placedWhileBlack = true;
    }
    std::vector<float> expected = {0.f, 0.25f, 0.5f, 0.75f, 1.f, 0.75f, 0.5f, 0.25f, 0.f};
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(placedWhileBlack);
    EXPECT_NEAR(player_->transform().eulerAngles().y, 90.f, 1e-3f);
    EXPECT_FALSE(black_->gameObject()->activeSelf());
    // 0.5 s, four steps up, 1 s around the move, four steps down.
    EXPECT_NEAR(eng::Time::timeD(), 0.5 + 0.4 + 1.0 + 0.4, 0.05);
    EXPECT_TRUE(heading_->activeSelf());
}

TEST_F(TutorialTest, FirstWalkPointRunsItsStageOnceAndReleasesTheStick) {
    Build();
    Listen();
    guide_->SetActive(true);
    RunFor(3.5);
    // Sets the stick as if the player were pushing it. The stage has to let go of it, or the robot
    // would walk on through the fade.
    eng::Input::SetAxis("Horizontal", 0.6f);
    eng::Input::SetAxis("Vertical", 0.8f);
    joystick_->OnPointerDown({});

    WalkThrough(first_);
    EXPECT_EQ(disabled_, 1);
    EXPECT_FALSE(first_->gameObject()->activeSelf());
    EXPECT_FALSE(heading_->activeSelf());
    EXPECT_FALSE(joystick_->held());
    EXPECT_FLOAT_EQ(eng::Input::GetAxis("Vertical"), 0.f);
    // Walking in and out takes only six frames, so the next fade is still running here.
    EXPECT_TRUE(black_->gameObject()->activeSelf());

    // The point is gone from the world, but even a second entry must not start the stage again.
    first_->gameObject()->SetActive(true);
    WalkThrough(first_);
    EXPECT_EQ(disabled_, 1);

    // After the fade: the touch-pad hints for 6 s, then the fly button.
    RunFor(3.5);
    EXPECT_TRUE(heading_->activeSelf());
    EXPECT_EQ(text_->text, "entry 1");
    EXPECT_TRUE(lookHint_->activeSelf() && stickHint_->activeSelf());
    EXPECT_FALSE(fly_->activeSelf());
    RunFor(6.5);
    EXPECT_FALSE(lookHint_->activeSelf() || stickHint_->activeSelf());
    EXPECT_EQ(text_->text, "entry 2");
    EXPECT_TRUE(fly_->activeSelf());
}

TEST_F(TutorialTest, OnlyThePlayerMovesTheTutorialOn) {
    Build();
    Listen();
    guide_->SetActive(true);
    RunFor(3.5);
    // A car tag on an otherwise equal body: the entry is real, and only the tag can make the point
    // ignore it.
    GameObject* car = Mover("Car", "PlayerCar", {30.f, 0.f, 30.f});
    car->transform().SetPosition(first_->transform().position());
    Frames(5);
    EXPECT_EQ(disabled_, 0);
    EXPECT_FALSE(first_->once);
    EXPECT_TRUE(first_->gameObject()->activeSelf());
    EXPECT_TRUE(heading_->activeSelf());
}

TEST_F(TutorialTest, FirstFlyPressShowsEntriesThreeFourFiveAtZeroSixTwelveSeconds) {
    Build();
    Listen();
    ToFlyButton();
    handler_->FlyButtonClicked();
    EXPECT_TRUE(handler_->isFlying);
    EXPECT_FALSE(fly_->activeSelf());
    EXPECT_EQ(text_->text, "entry 3");
    EXPECT_TRUE(lookHint_->activeSelf());
    EXPECT_FALSE(stickHint_->activeSelf());
    EXPECT_TRUE(pointer_->activeSelf());
    // The beacon and its map dot stand from the take-off on: flying straight off, the player must
    // not pass its place before it is there.
    EXPECT_TRUE(map_->activeSelf());
    EXPECT_TRUE(final_->gameObject()->activeSelf());

    RunFor(5.9);
    EXPECT_EQ(text_->text, "entry 3");
    RunFor(0.2);
    EXPECT_EQ(text_->text, "entry 4");
    EXPECT_FALSE(pointer_->activeSelf());
    RunFor(5.8);
    EXPECT_EQ(text_->text, "entry 4");
    RunFor(0.2);
    EXPECT_EQ(text_->text, "entry 5");
    EXPECT_TRUE(map_->activeSelf());
    EXPECT_TRUE(final_->gameObject()->activeSelf());
}

// A player who reaches the beacon before the prompts have got to it is told to land, and the
// prompts do not go back to steering.
TEST_F(TutorialTest, TheBeaconReachedEarlyMovesStraightOnToLanding) {
    Build();
    Listen();
    ToFlyButton();
    handler_->FlyButtonClicked();
    RunFor(3.0);
    WalkThrough(final_);
    EXPECT_EQ(text_->text, "entry 6");
    EXPECT_TRUE(fly_->activeSelf());
    RunFor(10.0);
    EXPECT_EQ(text_->text, "entry 6");
    EXPECT_FALSE(map_->activeSelf());
}

TEST_F(TutorialTest, FinalPointThenSecondPressCompletesFourSecondsLaterAndPutsTheGuideAway) {
    Build();
    Listen();
    ToFlyButton();
    handler_->FlyButtonClicked();
    // Just past the 12 s after which the final point is switched on.
    RunFor(12.5);
    WalkThrough(final_);
    // One from each walk point: the first was counted during ToFlyButton.
    EXPECT_EQ(disabled_, 2);
    EXPECT_FALSE(map_->activeSelf());
    EXPECT_FALSE(final_->gameObject()->activeSelf());
    EXPECT_TRUE(heading_->activeSelf());
    EXPECT_EQ(text_->text, "entry 6");
    EXPECT_TRUE(fly_->activeSelf());

    // The same call as the first press, but after the final point it closes the tutorial instead
    // of starting the flight texts.
    handler_->FlyButtonClicked();
    EXPECT_FALSE(fly_->activeSelf());
    EXPECT_FALSE(heading_->activeSelf());
    RunFor(3.9);
    EXPECT_EQ(completed_, 0);
    RunFor(0.2);
    EXPECT_EQ(completed_, 1);
    // The guide has to outlive the completion event for a while; it is put away within the next
    // second.
    EXPECT_TRUE(guide_->activeSelf());
    RunFor(1.0);
    EXPECT_FALSE(guide_->activeSelf());
    EXPECT_EQ(completed_, 1);
}

// --- the car enabler

class TutorialEnablerTest : public GameTest {
  protected:
    // The enabler's trigger, the car (a body under a root tagged `rootTag`) and the transform button.
    void Build(const char* rootTag) {
        // Kept off until the car and button are set, then activated and given one frame to start.
        GameObject* zone = Hidden("Enabler");
        zone->AddComponent<eng::BoxCollider>()->isTrigger = true;
        zone->GetComponent<eng::BoxCollider>()->size = {6.f, 6.f, 6.f};
        enabler_ = zone->AddComponent<Tutorial_Show_Enabler>();
        GameObject* carRoot = GameObject::Create("CarRoot");
        carRoot->SetTag(rootTag);
        // The collider and body sit on an untagged child while the tag is on the root, so the
        // enabler has to climb to the topmost parent to recognise the car.
        car_ = GameObject::Create("Car", carRoot);
        car_->transform().SetPosition({20.f, 0.f, 0.f});
        car_->AddComponent<eng::BoxCollider>()->size = Vec3(1.f);
        body_ = car_->AddComponent<eng::Rigidbody>();
        // The body is left movable, so a later isKinematic shows the freeze; without gravity it
        // doesn't sink away from the trigger meanwhile.
        body_->useGravity = false;
        GameObject* button = GameObject::Create("TransformButton");
        hint_ = button->AddComponent<eng::Animator>();
        // Starts disabled, so an enabled animator means the enabler turned the hint on.
        hint_->SetEnabled(false);
        enabler_->car = car_;
        enabler_->transformButton = button;
        zone->SetActive(true);
        Frames(1);
    }
    void DriveIn() {
        car_->transform().SetPosition({0.f, 0.f, 0.f});
        Frames(3);
    }

    Tutorial_Show_Enabler* enabler_ = nullptr;
    GameObject* car_ = nullptr;
    eng::Rigidbody* body_ = nullptr;
    eng::Animator* hint_ = nullptr;
};

// "Player" is the robot's tag and must not freeze a car either. Body and hint follow the same
// condition, so one flag gives both expected values.
TEST_F(TutorialEnablerTest, FreezesOnlyACarWhoseTopmostParentIsThePlayersCar) {
    struct Case {
        const char* rootTag;
        bool frozen;
    } cases[] = {{"PlayerCar", true}, {"Untagged", false}, {"Player", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rootTag);
        // Build leaves its objects in the scene, so each case starts from a reset game and an
        // empty one. Otherwise the last case's car and trigger would still be there.
        ResetGameProcess();
        Load("fixture", [] {});
        Build(c.rootTag);
        DriveIn();
        EXPECT_EQ(body_->isKinematic, c.frozen);
        EXPECT_EQ(hint_->enabled(), c.frozen);
    }
}

TEST_F(TutorialEnablerTest, HidesItselfWhenTheTutorialIsMarkedDone) {
    // Has to be saved before Build, because Build activates the enabler and runs the frame in
    // which it hides itself.
    eng::PlayerPrefs::SetInt(SaveKeys::Tutorial_Done, 1);
    Build("PlayerCar");
    EXPECT_FALSE(enabler_->gameObject()->activeSelf());
}

}  // namespace
