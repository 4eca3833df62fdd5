/*
 * Builders for the HUD's widgets. Most create an object, position it with Place or Fill, add the
 * graphic, and return the component the caller will keep using. The larger ones are put together
 * from the smaller: buttons from an image and a Label, bars and dialogs from Panel and Label.
 * Sizes inside a widget are mostly derived from the size passed in, so it scales as a whole.
 */
#include "content/gameplay/HudWidgets.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/FocusGroup.h"
#include "game/services/BannerClearance.h"

namespace content::ui {

// Draws the disc once and shares the texture among the round buttons. It stays white, with the
// shape held in alpha alone, so the image's colour can tint it freely.
eng::TexturePtr Disc() {
    static eng::TexturePtr disc = [] {
        const int n = 128;
        auto t = eng::Texture::Solid("ui-disc", n, n, 255, 255, 255, 0);
        const float r = n * 0.5f;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Distance is measured from the texel's centre, hence the half. With r = 64, a
                // texel at 63.25 gets 0.75 / 1.5 = 0.5 and an alpha of 127; inside 62.5 it is
                // opaque, and beyond 64 the clamp gives zero.
                float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
                // About 1.5 texels of edge, so the disc stays smooth when scaled down.
                float a = std::clamp((r - d) / 1.5f, 0.f, 1.f);
                // Four bytes a texel, row after row; the + 3 picks alpha.
                t->pixels[(static_cast<size_t>(y) * n + x) * 4 + 3] = static_cast<uint8_t>(a * 255.f);
            }
        return t;
    }();
    return disc;
}

// A layout node without a graphic that stretches over its parent.
eng::GameObject* Node(eng::GameObject* parent, const std::string& name) {
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    Fill(o);
    return o;
}

// Both anchors are the same point, so `size` is the real size and does not depend on the parent's.
// With the pivot in the middle, `offset` runs from the anchor to the widget's centre, not to a
// corner. An existing RectTransform is reused, so the function can also move a widget.
eng::RectTransform* Place(eng::GameObject* o, eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size) {
    auto* rt = o->GetComponent<eng::RectTransform>();
    if (!rt) rt = o->AddComponent<eng::RectTransform>();
    rt->anchorMin = anchor;
    rt->anchorMax = anchor;
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = offset;
    rt->sizeDelta = size;
    return rt;
}

eng::RectTransform* Fill(eng::GameObject* o) {
    auto* rt = o->GetComponent<eng::RectTransform>();
    if (!rt) rt = o->AddComponent<eng::RectTransform>();
    rt->Stretch();
    return rt;
}

// `blocksPresses` decides whether the panel catches presses or lets them through to what lies
// beneath.
eng::Image* Panel(eng::GameObject* parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 offset,
                  eng::Vec2 size, eng::Color color, bool blocksPresses) {
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    Place(o, anchor, offset, size);
    auto* img = o->AddComponent<eng::Image>();
    img->color = color;
    img->raycastTarget = blocksPresses;
    return img;
}

eng::Text* Label(eng::GameObject* parent, const std::string& name, const std::string& text, eng::Vec2 anchor,
                 eng::Vec2 offset, eng::Vec2 size, int fontSize, eng::TextAnchor align, eng::Color color,
                 bool bold) {
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    Place(o, anchor, offset, size);
    auto* t = o->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    t->bold = bold;
    // Text lies over the buttons it names, so it must not take their presses.
    t->raycastTarget = false;
    return t;
}

// The button's image is the disc, and icon and caption are labels laid over it. The icon is text,
// sized so that its longest word fits.
eng::Button* RoundButton(eng::GameObject* parent, const std::string& name, const std::string& icon,
                         const std::string& caption, eng::Vec2 anchor, eng::Vec2 offset, float diameter,
                         eng::Color color) {
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    Place(o, anchor, offset, {diameter, diameter});
    auto* img = o->AddComponent<eng::Image>();
    img->sprite = Disc();
    img->color = color;
    auto* button = o->AddComponent<eng::Button>();
    // A long word ("ROBOT", "BOOST") gets a smaller size, so it stays on one line inside the disc.
    size_t longestWord = 0;
    // The loop runs one step past the end so that the last word is measured too, without a space
    // after it.
    for (size_t i = 0, start = 0; i <= icon.size(); ++i)
        if (i == icon.size() || icon[i] == ' ') {
            longestWord = std::max(longestWord, i - start);
            start = i + 1;
        }
    // For a diameter of 100, "ROBOT" has five letters: 145 / 5 = 29, below the usual 34, so 29 is
    // used. Four letters would allow 36 and keep 34. An empty icon skips the division by zero.
    float fit = longestWord > 0 ? diameter * 1.45f / static_cast<float>(longestWord) : diameter;
    int iconSize = static_cast<int>(std::min(diameter * 0.34f, fit));
    // With a caption below, the icon moves up a little; without one it stays centred.
    Label(o, "Icon", icon, {0.5f, 0.5f}, {0.f, caption.empty() ? 0.f : diameter * 0.06f},
          {diameter, diameter * 0.5f}, iconSize, eng::TextAnchor::MiddleCenter, colors::kText, true);
    // The caption's font does not go below 20, a floor that applies to diameters under about 143.
    if (!caption.empty())
        Label(o, "Caption", caption, {0.5f, 0.5f}, {0.f, -diameter * 0.26f},
              {diameter * 1.2f, diameter * 0.22f}, std::max(20, static_cast<int>(diameter * 0.14f)),
              eng::TextAnchor::MiddleCenter, colors::kTextDim);
    return button;
}

