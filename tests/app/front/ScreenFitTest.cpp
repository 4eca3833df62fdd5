// Every screen of the front end at every UI scale on windows from a small laptop's to a phone's:
// its controls (and the coin counter) lie inside the window and none covers another, whatever scale
// the player picked; and the keys and the pad take the focus where a player looks next.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Commands.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiSystem.h"
#include "sdk/Platform.h"
#include "tests/app/Driven.h"

namespace {

struct Window {
    int width, height;
};
const Window kWindows[] = {{1280, 720}, {640, 360}, {2400, 1080}, {1024, 768}, {1920, 1080}};
const float kScales[] = {0.75f, 1.f, 1.15f, 1.5f};

bool Inside(const eng::Rect& r, const Window& w) {
    const float slack = 0.5f;
    return r.x >= -slack && r.y >= -slack && r.xMax() <= static_cast<float>(w.width) + slack &&
           r.yMax() <= static_cast<float>(w.height) + slack;
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    // A pixel's touch is not a cover.
    const float slack = 1.f;
    return a.x + slack < b.xMax() && b.x + slack < a.xMax() && a.y + slack < b.yMax() &&
           b.y + slack < a.yMax();
}

bool Contains(const eng::Rect& outer, const eng::Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() &&
           inner.yMax() <= outer.yMax();
}

// The nearest focus group (or canvas) above an object: controls of one group are on screen together.
eng::GameObject* GroupOf(eng::GameObject* o) {
    eng::GameObject* canvas = nullptr;
    for (eng::GameObject* p = o; p; p = p->parent()) {
        if (auto* g = p->GetComponent<eng::FocusGroup>(); g && g->enabled()) return p;
        if (p->GetComponent<eng::Canvas>()) canvas = p;
    }
    return canvas;
}

struct Item {
    eng::GameObject* object;
    eng::Rect rect;
};

bool Below(const eng::GameObject* o, const eng::GameObject* above) {
    for (const eng::GameObject* p = o; p; p = p->parent())
        if (p == above) return true;
    return false;
}

// The controls of the screen on top (the focus's group) and the coin counter of its canvas, laid out
// for the window size and scale set now; a control hidden whole under something drawn over it (the
// robot battles page under the story page) is not on screen.
std::vector<Item> ScreenItems() {
    std::vector<Item> out;
    eng::Selectable* focus = eng::UiFocus::Current();
    if (!focus) return out;
    eng::GameObject* group = GroupOf(focus->gameObject());
    const eng::Vec2 screen = eng::UiSystem::screenSize();
    std::vector<Item> candidates, covers;
    std::vector<size_t> coversBefore;  // how many covers were drawn before each candidate
    eng::UiSystem::Walk(screen.x, screen.y, [&](const eng::UiElement& e) {
        if (e.blocksRaycasts)
            for (auto* g : e.object->GetComponents<eng::Graphic>())
                if (g->enabled() && g->raycastTarget) {
                    covers.push_back({e.object, e.screenRect});
                    break;
                }
        if (e.alpha <= 0.01f) return;
        bool control = false;
        for (auto* s : e.object->GetComponents<eng::Selectable>())
            if (s->IsInteractable() && e.interactable) control = true;
        const bool coins = e.object->name == "Coins";
        if ((control || coins) && GroupOf(e.object) == group) {
            candidates.push_back({e.object, e.screenRect});
            coversBefore.push_back(covers.size());
        }
    });
    for (size_t i = 0; i < candidates.size(); ++i) {
        bool hidden = false;
        for (size_t j = coversBefore[i]; j < covers.size() && !hidden; ++j)
            hidden = !Below(covers[j].object, candidates[i].object) &&
                     !Below(candidates[i].object, covers[j].object) &&
                     Contains(covers[j].rect, candidates[i].rect);
        if (!hidden) out.push_back(candidates[i]);
    }
    return out;
}

// What is wrong with the screen on top at every window and scale; empty when nothing is.
std::string CheckScreen(const std::string& screenName) {
    std::ostringstream faults;
    for (const Window& w : kWindows)
        for (float scale : kScales) {
            eng::UiSystem::SetScreenSize(static_cast<float>(w.width), static_cast<float>(w.height));
            sdk::Platform::SetDisplay(w.width, w.height, 96.f);
            eng::Canvas::uiScale = scale;
            driven::Frame();  // dialogs keep clear of banners at the end of a frame
            std::vector<Item> items = ScreenItems();
            const std::string where = screenName + " at " + std::to_string(w.width) + "x" +
                                      std::to_string(w.height) + " " + std::to_string(int(scale * 100)) +
                                      "%: ";
            if (items.empty()) faults << where << "nothing on screen\n";
            for (size_t i = 0; i < items.size(); ++i) {
                if (!Inside(items[i].rect, w))
                    faults << where << items[i].object->path() << " leaves the window\n";
                for (size_t j = i + 1; j < items.size(); ++j) {
                    const eng::Rect &a = items[i].rect, &b = items[j].rect;
                    // A control laid on another on purpose (a locked card's UNLOCK on its lock).
                    if (Contains(a, b) || Contains(b, a)) continue;
                    if (Overlap(a, b))
                        faults << where << items[i].object->path() << " and " << items[j].object->path()
                               << " overlap\n";
                }
            }
        }
    eng::UiSystem::SetScreenSize(1920.f, 1080.f);
    sdk::Platform::ResetForTests();
    eng::Canvas::uiScale = 1.f;
    driven::Frame();
    return faults.str();
}

class ScreenFit : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(run_.Start("fit", 5, std::nullopt, error)) << error;
    }
    void Check(const std::string& name) { EXPECT_EQ(CheckScreen(name), "") << name; }
    static bool Tap(const std::string& label) { return driven::Tap(label, 20.0); }
    static void Settle() {
        driven::Until(1.5, [] { return false; });
    }
    static bool Shown(const std::string& label) {
        return driven::Until(10, [&] { return driven::Button(label) != nullptr; });
    }

    driven::Run run_;
};

