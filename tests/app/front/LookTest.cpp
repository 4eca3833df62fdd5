// Pictures of the test city at each GRAPHICS level against stored ones: what the renderer draws for a
// fixed scene and time stays the same, within a little driver rounding, until a change means it to
// (then MECHSHIFT_UPDATE_LOOK=1 writes the new pictures beside the test). Skips without GL.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "app/front/FrontEnd.h"
#include "app/front/Png.h"
#include "app/front/TestCity.h"
#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"

namespace {

// The city drawn at `quality` after half a second of its smoke, 320 x 180.
bool Draw(int quality, std::vector<uint8_t>& pixels, int& w, int& h) {
    eng::Engine::ResetForTests();
    std::string error;
    auto fe = front::FrontEnd::Open(front::FrontEnd::Config::Offscreen(320, 180), error);
    if (!fe) return false;
    GameOptions options;
    options.graphics = quality;
    options.renderScale = 100;
    fe->ApplySettings(options);
    eng::Engine::renderHook = [&] { fe->RenderFrame(); };
    front::RegisterTestCity(8);
    eng::SceneManager::LoadNow(front::kTestCityScene);
    for (int i = 0; i < 30; ++i) eng::Engine::Frame(1.0 / 60);
    pixels = fe->ReadFrame(w, h);
    eng::Engine::renderHook = nullptr;
    fe.reset();
    eng::Engine::ResetForTests();
    eng::Graphics::SetQuality(eng::GraphicsQuality::High);
    eng::Graphics::SetRenderScale(1.f);
    return true;
}

struct Difference {
    double mean = 0;  // mean absolute difference per channel, 0..255
    double far = 0;   // share of pixels with a channel more than 48 apart
};

Difference Compare(const std::vector<uint8_t>& a, const uint8_t* b, size_t pixels) {
    Difference d;
    size_t farCount = 0;
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            int diff = std::abs(static_cast<int>(a[i * 4 + c]) - static_cast<int>(b[i * 4 + c]));
            d.mean += diff;
            worst = std::max(worst, diff);
        }
        if (worst > 48) ++farCount;
    }
    d.mean /= static_cast<double>(pixels * 3);
    d.far = static_cast<double>(farCount) / static_cast<double>(pixels);
    return d;
}

TEST(Look, TheTestCityMatchesItsStoredPictureAtEachGraphicsLevel) {
    const char* names[] = {"low", "medium", "high"};
    const bool update = std::getenv("MECHSHIFT_UPDATE_LOOK") != nullptr;
    std::vector<std::vector<uint8_t>> drawn(3);
    for (int q = 0; q < 3; ++q) {
        int w = 0, h = 0;
        if (!Draw(q, drawn[q], w, h)) GTEST_SKIP() << "no GL here";
        const std::string path = std::string(MECHSHIFT_LOOK_DIR) + "/testcity-" + names[q] + ".png";
        if (update) {
            ASSERT_TRUE(front::WritePng(path, w, h, drawn[q])) << path;
            continue;
        }
        int sw = 0, sh = 0, channels = 0;
        uint8_t* stored = stbi_load(path.c_str(), &sw, &sh, &channels, 4);
        ASSERT_NE(stored, nullptr) << "no stored picture " << path;
        ASSERT_EQ(sw, w);
        ASSERT_EQ(sh, h);
        Difference d = Compare(drawn[q], stored, static_cast<size_t>(w) * static_cast<size_t>(h));
        stbi_image_free(stored);
        EXPECT_LT(d.mean, 2.0) << names[q];
        EXPECT_LT(d.far, 0.01) << names[q];
    }
    // The same scene and time draw the same bytes; the levels draw different pictures.
    std::vector<uint8_t> again;
    int w = 0, h = 0;
    ASSERT_TRUE(Draw(2, again, w, h));
    EXPECT_TRUE(again == drawn[2]);
    EXPECT_FALSE(drawn[0] == drawn[2]);
}

}  // namespace
