#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFocus.h"

namespace eng {

namespace {

// Canvas-space mapping of an element's local space: p * scale + offset (rotation is not used by UI).
struct Xf {
    Vec2 scale{1.f, 1.f};
    Vec2 offset{0.f, 0.f};
    Vec2 Apply(Vec2 p) const { return p * scale + offset; }
    // Maps two opposite corners and sorts them, so a negative scale still gives a positive size: x
    // 10, width 20 at scale -1 maps to -10 and -30, hence x -30, width 20.
    Rect Apply(const Rect& r) const {
        Vec2 a = Apply(r.position());
        Vec2 b = Apply(r.position() + r.size());
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
};

// The rectangle stays unscaled; scales gather only in the mapping, so children are laid out
// against their parent's unscaled size.
struct Layout {
    Rect local;  // in the parent's local space
    Xf xf;       // this element's local space to canvas space
};

// Lays out `obj` inside its parent (`parentLocal`, `parentXf`).
Layout Place(const GameObject* obj, const Rect& parentLocal, const Xf& parentXf) {
    Layout out;
    const auto* rt = obj->GetComponent<RectTransform>();
    // Without a RectTransform the object fills its parent and scales about its centre.
    out.local = rt ? rt->ComputeRect(parentLocal) : parentLocal;
    Vec2 pivot = rt ? rt->pivot : Vec2(0.5f, 0.5f);
    Vec2 pp = out.local.position() + out.local.size() * pivot;
    Vec2 s(obj->transform().localScale().x, obj->transform().localScale().y);
    // q -> pp + s * (q - pp), then the parent's mapping.
    out.xf.scale = parentXf.scale * s;
    // Keeps the pivot in place under scaling: with pivot 100, scale 2 and an identity parent the
    // offset is -100, so 100 stays at 100 and 110 goes to 120.
    out.xf.offset = (pp - s * pp) * parentXf.scale + parentXf.offset;
    return out;
}

bool Active(const Behaviour* b) {
    return b && b->enabled() && b->gameObject();
}

// Climbs to the root without stopping at the first match, so the outermost enabled canvas wins and
// nested ones count as plain elements.
Canvas* TopCanvasOf(const GameObject* obj) {
    Canvas* top = nullptr;
    for (const GameObject* o = obj; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) top = c;
    return top;
}

struct State {
    Vec2 screen{1920.f, 1080.f};
    // Exists from a press that found a handler until its lift; the last position is kept in screen
    // pixels for the next delta.
    struct Captured {
        Ref<Behaviour> handler;
        Vec2 last{0.f};
    };
    std::map<int, Captured> pointers;
};
State& S() {
    static State s;
    return s;
}

// The top edge in y-up space becomes the y of the result: y 10, height 40 at scale 2 on a 1080
// screen gives 1080 - 100 = 980.
Rect ToScreen(const Rect& r, float scale, float screenH) {
    return {r.x * scale, screenH - (r.y + r.height) * scale, r.width * scale, r.height * scale};
}

void WalkCanvas(Canvas* canvas, float sw, float sh, const std::function<void(const UiElement&)>& visit) {
    float k = canvas->ScaleFactor(sw, sh);
    Vec2 size = canvas->CanvasSize(sw, sh);
    std::function<void(const GameObject*, const Layout&, float, bool, bool, int)> rec =
        [&](const GameObject* o, const Layout& lay, float alpha, bool inter, bool blocks, int depth) {
            // The three values are by-value parameters, so a group affects its own object and
            // descendants but not its siblings. A nested group can't undo a lock set above it.
            if (auto* g = o->GetComponent<CanvasGroup>(); Active(g)) {
                alpha *= Clamp01(g->alpha);
                inter = inter && g->interactable;
                blocks = blocks && g->blocksRaycasts;
            }
            UiElement e;
            e.object = const_cast<GameObject*>(o);
            e.canvas = canvas;
            e.rect = lay.xf.Apply(lay.local);
            e.screenRect = ToScreen(e.rect, k, sh);
            e.scaleFactor = k;
            e.alpha = alpha;
            e.interactable = inter;
            e.blocksRaycasts = blocks;
            e.depth = depth;
            visit(e);
            for (auto& ch : o->children()) {
                if (!ch->activeSelf() || ch->destroyed()) continue;
                rec(ch.get(), Place(ch.get(), lay.local, lay.xf), alpha, inter, blocks, depth + 1);
            }
        };
    Layout root;
    root.local = {0.f, 0.f, size.x, size.y};
    rec(canvas->gameObject(), root, 1.f, true, true, 0);
}

// Kind 0 is a press, 1 a drag, anything else a lift. Both positions travel by value because the
// pointer's entry may have changed or gone by the time this runs.
void Deliver(const Ref<Behaviour>& target, int id, Vec2 screenPos, Vec2 last, int kind) {
    Engine::PostUi([target, id, screenPos, last, kind] {
        Behaviour* b = target.get();
        if (!b) return;
        auto* h = dynamic_cast<PointerHandler*>(b);
        UiElement el;
        // A handler no longer under an active canvas gets no event, lifts included.
        if (!h || !UiSystem::ElementOf(b->gameObject(), el)) return;
        float sh = UiSystem::screenSize().y;
        auto toCanvas = [&](Vec2 s) { return Vec2(s.x / el.scaleFactor, (sh - s.y) / el.scaleFactor); };
        PointerEvent e;
        e.pointerId = id;
        e.position = toCanvas(screenPos);
        e.delta = e.position - toCanvas(last);
        e.rect = el.rect;
        // Hit-tests again at delivery, so inside is false when something now covers the handler or
        // the pointer has left it.
        UiHit now = UiSystem::HitTest(screenPos.x, screenPos.y, UiSystem::screenSize().x, sh);
        e.inside = now.handler == b;
        if (kind == 0)
            h->OnPointerDown(e);
        else if (kind == 1)
            h->OnDrag(e);
        else
            h->OnPointerUp(e);
    });
}

}  // namespace

// ---------------------------------------------------------------- RectTransform, Canvas

Rect RectTransform::ComputeRect(const Rect& p) const {
    Vec2 a0 = p.position() + p.size() * anchorMin;
    Vec2 a1 = p.position() + p.size() * anchorMax;
    // The size is the anchor span plus sizeDelta: in a parent 200 wide, anchors 0 and 1 with
    // sizeDelta -20 give 180, and a centred pivot puts the left edge at 10.
    Vec2 size = (a1 - a0) + sizeDelta;
    Vec2 pivotPos = a0 + (a1 - a0) * pivot + anchoredPosition;
    Vec2 pos = pivotPos - size * pivot;
    return {pos.x, pos.y, size.x, size.y};
}

Rect RectTransform::canvasRect() const {
    UiElement e;
    if (!gameObject() || !UiSystem::ElementOf(gameObject(), e)) return {};
    return e.rect;
}

float Canvas::ScaleFactor(float screenW, float screenH) const {
    float user = uiScale > 0.f ? uiScale : 1.f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenW <= 0 || screenH <= 0) return user;
    float base;
    if (screenMatchMode == ScreenMatchMode::Expand) {
        base = std::min(screenW / referenceResolution.x, screenH / referenceResolution.y);
    } else {
        float m = Clamp01(matchWidthOrHeight);
        float lw = std::log2(screenW / referenceResolution.x);
        float lh = std::log2(screenH / referenceResolution.y);
        base = std::exp2(lw + (lh - lw) * m);
    }
    // Only as large as the layout still fits: a bigger setting would push controls off the window.
    if (fitSize.x > 0.f) user = std::min(user, screenW / (base * fitSize.x));
    if (fitSize.y > 0.f) user = std::min(user, screenH / (base * fitSize.y));
    return base * user;
}

Vec2 Canvas::CanvasSize(float screenW, float screenH) const {
    float k = ScaleFactor(screenW, screenH);
    return {screenW / k, screenH / k};
}

// ---------------------------------------------------------------- UiSystem

Button* UiHit::button() const {
    return dynamic_cast<Button*>(handler);
}
Slider* UiHit::slider() const {
    return dynamic_cast<Slider*>(handler);
}

void UiSystem::SetScreenSize(float width, float height) {
    if (width > 0 && height > 0) S().screen = {width, height};
}

Vec2 UiSystem::screenSize() {
    return S().screen;
}

std::vector<Canvas*> UiSystem::Canvases() {
    std::vector<Canvas*> out;
    Scene* scene = SceneManager::Current();
    if (!scene) return out;
    std::function<void(const GameObject*)> find = [&](const GameObject* o) {
        if (!o->activeSelf() || o->destroyed()) return;
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) {
            out.push_back(c);
            return;  // canvases below it are elements of it
        }
        for (auto& ch : o->children()) find(ch.get());
    };
    for (auto& r : scene->roots()) find(r.get());
    // Stable, so canvases with equal sortOrder keep their hierarchy order.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void UiSystem::Walk(float sw, float sh, const std::function<void(const UiElement&)>& visit) {
    for (Canvas* c : Canvases()) WalkCanvas(c, sw, sh, visit);
}

