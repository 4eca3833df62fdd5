// Keyboard and pad focus over a small screen: moves by direction, sliders stepping, a dialog taking
// the focus and giving it back, groups kept from the keys, and confirm pressing through the button.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiSystem.h"

using namespace eng;

namespace {

// A control of `size` centred at `centre` (canvas pixels from the bottom left).
template <class T>
T* Control(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size = {200, 100}) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = centre;
    rt->sizeDelta = size;
    o->AddComponent<Image>();
    return o->AddComponent<T>();
}

class FocusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetForTests();
        UiSystem::Reset();
        SceneManager::Register("FocusScene", [this](Scene&) {
            GameObject* ui = GameObject::Create("UI");
            ui->AddComponent<Canvas>();
            // A B
            // C S      (S: a slider)
            a_ = Control<Button>("A", ui, {300, 800});
            b_ = Control<Button>("B", ui, {900, 800});
            c_ = Control<Button>("C", ui, {300, 400});
            s_ = Control<Slider>("S", ui, {900, 400}, {400, 60});
            s_->SetWholeNumbers(true);
            s_->SetMaxValue(10);
            s_->SetValue(5);
            // A dialog over everything: a backdrop that takes presses, its own two buttons.
            dialog_ = GameObject::Create("Dialog", ui);
            dialog_->AddComponent<RectTransform>()->Stretch();
            dialog_->AddComponent<Image>();
            no_ = Control<Button>("No", dialog_, {1100, 500});
            yes_ = Control<Button>("Yes", dialog_, {700, 500});
            FocusGroup::Mark(dialog_, no_, yes_);
            dialog_->SetActive(false);
            // Controls keys never reach, as the HUD's in play.
            GameObject* hud = GameObject::Create("Hud");
            hud->AddComponent<Canvas>()->sortOrder = 5;
            FocusGroup::Exclude(hud);
            hud_ = Control<Button>("Fire", hud, {1700, 150});
        });
        SceneManager::LoadNow("FocusScene");
    }
    void TearDown() override { Engine::ResetForTests(); }

    Button *a_, *b_, *c_, *yes_, *no_, *hud_;
    Slider* s_;
    GameObject* dialog_;
};

TEST_F(FocusTest, MovesToTheNearestControlThatWayAndStepsASlider) {
    EXPECT_TRUE(UiFocus::Active());
    EXPECT_EQ(UiFocus::Current(), a_);
    EXPECT_EQ(UiFocus::Controls().size(), 4u) << "the HUD's button is not among them";
    EXPECT_FALSE(UiFocus::Move(NavDirection::Up));
    EXPECT_FALSE(UiFocus::Move(NavDirection::Left));
    EXPECT_EQ(UiFocus::Current(), a_);
    ASSERT_TRUE(UiFocus::Move(NavDirection::Right));
    EXPECT_EQ(UiFocus::Current(), b_);
    ASSERT_TRUE(UiFocus::Move(NavDirection::Down));
    EXPECT_EQ(UiFocus::Current(), s_);
    // On the slider left and right move its value, not the focus, and stop at its ends.
    EXPECT_TRUE(UiFocus::Move(NavDirection::Left));
    EXPECT_EQ(s_->value(), 4.f);
    for (int i = 0; i < 8; ++i) UiFocus::Move(NavDirection::Right);
    EXPECT_EQ(s_->value(), 10.f);
    EXPECT_EQ(UiFocus::Current(), s_);
    ASSERT_TRUE(UiFocus::Move(NavDirection::Up));
    EXPECT_EQ(UiFocus::Current(), b_);
    // A control that cannot be pressed is passed over: below A the slider is all there is.
    c_->interactable = false;
    UiFocus::Move(NavDirection::Left);
    EXPECT_TRUE(UiFocus::Move(NavDirection::Down));
    EXPECT_EQ(UiFocus::Current(), s_);
}

TEST_F(FocusTest, ADialogTakesTheFocusAndGivesItBackWhenItCloses) {
    UiFocus::Move(NavDirection::Right);
    ASSERT_EQ(UiFocus::Current(), b_);
    EXPECT_EQ(UiFocus::CancelButton(), nullptr);

    dialog_->SetActive(true);
    EXPECT_EQ(UiFocus::Current(), yes_) << "the dialog's first";
    EXPECT_EQ(UiFocus::Controls().size(), 2u) << "the screen below is under the backdrop";
    EXPECT_EQ(UiFocus::CancelButton(), no_);
    EXPECT_TRUE(UiFocus::Move(NavDirection::Right));
    EXPECT_FALSE(UiFocus::Move(NavDirection::Up));
    EXPECT_EQ(UiFocus::Current(), no_);
    // A back button that cannot be pressed yet still belongs to the group, but is not pressed.
    no_->interactable = false;
    bool named = false;
    EXPECT_EQ(UiFocus::CancelButton(&named), nullptr);
    EXPECT_TRUE(named);

    dialog_->SetActive(false);
    EXPECT_EQ(UiFocus::Current(), b_);
}

TEST_F(FocusTest, ConfirmPressesThroughTheButtonAndNothingIsFocusedWhenOnlyExcludedControlsShow) {
    int clicks = 0;
    a_->AddListener("Test.A", [&] { ++clicks; });
    ASSERT_EQ(UiFocus::Current(), a_);
    a_->SubmitPress();
    EXPECT_TRUE(a_->pressed());
    EXPECT_EQ(clicks, 0) << "held, not yet let go";
    a_->SubmitRelease();
    EXPECT_EQ(clicks, 1);
    // Let go without a press first (a press that went elsewhere): no click.
    a_->SubmitRelease();
    EXPECT_EQ(clicks, 1);

    GameObject::FindPath("UI")->SetActive(false);
    EXPECT_FALSE(UiFocus::Active()) << "the HUD alone leaves the keys to the game";
    EXPECT_EQ(UiFocus::Current(), nullptr);
}

// The expanding canvas keeps the whole 1920 x 1080 reference on screen, whatever the shape.
TEST_F(FocusTest, AnExpandingCanvasKeepsTheReferenceOnEveryScreen) {
    Canvas canvas;
    canvas.screenMatchMode = Canvas::ScreenMatchMode::Expand;
    const Vec2 sizes[] = {{1280, 720}, {1024, 768}, {2560, 1080}, {1280, 400}, {2400, 1080}};
    for (Vec2 s : sizes) {
        Vec2 c = canvas.CanvasSize(s.x, s.y);
        EXPECT_GE(c.x, 1920.f - 0.01f) << s.x << "x" << s.y;
        EXPECT_GE(c.y, 1080.f - 0.01f) << s.x << "x" << s.y;
        EXPECT_TRUE(std::abs(c.x - 1920.f) < 0.01f || std::abs(c.y - 1080.f) < 0.01f) << s.x << "x" << s.y;
    }
}

}  // namespace
