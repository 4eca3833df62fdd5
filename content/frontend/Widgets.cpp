#include "content/frontend/Widgets.h"

#include "content/frontend/Art.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusGroup.h"
#include "game/frontend/CoinCounter.h"
#include "game/services/BannerClearance.h"

namespace content::widgets {

namespace colors {
Color Ink() {
    return art::Hex(0x1B2233);
}
Color Play() {
    return art::Hex(0x43B02A);
}
Color Action() {
    return art::Hex(0xFF8F1F);
}
Color Info() {
    return art::Hex(0x2F8CF0);
}
Color Danger() {
    return art::Hex(0xE5394A);
}
Color Gold() {
    return art::Hex(0xFFC93C);
}
Color PanelTop() {
    return art::Hex(0x2C4C8C);
}
Color PanelBottom() {
    return art::Hex(0x1B2D5C);
}
Color PanelBorder() {
    return art::Hex(0x0D1730);
}
}  // namespace colors

// The pivot is always the centre, so x and y place the middle of the element. At(0.5, 1, 0, -120,
// 1400, 190) has its centre 120 below the parent's top edge and reaches from 25 to 215 below it.
Box At(float ax, float ay, float x, float y, float w, float h) {
    return Box{{ax, ay}, {x, y}, {w, h}, {0.5f, 0.5f}};
}

eng::RectTransform* Place(GameObject* obj, const Box& box) {
    auto* rt = obj->GetComponent<eng::RectTransform>();
    // An object that already has a RectTransform keeps it and is only moved, so Place can be
    // called again on the same element.
    if (!rt) rt = obj->AddComponent<eng::RectTransform>();
    // Both anchors fall on one point, so the element does not stretch with its parent and
    // sizeDelta is its full size.
    rt->anchorMin = rt->anchorMax = box.anchor;
    rt->pivot = box.pivot;
    rt->anchoredPosition = box.pos;
    rt->sizeDelta = box.size;
    return rt;
}

GameObject* Canvas(GameObject* parent, const std::string& name, int sortOrder) {
    GameObject* obj = GameObject::Create(name, parent);
    auto* canvas = obj->AddComponent<eng::Canvas>();
    canvas->sortOrder = sortOrder;
    canvas->screenMatchMode = eng::Canvas::ScreenMatchMode::Expand;  // no screen crowds the layout
    return obj;
}

void NeedRoom(GameObject* obj, Vec2 room) {
    for (GameObject* o = obj; o; o = o->parent())
        if (auto* canvas = o->GetComponent<eng::Canvas>()) {
            canvas->fitSize = glm::max(canvas->fitSize, room);
            return;
        }
}

GameObject* Node(GameObject* parent, const std::string& name) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->AddComponent<eng::RectTransform>()->Stretch();
    return obj;
}

GameObject* Node(GameObject* parent, const std::string& name, const Box& box) {
    GameObject* obj = GameObject::Create(name, parent);
    Place(obj, box);
    return obj;
}

eng::Image* Picture(GameObject* parent, const std::string& name, eng::TexturePtr sprite, const Box& box,
                    Color color) {
    GameObject* obj = Node(parent, name, box);
    auto* img = obj->AddComponent<eng::Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    // Decoration never takes a press from the control it sits on.
    img->raycastTarget = false;
    return img;
}

eng::Image* FullPicture(GameObject* parent, const std::string& name, eng::TexturePtr sprite, Color color) {
    GameObject* obj = Node(parent, name);
    auto* img = obj->AddComponent<eng::Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    // A full-size picture would otherwise swallow presses meant for whatever lies beneath it.
    img->raycastTarget = false;
    return img;
}

GameObject* Panel(GameObject* parent, const std::string& name, const Box& box, int radius, Color top,
                  Color bottom, Color border) {
    GameObject* obj = Node(parent, name, box);
    auto* img = obj->AddComponent<eng::Image>();
    // The art is drawn for this exact size, with fractions cut off by the casts. Resizing the
    // element later would stretch the corners and the border.
    img->sprite = art::Panel(static_cast<int>(box.size.x), static_cast<int>(box.size.y), radius, top, bottom,
                             border, 8);
    // A panel keeps presses from reaching what lies under it.
    img->raycastTarget = true;
    return obj;
}

