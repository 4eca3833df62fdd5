// The options screen in the real "GamePlay": opened in place of the settings dialog and of the pause
// dialog and back again, every row stored at once, and rebinding a key through the screen.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "content/Data.h"
#include "content/Scenes.h"
#include "content/gameplay/HudAids.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frontend/OptionsScreen.h"
#include "game/hud/ControlPrompts.h"
#include "game/hud/GpUiManager.h"
#include "game/hud/PlayFocus.h"
#include "game/services/BigBannerAd.h"
#include "game/state/GameOptions.h"
#include "game/state/KeyBindings.h"

namespace {

class OptionsScreenTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        content::RegisterScenes();
    }
    static eng::GameObject* At(const std::string& path) { return eng::GameObject::FindPath(path); }
    static bool Shown(const std::string& path) {
        eng::GameObject* o = At(path);
        return o && o->activeInHierarchy();
    }
    // The one active button of that object name or binding label, clicked as a tap would.
    static bool Press(const std::string& nameOrLabel) {
        for (eng::Button* b : eng::Button::ActiveButtons()) {
            bool match = b->gameObject()->name == nameOrLabel;
            for (const std::string& l : b->Labels()) match |= l == nameOrLabel;
            if (match) return b->Click();
        }
        return false;
    }
    static std::string Caption(const std::string& button) {
        eng::GameObject* o = eng::GameObject::Find(button);
        return o ? o->FindChild("Caption/Face")->GetComponent<eng::Text>()->text : "";
    }
    static void RunFor(double seconds) {
        double until = eng::Time::unscaledTimeD() + seconds - 1e-9;
        while (eng::Time::unscaledTimeD() < until) eng::Engine::Frame(1.0 / 60.0);
    }
    void OpenFromMenu() {
        eng::SceneManager::LoadNow("GamePlay");
        Frames(3);
        ASSERT_TRUE(Press("MainMenuHandler.SettingsClicked"));
        ASSERT_TRUE(Press("SettingsOptionsButton"));
        Frames(1);
    }
};

TEST_F(OptionsScreenTest, OpensInPlaceOfSettingsAndOfThePauseDialogAndBackBringsThemBack) {
    OpenFromMenu();
    EXPECT_TRUE(Shown("MainMenu/OptionsCanvas/Options"));
    EXPECT_FALSE(Shown("MainMenu/MenuOverlays/Settings"));
    // The back key held over the screen is the screen's (its Back button takes it), not the menu's
    // request to quit.
    eng::TraceCapture trace;
    eng::Input::SetKey("escape", true);
    Frames(10);
    eng::Input::SetKey("escape", false);
    Frames(2);
    for (auto& call : trace.OfKind("sdk")) EXPECT_NE(call.value("call", ""), "showExitDialog");
    ASSERT_TRUE(Press("OptionsBackButton"));
    EXPECT_FALSE(Shown("MainMenu/OptionsCanvas/Options"));
    EXPECT_TRUE(Shown("MainMenu/MenuOverlays/Settings"));

    // In a level: the pause dialog gives way to the screen, the level stays paused and a second
    // pause request (focus loss, a pad's Start) changes nothing.
    GameConstants::currentLevel = 3;
    GameConstants::PlayLevel = true;
    eng::SceneManager::LoadNow("GamePlay");
    RunFor(10.1);
    ASSERT_TRUE(Press("ObjectiveDialogueHandler.OkButtonClicked"));
    EXPECT_TRUE(PlayFocus::PlayerInControl());
    ASSERT_TRUE(Press("GpUiManager.ShowPauseDialogue"));
    EXPECT_FALSE(PlayFocus::PlayerInControl());
    bool banner = BigBannerAd::instance().bannerView() != nullptr;
    ASSERT_TRUE(Press("PauseOptionsButton"));
    EXPECT_TRUE(Shown("OptionsCanvas/Options"));
    EXPECT_FALSE(Shown("HUD/PauseDialog"));
    EXPECT_EQ(BigBannerAd::instance().bannerView(), nullptr);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.00001f);
    GpUiManager* hud = At("HUD")->GetComponent<GpUiManager>();
    size_t hidden = hud->gos.size();
    hud->ShowPauseDialogue();
    EXPECT_EQ(hud->gos.size(), hidden);
    EXPECT_FALSE(Shown("HUD/PauseDialog"));
    EXPECT_FALSE(PlayFocus::PlayerInControl());

    ASSERT_TRUE(Press("OptionsScreen.BackClicked"));
    EXPECT_TRUE(Shown("HUD/PauseDialog"));
    EXPECT_EQ(BigBannerAd::instance().bannerView() != nullptr, banner);
    ASSERT_TRUE(Press("PauseHandler.ResumeClicked"));
    EXPECT_TRUE(Shown("LevelHandler/Level3/Criminal0"));  // the enemies the pause hid come back
    EXPECT_TRUE(PlayFocus::PlayerInControl());
}

