// Level 0 played through the input mapping as a desktop player plays it: keys, pad buttons and mouse
// motion. Under the objective dialog nothing reaches the robot; once it is confirmed the miniguns
// shoot where the crosshair points, even with the view turned away from the robot's facing, and the
// robot turns to the view while it fires; the controls light up while their keys hold them; a key
// whose control this level lacks says why.
#include <gtest/gtest.h>

#include <cmath>

#include "../Driven.h"
#include "app/front/InputMapper.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/gameplay/HeroCtrl.h"
#include "game/hud/ControlGlow.h"
#include "game/hud/ControlNotice.h"
#include "game/hud/ControlPrompts.h"
#include "game/hud/DialogInputLock.h"
#include "game/levels/LevelHandler.h"
#include "game/weapons/MiniGun_FireScript_Handler.h"

namespace {

using eng::GameObject;
using eng::Vec3;

float YawOf(Vec3 v) {
    return glm::degrees(std::atan2(v.x, v.z));
}

class DesktopPlay : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(run_.Start("aim", 5, 0, error)) << error;
        // The first launch's consent question comes over everything; its focus would take Enter.
        ASSERT_TRUE(driven::Tap("ConsentScript.YesClicked", 5));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            mapper_.Update(1.f / 60);
            driven::Frame();
        }
    }
    bool Until(double seconds, const std::function<bool()>& done) {
        const double end = eng::Time::unscaledTimeD() + seconds;
        while (eng::Time::unscaledTimeD() < end) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    void Key(const std::string& key) {
        mapper_.KeyDown(key);
        Frames(2);
        mapper_.KeyUp(key);
        Frames(2);
    }
    static GameObject* Robot() { return GameObject::Find("Robot"); }
    // The robot's FIRE, found by what it does.
    static GameObject* FireButton() {
        eng::Button* b = driven::Button("GamePlayManager.OnFireDown");
        return b ? b->gameObject() : nullptr;
    }
    static GameObject* View() { return GameObject::Find("PlayerCamera"); }
    int Hits(const std::string& on = "") const {
        int n = 0;
        for (const auto& line : trace_.Events("MiniGun_FireScript_Handler.GunBulletsFired"))
            if (on.empty() || line["args"][0].get<std::string>().find(on) != std::string::npos) ++n;
        return n;
    }
    // The objective dialog up, its OK pressable; the robot's controls are on screen under it.
    void ReachTheObjective() {
        ASSERT_TRUE(Until(30, [] { return driven::Button("ObjectiveDialogueHandler.OkButtonClicked"); }));
        Frames(10);
    }
    // OK by its key; the robot's controls come up a moment later.
    void ConfirmIt() {
        Key("return");
        ASSERT_TRUE(Until(10, [] { return FireButton() != nullptr; }));
    }
    // Turns the view with mouse motion until it looks along `yaw`, as a player sweeps the mouse.
    void TurnViewTo(float yaw) {
        ASSERT_TRUE(Until(6, [&] {
            float err = std::remainder(yaw - YawOf(View()->transform().forward()), 360.f);
            if (std::abs(err) < 1.f) return true;
            mapper_.MouseLook(std::clamp(err * 0.6f, -12.f, 12.f), 0.f);
            return false;
        }));
        Frames(2);
    }

    driven::Run run_;
    front::InputMapper mapper_;
    eng::TraceCapture trace_;
};

