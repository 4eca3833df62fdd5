#include "content/effects/ContactShade.h"

#include <algorithm>
#include <cmath>

#include "content/gameplay/Parts.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {

namespace {

// White with an alpha that falls off smoothly from the middle to nothing at the edge.
eng::TexturePtr PatchTexture() {
    static const eng::TexturePtr t = [] {
        const int n = 32;
        auto tex = eng::Texture::Solid("contact-shade", n, n, 255, 255, 255, 0);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / n * 2.f - 1.f,
                            dy = (static_cast<float>(y) + 0.5f) / n * 2.f - 1.f;
                const float r = std::min(1.f, std::sqrt(dx * dx + dy * dy));
                const float a = 1.f - r * r * (3.f - 2.f * r);
                tex->pixels[(static_cast<size_t>(y) * n + x) * 4 + 3] = static_cast<uint8_t>(a * 255.f);
            }
        return tex;
    }();
    return t;
}

}  // namespace

eng::GameObject* AddContactShade(eng::GameObject* o, float width, float length, float darkness) {
    static const eng::MaterialPtr look = [] {
        // Lit black: the fog still fades it with the ground far away.
        auto m = eng::Material::Create("contactShade", eng::Color(0.f, 0.f, 0.f, 1.f));
        m->mainTexture = PatchTexture();
        m->transparent = true;
        m->smoothness = 0.f;
        m->renderQueue = 2900;  // before smoke and sparks
        return m;
    }();
    static std::vector<std::pair<int, eng::MaterialPtr>> byDarkness;
    const int key = static_cast<int>(std::lround(darkness * 100.f));
    eng::MaterialPtr mat;
    for (auto& [k, m] : byDarkness)
        if (k == key) mat = m;
    if (!mat) {
        mat = look->Clone();
        mat->color.a = darkness;
        byDarkness.emplace_back(key, mat);
    }
    eng::GameObject* patch = Node("ContactShade", o, {0.f, 0.03f, 0.f});
    patch->layer = eng::LayerMask::kIgnoreRaycast;
    patch->transform().SetLocalScale({width, 1.f, length});
    auto* r = patch->AddComponent<eng::MeshRenderer>(eng::Mesh::Plane(1.f, 1.f), mat);
    r->castShadows = false;
    r->receiveShadows = false;
    return patch;
}

}  // namespace content
