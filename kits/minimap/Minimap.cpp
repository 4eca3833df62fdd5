#include "kits/minimap/Minimap.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "kits/minimap/MapMarker.h"
#include "kits/minimap/Pointers.h"

namespace kits {

namespace {

uint8_t Byte(float v) {
    // Adding 0.5 before the cast rounds to the nearest value, so 0.5 becomes 128.
    return static_cast<uint8_t>(eng::Clamp01(v) * 255.f + 0.5f);
}

// A soft round dot, shared by every blip.
std::shared_ptr<eng::Texture> DotTexture() {
    static std::shared_ptr<eng::Texture> dot = [] {
        auto t = std::make_shared<eng::Texture>();
        t->name = "minimap-dot";
        t->width = t->height = 32;
        t->pixels.resize(32 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                float dx = (x + 0.5f) / 16.f - 1.f, dy = (y + 0.5f) / 16.f - 1.f;
                float d = std::sqrt(dx * dx + dy * dy);
                // Opaque up to d = 0.875, then fading to 0 at d = 1; the corners lie beyond that
                // and clamp to transparent.
                float a = eng::Clamp01((1.f - d) * 8.f);
                size_t i = (static_cast<size_t>(y) * 32 + static_cast<size_t>(x)) * 4;
                t->pixels[i] = t->pixels[i + 1] = t->pixels[i + 2] = d > 0.72f ? 40 : 255;  // dark rim
                t->pixels[i + 3] = Byte(a);
            }
        return t;
    }();
    return dot;
}

eng::GameObject* Dot(eng::GameObject* parent, const std::string& name, float size, eng::Color color) {
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->sizeDelta = {size, size};
    auto* img = o->AddComponent<eng::Image>();
    img->sprite = DotTexture();
    img->color = color;
    img->raycastTarget = false;
    return o;
}

}  // namespace

std::shared_ptr<eng::Texture> RasterizeFromAbove(eng::Vec2 worldMin, eng::Vec2 worldMax, int resolution,
                                                 eng::Color road, eng::Color ground, eng::Color building) {
    auto t = std::make_shared<eng::Texture>();
    t->name = "minimap";
    t->width = t->height = resolution;
    t->pixels.resize(static_cast<size_t>(resolution) * static_cast<size_t>(resolution) * 4);
    const float top = 200.f;
    for (int row = 0; row < resolution; ++row) {
        // Rows run top to bottom: the top row is the north (largest z) edge.
        float z = worldMax.y - (row + 0.5f) * (worldMax.y - worldMin.y) / resolution;
        for (int col = 0; col < resolution; ++col) {
            float x = worldMin.x + (col + 0.5f) * (worldMax.x - worldMin.x) / resolution;
            eng::RaycastHit hit;
            eng::Color c = ground;
            // A ray that hits nothing keeps this zero alpha, so empty space is transparent in the
            // picture.
            c.a = 0.f;
            // The ray runs from y = 200 down to y = -10; surfaces outside that span are not seen.
            if (eng::Physics::Raycast({x, top, z}, {0.f, -1.f, 0.f}, hit, top + 10.f)) {
                // A character standing under the ray would be baked into the picture for good, so
                // it counts as height 0 and gets the road colour.
                bool mover =
                    hit.gameObject && (hit.gameObject->tag() == "Player" || hit.gameObject->tag() == "Enemy");
                float h = mover ? 0.f : hit.point.y;
                // By hit height in metres: 0.02 is road, 0.15 is ground, 3 is building.
                c = h > 1.5f ? building : (h < 0.07f ? road : ground);
            }
            size_t i =
                (static_cast<size_t>(row) * static_cast<size_t>(resolution) + static_cast<size_t>(col)) * 4;
            t->pixels[i] = Byte(c.r);
            t->pixels[i + 1] = Byte(c.g);
            t->pixels[i + 2] = Byte(c.b);
            t->pixels[i + 3] = Byte(c.a);
        }
    }
    return t;
}

void Minimap::OnEnable() {
    // Enabling the map again keeps the objects already built.
    if (!picture_) Build();
}

void Minimap::Build() {
    // The picture of the city does not change during a run: cast it once per area.
    using Key = std::tuple<float, float, float, float, int>;
    static std::map<Key, std::shared_ptr<eng::Texture>> cache;
    Key key{worldMin.x, worldMin.y, worldMax.x, worldMax.y, resolution};
    auto& tex = cache[key];
    if (!tex) tex = RasterizeFromAbove(worldMin, worldMax, resolution, roadColor, groundColor, buildingColor);

    eng::GameObject* pic = eng::GameObject::Create("MapPicture", gameObject());
    pic->SetSiblingIndex(0);  // under the panel's own labels
    auto* rt = pic->AddComponent<eng::RectTransform>();
    rt->Stretch();
    rt->sizeDelta = {-2.f * margin, -2.f * margin};
    auto* img = pic->AddComponent<eng::Image>();
    img->sprite = tex;
    img->raycastTarget = false;
    picture_ = img;
    if (auto* own = GetComponent<eng::RectTransform>()) pictureSize_ = own->sizeDelta - 2.f * margin;

    for (int i = 0; i < maxBlips; ++i) {
        eng::GameObject* b = Dot(pic, "Blip" + std::to_string(i), 14.f, blipColor);
        b->SetActive(false);
        blips_.emplace_back(b);
    }
    for (int i = 0; i < maxMarkers; ++i) {
        eng::GameObject* m = Dot(pic, "Marker" + std::to_string(i), 22.f, blipColor);
        m->SetActive(false);
        markerBlips_.emplace_back(m);
    }
    // Where the view looks, under the player's arrow: the map stays north-up, the cone turns.
    viewCone_ = Dot(pic, "ViewCone", 120.f, {1.f, 1.f, 1.f, 0.5f});
    playerBlip_ = Dot(pic, "Player", 40.f, playerColor);
}

eng::GameObject* Minimap::FollowTarget() const {
    // A target that is switched off counts as none, and the tagged player is followed instead.
    if (eng::GameObject* t = target.get(); t && t->activeInHierarchy()) return t;
    return eng::GameObject::FindWithTag("Player");
}

eng::Vec2 Minimap::MapOffset(eng::Vec3 world) const {
    eng::Vec2 span = worldMax - worldMin;
    // World z becomes picture y. With the default area, x = 70 gives 210 / 280 - 0.5 = 0.25, which
    // is 50 pixels right of centre on a picture 200 wide. Points outside the area give offsets
    // past the edge; callers hide or clamp them.
    eng::Vec2 f{(world.x - worldMin.x) / span.x - 0.5f, (world.z - worldMin.y) / span.y - 0.5f};
    return {f.x * pictureSize_.x, f.y * pictureSize_.y};
}

int Minimap::visibleBlips() const {
    int n = 0;
    for (auto& b : blips_)
        if (b && b->activeSelf()) ++n;
    return n;
}

void Minimap::LateUpdate() {
    if (!picture_) return;
    auto place = [this](eng::GameObject* o, eng::Vec3 world) {
        eng::Vec2 off = MapOffset(world);
        eng::Vec2 half = pictureSize_ * 0.5f;
        bool inside = std::abs(off.x) <= half.x && std::abs(off.y) <= half.y;
        o->SetActive(inside);
        if (inside) o->GetComponent<eng::RectTransform>()->anchoredPosition = off;
    };
    // The player is never lost from the map: out in the fields round the city its arrow waits at
    // the map's edge, on the line from the centre, like the markers below.
    auto hold = [this](eng::GameObject* o, eng::Vec3 world) {
        eng::Vec2 off = MapOffset(world);
        eng::Vec2 half = pictureSize_ * 0.5f;
        float over =
            std::max(std::abs(off.x) / std::max(half.x, 1.f), std::abs(off.y) / std::max(half.y, 1.f));
        if (over > 1.f) off /= over;
        o->SetActive(true);
        o->GetComponent<eng::RectTransform>()->anchoredPosition = off;
    };
    if (eng::GameObject* t = FollowTarget()) {
        eng::Vec3 p = t->transform().position();
        hold(playerBlip_.get(), p);
        // The player's blip is an arrow along its heading.
        eng::Vec3 fwd = t->transform().forward();
        if (std::abs(fwd.x) + std::abs(fwd.z) > 1e-4f)
            playerBlip_->GetComponent<eng::Image>()->sprite =
                ArrowSprite(PointerStep(glm::degrees(std::atan2(fwd.x, fwd.z))));
        eng::Camera* view = eng::Camera::Top();
        eng::Vec3 look = view ? view->transform().forward() : fwd;
        hold(viewCone_.get(), p);
        if (std::abs(look.x) + std::abs(look.z) > 1e-4f)
            viewCone_->GetComponent<eng::Image>()->sprite =
                ConeSprite(PointerStep(glm::degrees(std::atan2(look.x, look.z))));
    } else {
        playerBlip_->SetActive(false);
        viewCone_->SetActive(false);
    }
    size_t used = 0;
    for (const std::string& tag : blipTags)
        for (eng::GameObject* e : eng::GameObject::FindGameObjectsWithTag(tag)) {
            if (used >= blips_.size()) break;
            place(blips_[used].get(), e->transform().position());
            if (blips_[used]->activeSelf()) ++used;
        }
    for (size_t i = used; i < blips_.size(); ++i) blips_[i]->SetActive(false);

    // Where to go next stays on the map even when it lies beyond the picture: held at its edge, on
    // the line from the centre.
    const std::vector<MapMarker*>& markers = MapMarker::All();
    const eng::Vec2 half = pictureSize_ * 0.5f;
    for (size_t i = 0; i < markerBlips_.size(); ++i) {
        eng::GameObject* blip = markerBlips_[i].get();
        if (i >= markers.size()) {
            blip->SetActive(false);
            continue;
        }
        eng::Vec2 off = MapOffset(markers[i]->transform().position());
        float over =
            std::max(std::abs(off.x) / std::max(half.x, 1.f), std::abs(off.y) / std::max(half.y, 1.f));
        if (over > 1.f) off /= over;
        blip->SetActive(true);
        auto* rt = blip->GetComponent<eng::RectTransform>();
        rt->anchoredPosition = off;
        rt->sizeDelta = {markers[i]->size, markers[i]->size};
        blip->GetComponent<eng::Image>()->color = markers[i]->color;
    }
}

std::vector<const eng::GameObject*> Minimap::markerBlips() const {
    std::vector<const eng::GameObject*> out;
    for (const auto& b : markerBlips_)
        if (b && b->activeSelf()) out.push_back(b.get());
    return out;
}

}  // namespace kits
