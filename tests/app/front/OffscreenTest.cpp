// The front end drawing real frames offscreen. Needs a display (Xvfb in CI) or an EGL-capable Mesa;
// skips when neither is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/front/FrontEnd.h"
#include "app/front/ScreenEffects.h"
#include "app/front/TestCity.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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
        auto config = front::FrontEnd::Config::Offscreen(640, 360);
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

// A canvas of 640 × 360 reference pixels, so canvas and frame pixels coincide.
eng::GameObject* Element(const char* name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size) {
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

TEST_F(Offscreen, CanvasElementsStandWhereTheLayoutSays) {
    eng::SceneManager::Register("Hud", [](eng::Scene&) {
        eng::GameObject* ui = eng::GameObject::Create("HUD");
        ui->AddComponent<eng::Canvas>()->referenceResolution = {640, 360};
        // A health bar at half: red on the left half of its rectangle only.
        auto* bar = Element("Bar", ui, {20, 300}, {200, 20})->AddComponent<eng::Image>();
        bar->color = {1, 0, 0, 1};
        bar->type = eng::Image::Type::Filled;
        bar->SetFillAmount(0.5f);
        // A cooldown pie at a quarter, clockwise from the top: the top-right quadrant only.
        auto* pie = Element("Pie", ui, {300, 200}, {100, 100})->AddComponent<eng::Image>();
        pie->color = {0, 1, 0, 1};
        pie->type = eng::Image::Type::Filled;
        pie->fillMethod = eng::Image::FillMethod::Radial360;
        pie->fillOrigin = 2;
        pie->SetFillAmount(0.25f);
        // A white button that is not interactable: drawn in its disabled tint, half transparent grey.
        eng::GameObject* b = Element("Button", ui, {500, 20}, {100, 60});
        b->AddComponent<eng::Image>();
        b->AddComponent<eng::Button>()->interactable = false;
        // A label: dark glyph pixels inside its rectangle.
        auto* t = Element("Label", ui, {20, 20}, {300, 60})->AddComponent<eng::Text>();
        t->text = "KILLS 3/10";
        t->fontSize = 40;
        t->color = {0, 0, 0, 1};
    });
    eng::SceneManager::LoadNow("Hud");
    eng::Engine::Frame(1.0 / 60);
    int w = 0, h = 0;
    auto px = fe_->ReadFrame(w, h);
    auto red = [&](int x, int y) {  // canvas coordinates, y up
        Pixel p = At(px, w, x, h - 1 - y);
        return p.r > 200 && p.g < 60 && p.b < 60;
    };
    auto green = [&](int x, int y) {
        Pixel p = At(px, w, x, h - 1 - y);
        return p.g > 200 && p.r < 60;
    };
    EXPECT_TRUE(red(30, 310));
    EXPECT_TRUE(red(110, 310));
    EXPECT_FALSE(red(130, 310));
    EXPECT_FALSE(red(210, 310));
    EXPECT_TRUE(green(370, 280));   // top right
    EXPECT_FALSE(green(330, 280));  // top left
    EXPECT_FALSE(green(370, 220));  // bottom right
    Pixel disabled = At(px, w, 550, h - 1 - 50);
    Pixel sky = At(px, w, 450, h - 1 - 50);
    EXPECT_LT(disabled.r, 250);
    EXPECT_GT(disabled.r, sky.r - 5);  // a light grey over the backdrop
    int dark = 0;
    for (int x = 20; x < 320; ++x)
        for (int y = 20; y < 80; ++y) {
            Pixel p = At(px, w, x, h - 1 - y);
            if (p.r + p.g + p.b < 120) ++dark;
        }
    EXPECT_GT(dark, 200);
    fe_->SaveScreenshot(::testing::TempDir() + "hud.png");
}

// A picture kept in the asset cache is fetched for its upload and let go after; the GPU copy is what
// the next frames draw.
TEST_F(Offscreen, AFetchedPictureIsUploadedOnceAndLetGo) {
    static int fetches = 0;
    fetches = 0;
    static eng::TexturePtr picture;
    picture = std::make_shared<eng::Texture>();
    picture->name = "kept";
    picture->width = picture->height = 4;
    picture->fetch = [](eng::Texture& t) {
        ++fetches;
        t.pixels = eng::Texture::Solid("kept", 4, 4, 0, 0, 255)->pixels;
    };
    eng::SceneManager::Register("Kept", [](eng::Scene&) {
        eng::GameObject* ui = eng::GameObject::Create("HUD");
        ui->AddComponent<eng::Canvas>()->referenceResolution = {640, 360};
        Element("Picture", ui, {100, 100}, {200, 100})->AddComponent<eng::Image>()->sprite = picture;
    });
    eng::SceneManager::LoadNow("Kept");
    for (int i = 0; i < 3; ++i) eng::Engine::Frame(1.0 / 60);
    EXPECT_EQ(fetches, 1);
    EXPECT_TRUE(picture->pixels.empty());
    int w = 0, h = 0;
    auto px = fe_->ReadFrame(w, h);
    Pixel p = At(px, w, 200, h - 1 - 150);
    EXPECT_TRUE(p.b > 200 && p.r < 60 && p.g < 60) << p.r << " " << p.g << " " << p.b;
    picture.reset();
}

TEST_F(Offscreen, CityWithSunShadowsFogAndEffects) {
    front::RegisterTestCity(12);
    eng::SceneManager::LoadNow(front::kTestCityScene);
    for (int i = 0; i < 30; ++i) eng::Engine::Frame(1.0 / 60);
    int w = 0, h = 0;
    auto px = fe_->ReadFrame(w, h);
    fe_->SaveScreenshot(::testing::TempDir() + "city.png");
    // Not blank: many distinct colours across the frame (sky, lit and shaded walls, ground, fog).
    std::set<int> colours;
    for (size_t i = 0; i < px.size(); i += 4 * 97)
        colours.insert((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | px[i + 2] >> 3);
    EXPECT_GT(colours.size(), 40u);
    // The top row is sky, the bottom row is ground: they differ.
    Pixel top = At(px, w, w / 2, 1), bottom = At(px, w, w / 2, h - 2);
    EXPECT_GT(std::abs(top.b - bottom.b) + std::abs(top.r - bottom.r), 40);
}

// Cameras draw by depth; one that fills the screen and clears it hides those below it, which are then
// not drawn at all (a cut-scene camera over the player's).
TEST_F(Offscreen, AFullScreenCameraOnTopHidesTheCamerasBelowIt) {
    struct Case {
        const char* what;
        eng::Camera::Rect topRect;
        eng::Camera::ClearFlags topClear;
        int drawn;
        bool leftIsTop, rightIsTop;  // whose colour the left and right quarters show
    } cases[] = {
        {"full screen, solid colour", {0, 0, 1, 1}, eng::Camera::ClearFlags::SolidColor, 1, true, true},
        {"full screen, sky", {0, 0, 1, 1}, eng::Camera::ClearFlags::Skybox, 1, true, true},
        {"right half", {0.5f, 0, 0.5f, 1}, eng::Camera::ClearFlags::SolidColor, 2, false, true},
        {"depth only", {0, 0, 1, 1}, eng::Camera::ClearFlags::Depth, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::SceneManager::Register("Cameras", [&c](eng::Scene&) {
            auto* below = eng::GameObject::Create("Player")->AddComponent<eng::Camera>();
            below->depth = 1.f;
            below->clearFlags = eng::Camera::ClearFlags::SolidColor;
            below->backgroundColor = {1.f, 0.f, 0.f, 1.f};
            auto* top = eng::GameObject::Create("CutScene")->AddComponent<eng::Camera>();
            top->depth = 5.f;
            top->clearFlags = c.topClear;
            top->backgroundColor = {0.f, 0.f, 1.f, 1.f};
            top->rect = c.topRect;
        });
        eng::SceneManager::LoadNow("Cameras");
        eng::Engine::Frame(1.0 / 60);
        EXPECT_EQ(fe_->sceneStats().cameras, c.drawn);
        int w = 0, h = 0;
        auto px = fe_->ReadFrame(w, h);
        for (auto [x, isTop] : {std::pair{w / 4, c.leftIsTop}, std::pair{3 * w / 4, c.rightIsTop}}) {
            Pixel p = At(px, w, x, h / 2);
            if (isTop && c.topClear == eng::Camera::ClearFlags::SolidColor) {
                EXPECT_GT(p.b, 200) << x;
                EXPECT_LT(p.r, 50) << x;
            } else if (isTop) {
                EXPECT_LT(p.r, 200) << x;  // the sky, not the red below
            } else {
                EXPECT_GT(p.r, 200) << x;
                EXPECT_LT(p.b, 50) << x;
            }
        }
    }
}

TEST_F(Offscreen, ShadowsSurviveATextureUploadedInTheFrame) {
    // The ground and the box upload their textures while the frame draws; the sun's shadow map must still be
    // the one the lit pass reads. The sun shines along +z, so the shadow lies above the box on screen.
    eng::SceneManager::Register("Shadow", [](eng::Scene&) {
        eng::GameObject* ground = eng::GameObject::Create("Ground");
        auto tiles = eng::Material::Create("Ground");
        tiles->mainTexture = eng::Texture::Solid("Tiles", 4, 4, 180, 180, 180);
        ground->AddComponent<eng::MeshRenderer>(eng::Mesh::Plane(60.f, 60.f, 1), tiles);
        eng::GameObject* box = eng::GameObject::Create("Box");
        box->transform().SetLocalPosition({0.f, 2.f, 0.f});
        auto mat = eng::Material::Create("Painted");
        mat->mainTexture = eng::Texture::Solid("Paint", 4, 4, 200, 60, 60);
        box->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(eng::Vec3(2.f, 4.f, 2.f)), mat);
        eng::GameObject* sun = eng::GameObject::Create("Sun");
        sun->transform().SetLocalRotation(eng::Euler(60.f, 0.f, 0.f));
        sun->AddComponent<eng::Light>()->shadows = eng::Light::Shadows::Hard;
        eng::GameObject* cam = eng::GameObject::Create("Cam");
        cam->transform().SetLocalPosition({0.f, 30.f, 0.f});
        cam->transform().SetLocalRotation(eng::Euler(90.f, 0.f, 0.f));
        cam->AddComponent<eng::Camera>();
    });
    eng::SceneManager::LoadNow("Shadow");
    eng::Engine::Frame(1.0 / 60);
    int w = 0, h = 0;
    auto px = fe_->ReadFrame(w, h);
    auto sum = [&](int x, int y) {
        Pixel p = At(px, w, x, y);
        return p.r + p.g + p.b;
    };
    int shadow = sum(w / 2, h / 2 - 24), lit = sum(w / 2, h / 2 + 60), side = sum(w / 2 - 90, h / 2 - 24);
    EXPECT_LT(shadow * 10, lit * 8) << shadow << " vs " << lit;
    EXPECT_LT(shadow * 10, side * 8) << shadow << " vs " << side;
}

TEST_F(Offscreen, MergedMeshCastsFromOutsideTheViewAndDrawsItsFarCorner) {
    // One merged mesh, as the city's quarters are: a finely cut ground 240 m across and a tower on it.
    // The camera looks straight down at the ground far from the mesh's centre, just past the tower,
    // which is out of view; the sun (shining along +z) lays the tower's shadow across the view.
    eng::SceneManager::Register("Merged", [](eng::Scene&) {
        eng::MeshBuilder builder;
        builder.Add(*eng::Mesh::Plane(240.f, 240.f, 40), eng::Mat4(1.f), eng::Color(0.3f, 0.8f, 0.3f));
        builder.Add(*eng::Mesh::Box(eng::Vec3(2.f, 30.f, 2.f)), eng::Vec3(100.f, 15.f, 78.f));
        eng::GameObject* ground = eng::GameObject::Create("Ground");
        ground->AddComponent<eng::MeshRenderer>(builder.Build("Ground"), eng::Material::Create("Ground"));
        eng::GameObject* sun = eng::GameObject::Create("Sun");
        sun->transform().SetLocalRotation(eng::Euler(60.f, 0.f, 0.f));
        sun->AddComponent<eng::Light>()->shadows = eng::Light::Shadows::Hard;
        eng::GameObject* cam = eng::GameObject::Create("Cam");
        cam->transform().SetLocalPosition({100.f, 20.f, 92.f});
        cam->transform().SetLocalRotation(eng::Euler(90.f, 0.f, 0.f));
        cam->AddComponent<eng::Camera>();
    });
    eng::SceneManager::LoadNow("Merged");
    eng::Engine::Frame(1.0 / 60);
    int w = 0, h = 0;
    auto px = fe_->ReadFrame(w, h);
    Pixel shadow = At(px, w, w / 2, h / 2), lit = At(px, w, w / 2 + 120, h / 2);
    // The ground is there (green), and darker where the tower's shadow falls.
    EXPECT_GT(lit.g, lit.r + 40) << lit.r << " " << lit.g << " " << lit.b;
    EXPECT_LT(shadow.g * 10, lit.g * 8) << shadow.g << " vs " << lit.g;
}

// In the windowed game a draw-only mesh lets its CPU arrays go once uploaded and is still drawn on
// every later frame; a mesh without the mark keeps its arrays.
TEST_F(Offscreen, ADrawOnlyMeshLetsItsArraysGoOnceUploadedAndIsStillDrawn) {
    fe_.reset();
    auto config = front::FrontEnd::Config::Offscreen(640, 360);
    config.releaseDrawOnlyMeshes = true;
    std::string error;
    fe_ = front::FrontEnd::Open(config, error);
    ASSERT_TRUE(fe_) << error;
    static std::shared_ptr<eng::Mesh> ground;
    static eng::MeshPtr box;
    eng::MeshBuilder builder;
    builder.Add(*eng::Mesh::Plane(60.f, 60.f, 4), eng::Mat4(1.f), eng::Color(0.3f, 0.8f, 0.3f));
    ground = builder.Build("Ground");
    ground->drawOnly = true;
    const eng::Mesh::Bounds bounds = ground->bounds();
    const uint32_t indexCount = static_cast<uint32_t>(ground->indices.size());
    box = eng::Mesh::Box(eng::Vec3(2.f));
    eng::SceneManager::Register("DrawOnly", [](eng::Scene&) {
        eng::GameObject* g = eng::GameObject::Create("Ground");
        g->AddComponent<eng::MeshRenderer>(ground, eng::Material::Create("Ground"));
        eng::GameObject* b = eng::GameObject::Create("Box");
        b->transform().SetLocalPosition({8.f, 1.f, 0.f});
        b->AddComponent<eng::MeshRenderer>(box, eng::Material::Create("Box"));
        eng::GameObject* sun = eng::GameObject::Create("Sun");
        sun->transform().SetLocalRotation(eng::Euler(60.f, 0.f, 0.f));
        sun->AddComponent<eng::Light>();
        eng::GameObject* cam = eng::GameObject::Create("Cam");
        cam->transform().SetLocalPosition({0.f, 20.f, 0.f});
        cam->transform().SetLocalRotation(eng::Euler(90.f, 0.f, 0.f));
        cam->AddComponent<eng::Camera>();
    });
    eng::SceneManager::LoadNow("DrawOnly");
    for (int i = 0; i < 3; ++i) eng::Engine::Frame(1.0 / 60);
    EXPECT_TRUE(ground->positions.empty() && ground->indices.empty() && ground->normals.empty());
    EXPECT_EQ(ground->bounds().min, bounds.min);
    EXPECT_EQ(ground->bounds().max, bounds.max);
    EXPECT_EQ(ground->GetSubmesh(0).indexCount, indexCount);
    EXPECT_FALSE(box->positions.empty());
    int w = 0, h = 0;
    auto px = fe_->ReadFrame(w, h);
    Pixel p = At(px, w, w / 4, h / 2);
    EXPECT_GT(p.g, p.r + 40) << p.r << " " << p.g << " " << p.b;
    ground.reset();
    box.reset();
}

}  // namespace

// The boost's screen effect: with the jet camera's fringing on, red and blue part at an edge and the
// rim darkens; with it off the picture is left as the cameras drew it.
TEST_F(Offscreen, TheBoostFringesTheScreenWhileItsProfileAsks) {
    eng::PostProcessProfile* profile = nullptr;
    eng::SceneManager::Register("Boost", [&profile](eng::Scene&) {
        auto* back = eng::GameObject::Create("Back")->AddComponent<eng::Camera>();
        back->clearFlags = eng::Camera::ClearFlags::SolidColor;
        back->backgroundColor = {0.5f, 0.5f, 0.5f, 1.f};
        // A white band over the left quarter: its edge is where the colours part.
        auto* band = eng::GameObject::Create("Band")->AddComponent<eng::Camera>();
        band->depth = 1.f;
        band->clearFlags = eng::Camera::ClearFlags::SolidColor;
        band->backgroundColor = {1.f, 1.f, 1.f, 1.f};
        band->rect = {0.f, 0.f, 0.25f, 1.f};
        profile = band->gameObject()->AddComponent<eng::PostProcessProfile>();
    });
    eng::SceneManager::LoadNow("Boost");
    struct Look {
        int split;   // pixels along the middle row where red and blue part
        int corner;  // brightness of the top-right corner
    };
    auto look = [&] {
        eng::Engine::Frame(1.0 / 60);
        int w = 0, h = 0;
        auto px = fe_->ReadFrame(w, h);
        Look l{0, 0};
        for (int y = h / 4; y < 3 * h / 4; y += 8)
            for (int x = 0; x < w / 2; ++x) {
                Pixel p = At(px, w, x, y);
                if (std::abs(p.r - p.b) > 40) ++l.split;
            }
        Pixel c = At(px, w, w - 2, 1);
        l.corner = c.r + c.g + c.b;
        return l;
    };
    Look plain = look();
    EXPECT_EQ(plain.split, 0);
    profile->chromaticAberration.enabled = true;
    EXPECT_FLOAT_EQ(front::ScreenEffects::FringeWanted(), profile->chromaticAberration.intensity);
    Look boosted = look();
    EXPECT_GT(boosted.split, 20);
    EXPECT_LT(boosted.corner, plain.corner - 30);
    profile->chromaticAberration.enabled = false;
    EXPECT_EQ(look().split, 0);
}