eng::Button* TextButton(eng::GameObject* parent, const std::string& name, const std::string& text,
                        eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size, eng::Color color) {
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    Place(o, anchor, offset, size);
    auto* img = o->AddComponent<eng::Image>();
    img->color = color;
    auto* button = o->AddComponent<eng::Button>();
    // The label has the button's full size, and its font follows the height: 80 gives 33.
    Label(o, "Text", text, {0.5f, 0.5f}, {0.f, 0.f}, size, static_cast<int>(size.y * 0.42f),
          eng::TextAnchor::MiddleCenter, colors::kText, true);
    return button;
}

// The caption takes a width of 4.2 times the height and the track gets the rest. A bar of 400 by
// 30 has 126 for the caption, a track of 274, and a fill of 268 by 24. The width must therefore
// exceed 4.2 heights plus the 6 of margin.
Bar MakeBar(eng::GameObject* parent, const std::string& name, const std::string& caption, eng::Vec2 anchor,
            eng::Vec2 offset, eng::Vec2 size, eng::Color fillColor) {
    Bar bar;
    bar.root = eng::GameObject::Create(name, parent);
    Place(bar.root, anchor, offset, size);
    const float captionWidth = size.y * 4.2f;
    Label(bar.root, "Caption", caption, {0.f, 0.5f}, {captionWidth * 0.5f, 0.f}, {captionWidth, size.y},
          static_cast<int>(size.y * 0.62f), eng::TextAnchor::MiddleLeft, colors::kTextDim, true);
    const float trackWidth = size.x - captionWidth;
    // Anchored to the right edge and moved back by half its width, so the track ends exactly where
    // the bar does.
    eng::Image* track = Panel(bar.root, "Track", {1.f, 0.5f}, {-trackWidth * 0.5f, 0.f}, {trackWidth, size.y},
                              colors::kBarBack);
    eng::Image* fill = Panel(track->gameObject(), "Fill", {0.5f, 0.5f}, {0.f, 0.f},
                             {trackWidth - 6.f, size.y - 6.f}, fillColor);
    // Filled from the left, so a falling amount empties the bar from its right end. It starts
    // full, and callers change it through the returned `fill`.
    fill->type = eng::Image::Type::Filled;
    fill->fillMethod = eng::Image::FillMethod::Horizontal;
    fill->fillOrigin = eng::Image::Left;
    fill->SetFillAmount(1.f);
    bar.fill = fill;
    return bar;
}

// The full-screen backdrop is the root, and the panel sits in it, so switching the root shows or
// hides the whole dialog. Callers add their content to `panel`.
Dialog MakeDialog(eng::GameObject* parent, const std::string& name, const std::string& title,
                  eng::Vec2 panelSize) {
    Dialog d;
    d.root = eng::GameObject::Create(name, parent);
    Fill(d.root);
    auto* backdrop = d.root->AddComponent<eng::Image>();
    backdrop->color = colors::kBackdrop;
    backdrop->raycastTarget = true;  // nothing under an open dialog can be pressed
    d.panel = Panel(d.root, "Panel", {0.5f, 0.5f}, {0.f, 0.f}, panelSize, colors::kPanelSolid)->gameObject();
    // Centred 4 below the top edge and 8 high, so it covers exactly the panel's top 8 units.
    Panel(d.panel, "Stripe", {0.5f, 1.f}, {0.f, -4.f}, {panelSize.x, 8.f}, colors::kAccent);
    d.title = Label(d.panel, "Title", title, {0.5f, 1.f}, {0.f, -70.f}, {panelSize.x - 80.f, 80.f}, 54,
                    eng::TextAnchor::MiddleCenter, colors::kAccent, true);
    // Keys and the pad reach the dialog's controls, though the HUD around it is theirs in play.
    eng::FocusGroup::Mark(d.root);
    d.panel->AddComponent<BannerClearance>();
    // Switched off last, once everything is in place; the dialog stays hidden until its root is
    // activated.
    d.root->SetActive(false);
    return d;
}

}  // namespace content::ui
