// Every level's objective fits the objective dialog in at most three lines at 1280 x 720, whichever
// input names its controls: the words laid out with the game's own font at the size the dialog's
// label gets on that window.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/front/Font.h"
#include "content/gameplay/HudAids.h"
#include "content/gameplay/LevelData.h"
#include "game/hud/ControlPrompts.h"

namespace {

TEST(ObjectiveText, EveryLevelsObjectiveTakesAtMostThreeLinesAt1280x720) {
    std::string error;
    auto font = front::Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error);
    ASSERT_TRUE(font) << error;
    content::LoadControlPhrases();
    // The objective label: 960 x 260 canvas units at 40, on a 1920 x 1080 canvas that expands.
    const float k = std::min(1280.f / 1920.f, 720.f / 1080.f);
    const int px = static_cast<int>(40.f * k + 0.5f);
    front::TextBox box{0.f, 0.f, 960.f * k, 260.f * k, front::HAlign::Center, front::VAlign::Middle, true};
    for (const content::LevelRecord& r : content::LoadLevelRecords())
        for (InputKind kind : {InputKind::Touch, InputKind::KeyboardMouse, InputKind::Gamepad}) {
            std::vector<std::string> texts{ControlPrompts::Expand(r.objective, kind)};
            // With the mouse look only while its button is held, the look is named at its longest.
            if (size_t at = texts[0].find("move the mouse");
                kind == InputKind::KeyboardMouse && at != std::string::npos)
                texts.push_back(
                    std::string(texts[0]).replace(at, 14, "move the mouse with the right button held"));
            for (const std::string& text : texts) {
                std::vector<front::GlyphQuad> quads;
                const int lines = font->Layout(text, px, box, quads);
                EXPECT_LE(lines, 3) << lines << " lines for level " << r.level << ": " << text;
            }
        }
}

}  // namespace
