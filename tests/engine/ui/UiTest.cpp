#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace eng;

namespace {

RectTransform* Anchored(GameObject* o, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

Button* MakeButton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    Anchored(o, {0, 0}, {0, 0}, pos, size);
    o->AddComponent<Image>();
    return o->AddComponent<Button>();
}

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetForTests();
        UiSystem::Reset();
    }
    void TearDown() override { Engine::ResetForTests(); }
    // Builds the scene with `build` and loads it.
    void Load(std::function<void()> build) {
        SceneManager::Register("UiScene", [build](Scene&) { build(); });
        SceneManager::LoadNow("UiScene");
    }
    static GameObject* At(const std::string& path) { return GameObject::FindPath(path); }
};

TEST_F(UiTest, FillAmountIsClampedOnEveryWrite) {
    Image img;
    const std::pair<float, float> cases[] = {{-0.5f, 0.f}, {0.3f, 0.3f}, {1.7f, 1.f}, {NAN, 0.f}};
    for (auto [in, want] : cases) {
        img.SetFillAmount(in);
        EXPECT_EQ(img.fillAmount(), want) << in;
    }
}

TEST_F(UiTest, AnchoredRectanglesInAReferenceCanvas) {
    Load([] {
        GameObject* ui = GameObject::Create("UI");
        ui->AddComponent<Canvas>();
        // Top-right corner, 20 px in.
        Anchored(GameObject::Create("Corner", ui), {1, 1}, {1, 1}, {-20, -20}, {200, 100});
        // Stretched with a 40 px margin; a half-scale child centred in it.
        GameObject* panel = GameObject::Create("Panel", ui);
        auto* rt = panel->AddComponent<RectTransform>();
        rt->Stretch();
        rt->sizeDelta = {-80, -80};
        GameObject* inner = GameObject::Create("Inner", panel);
        Anchored(inner, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200});
        panel->transform().SetLocalScale(Vec3(0.5f, 0.5f, 1.f));
        // No RectTransform: fills its parent.
        GameObject::Create("Fill", inner);
    });
    EXPECT_EQ(At("UI/Corner")->GetComponent<RectTransform>()->canvasRect(), (Rect{1700, 960, 200, 100}));
    // The panel (40..1880 x 40..1040) is scaled by half about its centre (960, 540).
    UiElement panel, inner, fill;
    ASSERT_TRUE(UiSystem::ElementOf(At("UI/Panel"), panel));
    EXPECT_EQ(panel.rect, (Rect{500, 290, 920, 500}));
    ASSERT_TRUE(UiSystem::ElementOf(At("UI/Panel/Inner"), inner));
    EXPECT_EQ(inner.rect, (Rect{960 + 50 - 100, 540 - 50, 200, 100}));
    ASSERT_TRUE(UiSystem::ElementOf(At("UI/Panel/Inner/Fill"), fill));
    EXPECT_EQ(fill.rect, inner.rect);
    EXPECT_EQ(inner.screenRect, (Rect{910, 1080 - 590, 200, 100}));

    // A wider screen widens the canvas; the corner stays at the corner.
    UiSystem::SetScreenSize(2340, 1080);
    Canvas* canvas = At("UI")->GetComponent<Canvas>();
    float k = canvas->ScaleFactor(2340, 1080);
    EXPECT_NEAR(k, std::sqrt(2340.f / 1920.f), 1e-5);
    Rect corner = At("UI/Corner")->GetComponent<RectTransform>()->canvasRect();
    EXPECT_NEAR(corner.xMax(), 2340 / k - 20, 1e-3);
    EXPECT_NEAR(corner.yMax(), 1080 / k - 20, 1e-3);
}