eng::Text* Label(GameObject* parent, const std::string& name, const std::string& text, const Box& box,
                 TextStyle style) {
    GameObject* obj = Node(parent, name, box);
    // Shadow and face share this setup, so they differ in colour and position only. Neither takes
    // presses, which lets a caption lie on a button without blocking it.
    auto make = [&](GameObject* o, Color color) {
        auto* t = o->AddComponent<eng::Text>();
        t->text = text;
        t->fontSize = style.size;
        t->color = color;
        t->alignment = style.align;
        t->bold = style.bold;
        t->raycastTarget = false;
        return t;
    };
    if (!style.shadow) return make(obj, style.color);
    // The shadow is the element itself so that it draws first; the face sits on it, a little up.
    make(obj, Color(0.f, 0.f, 0.f, 0.45f));
    // The caller gets the face, not the shadow beneath it. Nothing here links the two, so text
    // assigned later through the returned pointer leaves the shadow with the old words; a label
    // whose text changes is better made with shadow off, as CoinPill does.
    GameObject* face = Node(obj, "Face", Box{{0.5f, 0.5f}, {-2.f, 4.f}, box.size, {0.5f, 0.5f}});
    return make(face, style.color);
}

eng::Button* TextButton(GameObject* parent, const std::string& name, const std::string& caption,
                        const Box& box, Color color, const std::string& binding, std::function<void()> fn,
                        int fontSize) {
    GameObject* obj = Node(parent, name, box);
    auto* img = obj->AddComponent<eng::Image>();
    // The corner radius follows the height up to a limit of 48: a button 100 high gets 42, one 120
    // high would get 50.4 and is held at 48.
    img->sprite = art::ButtonFace(static_cast<int>(box.size.x), static_cast<int>(box.size.y),
                                  static_cast<int>(std::min(box.size.y * 0.42f, 48.f)), color);
    auto* button = obj->AddComponent<eng::Button>();
    button->targetGraphic = img;
    // An empty function is not registered, so a button driven by pointer down and up carries no
    // click listener.
    if (fn) button->AddListener(binding, std::move(fn));
    // The caption sits on the face, above the lip.
    Label(obj, "Caption", caption, Box{{0.5f, 0.5f}, {0.f, box.size.y * 0.05f}, box.size, {0.5f, 0.5f}},
          TextStyle{fontSize, Color::White()});
    return button;
}

eng::Button* IconButton(GameObject* parent, const std::string& name, eng::TexturePtr icon, const Box& box,
                        Color color, const std::string& binding, std::function<void()> fn,
                        const std::string& caption) {
    GameObject* obj = Node(parent, name, box);
    auto* img = obj->AddComponent<eng::Image>();
    // The shorter side sets both the corner radius and the icon, so a box that is not square gives
    // a pill with an icon that still fits inside.
    int side = static_cast<int>(std::min(box.size.x, box.size.y));
    img->sprite =
        art::ButtonFace(static_cast<int>(box.size.x), static_cast<int>(box.size.y), side / 2, color);
    auto* button = obj->AddComponent<eng::Button>();
    button->targetGraphic = img;
    button->AddListener(binding, std::move(fn));
    // With a caption the icon shrinks and moves up to make room. On a 200 x 200 button it is 92
    // wide and centred 28 above the middle, so it ends 82 above the bottom edge, while the caption
    // box covers 18 to 78. Without a caption it is 120 wide and only 8 above the middle.
    float iconSide = static_cast<float>(side) * (caption.empty() ? 0.6f : 0.46f);
    float iconY = caption.empty() ? box.size.y * 0.04f : box.size.y * 0.14f;
    Picture(obj, "Icon", std::move(icon),
            Box{{0.5f, 0.5f}, {0.f, iconY}, {iconSide, iconSide}, {0.5f, 0.5f}});
    if (!caption.empty())
        Label(obj, "Caption", caption,
              Box{{0.5f, 0.f}, {0.f, box.size.y * 0.24f}, {box.size.x, box.size.y * 0.3f}, {0.5f, 0.5f}},
              TextStyle{static_cast<int>(box.size.y * 0.17f), Color::White()});
    return button;
}

eng::Image* Bar(GameObject* parent, const std::string& name, const std::string& caption, const Box& box,
                Color color) {
    GameObject* obj = Node(parent, name, box);
    // The caption takes 34 percent of the width and the track the rest. In a 600 x 50 box that is
    // 204 for the caption and a track of 396 x 35 with radius 17.
    float captionW = box.size.x * 0.34f;
    Label(obj, "Caption", caption, Box{{0.f, 0.5f}, {0.f, 0.f}, {captionW, box.size.y}, {0.f, 0.5f}},
          TextStyle{static_cast<int>(box.size.y * 0.62f), Color::White(), eng::TextAnchor::MiddleLeft});
    float trackW = box.size.x - captionW, trackH = box.size.y * 0.7f;
    int radius = static_cast<int>(trackH / 2);
    Box track{{1.f, 0.5f}, {0.f, 0.f}, {trackW, trackH}, {1.f, 0.5f}};
    Picture(obj, "Track", art::RoundMask(static_cast<int>(trackW), static_cast<int>(trackH), radius), track,
            Color(0.f, 0.f, 0.f, 0.45f));
    // The fill starts as a copy of the track and keeps its right-hand anchor and pivot. Moving it
    // 6 left and making it 12 smaller each way leaves an even rim of 6, and the radius drops by
    // the same 6 so the curves stay parallel. The track must be higher than 12, or the fill has no
    // height left.
    Box inner = track;
    inner.pos = {-6.f, 0.f};
    inner.size = {trackW - 12.f, trackH - 12.f};
    eng::Image* fill =
        Picture(obj, "Fill",
                art::RoundMask(static_cast<int>(inner.size.x), static_cast<int>(inner.size.y), radius - 6),
                inner, color);
    fill->type = eng::Image::Type::Filled;
    fill->fillMethod = eng::Image::FillMethod::Horizontal;
    fill->fillOrigin = eng::Image::Left;
    return fill;
}