TEST_F(DesktopPlay, NothingReachesTheRobotUnderADialog) {
    ReachTheObjective();
    ConfirmIt();
    ControlGlow* fireGlow = FireButton()->GetComponent<ControlGlow>();
    GameObject* crosshair = GameObject::Find("Crosshair")->FindChild("Mark");
    auto* level = GameObject::Find("LevelHandler")->GetComponent<LevelHandler>();
    struct Case {
        const char* name;
        std::function<void()> open, close;
    };
    const Case cases[] = {
        // A mission states its next step over the running level, the controls still on screen.
        {"a mission's objective", [&] { level->SetObjectiveText(); }, [&] { Key("return"); }},
        // The pause brings an ad over it, which takes Escape first once it can be closed.
        {"the pause", [&] { Key("escape"); },
         [&] {
             for (int i = 0; i < 4 && driven::Button("PauseHandler.ResumeClicked"); ++i) {
                 Frames(150);
                 Key("escape");
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace_.Clear();
        // Fire and fly held as the dialog comes up: the guns stop with it, and letting go of fly
        // later is no tap of FLY.
        mapper_.KeyDown("f");
        mapper_.KeyDown("space");
        Frames(60);
        ASSERT_TRUE(Robot()->GetComponentInChildren<MiniGun_FireScript_Handler>()->gunStartFiring);
        c.open();
        Frames(3);
        auto dialogUp = [] {
            return driven::Button("ObjectiveDialogueHandler.OkButtonClicked") ||
                   driven::Button("PauseHandler.ResumeClicked");
        };
        ASSERT_TRUE(dialogUp());
        EXPECT_FALSE(crosshair->activeSelf()) << "a crosshair over the dialog";
        EXPECT_FALSE(Robot()->GetComponentInChildren<MiniGun_FireScript_Handler>()->gunStartFiring);
        mapper_.KeyUp("f");
        mapper_.KeyUp("space");
        Frames(2);

        // Under it: a tap of pad X, then fire and fly held with walking, longer than the guns' spin-up.
        const int hitsBefore = Hits();
        mapper_.GamepadButton("x", true);
        Frames(3);
        mapper_.GamepadButton("x", false);
        mapper_.KeyDown("f");
        mapper_.KeyDown("space");
        mapper_.KeyDown("w");
        const Vec3 before = Robot()->transform().position();
        Frames(90);
        EXPECT_EQ(eng::Input::GetAxis("Vertical"), 0.f);
        EXPECT_FALSE(fireGlow->lit());
        c.close();  // with fire, fly and walk still held
        ASSERT_FALSE(dialogUp());
        EXPECT_TRUE(crosshair->activeSelf());
        mapper_.KeyUp("f");
        mapper_.KeyUp("space");
        mapper_.KeyUp("w");
        Frames(90);

        EXPECT_EQ(trace_.Events("GpUiManager.OnFlyPressed").size(), 0u);
        EXPECT_EQ(Hits(), hitsBefore) << "a burst from the tap";
        EXPECT_FALSE(Robot()->GetComponentInChildren<MiniGun_FireScript_Handler>()->gunStartFiring);
        EXPECT_FALSE(Robot()->GetComponent<HeroCtrl>()->PlayerState()) << "airborne";
        Vec3 moved = Robot()->transform().position() - before;
        EXPECT_LT(std::hypot(moved.x, moved.z), 1.f) << "walked while the dialog was up";
    }
}

TEST_F(DesktopPlay, TheGunsShootAtTheCrosshairWhereverTheViewTurns) {
    ReachTheObjective();
    // The objective speaks of the keyboard, then of the pad from its first button, taken by the dialog.
    eng::Text* objective =
        GameObject::Find("ObjectiveDialog")->FindChild("Panel/Text")->GetComponent<eng::Text>();
    EXPECT_NE(objective->text.find("W A S D"), std::string::npos) << objective->text;
    mapper_.GamepadButton("dpdown", true);
    Frames(2);
    mapper_.GamepadButton("dpdown", false);
    EXPECT_NE(objective->text.find("X or RT"), std::string::npos) << objective->text;
    ConfirmIt();
    // One of the gang steps out to the robot's right; the rest stand up the street, where it faces.
    GameObject* robot = Robot();
    ASSERT_LT(std::abs(YawOf(robot->transform().forward())), 5.f);
    GameObject* aside = GameObject::Find("Criminal4");
    ASSERT_TRUE(aside);
    aside->transform().SetPosition(robot->transform().position() + Vec3(26.f, 0.f, 0.f));
    TurnViewTo(90.f);
    EXPECT_LT(std::abs(YawOf(robot->transform().forward())), 5.f) << "looking alone turns no robot";

    ASSERT_TRUE(FireButton());
    ControlGlow* fireGlow = FireButton()->GetComponent<ControlGlow>();
    mapper_.KeyDown("f");
    Frames(2);
    EXPECT_TRUE(fireGlow->lit()) << "FIRE lit while F holds it";
    Frames(100);
    EXPECT_GT(Hits("Criminal4"), 10);
    EXPECT_EQ(Hits(), Hits("Criminal4")) << "a shot went up the street, along the old facing";
    EXPECT_NEAR(YawOf(robot->transform().forward()), 90.f, 8.f) << "the robot turns to the view as it fires";
    mapper_.KeyUp("f");
    Frames(3);
    EXPECT_FALSE(fireGlow->lit());
}

TEST_F(DesktopPlay, AKeyWhoseControlThisLevelLacksSaysWhyInTheWordsOfTheInputInUse) {
    ReachTheObjective();
    ConfirmIt();
    GameObject* panel = GameObject::Find("ControlNotice", true);
    ASSERT_TRUE(panel);
    auto* notice = panel->parent()->GetComponent<ControlNotice>();
    Key("3");  // the flying car: level 0 has none
    EXPECT_EQ(notice->shown(), "No flying car on this level.");
    EXPECT_TRUE(panel->activeInHierarchy());
    Frames(200);
    EXPECT_FALSE(panel->activeInHierarchy()) << "the notice goes after a few seconds";

    // The words follow the input used last: R while the launcher re-arms, asked from the pad.
    Key("r");
    mapper_.GamepadButton("y", true);
    Frames(2);
    mapper_.GamepadButton("y", false);
    Frames(2);
    EXPECT_EQ(ControlPrompts::kind(), InputKind::Gamepad);
    EXPECT_EQ(notice->shown(), "The rocket launcher is re-arming.");
    mapper_.KeyDown("1");
    Frames(2);
    mapper_.KeyUp("1");
    EXPECT_EQ(ControlPrompts::kind(), InputKind::KeyboardMouse);
    EXPECT_EQ(notice->shown(), "You are the robot already.");
}

// F held as the robot turns into the car and let go in it: the robot that comes back does not fire
// on, though the hidden FIRE never heard the key's release.
TEST_F(DesktopPlay, FireHeldIntoTheCarIsLetGoWithIt) {
    ReachTheObjective();
    ConfirmIt();
    auto* gun = Robot()->GetComponentInChildren<MiniGun_FireScript_Handler>();
    ASSERT_TRUE(Until(20, [] { return driven::Button("GpUiManager.SwitchJetModePressed") != nullptr; }));
    mapper_.KeyDown("f");
    Frames(60);
    ASSERT_TRUE(gun->gunStartFiring);
    Key("2");
    Frames(120);
    mapper_.KeyUp("f");
    Frames(10);
    ASSERT_TRUE(Until(20, [] { return driven::Button("GpUiManager.SwitchRobotModePressed") != nullptr; }));
    Key("1");
    ASSERT_TRUE(Until(10, [] { return FireButton() != nullptr; }));
    Frames(30);
    EXPECT_FALSE(gun->gunStartFiring);
}

}  // namespace
