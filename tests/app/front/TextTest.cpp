#include <gtest/gtest.h>

#include "app/front/Font.h"
#include "app/front/FramePacer.h"
#include "app/front/LogFile.h"
#include "app/front/Png.h"
#include "app/platform/FontLookup.h"

namespace {

std::unique_ptr<front::Font> LoadFont() {
    std::string error;
    front::UiFontFiles files;
    EXPECT_TRUE(front::FindUiFonts(files, error)) << error;
    auto font = front::Font::Load(files.regular, error);
    EXPECT_TRUE(font) << error;
    return font;
}

TEST(FontLookup, FindsBothFacesThroughFontconfig) {
    front::UiFontFiles files;
    std::string error;
    ASSERT_TRUE(front::FindUiFonts(files, error)) << error;
    EXPECT_NE(files.regular, files.bold);
    EXPECT_TRUE(front::Font::Load(files.regular, error)) << error;
    EXPECT_TRUE(front::Font::Load(files.bold, error)) << error;
}

// What the player reads when the desktop has no usable font: the face looked for and what to install.
TEST(FontLookup, NoFontIsAClearError) {
    struct Case {
        const char* what;
        front::FontMatcher match;
        const char* says;
    };
    const Case cases[] = {
        {"fontconfig knows no font", [](const std::string&) { return std::string(); },
         "no font found through fontconfig for \"DejaVu Sans\""},
        {"it names a file that is gone",
         [](const std::string&) { return std::string("/nonexistent/Gone.ttf"); },
         "it named /nonexistent/Gone.ttf, which is not a file"},
        {"only the bold face is missing",
         [](const std::string& p) {
             return p.find("bold") == std::string::npos ? front::FontconfigMatch(p) : std::string();
         },
         "\"DejaVu Sans:weight=bold\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        front::UiFontFiles files;
        std::string error;
        EXPECT_FALSE(front::FindUiFonts(files, error, c.match));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("install a TrueType font"), std::string::npos) << error;
    }
}

TEST(Text, WrapsAtWordsAndAligns) {
    auto font = LoadFont();
    ASSERT_TRUE(font);
    const int size = 20;
    float word = font->Measure("Rescue", size);
    ASSERT_GT(word, 20.f);

    struct Case {
        const char* name;
        front::HAlign h;
        front::VAlign v;
    };
    for (Case c : {Case{"left-top", front::HAlign::Left, front::VAlign::Top},
                   Case{"centre-middle", front::HAlign::Center, front::VAlign::Middle},
                   Case{"right-bottom", front::HAlign::Right, front::VAlign::Bottom}}) {
        SCOPED_TRACE(c.name);
        front::TextBox box{100, 50, word * 1.5f, 200, c.h, c.v, true};
        std::vector<front::GlyphQuad> quads;
        // Two words that do not fit on one line of 1.5 words.
        int lines = font->Layout("Rescue Rescue", size, box, quads);
        EXPECT_EQ(lines, 2);
        ASSERT_EQ(quads.size(), 12u);  // the space between the words draws nothing
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (auto& q : quads) {
            minX = std::min(minX, q.x0), maxX = std::max(maxX, q.x1);
            minY = std::min(minY, q.y0), maxY = std::max(maxY, q.y1);
        }
        EXPECT_GE(minX, box.x - 2);
        EXPECT_LE(maxX, box.x + box.width + 2);
        EXPECT_GE(minY, box.y);
        EXPECT_LE(maxY, box.y + box.height);
        float slack = box.width - word;
        if (c.h == front::HAlign::Left) {
            EXPECT_LT(minX, box.x + 3);
        }
        if (c.h == front::HAlign::Center) {
            EXPECT_NEAR(minX - box.x, slack / 2, 4);
        }
        if (c.h == front::HAlign::Right) {
            EXPECT_GT(maxX, box.x + box.width - 4);
        }
        if (c.v == front::VAlign::Top) {
            EXPECT_LT(minY - box.y, size);
        }
        if (c.v == front::VAlign::Bottom) {
            EXPECT_LT(box.y + box.height - maxY, size);
        }
    }
}

TEST(Text, UnknownAndMalformedCharactersStillDraw) {
    auto font = LoadFont();
    ASSERT_TRUE(font);
    // U+4E2D is not baked, and a lone continuation byte is not UTF-8: both show as the replacement.
    std::vector<uint32_t> cps = front::DecodeUtf8("a\xC3\xA9\xE4\xB8\xAD\x80\xE2");
    EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xE9, 0x4E2D, 0xFFFD, 0xFFFD}));
    std::vector<front::GlyphQuad> quads;
    font->Layout("\xE4\xB8\xAD\x80", 16, {0, 0, 0, 0}, quads);
    EXPECT_EQ(quads.size(), 2u);
}

TEST(FramePacer, HoldsTheCapWithoutDrift) {
    front::FramePacer pacer;
    EXPECT_EQ(pacer.DelayBeforeNextFrame(5.0), 0);  // no cap: never waits
    pacer.SetCap(50);
    double t = 10.0;
    EXPECT_EQ(pacer.DelayBeforeNextFrame(t), 0);
    // Frames that take 5 ms: each waits for the rest of its 20 ms slot, oversleeping 1 ms each time.
    for (int i = 0; i < 100; ++i) {
        t += 0.005;
        double d = pacer.DelayBeforeNextFrame(t);
        t += d + 0.001;
    }
    EXPECT_NEAR(t - 10.0, 100 * 0.02 + 0.001, 0.002);
    // A long stall starts a new schedule instead of running frames back to back.
    EXPECT_EQ(pacer.DelayBeforeNextFrame(t + 1.0), 0);
    EXPECT_NEAR(pacer.DelayBeforeNextFrame(t + 1.001), 0.019, 1e-9);
}

TEST(LogFile, StateDirectoryFollowsXdg) {
    EXPECT_EQ(front::StateDirFor("/x/state", "/home/p"), "/x/state/mechshift");
    EXPECT_EQ(front::StateDirFor("relative", "/home/p"), "/home/p/.local/state/mechshift");
    EXPECT_EQ(front::StateDirFor(nullptr, "/home/p"), "/home/p/.local/state/mechshift");
    EXPECT_EQ(front::StateDirFor("", nullptr), "");
}

TEST(Png, RefusesShortBuffersAndUnwritablePaths) {
    std::vector<uint8_t> px(4 * 4 * 4, 200);
    EXPECT_FALSE(front::WritePng("/nonexistent-dir/x.png", 4, 4, px));
    EXPECT_FALSE(front::WritePng(::testing::TempDir() + "short.png", 8, 8, px));
    EXPECT_TRUE(front::WritePng(::testing::TempDir() + "ok.png", 4, 4, px));
    EXPECT_EQ(front::ScreenshotFileName(0).substr(0, 11), "screenshot-");
}

}  // namespace
