// The input mapping without a window: keys and pad buttons reaching HUD buttons by their binding
// labels, touches on the floating joystick and on UI controls, and axes left to the HUD's own controls.
#include <gtest/gtest.h>

#include "app/front/InputMapper.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/services/AdsUtility.h"

namespace {

using eng::Vec2;

class InputMapping : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Engine::ResetForTests();
        eng::UiSystem::Reset();
        eng::Input::Reset();
    }
    void TearDown() override { eng::Engine::ResetForTests(); }

    // A 1280 × 720 canvas with one button in the bottom-right corner (200 × 200 from 1000, 50).
    eng::Button* LoadHud(const std::string& pointerLabel, const std::string& clickLabel) {
        eng::SceneManager::Register("Hud", [=, this](eng::Scene&) {
            eng::GameObject* ui = eng::GameObject::Create("HUD");
            ui->AddComponent<eng::Canvas>()->referenceResolution = {1280, 720};
            eng::GameObject* o = eng::GameObject::Create("FireButton", ui);
            auto* rt = o->AddComponent<eng::RectTransform>();
            rt->anchorMin = rt->anchorMax = {0, 0};
            rt->pivot = {0, 0};
            rt->anchoredPosition = {1000, 50};
            rt->sizeDelta = {200, 200};
            o->AddComponent<eng::Image>();
            auto* b = o->AddComponent<eng::Button>();
            b->AddPointerDown(pointerLabel, [this] { log_.push_back("down"); });
            b->AddPointerUp(pointerLabel, [this] { log_.push_back("up"); });
            b->AddListener(clickLabel, [this] { log_.push_back("click"); });
        });
        eng::SceneManager::LoadNow("Hud");
        mapper_.SetScreen(1280, 720, 1.f);
        return eng::GameObject::Find("FireButton")->GetComponent<eng::Button>();
    }
    void Frame() {
        mapper_.Update(1.f / 60);
        eng::Engine::Frame(1.0 / 60);
    }

    front::InputMapper mapper_;
    std::vector<std::string> log_;
};

TEST_F(InputMapping, KeysAndPadButtonsHoldTheBoundHudButton) {
    eng::Button* button = LoadHud("GamePlayManager.OnFireDown", "GamePlayManager.OnFireDown");
    struct Case {
        const char* name;
        std::function<void(front::InputMapper&, bool)> press;
    };
    const Case cases[] = {
        {"key F", [](front::InputMapper& m, bool d) { d ? m.KeyDown("F") : m.KeyUp("F"); }},
        {"pad X", [](front::InputMapper& m, bool d) { m.GamepadButton("x", d); }},
        {"left click on the 3D view",
         [](front::InputMapper& m, bool d) { d ? m.PointerDown(0, 300, 300) : m.PointerUp(0, 300, 300); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        c.press(mapper_, true);
        Frame();
        EXPECT_EQ(log_, std::vector<std::string>{"down"});
        EXPECT_TRUE(eng::Input::GetKey("f"));
        Frame();  // held: nothing more
        c.press(mapper_, false);
        Frame();
        EXPECT_EQ(log_, (std::vector<std::string>{"down", "up", "click"}));
        EXPECT_FALSE(eng::Input::GetKey("f"));
    }

    // Two devices on the same key: the button is released only when the last lets go.
    log_.clear();
    mapper_.KeyDown("f");
    mapper_.GamepadButton("x", true);
    mapper_.KeyUp("f");
    Frame();
    EXPECT_EQ(log_, std::vector<std::string>{"down"});
    mapper_.GamepadButton("x", false);
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"down", "up", "click"}));

    // A disabled button is not pressed, but the key still reaches the game.
    log_.clear();
    button->interactable = false;
    mapper_.KeyDown("f");
    Frame();
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(eng::Input::GetKey("f"));
    mapper_.KeyUp("f");
}