void UiSystem::Walk(const std::function<void(const UiElement&)>& visit) {
    Walk(S().screen.x, S().screen.y, visit);
}

UiHit UiSystem::HitTest(float sx, float sy, float sw, float sh) {
    GameObject* top = nullptr;
    Walk(sw, sh, [&](const UiElement& e) {
        if (!e.blocksRaycasts) return;
        bool target = false;
        for (auto* g : e.object->GetComponents<Graphic>())
            if (g->enabled() && g->raycastTarget) target = true;
        if (!target) return;
        Vec2 p(sx / e.scaleFactor, (sh - sy) / e.scaleFactor);
        // The walk runs in draw order, so the last match is the topmost. Alpha and interactable
        // play no part.
        if (e.rect.Contains(p)) top = e.object;
    });
    UiHit hit;
    if (!top) return hit;
    hit.graphic = top;
    const GameObject* canvasObj = TopCanvasOf(top)->gameObject();
    // Climbs from the graphic, so a press on a label reaches the button holding it; the canvas
    // object is the last one searched.
    for (GameObject* o = top; o; o = o->parent()) {
        for (auto& c : o->components()) {
            if (c->destroyPending_ || !c->enabled()) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(c.get())) {
                hit.handler = c.get();
                hit.pointer = h;
                break;
            }
        }
        if (hit.handler || o == canvasObj) break;
    }
    if (hit.handler) {
        // ElementOf reads the shared screen size, so the caller's size is swapped in for the call
        // and then restored.
        Vec2 saved = S().screen;
        S().screen = {sw, sh};
        ElementOf(hit.handler->gameObject(), hit.element);
        S().screen = saved;
    }
    return hit;
}

