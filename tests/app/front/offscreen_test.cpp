// The front end drawing real frames offscreen. Needs a display (Xvfb in CI) or an EGL-capable Mesa;
// skips when neither is there.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/front/FrontEnd.h"
#include "engine/core/Engine.h"

namespace {

struct Pixel {
    int r, g, b;
};

Pixel At(const std::vector<uint8_t>& px, int w, int x, int y) {
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
}

class Offscreen : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Engine::ResetForTests();
        front::FrontEnd::Config config;
        config.window.width = 640;
        config.window.height = 360;
        config.window.hidden = true;
        config.window.vsync = false;
        config.offscreen = true;
        std::string error;
        fe_ = front::FrontEnd::Open(config, error);
        if (!fe_) GTEST_SKIP() << "no GL here: " << error;
        eng::Engine::renderHook = [this] { fe_->RenderFrame(); };
    }
    void TearDown() override {
        eng::Engine::renderHook = nullptr;
        fe_.reset();
        eng::Engine::ResetForTests();
    }
    std::unique_ptr<front::FrontEnd> fe_;
};

TEST_F(Offscreen, DrawsAFrameAndSavesIt) {
    eng::SceneManager::Register("Empty", [](eng::Scene&) {});
    eng::SceneManager::LoadNow("Empty");
    fe_->ShowToast("Screenshot saved");
    eng::Engine::Frame(1.0 / 60);
    int w = 0, h = 0;
    auto px = fe_->ReadFrame(w, h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 360);
    // Sky: lighter at the horizon than at the top.
    Pixel top = At(px, w, 5, 2), low = At(px, w, 5, h - 5);
    EXPECT_GT(low.r + low.g, top.r + top.g);
    // The toast's dark box sits at the bottom centre, with light text inside it.
    int dark = 0, bright = 0;
    for (int x = w / 4; x < 3 * w / 4; ++x)
        for (int y = h - 90 * h / 720; y < h - 46 * h / 720; ++y) {
            Pixel p = At(px, w, x, y);
            if (p.r + p.g + p.b < 150) ++dark;
            if (p.r > 180 && p.b > 180) ++bright;
        }
    EXPECT_GT(dark, 500);
    EXPECT_GT(bright, 10);

    std::string path = ::testing::TempDir() + "offscreen.png";
    ASSERT_TRUE(fe_->SaveScreenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
