// Mip chains kept in the asset cache: a picture drawn shrunk (so its lower levels show) looks the
// same, pixel for pixel, whether the driver filtered its levels or a later front end read them back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/front/FrontEnd.h"
#include "app/front/MipCache.h"
#include "content/services/AssetCache.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// An odd-sized picture of fine stripes: each level below the first averages it differently.
eng::TexturePtr Stripes() {
    auto t = std::make_shared<eng::Texture>();
    t->name = "stripes";
    t->width = 75;
    t->height = 45;
    t->pixels.resize(75 * 45 * 4);
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 75; ++x) {
            uint8_t* p = &t->pixels[(static_cast<size_t>(y) * 75 + x) * 4];
            p[0] = static_cast<uint8_t>((x % 3) * 120);
            p[1] = static_cast<uint8_t>((y % 2) * 200);
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) % 256);
            p[3] = 255;
        }
    return t;
}

// One frame of the picture at a fifth of its size, with the counts of chains made and reused.
struct Drawn {
    std::vector<uint8_t> pixels;
    int made = 0, reused = 0;
};

bool Draw(Drawn& out) {
    eng::Engine::ResetForTests();
    std::string error;
    auto fe = front::FrontEnd::Open(front::FrontEnd::Config::Offscreen(160, 90), error);
    if (!fe) return false;
    eng::Engine::renderHook = [&] { fe->RenderFrame(); };
    static eng::TexturePtr picture;
    picture = Stripes();
    eng::SceneManager::Register("Shrunk", [](eng::Scene&) {
        eng::GameObject* ui = eng::GameObject::Create("HUD");
        ui->AddComponent<eng::Canvas>()->referenceResolution = {160, 90};
        eng::GameObject* o = eng::GameObject::Create("Picture", ui);
        auto* rt = o->AddComponent<eng::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {10, 10};
        rt->sizeDelta = {15, 9};
        o->AddComponent<eng::Image>()->sprite = picture;
    });
    eng::SceneManager::LoadNow("Shrunk");
    eng::Engine::Frame(1.0 / 60);
    int w = 0, h = 0;
    out.pixels = fe->ReadFrame(w, h);
    out.made = front::gl::MipCache::Current().made();
    out.reused = front::gl::MipCache::Current().reused();
    eng::Engine::renderHook = nullptr;
    fe.reset();  // writes the chains it made
    picture.reset();
    eng::Engine::ResetForTests();
    return true;
}

TEST(MipCache, ALaterFrontEndDrawsTheSameLevelsFromTheCache) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / ("mips-" + std::to_string(getpid()));
    fs::remove_all(dir);
    content::AssetCache::SetDirectory(dir.string());
    Drawn first, second;
    bool drawn = Draw(first) && Draw(second);
    content::AssetCache::SetDirectory({});
    if (!drawn) GTEST_SKIP() << "no GL here";
    EXPECT_GE(first.made, 1);
    EXPECT_EQ(first.reused, 0);
    EXPECT_TRUE(fs::exists(dir / front::gl::MipCache::kFileName));
    EXPECT_EQ(second.made, 0);
    EXPECT_GE(second.reused, 1);
    ASSERT_EQ(first.pixels.size(), second.pixels.size());
    EXPECT_TRUE(first.pixels == second.pixels);
    fs::remove_all(dir);
}

// A kept file whose chains went black (a driver once read them back empty) is not served: the levels
// are made again, the picture looks as it should, and the file is mended for the next start.
TEST(MipCache, StoredLevelsThatDoNotMatchTheirPictureAreMadeAgain) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / ("mips-black-" + std::to_string(getpid()));
    fs::remove_all(dir);
    content::AssetCache::SetDirectory(dir.string());
    Drawn first, second, third;
    bool drawn = Draw(first);
    const std::string stamp = front::gl::MipCache::Current().stamp();
    auto entries = content::AssetCache::Read(front::gl::MipCache::kFileName, stamp);
    std::vector<content::AssetCache::EntryView> views;
    for (auto& e : entries) {
        std::fill(e.data.begin(), e.data.end(), uint8_t{0});
        views.push_back({e.key, e.meta, e.data.data(), e.data.size()});
    }
    bool blackened =
        !entries.empty() && content::AssetCache::Write(front::gl::MipCache::kFileName, views, stamp);
    drawn = drawn && Draw(second) && Draw(third);
    content::AssetCache::SetDirectory({});
    if (!drawn) GTEST_SKIP() << "no GL here";
    ASSERT_TRUE(blackened);
    EXPECT_EQ(second.reused, 0);
    EXPECT_GE(second.made, 1);
    EXPECT_TRUE(first.pixels == second.pixels);
    EXPECT_EQ(third.made, 0);
    EXPECT_GE(third.reused, 1);
    EXPECT_TRUE(first.pixels == third.pixels);
    fs::remove_all(dir);
}

}  // namespace