bool UiSystem::ElementOf(const GameObject* obj, UiElement& out) {
    if (!obj || !obj->activeInHierarchy()) return false;
    Canvas* canvas = TopCanvasOf(obj);
    if (!canvas) return false;
    std::vector<const GameObject*> chain;
    // Gathered from the object upwards, leaving out the canvas, then run in reverse because each
    // rectangle needs its parent's first.
    for (const GameObject* o = obj; o != canvas->gameObject(); o = o->parent()) chain.push_back(o);
    float sw = S().screen.x, sh = S().screen.y;
    float k = canvas->ScaleFactor(sw, sh);
    Vec2 size = canvas->CanvasSize(sw, sh);
    Layout lay;
    lay.local = {0.f, 0.f, size.x, size.y};
    float alpha = 1.f;
    bool inter = true, blocks = true;
    auto group = [&](const GameObject* o) {
        if (auto* g = o->GetComponent<CanvasGroup>(); Active(g)) {
            alpha *= Clamp01(g->alpha);
            inter = inter && g->interactable;
            blocks = blocks && g->blocksRaycasts;
        }
    };
    group(canvas->gameObject());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        lay = Place(*it, lay.local, lay.xf);
        group(*it);
    }
    out.object = const_cast<GameObject*>(obj);
    out.canvas = canvas;
    out.rect = lay.xf.Apply(lay.local);
    out.screenRect = ToScreen(out.rect, k, sh);
    out.scaleFactor = k;
    out.alpha = alpha;
    out.interactable = inter;
    out.blocksRaycasts = blocks;
    out.depth = static_cast<int>(chain.size());
    return true;
}

void UiSystem::PointerDown(int id, float sx, float sy) {
    auto& st = S();
    UiHit hit = HitTest(sx, sy, st.screen.x, st.screen.y);
    // A repeated press with a held id lifts the earlier one first, even if the new press hits
    // nothing.
    if (st.pointers.count(id)) PointerUp(id, sx, sy);
    // With no handler nothing is stored, so later moves and the lift for this id are ignored.
    if (!hit) return;
    Ref<Behaviour> target(hit.handler);
    st.pointers[id] = {target, {sx, sy}};
    Deliver(target, id, {sx, sy}, {sx, sy}, 0);
}

void UiSystem::PointerMove(int id, float sx, float sy) {
    auto it = S().pointers.find(id);
    if (it == S().pointers.end()) return;
    Deliver(it->second.handler, id, {sx, sy}, it->second.last, 1);
    it->second.last = {sx, sy};
}

void UiSystem::PointerUp(int id, float sx, float sy) {
    auto it = S().pointers.find(id);
    if (it == S().pointers.end()) return;
    // Copied because erasing the entry invalidates the iterator.
    auto c = it->second;
    S().pointers.erase(it);
    Deliver(c.handler, id, {sx, sy}, c.last, 2);
}

void UiSystem::CancelPointers() {
    // Walks a copy, since each lift erases from the live map. The far-off position makes the lift
    // land outside the handler, and its delta is huge.
    auto ps = S().pointers;
    for (auto& [id, c] : ps) PointerUp(id, -1e9f, -1e9f);
}

void UiSystem::Reset() {
    // Held pointers are dropped without a lift being sent.
    S() = State{};
    Canvas::uiScale = 1.f;
    UiFocus::Reset();
}

}  // namespace eng