TEST_F(UiTest, IgnoredButtonsRunNothing) {
    struct Case {
        const char* name;
        std::function<void(Button*)> spoil;
    };
    const Case cases[] = {
        {"not interactable", [](Button* b) { b->interactable = false; }},
        {"inactive parent", [](Button* b) { b->gameObject()->parent()->SetActive(false); }},
        {"disabled component", [](Button* b) { b->SetEnabled(false); }},
        {"locked group",
         [](Button* b) { b->gameObject()->parent()->AddComponent<CanvasGroup>()->interactable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load([] {
            GameObject* ui = GameObject::Create("UI");
            ui->AddComponent<Canvas>();
            MakeButton("Fire", GameObject::Create("Hud", ui), {0, 0}, {100, 100});
        });
        auto* b = At("UI/Hud/Fire")->GetComponent<Button>();
        int runs = 0;
        b->AddListener("Hud.Click", [&] { ++runs; });
        b->AddPointerDown("Hud.Down", [&] { ++runs; });
        b->AddPointerUp("Hud.Up", [&] { ++runs; });
        c.spoil(b);
        EXPECT_FALSE(b->Click());
        EXPECT_FALSE(b->PointerDown());
        EXPECT_FALSE(b->pressed());
        EXPECT_FALSE(b->PointerUp());
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(b->CurrentTint(), b->colors.disabledColor);
    }
}

TEST_F(UiTest, LabelsAndActiveButtonsInHierarchyOrder) {
    Load([] {
        GameObject* ui = GameObject::Create("UI");
        ui->AddComponent<Canvas>();
        GameObject* pause = GameObject::Create("Pause", ui);
        MakeButton("Resume", pause, {0, 0}, {10, 10});
        MakeButton("Home", pause, {0, 0}, {10, 10})->interactable = false;
        MakeButton("Fire", ui, {0, 0}, {10, 10});
        GameObject* off = GameObject::Create("Off", ui);
        MakeButton("Hidden", off, {0, 0}, {10, 10});
        off->SetActive(false);
        GameObject* other = GameObject::Create("Menu");
        MakeButton("Play", other, {0, 0}, {10, 10});
    });
    auto* fire = At("UI/Fire")->GetComponent<Button>();
    fire->AddPointerDown("GpUi.FireDown", [] {});
    fire->AddListener("Testing.ButtonClicked", [] {});
    fire->AddPointerUp("GpUi.FireUp", [] {});
    EXPECT_EQ(fire->Labels(),
              (std::vector<std::string>{"Testing.ButtonClicked", "GpUi.FireDown", "GpUi.FireUp"}));

    std::vector<std::string> paths;
    for (Button* b : Button::ActiveButtons()) paths.push_back(b->gameObject()->path());
    EXPECT_EQ(paths, (std::vector<std::string>{"UI/Pause/Resume", "UI/Pause/Home", "UI/Fire", "Menu/Play"}));
}

TEST_F(UiTest, ClickRunsBindingsInOrderAndSurvivesAThrowingOne) {
    Load([] {
        GameObject* ui = GameObject::Create("UI");
        ui->AddComponent<Canvas>();
        MakeButton("B", ui, {0, 0}, {10, 10});
    });
    auto* b = At("UI/B")->GetComponent<Button>();
    std::string order;
    b->AddListener("A.First", [&] { order += "1"; });
    b->AddListener("A.Broken", [] { throw MissingReference("reference not set"); });
    b->AddListener("A.Third", [&] { order += "3"; });
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(order, "13");
}

TEST_F(UiTest, SliderNotifiesOnlyOnChange) {
    Load([] {
        GameObject* ui = GameObject::Create("UI");
        ui->AddComponent<Canvas>();
        GameObject::Create("Music", ui)->AddComponent<Slider>();
    });
    auto* s = At("UI/Music")->GetComponent<Slider>();
    std::vector<float> got;
    s->AddListener("settings.MusicSliderValueChanged", [&](float v) { got.push_back(v); });
    s->SetValue(0.6f);
    s->SetValue(0.6f);  // same
    s->SetValue(3.f);   // clamps to 1
    s->SetValue(1.5f);  // clamps to 1 again: no change
    s->SetValueWithoutNotify(0.2f);
    EXPECT_EQ(s->value(), 0.2f);
    s->SetMaxValue(10.f);
    s->SetWholeNumbers(true);  // 0.2 rounds to 0
    s->SetValue(4.4f);
    s->interactable = false;
    EXPECT_FALSE(s->DragTo(7.f));
    s->SetValue(7.f);  // code may still set it
    EXPECT_EQ(got, (std::vector<float>{0.6f, 1.f, 0.f, 4.f, 7.f}));
    EXPECT_EQ(s->Labels(), std::vector<std::string>{"settings.MusicSliderValueChanged"});
}

TEST_F(UiTest, HitTestFindsTheTopmostHandler) {
    Load([] {
        GameObject* back = GameObject::Create("Back");
        back->AddComponent<Canvas>()->sortOrder = 0;
        MakeButton("Under", back, {0, 0}, {400, 400});
        Button* over = MakeButton("Over", back, {100, 100}, {100, 100});  // later sibling: on top
        GameObject* label = GameObject::Create("Label", over->gameObject());
        label->AddComponent<Text>();  // raycast target without a handler: the press goes up to Over
        MakeButton("Dead", back, {300, 300}, {100, 100})->GetComponent<Image>()->raycastTarget = false;

        GameObject* front = GameObject::Create("Front");
        front->AddComponent<Canvas>()->sortOrder = 5;
        GameObject* panel = GameObject::Create("Panel", front);  // blocks what is below it
        Anchored(panel, {0, 0}, {0, 0}, {1000, 0}, {500, 500});
        panel->AddComponent<Image>();
        GameObject* front2 = GameObject::Create("Front2");  // earlier in the hierarchy, lower order
        front2->AddComponent<Canvas>()->sortOrder = 1;
        MakeButton("Behind", front2, {1000, 0}, {100, 100});
    });
    // Screen y is down: canvas y 150 is screen y 1080 - 150.
    auto name = [](float x, float yUp) {
        UiHit h = UiSystem::HitTest(x, 1080 - yUp, 1920, 1080);
        return h ? h.handler->gameObject()->name : std::string("-");
    };
    EXPECT_EQ(name(50, 50), "Under");
    EXPECT_EQ(name(150, 150), "Over");
    EXPECT_EQ(name(350, 350), "Under");  // Dead is not a raycast target
    EXPECT_EQ(name(1050, 50), "-");      // the panel of the higher canvas covers Behind
    EXPECT_EQ(name(1800, 1000), "-");

    std::vector<std::string> order;
    UiSystem::Walk([&](const UiElement& e) { order.push_back(e.object->name); });
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "Under", "Over", "Label", "Dead", "Front2", "Behind",
                                               "Front", "Panel"}));
}

