// The HUD's control side: presses become events, the level type and control sets, the life cycle and
// the rocket button's cooldown display against the launcher's 10 s cycle.
#include <gmock/gmock.h>

#include <functional>
#include <optional>

#include "GameTest.h"
#include "HudRig.h"
#include "engine/core/Log.h"
#include "game/frontend/SoundManager.h"
#include "game/weapons/LauncherMechanics_Handler.h"

namespace {

// Checks the HUD mostly on its own: a test builds a HudRig, calls a HUD method and looks at the
// controls, the flags or the events raised. Activation is a separate step, so tests of plain
// methods can leave it out, while the life-cycle tests also run a frame for the work the HUD does
// in its first one. The cooldown tests at the end add a real launcher and pass its button event
// back to the HUD, so both run on the same simulated clock.
class GpUiManagerTest : public GameTest {};

TEST_F(GpUiManagerTest, EveryPressRaisesItsEventEvenWhilePaused) {
    HudRig rig;
    rig.Activate();
    ASSERT_TRUE(rig.hud->isGamePaused);  // the level waits for the objective dialog

    struct Press {
        const char* event;
        std::function<void(GpUiManager&)> press;
    } presses[] = {
        {"GpUiManager.OnFlyPressed", [](GpUiManager& h) { h.flyButtonPressed(); }},
        {"GpUiManager.OnFirePressed", [](GpUiManager& h) { h.fireButtonPressed(true); }},
        {"GpUiManager.OnEquipWeaponPressed", [](GpUiManager& h) { h.equipWeaponButtonPressed(); }},
        {"GpUiManager.OnRocketFirePressed", [](GpUiManager& h) { h.rocketFireButtonPressed(); }},
        {"GpUiManager.OnPickUpPressed", [](GpUiManager& h) { h.pickUpButtonPressed(); }},
        {"GpUiManager.OnSwitchToRobotMode", [](GpUiManager& h) { h.SwitchRobotModePressed(); }},
        {"GpUiManager.OnSwitchTojetMode", [](GpUiManager& h) { h.SwitchJetModePressed(); }},
        {"GpUiManager.OnFlyingCarMode", [](GpUiManager& h) { h.FlyingCarPressed(); }},
        {"GpUiManager.OnGroundCarMode", [](GpUiManager& h) { h.GroundCarActivePressed(); }},
        {"GpUiManager.OnBoost", [](GpUiManager& h) { h.JetBoostPressed(); }},
        {"GpUiManager.OnBoostDeactive", [](GpUiManager& h) { h.JetBoostDactive(); }},
    };
    // Emptied before each press and compared as a whole list, so a press that raises a second
    // event, or the same one twice, fails too.
    std::vector<std::string> heard;
    eng::Subscriptions subs;
    auto hear = [&heard](const char* name) { return [&heard, name] { heard.push_back(name); }; };
    subs.Add(GpUiManager::OnFlyPressed, hear("GpUiManager.OnFlyPressed"));
    // This event carries a value. A false would be recorded as "?" and fail the match, so the
    // argument is checked along with the name.
    subs.Add(GpUiManager::OnFirePressed,
             [&heard](bool v) { heard.push_back(v ? "GpUiManager.OnFirePressed" : "?"); });
    subs.Add(GpUiManager::OnEquipWeaponPressed, hear("GpUiManager.OnEquipWeaponPressed"));
    subs.Add(GpUiManager::OnRocketFirePressed, hear("GpUiManager.OnRocketFirePressed"));
    subs.Add(GpUiManager::OnPickUpPressed, hear("GpUiManager.OnPickUpPressed"));
    subs.Add(GpUiManager::OnSwitchToRobotMode, hear("GpUiManager.OnSwitchToRobotMode"));
    subs.Add(GpUiManager::OnSwitchTojetMode, hear("GpUiManager.OnSwitchTojetMode"));
    subs.Add(GpUiManager::OnFlyingCarMode, hear("GpUiManager.OnFlyingCarMode"));
    subs.Add(GpUiManager::OnGroundCarMode, hear("GpUiManager.OnGroundCarMode"));
    subs.Add(GpUiManager::OnBoost, hear("GpUiManager.OnBoost"));
    subs.Add(GpUiManager::OnBoostDeactive, hear("GpUiManager.OnBoostDeactive"));
    for (const Press& p : presses) {
        heard.clear();
        p.press(*rig.hud);
        EXPECT_THAT(heard, ::testing::ElementsAre(p.event));
    }
}

TEST_F(GpUiManagerTest, ThePickUpButtonHidesItselfWithNobodyListening) {
    HudRig rig;
    rig.Activate();
    rig.pickUp->SetActive(true);
    // With no subscriber, the hiding can only come from the press itself.
    rig.hud->pickUpButtonPressed();
    EXPECT_FALSE(rig.pickUp->activeSelf());
}

// Types 1, 2 and 3 set the shooting, rescue and dual flags. Other values set nothing and clear
// nothing: after 1, 7, -1 the shooting flag still stands.
TEST_F(GpUiManagerTest, LevelTypeFlagsAreOnlyEverSet) {
    struct Case {
        std::vector<int> types;
        bool shooting, rescue, dual;
    } cases[] = {
        {{0}, false, false, false},
        {{1, 2}, true, true, false},
        {{3}, false, false, true},
        {{1, 7, -1}, true, false, false},
    };
    for (const Case& c : cases) {
        // A new rig for each case, because a flag once set would carry over into the next.
        HudRig rig;
        for (int t : c.types) rig.hud->SetLevelType(t);
        EXPECT_EQ(rig.hud->isShootingLevel, c.shooting);
        EXPECT_EQ(rig.hud->isRescueLevel, c.rescue);
        EXPECT_EQ(rig.hud->isDualLevel, c.dual);
    }
}

TEST_F(GpUiManagerTest, PickedUpShowsTheFirstThreeCommonControls) {
    HudRig rig;
    // Set by hand in place of ManagePickUp, so this covers HasPickedUp alone, on a HUD that was
    // never activated.
    rig.hud->inPickingPosition = true;
    rig.hud->HasPickedUp();
    EXPECT_FALSE(rig.hud->inPickingPosition);
    for (eng::GameObject* o : rig.common) EXPECT_TRUE(o->activeSelf());
}

TEST_F(GpUiManagerTest, APickUpPositionOffersThePickUpButtonInPlaceOfTheCommonControls) {
    HudRig rig;
    // Turned on first, so that finding them off afterwards is a change made by ManagePickUp.
    for (eng::GameObject* o : rig.common) o->SetActive(true);
    rig.Activate();
    rig.hud->ManagePickUp();
    EXPECT_TRUE(rig.hud->inPickingPosition);
    EXPECT_TRUE(rig.pickUp->activeSelf());
    for (eng::GameObject* o : rig.common) EXPECT_FALSE(o->activeSelf());

    // The robot picks the person up: the button has hidden itself and the common controls return.
    rig.hud->pickUpButtonPressed();
    rig.hud->HasPickedUp();
    EXPECT_FALSE(rig.pickUp->activeSelf());
    EXPECT_FALSE(rig.hud->inPickingPosition);
    for (eng::GameObject* o : rig.common) EXPECT_TRUE(o->activeSelf());
}

TEST_F(GpUiManagerTest, ActivationTakesTheLevelAndClearsTheOutcome) {
    struct Case {
        int level;
        float drain;
    } cases[] = {{0, 0.01f}, {13, 0.01f}, {14, 0.005f}, {17, 0.005f}};
    // The levels sit on both sides of the switch: index 13 keeps the drain of 0.01 set below,
    // index 14 brings it down to 0.005.
    for (const Case& c : cases) {
        eng::TraceCapture trace;
        GameConstants::currentLevel = c.level;
        // Both outcomes are set as if left over from an earlier level, so activation has something
        // to clear.
        GameConstants::levelComplete = GameConstants::levelFailed = true;
        HudRig rig;
        // Must come before Activate, which is where the later levels change it.
        rig.hud->timeDecreaseAmount = 0.01f;
        rig.Activate();
        EXPECT_EQ(rig.hud->levelNumber, c.level);
        EXPECT_FLOAT_EQ(rig.hud->timeDecreaseAmount, c.drain) << "level " << c.level;
        EXPECT_FALSE(GameConstants::levelComplete || GameConstants::levelFailed);
        auto analytics = trace.OfKind("analytics");
        ASSERT_EQ(analytics.size(), 1u);
        // The name counts from one, so index 13 reports StartedLevelNo14. The trace is new for
        // each case, hence exactly one entry.
        EXPECT_EQ(analytics[0]["name"], "StartedLevelNo" + std::to_string(c.level + 1));
        rig.root->SetActive(false);
    }
}

TEST_F(GpUiManagerTest, FirstFrameRegistersTheHudAndClearsRevive) {
    eng::PlayerPrefs::SetInt("revive", 1);
    HudRig first;
    first.Activate();
    Frames(1);
    EXPECT_EQ(GpUiManager::instance.get(), first.hud);
    // The fallback of -1 tells a key that was deleted from one that was set to 0.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("revive", -1), 0);

    HudRig second;
    second.Activate();
    Frames(1);
    EXPECT_EQ(GpUiManager::instance.get(), first.hud);  // a live one stays registered

    eng::Destroy(first.root);
    // Gives the destruction a frame to take effect before the third HUD looks for a registered
    // one.
    Frames(1);
    HudRig third;
    third.Activate();
    Frames(1);
    // The second HUD is still alive but does not step in when the first goes: registration happens
    // in a HUD's first frame, and its own has passed.
    EXPECT_EQ(GpUiManager::instance.get(), third.hud);
}

TEST_F(GpUiManagerTest, DeactivationHidesTheBigBanner) {
    HudRig rig;
    rig.Activate();
    // Capturing starts after activation, so the count covers the deactivation only.
    eng::LogCapture log;
    rig.root->SetActive(false);
    EXPECT_EQ(log.Count("Hiding Banner in Utils."), 1);
}

// The launcher greys the button at the shot and enables it 10 s later; the overlay shows the wait.
class RocketCooldown : public GpUiManagerTest {
  protected:
    void SetUp() override {
        GpUiManagerTest::SetUp();
        // Built here and not as a plain member, because members are constructed before the base
        // SetUp has run.
        rig_.emplace();
        rig_->Activate();
        eng::GameObject* l = eng::GameObject::Create("Launcher");
        launcher_ = l->AddComponent<LauncherMechanics_Handler>();
        // Stands between launcher and HUD, so a shot greys the button and the end of the
        // launcher's wait enables it, with no hub involved.
        subs_.Add(LauncherMechanics_Handler::SetRocketButton,
                  [this](bool v) { rig_->hud->setRocketLauncherButton(v); });
        Frames(1);
    }
    void TearDown() override {
        // The event is static and outlives the test, while the handler uses this fixture's rig, so
        // it is removed before the teardown.
        subs_.Clear();
        GpUiManagerTest::TearDown();
    }
    std::optional<HudRig> rig_;
    LauncherMechanics_Handler* launcher_ = nullptr;
    eng::Subscriptions subs_;
};

TEST_F(RocketCooldown, TheOverlayFillsDuringTheWaitAndIsResetWhenTheButtonReturns) {
    eng::GameObject* sm = eng::GameObject::Create("Sound");
    auto* sound = sm->AddComponent<SoundManager>();
    // Set beforehand so that the reset when the button returns can be seen at the end.
    sound->playRocketSoundOnce = true;

    launcher_->rocketLauncher_Clicked();
    EXPECT_FALSE(rig_->rocket->interactable);
    EXPECT_TRUE(rig_->overlay->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(rig_->overlay->fillAmount(), 0.f);

    // The fill rises in steps of 0.1 a second, the first at about 2 s, so the samples are taken at
    // half seconds, away from the steps. At 9.5 s it is 0.8; by 10.5 s the button is back and the
    // fill is 0. The last sample shows that it does not start filling again.
    struct Sample {
        double at;  // seconds after the shot
        float fill;
        bool interactable;
    } samples[] = {{1.5, 0.f, false},  {2.5, 0.1f, false}, {3.5, 0.2f, false},
                   {9.5, 0.8f, false}, {10.5, 0.f, true},  {14.5, 0.f, true}};
    double now = 0;
    for (const Sample& s : samples) {
        // Sample times count from the shot, so only the difference is run: 1.5 s, then 1 s, and 6
        // s from 3.5 to 9.5.
        RunFor(s.at - now);
        now = s.at;
        EXPECT_NEAR(rig_->overlay->fillAmount(), s.fill, 1e-4) << "at " << s.at << " s";
        EXPECT_EQ(rig_->rocket->interactable, s.interactable) << "at " << s.at << " s";
    }
    // Enabled again: the overlay stays up but empty, and the next rocket may sound again.
    EXPECT_TRUE(rig_->overlay->gameObject()->activeSelf());
    EXPECT_FALSE(sound->playRocketSoundOnce);
}

TEST_F(RocketCooldown, DisablingTwiceHidesTheOverlayAndCancelsTheWait) {
    rig_->hud->setRocketLauncherButton(false);
    // The first call starts the wait and shows the overlay; a second one while the button is
    // already off ends both.
    rig_->hud->setRocketLauncherButton(false);
    EXPECT_FALSE(rig_->rocket->interactable);
    EXPECT_FALSE(rig_->overlay->gameObject()->activeSelf());
    // Long enough for a wait still running to have filled at least 0.2, so an empty overlay means
    // it was cancelled.
    RunFor(4.0);
    EXPECT_FLOAT_EQ(rig_->overlay->fillAmount(), 0.f);
    EXPECT_FALSE(rig_->overlay->gameObject()->activeSelf());
}

}  // namespace
