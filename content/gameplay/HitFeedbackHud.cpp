#include "content/gameplay/HitFeedbackHud.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/gameplay/HudWidgets.h"
#include "content/services/ClipSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/HeroControllerExtension.h"
#include "game/hud/HitFeedback.h"

namespace content {

namespace {

using eng::Color;
using eng::GameObject;
using eng::TexturePtr;
namespace a = ui::anchors;

constexpr int kMarkerTurns = 24;

void Put(eng::Texture& t, int x, int y, Color c) {
    uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
    p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.f, 1.f) * 255.f);
    p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.f, 1.f) * 255.f);
    p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.f, 1.f) * 255.f);
    p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.f, 1.f) * 255.f);
}

// A chevron pointing `degrees` clockwise from up, white (the image tints it), with an edge sampled
// 4 x 4 per texel so it stays smooth at every turn.
TexturePtr Chevron(float degrees) {
    const int n = 96;
    auto t = eng::Texture::Solid("hit-marker-" + std::to_string(static_cast<int>(degrees)), n, n, 255, 255,
                                 255, 0);
    const float rad = glm::radians(degrees);
    const float ux = std::sin(rad), uy = std::cos(rad);  // outwards, in a picture whose y is up
    auto inside = [&](float px, float py) {
        // u along the pointing direction, w across it; both in -1..1 of the picture.
        float u = px * ux + py * uy, w = px * uy - py * ux;
        float outer = 0.55f - std::abs(w) * 0.75f;  // the chevron's leading edge
        float inner = outer - 0.32f;                // its trailing edge
        return u < outer && u > inner && std::abs(w) < 0.85f;
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    float px = ((x + (sx + 0.5f) / 4.f) / n) * 2.f - 1.f;
                    float py = 1.f - ((y + (sy + 0.5f) / 4.f) / n) * 2.f;  // rows run top to bottom
                    hits += inside(px, py) ? 1 : 0;
                }
            if (hits) Put(*t, x, y, Color(1.f, 1.f, 1.f, hits / 16.f));
        }
    return t;
}

// Clear in the middle, strongest at the screen's edges.
TexturePtr EdgeGlow(const std::string& name, float reach, float centre) {
    const int w = 160, h = 90;
    auto t = eng::Texture::Solid(name, w, h, 255, 255, 255, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = std::min(x + 0.5f, w - x - 0.5f) / (w * 0.5f);
            float dy = std::min(y + 0.5f, h - y - 0.5f) / (h * 0.5f);
            float d = std::min(dx, dy);
            float edge = std::clamp(1.f - d / reach, 0.f, 1.f);
            Put(*t, x, y, Color(1.f, 1.f, 1.f, std::max(edge * edge, centre)));
        }
    return t;
}

}  // namespace

void AddHitFeedback(GameObject* canvas, GamePlayRefs& refs) {
    GameObject* root = ui::Node(canvas, "HitFeedback");
    auto* feedback = root->AddComponent<HitFeedback>();

    eng::Image* flash =
        ui::Panel(root, "HitFlash", a::kCentre, {0.f, 0.f}, {0.f, 0.f}, {0.95f, 0.1f, 0.06f, 0.f});
    ui::Fill(flash->gameObject());
    static const TexturePtr vignette = EdgeGlow("hit-flash", 0.9f, 0.25f);
    flash->sprite = vignette;
    feedback->flash = flash;

    static const std::vector<TexturePtr> turns = [] {
        std::vector<TexturePtr> v;
        for (int k = 0; k < kMarkerTurns; ++k) v.push_back(Chevron(360.f * k / kMarkerTurns));
        return v;
    }();
    eng::Image* marker =
        ui::Panel(root, "HitMarker", a::kCentre, {0.f, 210.f}, {150.f, 150.f}, {1.f, 0.16f, 0.1f, 0.f});
    marker->sprite = turns.front();
    feedback->marker = marker;
    feedback->markerSprites = turns;

    eng::Image* edges =
        ui::Panel(root, "WallWarning", a::kCentre, {0.f, 0.f}, {0.f, 0.f}, {1.f, 0.55f, 0.08f, 0.f});
    ui::Fill(edges->gameObject());
    static const TexturePtr frame = EdgeGlow("wall-warning", 0.22f, 0.f);
    edges->sprite = frame;
    feedback->edges = edges;

    feedback->line = ui::Label(root, "CombatLine", "", a::kTopCentre, {0.f, -200.f}, {900.f, 64.f}, 44,
                               eng::TextAnchor::MiddleCenter, ui::colors::kAccent, true);

    auto* sound = root->AddComponent<eng::AudioSource>();
    sound->SetGroup(eng::AudioGroup::Effects);
    sound->SetVolume(0.8f);
    feedback->sound = sound;
    feedback->warnClip = ClipSynth::Get("warningBeep");
    feedback->scrapeClip = ClipSynth::Get("metalSound");
    if (GameObject* robot = refs.Named("myPlayer"))
        feedback->robotHealth = robot->GetComponent<HeroControllerExtension>();
}

}  // namespace content
