// Menus and dialogs played with the keyboard alone and with a pad alone, through the input mapping
// as the window feeds it: a first launch from the consent dialog into level 0, its objective, the
// pause with its ad, and back to play.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/front/InputMapper.h"
#include "engine/core/Time.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiSystem.h"
#include "game/state/GameConstants.h"
#include "game/state/KeyBindings.h"
#include "tests/app/Driven.h"

namespace {

// The buttons of one device, as the mapper names them.
struct Device {
    const char* name;
    bool pad;
    const char *up, *down, *left, *right, *confirm, *back, *pause;
};
const Device kKeyboard{"keyboard", false, "up", "down", "left", "right", "return", "escape", "escape"};
const Device kPad{"pad", true, "dpup", "dpdown", "dpleft", "dpright", "a", "b", "start"};
void PrintTo(const Device& d, std::ostream* os) {
    *os << d.name;
}

class MenuNavigation : public ::testing::TestWithParam<Device> {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(run_.Start(std::string("nav-") + GetParam().name, 3, std::nullopt, error)) << error;
        mapper_.SetScreen(1280, 720, 1.f);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            mapper_.Update(1.f / 60);
            driven::Frame();
        }
    }
    // A short press and release of one of the device's buttons.
    void Tap(const char* button) {
        const Device& d = GetParam();
        d.pad ? mapper_.GamepadButton(button, true) : mapper_.KeyDown(button);
        Frames(2);
        d.pad ? mapper_.GamepadButton(button, false) : mapper_.KeyUp(button);
        Frames(2);
    }

    static bool Focused(eng::Button* b) { return b && eng::UiFocus::Current() == b; }

    // Waits for the button, steps the focus towards it as a player looking at the screen would, and
    // confirms it; false when it never came or could not be reached.
    bool Choose(const std::string& label, double within = 30.0) {
        if (!driven::Until(within, [&] { return driven::Button(label) != nullptr; })) {
            std::string shown;
            for (eng::Button* b : eng::Button::ActiveButtons())
                if (b->IsInteractable()) shown += " " + b->gameObject()->path();
            ADD_FAILURE() << "never up: " << label << "; on screen:" << shown;
            return false;
        }
        for (int step = 0; step < 16 && !Focused(driven::Button(label)); ++step) {
            // An ad over the screen: its Close first, once it can be pressed.
            if (Focused(driven::Button("AdPanel.CloseClicked"))) {
                Tap(GetParam().confirm);
                continue;
            }
            eng::Button* target = driven::Button(label);
            eng::Rect from, to;
            eng::UiElement e;
            if (!target || !eng::UiFocus::CurrentRect(from) ||
                !eng::UiSystem::ElementOf(target->gameObject(), e))
                break;
            to = e.screenRect;
            eng::Vec2 v = to.center() - from.center();
            const Device& d = GetParam();
            Tap(std::abs(v.x) > std::abs(v.y) ? (v.x > 0 ? d.right : d.left) : (v.y > 0 ? d.down : d.up));
        }
        if (!Focused(driven::Button(label))) {
            eng::Selectable* at = eng::UiFocus::Current();
            ADD_FAILURE() << "focus never reached " << label << "; it is on "
                          << (at ? at->gameObject()->path() : std::string("nothing"));
            return false;
        }
        Tap(GetParam().confirm);
        return true;
    }

    static bool Up(const char* path) {
        eng::GameObject* o = eng::GameObject::FindPath(path);
        return o && o->activeInHierarchy();
    }

    driven::Run run_;
    front::InputMapper mapper_;
};

TEST_P(MenuNavigation, AFirstLaunchReachesLevelZeroAndPausesAndResumes) {
    const Device& d = GetParam();
    ASSERT_TRUE(Choose("ConsentScript.YesClicked"));
    ASSERT_TRUE(Choose("welcomebonus.Onclaim"));
    ASSERT_TRUE(Choose("MainMenuHandler.PlayButtonClicked"));
    ASSERT_TRUE(Choose("SkipTutorialOfferButton"));
    ASSERT_TRUE(Choose("LevelCard0"));
    // The welcome bonus buys the first robot on offer.
    ASSERT_TRUE(Choose("BuyButton"));
    ASSERT_TRUE(Choose("YesButton"));
    ASSERT_TRUE(Choose("PurchaseOkButton"));
    ASSERT_TRUE(Choose("SelectButton"));
    ASSERT_TRUE(Choose("ObjectiveDialogueHandler.OkButtonClicked", 40));
    ASSERT_TRUE(driven::Until(3, [] { return !Up("HUD/ObjectiveDialog"); }));
    EXPECT_EQ(GameConstants::currentLevel, 0);

    // In play the d-pad and arrows are the robot's again: nothing has the focus.
    EXPECT_FALSE(eng::UiFocus::Active());
    Frames(60);
    Tap(d.pause);
    ASSERT_TRUE(Up("HUD/PauseDialog"));
    // The pause brings an ad up over it; its Close takes the back button once it can be pressed.
    ASSERT_TRUE(driven::Until(1, [] { return Up("Services/AdOverlay/Interstitial"); }));
    Tap(d.pause);
    EXPECT_TRUE(Up("HUD/PauseDialog")) << "the ad's first seconds keep the back button from the pause";
    driven::Until(2.5, [] { return false; });
    Tap(d.pause);
    EXPECT_FALSE(Up("Services/AdOverlay/Interstitial"));
    ASSERT_TRUE(Up("HUD/PauseDialog"));
    Tap(d.pause);
    EXPECT_FALSE(Up("HUD/PauseDialog"));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
}