TEST_F(InputMapping, LaterLabelsInTheTableAreFallbacks) {
    // "2" is bound to the ground-car button first, then to the second conversion button.
    LoadHud("x.unused", "GpUiManager.SwitchJetModePressed");
    mapper_.KeyDown("2");
    mapper_.KeyUp("2");
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(InputMapping, TouchesDriveTheJoystickTheLookPadAndTheUi) {
    LoadHud("GamePlayManager.OnFireDown", "GamePlayManager.OnFireDown");
    float r = mapper_.joystickRadius();
    // Finger 1 on the left: a joystick centred where it landed. 0.6 r right and 0.8 r up.
    mapper_.PointerDown(1, 200, 500);
    mapper_.PointerMove(1, 200 + 0.6f * r, 500 - 0.8f * r);
    // Finger 2 on the button at the same time: a UI press, not a look drag.
    mapper_.PointerDown(2, 1100, 600);
    Frame();
    EXPECT_NEAR(eng::Input::GetAxis("Horizontal"), 0.6f, 1e-4);
    EXPECT_NEAR(eng::Input::GetAxis("Vertical"), 0.8f, 1e-4);
    EXPECT_NEAR(eng::Input::GetAxis("PlaneVertical"), 0.8f, 1e-4);
    EXPECT_EQ(log_, std::vector<std::string>{"down"});
    EXPECT_EQ(eng::Input::GetAxis("Horizontal_Touch"), 0.f);

    // Beyond the rim the stick stays at full deflection.
    mapper_.PointerMove(1, 200 + 3 * r, 500);
    Frame();
    EXPECT_NEAR(eng::Input::GetAxis("Horizontal"), 1.f, 1e-4);
    EXPECT_NEAR(eng::Input::GetAxis("Vertical"), 0.f, 1e-4);

    // Finger 3 on the right, off the button: the look pad turns the camera while it moves.
    mapper_.PointerDown(3, 800, 300);
    mapper_.PointerMove(3, 805, 300);
    Frame();
    EXPECT_GT(eng::Input::GetAxis("Horizontal_Touch"), 0.f);
    Frame();
    EXPECT_EQ(eng::Input::GetAxis("Horizontal_Touch"), 0.f);

    mapper_.PointerUp(1, 0, 0);
    mapper_.PointerUp(2, 1100, 600);
    Frame();
    EXPECT_EQ(eng::Input::GetAxis("Horizontal"), 0.f);
    EXPECT_EQ(log_, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(InputMapping, AxesSetByTheHudAreNotOverridden) {
    LoadHud("a", "b");
    // The HUD's own joystick writes an axis; the mapper, with nothing held, leaves it alone.
    eng::Input::SetAxis("Horizontal", 0.7f);
    Frame();
    EXPECT_EQ(eng::Input::GetAxis("Horizontal"), 0.7f);
    mapper_.KeyDown("d");
    Frame();
    EXPECT_EQ(eng::Input::GetAxis("Horizontal"), 1.f);
    mapper_.KeyUp("d");
    Frame();
    EXPECT_EQ(eng::Input::GetAxis("Horizontal"), 0.f);
}

TEST_F(InputMapping, FocusLossLiftsWhatIsHeldAndPressesPause) {
    eng::Button* pause = LoadHud("GamePlayManager.OnFireDown", "GpUiManager.ShowPauseDialogue");
    mapper_.KeyDown("f");
    mapper_.KeyDown("w");
    Frame();
    ASSERT_EQ(eng::Input::GetAxis("Vertical"), 1.f);
    mapper_.FocusLost();
    Frame();
    // Firing stops (pointer up) and the pause button's click runs; nothing stays held.
    EXPECT_EQ(log_, (std::vector<std::string>{"down", "up", "click", "click"}));
    EXPECT_FALSE(eng::Input::GetKey("f"));
    EXPECT_EQ(eng::Input::GetAxis("Vertical"), 0.f);

    // The pause asks for an interstitial, as the game's does; one made by focus loss shows none.
    pause->AddListener("GpUiManager.ShowPauseDialogue", [] { AdsUtility::showAd(3); });
    eng::TraceCapture ads;
    mapper_.FocusLost();
    Frame();
    EXPECT_EQ(log_.back(), "click");
    EXPECT_TRUE(ads.OfKind("ads").empty()) << ads.OfKind("ads")[0].dump();
    // The same button pressed by the player asks for its ad.
    pause->Click();
    ASSERT_EQ(ads.OfKind("ads").size(), 1u);
    EXPECT_EQ(ads.OfKind("ads")[0].value("call", ""), "showInterstitial");
}

TEST_F(InputMapping, UiScaleAndInvertY) {
    LoadHud("GamePlayManager.OnFireDown", "c");
    // At UI scale 0.5 the button, anchored at the bottom left of the canvas, is half as large and
    // sits at half the distance: 500..600 across, 595..695 down. The old spot is open 3D view.
    mapper_.SetScreen(1280, 720, 0.5f);
    mapper_.PointerDown(2, 1100, 600);
    mapper_.PointerUp(2, 1100, 600);
    Frame();
    EXPECT_TRUE(log_.empty());
    mapper_.PointerDown(2, 550, 650);
    Frame();
    EXPECT_EQ(log_, std::vector<std::string>{"down"});
    mapper_.PointerUp(2, 550, 650);

    mapper_.SetSettings({.padInvertY = true});
    mapper_.GamepadStick(true, 0.f, -1.f);  // right stick pushed up
    Frame();
    EXPECT_LT(eng::Input::GetAxis("Vertical_Touch"), -0.9f);
    mapper_.SetSettings({.padInvertY = false});
    Frame();
    EXPECT_GT(eng::Input::GetAxis("Vertical_Touch"), 0.9f);
}

}  // namespace