TEST_F(OptionsScreenTest, EveryRowStoresItsOptionAtOnceAndShowsIt) {
    OpenFromMenu();
    struct Case {
        const char* tab;
        const char* button;
        std::function<bool(const GameOptions&)> stored;
        const char* shown;
    };
    const Case cases[] = {
        {"OptionsDisplayTab", "FullscreenButton", [](auto& o) { return o.fullscreen; }, "FULL SCREEN"},
        {"OptionsDisplayTab", "WindowSizeButton",
         [](auto& o) { return o.windowWidth == 1366 && o.windowHeight == 768; }, "1366 x 768"},
        {"OptionsDisplayTab", "VsyncButton", [](auto& o) { return !o.vsync; }, "OFF"},
        {"OptionsDisplayTab", "FrameCapButton", [](auto& o) { return o.frameCap == 120; }, "120 FPS"},
        {"OptionsDisplayTab", "UiScaleButton", [](auto& o) { return o.uiScale == 1.15f; }, "115%"},
        {"OptionsDisplayTab", "GlesButton", [](auto& o) { return o.gles; }, "OPENGL ES"},
        {"OptionsControlsTab", "MouseLookButton", [](auto& o) { return !o.mouseLookAlways; }, "RIGHT BUTTON"},
        {"OptionsControlsTab", "InvertYButton", [](auto& o) { return o.invertY && !o.padInvertY; }, "ON"},
        {"OptionsControlsTab", "PadInvertYButton", [](auto& o) { return o.padInvertY; }, "ON"},
        {"OptionsControlsTab", "PauseOnFocusLossButton", [](auto& o) { return !o.pauseOnFocusLoss; }, "OFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(Press(c.tab));
        uint64_t revision = GameOptions::revision();
        ASSERT_TRUE(Press(c.button));
        EXPECT_TRUE(c.stored(GameOptions::Load()));
        EXPECT_GT(GameOptions::revision(), revision);
        EXPECT_EQ(Caption(c.button), c.shown);
    }
    // A renderer other than the running one waits for the next start, and says so.
    OptionsScreen::runningGles = 0;
    ASSERT_TRUE(Press("OptionsDisplayTab"));
    EXPECT_EQ(At("MainMenu/OptionsCanvas/Options")->GetComponent<OptionsScreen>()->hint.get()->text,
              "THE RENDERER CHANGES AT THE NEXT START.");
    OptionsScreen::runningGles = -1;

    // The frame cap climbs to "none" and wraps round.
    for (const char* shown : {"144 FPS", "240 FPS", "NONE", "30 FPS"}) {
        ASSERT_TRUE(Press("OptionsDisplayTab"));
        ASSERT_TRUE(Press("FrameCapButton"));
        EXPECT_EQ(Caption("FrameCapButton"), shown);
    }
    EXPECT_EQ(GameOptions::Load().frameCap, 30);

    ASSERT_TRUE(Press("OptionsControlsTab"));
    eng::GameObject::Find("PadLookSensitivitySlider")->GetComponent<eng::Slider>()->DragTo(2.5f);
    EXPECT_EQ(
        eng::GameObject::Find("PadLookSensitivityValue")->FindChild("Face")->GetComponent<eng::Text>()->text,
        "2.5");
    Frames(1);  // the slider hands on the value it settled on
    EXPECT_FLOAT_EQ(GameOptions::Load().padLookSensitivity, 2.5f);
    EXPECT_FLOAT_EQ(GameOptions::Load().lookSensitivity, 1.f);

    // A mouse drag shows the value as it goes and stores it once, when let go.
    Frames(1);  // the pad slider's change above has been stored
    auto* look = eng::GameObject::Find("LookSensitivitySlider")->GetComponent<eng::Slider>();
    eng::TraceCapture trace;
    eng::PointerEvent e;
    e.rect = {0.f, 0.f, 290.f, 48.f};  // 0.1 to 3 across 290 px: 0.01 a pixel
    e.position = {10.f, 24.f};
    look->OnPointerDown(e);
    for (float x : {60.f, 100.f, 140.f}) {
        e.position.x = x;
        look->OnDrag(e);
        Frames(1);
    }
    EXPECT_EQ(
        eng::GameObject::Find("LookSensitivityValue")->FindChild("Face")->GetComponent<eng::Text>()->text,
        "1.5");
    EXPECT_TRUE(trace.OfKind("store").empty());
    look->OnPointerUp(e);
    ASSERT_EQ(trace.OfKind("store").size(), 1u);
    EXPECT_NEAR(GameOptions::Load().lookSensitivity, 1.5f, 1e-4f);

    // A fresh screen (a later visit) shows what was stored.
    ASSERT_TRUE(Press("OptionsBackButton"));
    ASSERT_TRUE(Press("SettingsOptionsButton"));
    ASSERT_TRUE(Press("OptionsDisplayTab"));
    EXPECT_EQ(Caption("FullscreenButton"), "FULL SCREEN");

    // F11 stores the window mode while the page is open: the page follows at the next frame.
    GameOptions windowed = GameOptions::Load();
    windowed.fullscreen = false;
    windowed.Save();
    Frames(1);
    EXPECT_EQ(Caption("FullscreenButton"), "WINDOW");
}

TEST_F(OptionsScreenTest, ARebindWaitsForTheNextKeyAndKeepsTheGamesOwnKeys) {
    OpenFromMenu();
    ASSERT_TRUE(Press("OptionsKeysTab"));
    ASSERT_TRUE(Press("KeyFire"));
    EXPECT_EQ(Caption("KeyFire"), "PRESS A KEY");
    // Return confirms dialogs: the screen says so and goes on waiting.
    eng::Input::SetKey("return", true);
    Frames(1);
    eng::Input::SetKey("return", false);
    EXPECT_EQ(At("MainMenu/OptionsCanvas/Options")->GetComponent<OptionsScreen>()->waitingFor(), "fire");
    eng::Input::SetKey("j", true);
    Frames(1);
    eng::Input::SetKey("j", false);
    EXPECT_EQ(KeyBindings::KeyFor("fire"), "j");
    EXPECT_EQ(Caption("KeyFire"), "J");

    // Back while waiting cancels the wait, not the screen.
    ASSERT_TRUE(Press("KeyFire"));
    ASSERT_TRUE(Press("OptionsBackButton"));
    EXPECT_TRUE(Shown("MainMenu/OptionsCanvas/Options"));
    EXPECT_EQ(Caption("KeyFire"), "J");

    ASSERT_TRUE(Press("ResetKeysButton"));
    EXPECT_EQ(KeyBindings::KeyFor("fire"), "f");
    EXPECT_EQ(Caption("KeyFire"), "F");
}

// The HUD's keyboard words name the keys as bound and the mouse look as set.
TEST_F(OptionsScreenTest, KeyboardPromptsFollowTheBindingsAndTheMouseLook) {
    ControlPrompts::Reset();
    content::ReadControlPhrases(content::DataFile::Load("controls.json"));
    const std::string text = "{walk} to walk, {look} to look, hold {fire} to shoot, {boost} to boost";
    auto keyboard = [&] { return ControlPrompts::Expand(text, InputKind::KeyboardMouse); };
    EXPECT_EQ(keyboard(),
              "W A S D to walk, move the mouse to look, hold F or the left mouse button to shoot, Left Shift "
              "to boost");
    int generation = ControlPrompts::generation();
    KeyBindings::Rebind("fire", "j");
    KeyBindings::Rebind("moveForward", "i");
    GameOptions o = GameOptions::Load();
    o.mouseLookAlways = false;
    o.Save();
    EXPECT_NE(ControlPrompts::generation(), generation);  // labels on screen write themselves again
    EXPECT_EQ(keyboard(),
              "I A S D to walk, move the mouse with the right button held to look, hold J or the left "
              "mouse button to shoot, Left Shift to boost");
    EXPECT_EQ(ControlPrompts::Expand(text, InputKind::Touch).find('J'), std::string::npos);
    ControlPrompts::Reset();
}

}  // namespace