// The main menu's back button asks whether to quit; the same button closes the question again.
TEST_P(MenuNavigation, BackOnTheMainMenuAsksToQuitAndBackAgainStays) {
    ASSERT_TRUE(Choose("ConsentScript.YesClicked"));
    ASSERT_TRUE(Choose("welcomebonus.Onclaim"));
    ASSERT_TRUE(
        driven::Until(5, [] { return driven::Button("MainMenuHandler.PlayButtonClicked") != nullptr; }));
    Tap(GetParam().back);
    ASSERT_TRUE(driven::Until(1, [] { return Up("Services/ExitDialog/Dialog"); }));
    EXPECT_EQ(eng::UiFocus::Current(), driven::Button("ExitDialogView.NoClicked")) << "a stray confirm stays";
    Tap(GetParam().back);
    EXPECT_FALSE(Up("Services/ExitDialog/Dialog"));
    driven::Until(2, [] { return false; });
    EXPECT_FALSE(Up("Services/ExitDialog/Dialog")) << "the back key held no second request";
    EXPECT_FALSE(eng::Engine::quitRequested());
    EXPECT_TRUE(Up("MainMenu"));
}

// The options screen from the settings dialog: reached, its pages and rows moved through, a key
// rebound (the keys are the screen's while it waits for one) and left again with back.
TEST_P(MenuNavigation, TheOptionsScreenIsUsedAndLeftWithTheDeviceAlone) {
    const Device& d = GetParam();
    ASSERT_TRUE(Choose("ConsentScript.YesClicked"));
    ASSERT_TRUE(Choose("welcomebonus.Onclaim"));
    ASSERT_TRUE(Choose("SettingsButton"));
    ASSERT_TRUE(Choose("settings.OptionsClicked"));
    ASSERT_TRUE(driven::Until(1, [] { return driven::Button("OptionsScreen.BackClicked") != nullptr; }));
    eng::Selectable* at = eng::UiFocus::Current();
    ASSERT_NE(at, nullptr);
    EXPECT_NE(at->gameObject()->path().find("Options"), std::string::npos) << at->gameObject()->path();
    ASSERT_TRUE(Choose("OptionsKeysTab"));
    ASSERT_TRUE(Choose("KeyFire"));
    if (!d.pad) {
        // While a key is awaited an arrow is a key like any other, not a move of the focus.
        mapper_.KeyDown("down");
        Frames(2);
        mapper_.KeyUp("down");
        Frames(2);
        EXPECT_EQ(KeyBindings::KeyFor("fire"), "down");
        EXPECT_EQ(eng::UiFocus::Current(), driven::Button("KeyFire"));
    }
    Tap(d.back);
    if (driven::Button("OptionsScreen.BackClicked")) Tap(d.back);  // a rebind still waiting: cancelled first
    EXPECT_EQ(driven::Button("OptionsScreen.BackClicked"), nullptr);
    ASSERT_NE(driven::Button("settings.BackButtonClicked"), nullptr);
    Tap(d.back);
    EXPECT_EQ(driven::Button("settings.BackButtonClicked"), nullptr);
    EXPECT_NE(driven::Button("MainMenuHandler.PlayButtonClicked"), nullptr);
}

// The left stick moves the focus as the d-pad does: once per push past its mark, and again only
// after it is let go or held long enough to repeat.
class PadStick : public MenuNavigation {};

TEST_P(PadStick, MovesTheFocusOncePerPush) {
    ASSERT_TRUE(driven::Until(10, [] { return driven::Button("ConsentScript.YesClicked") != nullptr; }));
    auto stick = [&](float x, float y, int frames) {
        mapper_.GamepadStick(false, x, y);
        Frames(frames);
    };
    ASSERT_EQ(eng::UiFocus::Current(), driven::Button("ConsentScript.YesClicked"));
    stick(0.9f, 0.f, 12);  // 0.2 s: inside the repeat's delay
    EXPECT_EQ(eng::UiFocus::Current(), driven::Button("ConsentScript.NoClicked"));
    stick(0.2f, 0.f, 2);   // let go
    stick(0.f, -0.9f, 2);  // up (SDL's y runs down)
    EXPECT_EQ(eng::UiFocus::Current(), driven::Button("ConsentScript.openTermPolicy"));
    stick(0.f, -0.4f, 2);  // eased but still past the lower mark: held, not a new push
    stick(-0.9f, 0.f, 2);
    EXPECT_EQ(eng::UiFocus::Current(), driven::Button("ConsentScript.openPrivacyPolicy"));
    stick(0.f, 0.f, 2);
}

INSTANTIATE_TEST_SUITE_P(KeyboardAndPad, MenuNavigation, testing::Values(kKeyboard, kPad),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Pad, PadStick, testing::Values(kPad));

}  // namespace