TEST_F(UiTest, PointerDispatchPressesInTheUiStepOfTheNextFrame) {
    Load([] {
        GameObject* ui = GameObject::Create("UI");
        ui->AddComponent<Canvas>();
        MakeButton("Fire", ui, {0, 0}, {200, 200});
        GameObject* s = GameObject::Create("Volume", ui);
        Anchored(s, {0, 0}, {0, 0}, {1000, 0}, {400, 50});
        s->AddComponent<Image>();
        s->AddComponent<Slider>();
    });
    auto* fire = At("UI/Fire")->GetComponent<Button>();
    std::string log;
    fire->AddPointerDown("Hud.FireDown", [&] { log += "d"; });
    fire->AddPointerUp("Hud.FireUp", [&] { log += "u"; });
    fire->AddListener("Hud.FireClick", [&] { log += "c"; });

    UiSystem::PointerDown(1, 100, 1000);
    EXPECT_EQ(log, "");
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(log, "d");
    EXPECT_TRUE(fire->pressed());
    UiSystem::PointerUp(1, 100, 1000);
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(log, "duc");
    EXPECT_FALSE(fire->pressed());

    // Dragged off the button before lifting: the up still goes to it, but it is no click.
    UiSystem::PointerDown(2, 100, 1000);
    UiSystem::PointerMove(2, 900, 500);
    UiSystem::PointerUp(2, 900, 500);
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(log, "ducdu");

    // A slider follows the drag across its width.
    auto* vol = At("UI/Volume")->GetComponent<Slider>();
    UiSystem::PointerDown(3, 1100, 1060);
    UiSystem::PointerMove(3, 1300, 1060);
    UiSystem::PointerMove(3, 2000, 1060);
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(vol->value(), 1.f);
    UiSystem::PointerMove(3, 1300, 1060);
    UiSystem::PointerUp(3, 1300, 1060);
    Engine::Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(vol->value(), 0.75f);
}

}  // namespace