Dialog MakeDialog(GameObject* parent, const std::string& name, const std::string& title, Vec2 size,
                  Color ribbon) {
    Dialog d;
    d.root = Node(parent, name);
    auto* dim = d.root->AddComponent<eng::Image>();
    dim->color = Color(0.02f, 0.03f, 0.08f, 0.72f);
    // The backdrop takes every press, so nothing behind the dialog can be used while it is open.
    dim->raycastTarget = true;
    d.panel = Panel(d.root, "Panel", At(0.5f, 0.5f, 0.f, -20.f, size.x, size.y), 44);
    Box ribbonBox = At(0.5f, 1.f, 0.f, 0.f, std::min(size.x * 0.72f, 720.f), 110.f);
    GameObject* band = Node(d.panel, "Title", ribbonBox);
    band->AddComponent<eng::Image>()->sprite =
        art::ButtonFace(static_cast<int>(ribbonBox.size.x), static_cast<int>(ribbonBox.size.y), 40, ribbon);
    Label(band, "Text", title, Box{{0.5f, 0.5f}, {0.f, 6.f}, ribbonBox.size, {0.5f, 0.5f}}, TextStyle{54});
    // Its own focus, so closing it gives the screen below its focus back.
    eng::FocusGroup::Mark(d.root);
    d.panel->AddComponent<BannerClearance>();
    // The panel sits 20 below the middle and its ribbon half above its top edge; a margin all round.
    NeedRoom(parent, {size.x + 48.f, size.y + 2.f * (20.f + 55.f) + 48.f});
    d.root->SetActive(false);
    return d;
}

eng::Text* CoinPill(GameObject* parent, const std::string& name, const Box& box, bool withCounter) {
    GameObject* obj = Node(parent, name, box);
    obj->AddComponent<eng::Image>()->sprite = art::Panel(
        static_cast<int>(box.size.x), static_cast<int>(box.size.y), static_cast<int>(box.size.y / 2),
        art::Hex(0x0E1A33, 0.85f), art::Hex(0x0A1226, 0.85f), art::Hex(0xFFC93C), 5);
    // The coin is larger than the pill and hangs over its left end. For a height of 80 it is 92
    // wide and starts 13.8 outside, so it ends at 78.2, and the text begins at 87.4.
    float coin = box.size.y * 1.15f;
    Picture(obj, "Coin", art::CoinIcon(), Box{{0.f, 0.5f}, {-coin * 0.15f, 0.f}, {coin, coin}, {0.f, 0.5f}});
    eng::Text* text =
        Label(obj, "Balance", "0",
              Box{{0.f, 0.5f}, {coin * 0.95f, 0.f}, {box.size.x - coin, box.size.y}, {0.f, 0.5f}},
              TextStyle{static_cast<int>(box.size.y * 0.55f), colors::Gold(), eng::TextAnchor::MiddleLeft,
                        true, false});
    // Without the counter the text stays at "0" until the caller sets it.
    if (withCounter) obj->AddComponent<CoinCounter>()->label = text;
    return text;
}

void AddAttentionPulse(GameObject* button) {
    // One clip is made on the first call and shared by the buttons, so its keys must not be
    // changed for a single button. The first and last keys are equal, which lets the 0.9 second
    // loop repeat without a jump.
    static const eng::AnimationClipPtr clip = [] {
        auto c = eng::AnimationClip::Create("Attention", 0.9f, eng::WrapMode::Loop);
        c->AddScaleKey("", 0.f, eng::Vec3(0.8f));
        c->AddScaleKey("", 0.45f, eng::Vec3(0.92f));
        c->AddScaleKey("", 0.9f, eng::Vec3(0.8f));
        return c;
    }();
    auto* anim = button->AddComponent<eng::Animation>();
    anim->playAutomatically = false;
    anim->AddClip(clip);
    // The button rests at the clip's first key from the start, so its size does not jump when the
    // pulse begins.
    button->transform().SetLocalScale(eng::Vec3(0.8f));
}

}  // namespace content::widgets