TEST_F(ScreenFit, EveryFrontEndScreenKeepsItsControlsInTheWindowApart) {
    ASSERT_TRUE(Shown("ConsentScript.YesClicked"));
    Check("consent");
    ASSERT_TRUE(Tap("ConsentScript.YesClicked"));
    ASSERT_TRUE(Shown("welcomebonus.Onclaim"));
    Check("welcome bonus");
    ASSERT_TRUE(Tap("welcomebonus.Onclaim"));
    ASSERT_TRUE(Shown("MainMenuHandler.PlayButtonClicked"));
    Settle();
    Check("main menu");

    ASSERT_TRUE(Tap("SettingsButton"));
    ASSERT_TRUE(Shown("settings.OptionsClicked"));
    Check("settings");
    ASSERT_TRUE(Tap("settings.OptionsClicked"));
    for (const char* tab : {"OptionsDisplayTab", "OptionsControlsTab", "OptionsKeysTab"}) {
        ASSERT_TRUE(Tap(tab));
        driven::Frame();
        Check(std::string("options ") + tab);
    }
    ASSERT_TRUE(Tap("OptionsBackButton"));
    ASSERT_TRUE(Tap("settings.BackButtonClicked"));
    Settle();  // back reloads the menu
    ASSERT_TRUE(Shown("AboutUsButton"));
    ASSERT_TRUE(Tap("AboutUsButton"));
    ASSERT_TRUE(Shown("AboutBackButton"));
    Check("about us");
    ASSERT_TRUE(Tap("AboutBackButton"));
    Settle();

    ASSERT_TRUE(Tap("MainMenuHandler.PlayButtonClicked"));
    ASSERT_TRUE(Shown("SkipTutorialOfferButton"));
    Check("tutorial offer");
    ASSERT_TRUE(Tap("SkipTutorialOfferButton"));
    ASSERT_TRUE(Shown("LevelCard0"));
    Check("level selection");
    ASSERT_TRUE(driven::Until(5, [] {
        eng::Button* b = driven::Button("ContractsButton");
        if (!b) return false;
        b->SubmitPress();
        b->SubmitRelease();
        return true;
    }));
    ASSERT_TRUE(Shown("StoryLevelsButton"));
    Check("robot battles");
    ASSERT_TRUE(Tap("StoryLevelsButton"));

    ASSERT_TRUE(Tap("LevelCard0"));
    ASSERT_TRUE(Shown("BuyButton"));
    Check("robot selection");
    ASSERT_TRUE(Tap("BuyButton"));
    ASSERT_TRUE(Shown("YesButton"));
    Check("buy question");
    ASSERT_TRUE(Tap("YesButton"));
    ASSERT_TRUE(Shown("PurchaseOkButton"));
    Check("purchased");
    ASSERT_TRUE(Tap("PurchaseOkButton"));
}

