#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "kits/joystick/TouchJoystick.h"

using namespace eng;

namespace {

// A 300 × 300 stick in the bottom-left corner of a 1920 × 1080 canvas (screen y grows downwards,
// so its centre is at screen (150, 930)), with a knob, and a pad filling the right half.
class JoystickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetForTests();
        UiSystem::Reset();
        Input::Reset();
        SceneManager::Register("Joy", [](Scene&) {
            GameObject* ui = GameObject::Create("UI");
            ui->AddComponent<Canvas>();
            GameObject* stick = GameObject::Create("Stick", ui);
            auto* rt = stick->AddComponent<RectTransform>();
            rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
            rt->sizeDelta = {300, 300};
            stick->AddComponent<Image>();
            auto* joy = stick->AddComponent<kits::TouchJoystick>();
            GameObject* knob = GameObject::Create("Knob", stick);
            knob->AddComponent<RectTransform>()->sizeDelta = {80, 80};
            joy->handle = knob;

            GameObject* pad = GameObject::Create("Pad", ui);
            auto* prt = pad->AddComponent<RectTransform>();
            prt->anchorMin = {0.5f, 0.f};
            prt->anchorMax = {1.f, 1.f};
            prt->sizeDelta = {0, 0};
            pad->AddComponent<Image>();
            auto* p = pad->AddComponent<kits::TouchJoystick>();
            p->mode = kits::TouchJoystick::Mode::Pad;
            p->horizontalAxis = "Horizontal_Touch";
            p->verticalAxis = "Vertical_Touch";
            p->padScale = 0.01f;
        });
        SceneManager::LoadNow("Joy");
    }
    void TearDown() override { Engine::ResetForTests(); }
    static void Step() { Engine::Frame(1.0 / 60); }
    static float H() { return Input::GetAxis("Horizontal"); }
    static float V() { return Input::GetAxis("Vertical"); }
};

TEST_F(JoystickTest, StickDeflectionOverItsRadiusClampedToTheUnitCircle) {
    struct Case {
        float dx, dy;  // screen pixels from the press
        float h, v;
    };
    const Case cases[] = {
        {75, 0, 0.5f, 0.f},             // half the radius to the right
        {0, -150, 0.f, 1.f},            // up the screen is up the axis
        {300, 0, 1.f, 0.f},             // past the edge: clamped
        {300, 300, 0.7071f, -0.7071f},  // diagonal past the edge stays on the circle
        {5, 5, 0.f, 0.f},               // inside the dead zone
    };
    for (const Case& c : cases) {
        UiSystem::PointerDown(1, 150, 930);
        UiSystem::PointerMove(1, 150 + c.dx, 930 + c.dy);
        Step();
        EXPECT_NEAR(H(), c.h, 1e-3f) << c.dx << "," << c.dy;
        EXPECT_NEAR(V(), c.v, 1e-3f) << c.dx << "," << c.dy;
        UiSystem::PointerUp(1, 150 + c.dx, 930 + c.dy);
        Step();
        EXPECT_EQ(H(), 0.f);
        EXPECT_EQ(V(), 0.f);
    }
}

TEST_F(JoystickTest, KnobFollowsTheFingerAndReturnsOnRelease) {
    auto* knob = GameObject::FindPath("UI/Stick/Knob")->GetComponent<RectTransform>();
    UiSystem::PointerDown(1, 150, 930);
    UiSystem::PointerMove(1, 600, 930);
    Step();
    EXPECT_FLOAT_EQ(knob->anchoredPosition.x, 150.f);  // held at the rim
    // Released by code (the tutorial's hand-over), as a lifted finger would be.
    GameObject::FindPath("UI/Stick")->GetComponent<kits::TouchJoystick>()->Release();
    EXPECT_EQ(knob->anchoredPosition, Vec2(0.f));
    EXPECT_EQ(H(), 0.f);
    // The finger's later moves no longer steer.
    UiSystem::PointerMove(1, 700, 930);
    Step();
    EXPECT_EQ(H(), 0.f);
}

TEST_F(JoystickTest, HidingAHeldStickLetsGoButAnIdleOneLeavesTheAxes) {
    UiSystem::PointerDown(1, 150, 930);
    UiSystem::PointerMove(1, 300, 930);
    Step();
    ASSERT_EQ(H(), 1.f);
    GameObject::FindPath("UI/Stick")->SetActive(false);
    EXPECT_EQ(H(), 0.f);

    // The keyboard feeds the same axis; an untouched stick that goes away must not clear it.
    GameObject::FindPath("UI/Stick")->SetActive(true);
    Input::SetAxis("Horizontal", -1.f);
    GameObject::FindPath("UI/Stick")->SetActive(false);
    EXPECT_EQ(H(), -1.f);
}

TEST_F(JoystickTest, PadReadsMovementPerFrameAndAStillFingerReadsZero) {
    UiSystem::PointerDown(2, 1500, 500);
    UiSystem::PointerMove(2, 1520, 500);
    UiSystem::PointerMove(2, 1540, 490);  // two moves in one frame add up
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal_Touch"), 0.4f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Vertical_Touch"), 0.1f, 1e-4f);
    Step();  // held still
    EXPECT_EQ(Input::GetAxis("Horizontal_Touch"), 0.f);
    UiSystem::PointerMove(2, 1900, 500);  // a flick is clamped
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal_Touch"), 1.f);
    // A second finger on the pad while the first is down is ignored.
    UiSystem::PointerDown(3, 1000, 500);
    UiSystem::PointerMove(3, 900, 500);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal_Touch"), 0.f);
    UiSystem::PointerUp(2, 1900, 500);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal_Touch"), 0.f);
    EXPECT_EQ(H(), 0.f);  // the stick's axes were never touched
}

}  // namespace
