#include "app/front/TestCity.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleLook.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkyAndFog.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace front {

namespace {

eng::TexturePtr Checker() {
    auto t = eng::Texture::Solid("checker", 8, 8, 255, 255, 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 2) {
                // Four bytes per texel in rows of eight: x = 2, y = 1 is an odd square and starts
                // at byte (8 + 2) * 4 = 40. The fourth byte keeps what Solid gave it.
                uint8_t* p = &t->pixels[(static_cast<size_t>(y) * 8 + x) * 4];
                p[0] = p[1] = p[2] = 150;
            }
    return t;
}

}  // namespace

void RegisterTestCity(int blocks) {
    eng::SceneManager::Register(kTestCityScene, [blocks](eng::Scene&) {
        eng::SkyAndFog::fog = true;
        eng::SkyAndFog::fogStart = 60.f;
        eng::SkyAndFog::fogEnd = 350.f;

        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetLocalPosition({4, 30, -45});
        cam->transform().SetEulerAngles({18, 0, 0});
        cam->AddComponent<eng::Camera>()->farClipPlane = 600.f;

        eng::GameObject* sun = eng::GameObject::Create("Sun");
        sun->transform().SetEulerAngles({40, -60, 0});
        auto* light = sun->AddComponent<eng::Light>();
        light->shadows = eng::Light::Shadows::Soft;
        light->shadowStrength = 0.7f;

        auto ground = eng::Material::Create("Ground", {0.35f, 0.38f, 0.36f, 1});
        eng::GameObject* g = eng::GameObject::Create("Ground");
        g->AddComponent<eng::MeshRenderer>(eng::Mesh::Plane(500, 500), ground);

        eng::MaterialPtr mats[4] = {eng::Material::Create("Concrete", {0.75f, 0.72f, 0.68f, 1}),
                                    eng::Material::Create("Glass", {0.45f, 0.6f, 0.75f, 1}),
                                    eng::Material::Create("Brick", {0.65f, 0.38f, 0.3f, 1}),
                                    eng::Material::Create("Tiles", {1, 1, 1, 1})};
        mats[1]->smoothness = 0.9f;
        mats[3]->mainTexture = Checker();
        mats[3]->mainTextureScale = {2, 4};

        eng::GameObject* city = eng::GameObject::Create("City");
        eng::Random::Seed(7);
        const float spacing = 18.f;
        for (int i = 0; i < blocks; ++i)
            for (int j = 0; j < blocks; ++j) {
                eng::GameObject* b = eng::GameObject::Create("Block", city);
                float h = eng::Random::Range(6.f, 40.f);
                b->transform().SetLocalPosition({(static_cast<float>(i) - blocks / 2.f) * spacing, h / 2,
                                                 static_cast<float>(j) * spacing + 20});
                b->transform().SetLocalScale({10, h, 10});
                b->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), mats[(i * 7 + j * 3) % 4]);
            }

        eng::GameObject* smoke = eng::GameObject::Create("Smoke");
        smoke->transform().SetLocalPosition({-10, 2, 0});
        smoke->transform().SetEulerAngles({-90, 0, 0});
        auto* ps = smoke->AddComponent<eng::ParticleSystem>();
        ps->material = eng::Material::Create("Smoke");
        eng::Apply(*ps, eng::ParticleLook{.speed = eng::ParticleSystem::Range(3.f, 5.f),
                                          .size = eng::ParticleSystem::Range(2.f, 4.f),
                                          .color = eng::Color(0.3f, 0.3f, 0.3f, 0.6f),
                                          .rate = 40,
                                          .space = eng::ParticleSystem::Space::Local});

        eng::GameObject* tracer = eng::GameObject::Create("Tracer");
        auto* line = tracer->AddComponent<eng::LineRenderer>();
        line->SetPositions({{-5, 3, -40}, {15, 8, 20}});
        line->SetWidth(0.3f, 0.1f);
        line->SetColors({1, 0.9f, 0.3f, 1}, {1, 0.5f, 0.1f, 0.6f});

        eng::GameObject* hud = eng::GameObject::Create("HUD");
        hud->AddComponent<eng::Canvas>()->referenceResolution = {1280, 720};
        eng::GameObject* bar = eng::GameObject::Create("HealthBar", hud);
        auto* rt = bar->AddComponent<eng::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
        rt->anchoredPosition = {30, -30};
        rt->sizeDelta = {300, 24};
        auto* img = bar->AddComponent<eng::Image>();
        img->color = {0.9f, 0.15f, 0.1f, 1};
        img->type = eng::Image::Type::Filled;
        img->SetFillAmount(0.7f);
        eng::GameObject* label = eng::GameObject::Create("Kills", hud);
        auto* lrt = label->AddComponent<eng::RectTransform>();
        lrt->anchorMin = lrt->anchorMax = lrt->pivot = {1, 1};
        lrt->anchoredPosition = {-30, -30};
        lrt->sizeDelta = {300, 40};
        auto* text = label->AddComponent<eng::Text>();
        text->text = "KILLS 3/10";
        text->fontSize = 32;
        text->bold = true;
        text->alignment = eng::TextAnchor::UpperRight;
        text->color = eng::Color::White();
    });
}

}  // namespace front