// Routes of the keys and the pad: where the focus goes from a control, one direction at a time.
TEST_F(ScreenFit, TheFocusGoesWhereThePlayerLooksNext) {
    using eng::NavDirection;
    auto focused = [](const std::string& label) {
        eng::Selectable* at = eng::UiFocus::Current();
        return at && at == driven::Button(label) ? std::string() : at ? at->gameObject()->path() : "nothing";
    };
    // From a control, one step: where it lands ("" when that is `to`, else where it went).
    auto step = [&](const std::string& from, NavDirection d, const std::string& to) {
        eng::Button* start = driven::Button(from);
        if (!start) return "no " + from;
        eng::UiFocus::Focus(start);
        eng::UiFocus::Move(d);
        return focused(to);
    };
    ASSERT_TRUE(Tap("ConsentScript.YesClicked"));
    ASSERT_TRUE(Tap("welcomebonus.Onclaim"));
    ASSERT_TRUE(Shown("SettingsButton"));
    Settle();
    ASSERT_TRUE(Tap("SettingsButton"));
    ASSERT_TRUE(Tap("settings.OptionsClicked"));
    ASSERT_TRUE(Shown("OptionsBackButton"));
    struct Route {
        const char *page, *from;
        NavDirection direction;
        const char* to;
    };
    const Route options[] = {
        {"OptionsDisplayTab", "OptionsDisplayTab", NavDirection::Down, "FullscreenButton"},
        {"OptionsDisplayTab", "FullscreenButton", NavDirection::Up, "OptionsDisplayTab"},
        {"OptionsDisplayTab", "OptionsDisplayTab", NavDirection::Right, "OptionsControlsTab"},
        {"OptionsControlsTab", "OptionsControlsTab", NavDirection::Down, "MouseLookButton"},
        {"OptionsControlsTab", "MouseLookButton", NavDirection::Up, "OptionsControlsTab"},
        {"OptionsKeysTab", "OptionsControlsTab", NavDirection::Left, "OptionsDisplayTab"},
        {"OptionsKeysTab", "OptionsControlsTab", NavDirection::Right, "OptionsKeysTab"},
        {"OptionsKeysTab", "OptionsKeysTab", NavDirection::Down, "KeyMoveForward"},
    };
    for (const Route& r : options) {
        ASSERT_TRUE(Tap(r.page));
        driven::Frame();
        EXPECT_EQ(step(r.from, r.direction, r.to), "") << r.page << ": " << r.from << " -> " << r.to;
    }
    ASSERT_TRUE(Tap("OptionsBackButton"));
    ASSERT_TRUE(Tap("settings.BackButtonClicked"));
    Settle();

    // Level selection: into a locked card its UNLOCK first, then its lock; a card opened by a video
    // keeps the focus when the video is gone.
    ASSERT_TRUE(Tap("MainMenuHandler.PlayButtonClicked"));
    ASSERT_TRUE(Tap("SkipTutorialOfferButton"));
    ASSERT_TRUE(Shown("LevelCard0"));
    EXPECT_EQ(step("LevelCard0", NavDirection::Right, "WatchVideo1"), "");
    EXPECT_EQ(step("WatchVideo1", NavDirection::Up, "Lock1"), "");
    EXPECT_EQ(step("WatchVideo1", NavDirection::Right, "WatchVideo2"), "");
    eng::UiFocus::Focus(driven::Button("WatchVideo3"));
    ASSERT_TRUE(Tap("WatchVideo3"));
    std::string error;
    ASSERT_TRUE(driven::Until(2, [] { return driven::Button("AdPanel.CloseClicked") != nullptr; }));
    ASSERT_TRUE(eng::Commands::Dispatch("ad", {"complete"}, error)) << error;
    ASSERT_TRUE(driven::Until(2, [] { return driven::Button("AdPanel.CloseClicked") == nullptr; }));
    driven::Frame();
    EXPECT_EQ(focused("LevelCard3"), "");

    // A purchase made, its dialog's OK leads to SELECT, as the dialog says.
    ASSERT_TRUE(Tap("LevelCard0"));
    ASSERT_TRUE(Tap("BuyButton"));
    ASSERT_TRUE(Tap("YesButton"));
    ASSERT_TRUE(Shown("PurchaseOkButton"));
    EXPECT_EQ(focused("PurchaseOkButton"), "");
    ASSERT_TRUE(Tap("PurchaseOkButton"));
    driven::Frame();
    EXPECT_EQ(focused("SelectButton"), "");
}

}  // namespace
