// Labels keep their words whole: a word too wide for its box shrinks the label instead of breaking
// ("ROBO/T" in the robot button), measured with the game's own fonts.
#include <gtest/gtest.h>

#include "app/front/Font.h"
#include "app/front/TextFit.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/state/GameConstants.h"

namespace {

std::unique_ptr<front::Font> Load(const char* path) {
    std::string error;
    auto font = front::Font::Load(path, error);
    EXPECT_TRUE(font) << error;
    return font;
}

struct Fonts {
    std::unique_ptr<front::Font> regular = Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    std::unique_ptr<front::Font> bold = Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    std::function<float(const std::string&, int)> Measure(bool isBold) {
        front::Font* f = isBold ? bold.get() : regular.get();
        return [f](const std::string& s, int size) { return f->Measure(s, size); };
    }
};

TEST(LabelFit, AWordTooWideShrinksTheLabelAndNothingElseChanges) {
    Fonts fonts;
    ASSERT_TRUE(fonts.bold);
    auto measure = fonts.Measure(true);
    struct Case {
        const char* text;
        int size;
        float width;
        bool shrinks;
    };
    const Case cases[] = {
        {"ROBOT", 44, 130.f, true},       // one word wider than its disc
        {"FIRE", 78, 230.f, false},       // fits as authored
        {"TAKE OFF", 44, 130.f, false},   // two words that each fit: the line breaks between them
        {"LAND HERE", 44, 130.f, false},  //
        {"CARRY TO THE HOSPITAL  85 m", 40, 150.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int fitted = front::FitWordsToWidth(c.text, c.size, c.width, measure);
        EXPECT_EQ(fitted < c.size, c.shrinks);
        // The widest word fits, and one size up it would not (no needless shrinking).
        std::string widest;
        for (std::string w : {std::string("ROBOT"), std::string("FIRE"), std::string("TAKE"),
                              std::string("HERE"), std::string("HOSPITAL")})
            if (std::string(c.text).find(w) != std::string::npos &&
                measure(w, fitted) > measure(widest, fitted))
                widest = w;
        EXPECT_LE(measure(widest, fitted), c.width);
        if (c.shrinks) {
            EXPECT_GT(measure(widest, fitted + 1), c.width);
        }
    }
    // Nothing to fit into: left as it is; a box narrower than any glyph: the smallest size.
    EXPECT_EQ(front::FitWordsToWidth("BOOST", 30, 0.f, measure), 30);
    EXPECT_EQ(front::FitWordsToWidth("BOOST", 30, 1.f, measure), 4);
}

// Every label on a button of the game scene, as built: each word fits its box at the size drawn, at
// the window sizes players use.
TEST(LabelFit, EveryButtonLabelOfTheHudKeepsItsWordsWhole) {
    Fonts fonts;
    ASSERT_TRUE(fonts.bold && fonts.regular);
    eng::Engine::ResetForTests();
    eng::Input::Reset();
    eng::PlayerPrefs::OpenInMemory();
    GameConstants::ResetForTests();
    content::RegisterScenes();
    GameConstants::currentLevel = 3;
    GameConstants::PlayLevel = true;
    eng::SceneManager::LoadNow("GamePlay");

    int labels = 0;
    std::vector<eng::GameObject*> todo;
    for (auto& root : eng::SceneManager::Current()->roots()) todo.push_back(root.get());
    while (!todo.empty()) {
        eng::GameObject* o = todo.back();
        todo.pop_back();
        for (int i = 0; i < o->childCount(); ++i) todo.push_back(o->GetChild(i));
        if (!o->GetComponent<eng::Button>()) continue;
        for (eng::Text* t : o->GetComponentsInChildren<eng::Text>(true)) {
            auto* rt = t->gameObject()->GetComponent<eng::RectTransform>();
            // Labels sit at a point of their button with a size of their own (most are not shown yet,
            // so their laid-out rectangle is not known).
            if (!rt || t->text.empty() || rt->anchorMin != rt->anchorMax) continue;
            auto measure = fonts.Measure(t->bold);
            ++labels;
            // At the reference canvas and the window sizes players use (1280 x 720 is two thirds).
            for (float scale : {1.f, 2.f / 3.f, 0.5f}) {
                const float width = rt->sizeDelta.x * scale;
                const int authored =
                    std::max(1, static_cast<int>(static_cast<float>(t->fontSize) * scale + 0.5f));
                const int size = front::FitWordsToWidth(t->text, authored, width, measure);
                SCOPED_TRACE(t->gameObject()->path() + " \"" + t->text + "\" at " + std::to_string(scale));
                std::string word;
                for (char ch : t->text + " ") {
                    if (ch != ' ' && ch != '\n') {
                        word += ch;
                        continue;
                    }
                    if (!word.empty()) {
                        EXPECT_LE(measure(word, size), width) << word;
                    }
                    word.clear();
                }
            }
        }
    }
    EXPECT_GT(labels, 20);
    eng::SceneManager::Unload();
    eng::UiSystem::Reset();
    eng::Engine::ResetForTests();
}

}  // namespace
