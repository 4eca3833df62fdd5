/*
 * Walks the UI elements and translates their images and texts into UiPainter calls. Render first
 * collects state tints and then, for each visible element, draws its images and its texts over
 * them. TextureFor uploads a sprite the first time it is drawn and keeps the GPU copy between
 * frames. The focus ring comes last so that it lies on top. Render does not call the painter's
 * Begin or End, so its caller has to do so around it.
 */
#include "app/front/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "app/front/TextFit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiSystem.h"

namespace front {

namespace {

// Multiplies channel by channel, so white changes nothing; `alpha` carries the element's opacity
// into the result.
eng::Color Mul(eng::Color a, eng::Color b, float alpha = 1.f) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

// Anchors not listed fall through to Left, as they fall through to Top in VerticalOf.
HAlign HorizontalOf(eng::TextAnchor a) {
    switch (a) {
        case eng::TextAnchor::UpperCenter:
        case eng::TextAnchor::MiddleCenter:
        case eng::TextAnchor::LowerCenter:
            return HAlign::Center;
        case eng::TextAnchor::UpperRight:
        case eng::TextAnchor::MiddleRight:
        case eng::TextAnchor::LowerRight:
            return HAlign::Right;
        default:
            return HAlign::Left;
    }
}

VAlign VerticalOf(eng::TextAnchor a) {
    switch (a) {
        case eng::TextAnchor::MiddleLeft:
        case eng::TextAnchor::MiddleCenter:
        case eng::TextAnchor::MiddleRight:
            return VAlign::Middle;
        case eng::TextAnchor::LowerLeft:
        case eng::TextAnchor::LowerCenter:
        case eng::TextAnchor::LowerRight:
            return VAlign::Bottom;
        default:
            return VAlign::Top;
    }
}

}  // namespace

// The result stays valid for the rest of the frame: adding entries to an unordered_map does not
// move existing ones, and Render erases only before it draws. Null, for a missing sprite or one
// without pixels, makes the painter draw a solid colour.
const gl::Texture* UiRenderer::TextureFor(const eng::TexturePtr& t) {
    if (!t) return nullptr;
    auto it = textures_.find(t.get());
    // The key is a bare address, which a new texture may get after an old one is freed. The
    // expired `source` exposes such a stale entry, and it is then filled again below.
    if (it != textures_.end() && !it->second.source.expired()) return &it->second.texture;
    if (!t->EnsurePixels()) return nullptr;
    Cached& c = textures_[t.get()];
    c.source = t;
    c.texture.CreateRgba(t->width, t->height, t->pixels.data(), true, false);
    // A picture kept in the asset cache lives on in the GPU alone.
    t->ReleasePixels();
    return &c.texture;
}

void UiRenderer::Render(UiPainter& painter, int width, int height, float uiScale) {
    // Every 120th frame drops the GPU copies whose source texture is gone.
    if (++frame_ % 120 == 0) std::erase_if(textures_, [](auto& kv) { return kv.second.source.expired(); });
    eng::Canvas::uiScale = std::clamp(uiScale, 0.5f, 3.f);
    float sw = static_cast<float>(width), sh = static_cast<float>(height);

    // Graphics tinted by a button or slider for its state (pressed, disabled).
    std::unordered_map<const eng::Graphic*, eng::Color> tints;
    for (eng::Button* b : eng::Button::ActiveButtons())
        if (eng::Graphic* g = b->TintTarget()) tints[g] = b->CurrentTint();
    // Sliders come second, so a graphic tinted by both a button and a slider takes the slider's
    // tint.
    for (eng::Slider* s : eng::Slider::ActiveSliders())
        if (eng::Graphic* g = s->TintTarget()) tints[g] = s->CurrentTint();
    auto tintOf = [&](const eng::Graphic* g) {
        auto it = tints.find(g);
        return it == tints.end() ? eng::Color::White() : it->second;
    };

    eng::UiSystem::Walk(sw, sh, [&](const eng::UiElement& e) {
        if (e.alpha <= 0.f) return;
        UiRect r{e.screenRect.x, e.screenRect.y, e.screenRect.width, e.screenRect.height};
        for (eng::Image* img : e.object->GetComponents<eng::Image>()) {
            if (!img->enabled()) continue;
            eng::Color c = Mul(img->color, tintOf(img), e.alpha);
            const gl::Texture* tex = TextureFor(img->sprite);
            UiRect box = r;
            // The height checks guard both divisions below; if they fail, the image fills the
            // whole rectangle.
            if (img->preserveAspect && img->sprite && img->sprite->height > 0 && r.h > 0) {
                float aspect =
                    static_cast<float>(img->sprite->width) / static_cast<float>(img->sprite->height);
                // Fits the picture inside and centres it: a square sprite in a 200x100 rectangle
                // becomes 100x100, moved 50 to the right.
                if (r.w / r.h > aspect) {
                    box.w = r.h * aspect;
                    box.x = r.x + (r.w - box.w) * 0.5f;
                } else {
                    box.h = r.w / aspect;
                    box.y = r.y + (r.h - box.h) * 0.5f;
                }
            }
            if (img->type != eng::Image::Type::Filled) {
                painter.Image(box, c, tex);
                continue;
            }
            float amount = img->fillAmount();
            // The meaning of `fillOrigin` depends on the method: 1 is Right for horizontal and
            // radial fills but Top for vertical ones.
            switch (img->fillMethod) {
                case eng::Image::FillMethod::Horizontal:
                    painter.LinearFill(box, amount,
                                       img->fillOrigin == 1 ? FillOrigin::Right : FillOrigin::Left, c, tex);
                    break;
                case eng::Image::FillMethod::Vertical:
                    painter.LinearFill(box, amount,
                                       img->fillOrigin == 1 ? FillOrigin::Top : FillOrigin::Bottom, c, tex);
                    break;
                case eng::Image::FillMethod::Radial360: {
                    static const FillOrigin kOrigins[] = {FillOrigin::Bottom, FillOrigin::Right,
                                                          FillOrigin::Top, FillOrigin::Left};
                    // The clamp keeps an odd stored origin inside the table: 7 is read as 3, Left.
                    FillOrigin o = kOrigins[std::clamp(img->fillOrigin, 0, 3)];
                    painter.RadialFill(box, amount, o, img->fillClockwise, c, tex);
                    break;
                }
            }
        }
        for (eng::Text* t : e.object->GetComponents<eng::Text>()) {
            if (!t->enabled() || t->text.empty()) continue;
            // Adding 0.5 rounds to the nearest pixel: size 15 at scale 1.5 is 22.5 and becomes 23.
            // The floor of 1 keeps tiny scales from giving size 0.
            int px = std::max(1, static_cast<int>(static_cast<float>(t->fontSize) * e.scaleFactor + 0.5f));
            TextBox box{r.x, r.y, r.w, r.h, HorizontalOf(t->alignment), VerticalOf(t->alignment), true};
            const FontFace face = t->bold ? FontFace::Bold : FontFace::Regular;
            // A word too wide for its box ("ROBOT" in a small disc) shrinks the label rather than break.
            px = FitWordsToWidth(t->text, px, r.w, [&painter, face](const std::string& s, int size) {
                return painter.MeasureText(s, face, size);
            });
            painter.Text(t->text, face, px, box, Mul(t->color, tintOf(t), e.alpha));
        }
    });
    DrawFocusRing(painter, sw, sh);
}

void UiRenderer::DrawFocusRing(UiPainter& painter, float sw, float sh) {
    eng::Rect f;
    if (!eng::UiFocus::visible() || !eng::UiFocus::CurrentRect(f)) return;
    // The game's amber, over a dark outline so it reads on light and dark buttons alike, a little
    // outside the control so its own edge stays visible; it breathes slowly to catch the eye.
    float unit = std::max(2.f, std::min(sw, sh) / 240.f);
    // Swings between 0.5 and 1 and repeats about every 63 frames, since it counts calls of Render
    // rather than time.
    float pulse = 0.75f + 0.25f * std::sin(static_cast<float>(frame_) * 0.1f);
    // `unit` is 3 in a 1280x720 window. The dark frame then starts 9 pixels outside the control
    // and, being 9 thick, ends at its edge. The amber one starts 6 outside and is 4.5 thick, so
    // dark shows on both sides of it.
    UiRect outer{f.x - unit * 3.f, f.y - unit * 3.f, f.width + unit * 6.f, f.height + unit * 6.f};
    UiRect inner{f.x - unit * 2.f, f.y - unit * 2.f, f.width + unit * 4.f, f.height + unit * 4.f};
    painter.Frame(outer, unit * 3.f, {0.f, 0.f, 0.f, 0.55f});
    painter.Frame(inner, unit * 1.5f, {1.f, 0.62f, 0.1f, pulse});
}

}  // namespace front
