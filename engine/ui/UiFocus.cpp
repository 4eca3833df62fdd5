#include "engine/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

struct Remembered {
    Ref<GameObject> group;
    Ref<Selectable> focus;
};

struct FocusState {
    Ref<Behaviour> capture;
    Ref<Selectable> current;
    std::vector<Remembered> remembered;
    bool visible = true;
};
FocusState& F() {
    static FocusState s;
    return s;
}

// The object whose group a UI object belongs to (the nearest FocusGroup, else its top canvas) and
// that group's marker, if any.
struct GroupOf {
    GameObject* object = nullptr;
    FocusGroup* marker = nullptr;
};
GroupOf FindGroup(GameObject* o) {
    GroupOf g;
    GameObject* canvas = nullptr;
    // The climb goes on past a canvas, so without a marker the outermost enabled canvas is the
    // group; an enabled FocusGroup ends it at once.
    for (GameObject* p = o; p; p = p->parent()) {
        if (auto* m = p->GetComponent<FocusGroup>(); m && m->enabled()) return {p, m};
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) canvas = p;
    }
    g.object = canvas;
    return g;
}

// The component a press on `graphic` goes to, as UiSystem's hit test finds it.
Behaviour* HandlerAbove(GameObject* graphic, const GameObject* canvasObj) {
    for (GameObject* o = graphic; o; o = o->parent()) {
        for (auto& c : o->components()) {
            if (c->destroyPending_ || !c->enabled()) continue;
            if (dynamic_cast<PointerHandler*>(c.get())) return c.get();
        }
        if (o == canvasObj) break;
    }
    return nullptr;
}

struct Scan {
    GroupOf group;
    std::vector<UiFocus::Control> controls;
    bool coversMiddle = false;
};

// Gathers in one walk the graphics that can catch a press and the controls that could take the
// focus, keeps the controls a tap would reach, then narrows them to a single group.
Scan Look() {
    Vec2 screen = UiSystem::screenSize();
    struct Hit {
        GameObject* object;
        const GameObject* canvasObj;
        Rect rect;
    };
    std::vector<Hit> targets;
    std::vector<UiFocus::Control> all;
    UiSystem::Walk(screen.x, screen.y, [&](const UiElement& e) {
        if (e.blocksRaycasts) {
            for (auto* g : e.object->GetComponents<Graphic>())
                if (g->enabled() && g->raycastTarget) {
                    targets.push_back({e.object, e.canvas->gameObject(), e.screenRect});
                    break;
                }
        }
        // Leaves out only this element's controls; its graphic may already be in targets, so a
        // locked or faded panel can still cover what lies beneath.
        if (!e.interactable || e.alpha <= 0.01f) return;
        for (auto* s : e.object->GetComponents<Selectable>())
            if (s->IsInteractable()) all.push_back({s, e.screenRect});
    });
    // Later elements of the walk count as lying on top, hence the search from the back.
    auto topAt = [&](Vec2 p) -> const Hit* {
        for (auto it = targets.rbegin(); it != targets.rend(); ++it)
            if (it->rect.Contains(p)) return &*it;
        return nullptr;
    };

    // Reachable: a tap at the middle of the part on screen lands on the control itself.
    std::vector<UiFocus::Control> reachable;
    for (const auto& c : all) {
        // A control from x -40 to 60 is tested at 30, the middle of its visible part 0..60, not at
        // 10.
        float x0 = std::max(c.screenRect.x, 0.f), y0 = std::max(c.screenRect.y, 0.f);
        float x1 = std::min(c.screenRect.xMax(), screen.x), y1 = std::min(c.screenRect.yMax(), screen.y);
        if (x1 - x0 < 1.f || y1 - y0 < 1.f) continue;
        const Hit* hit = topAt({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
        if (!hit || HandlerAbove(hit->object, hit->canvasObj) != c.selectable) continue;
        GroupOf g = FindGroup(c.selectable->gameObject());
        if (g.marker && !g.marker->navigable) continue;
        reachable.push_back(c);
    }

    Scan out;
    if (!reachable.empty()) {
        // The last reachable control in the walk picks the group, so a dialog above a screen takes
        // the keys even where some of the screen's controls stay uncovered.
        out.group = FindGroup(reachable.back().selectable->gameObject());
        for (const auto& c : reachable)
            if (FindGroup(c.selectable->gameObject()).object == out.group.object) out.controls.push_back(c);
    }
    if (const Hit* mid = topAt(screen * 0.5f)) {
        GroupOf g = FindGroup(mid->object);
        // Can be true for a dialog with no controls at all: Active() then reports true although
        // there is nothing to focus.
        out.coversMiddle = !(g.marker && !g.marker->navigable);
        if (out.controls.empty()) out.group = g;
    }
    return out;
}

const UiFocus::Control* Find(const Scan& s, const Selectable* sel) {
    if (!sel) return nullptr;
    for (const auto& c : s.controls)
        if (c.selectable == sel) return &c;
    return nullptr;
}

void Remember(GameObject* group, Selectable* focus) {
    auto& list = F().remembered;
    // Drops entries whose group or control no longer resolves, so the list does not keep growing
    // as screens come and go.
    std::erase_if(list, [](const Remembered& r) { return !r.group || !r.focus; });
    for (auto& r : list)
        if (r.group.get() == group) {
            r.focus = focus;
            return;
        }
    list.push_back({Ref<GameObject>(group), Ref<Selectable>(focus)});
}

// The focus within the scan's group: the one held, else the group's remembered one, its first, or
// its first control.
const UiFocus::Control* Resolve(const Scan& s) {
    if (s.controls.empty()) return nullptr;
    const UiFocus::Control* c = Find(s, F().current.get());
    if (!c)
        for (auto& r : F().remembered)
            if (r.group.get() == s.group.object) c = Find(s, r.focus.get());
    if (!c && s.group.marker) c = Find(s, s.group.marker->firstSelected.get());
    if (!c) c = &s.controls.front();
    // Stored even for a read: Current() and CurrentRect() can thus change the focus when the one
    // held is covered or gone.
    F().current = c->selectable;
    Remember(s.group.object, c->selectable);
    return c;
}

}  // namespace

std::vector<UiFocus::Control> UiFocus::Controls() {
    return Look().controls;
}

bool UiFocus::Active() {
    Scan s = Look();
    return !s.controls.empty() || s.coversMiddle;
}

Selectable* UiFocus::Current() {
    Scan s = Look();
    const Control* c = Resolve(s);
    return c ? c->selectable : nullptr;
}

bool UiFocus::CurrentRect(Rect& out) {
    Scan s = Look();
    const Control* c = Resolve(s);
    if (!c) return false;
    out = c->screenRect;
    return true;
}

bool UiFocus::Move(NavDirection d) {
    Scan s = Look();
    const Control* from = Resolve(s);
    if (!from) return false;
    if (d == NavDirection::Left || d == NavDirection::Right)
        if (from->selectable->StepValue(d == NavDirection::Right ? 1 : -1)) return true;
    // Screen y grows downwards.
    Vec2 dir = d == NavDirection::Up     ? Vec2(0, -1)
               : d == NavDirection::Down ? Vec2(0, 1)
               : d == NavDirection::Left ? Vec2(-1, 0)
                                         : Vec2(1, 0);
    const Selectable* route = d == NavDirection::Up     ? from->selectable->navUp.get()
                              : d == NavDirection::Down ? from->selectable->navDown.get()
                              : d == NavDirection::Left ? from->selectable->navLeft.get()
                                                        : from->selectable->navRight.get();
    if (const Control* to = Find(s, route)) {
        F().current = to->selectable;
        Remember(s.group.object, to->selectable);
        return true;
    }
    Vec2 c0 = from->screenRect.center();
    const Control* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& c : s.controls) {
        if (c.selectable == from->selectable) continue;
        Vec2 v = c.screenRect.center() - c0;
        float along = v.x * dir.x + v.y * dir.y;
        if (along <= 1.f) continue;
        float across = std::abs(v.x * dir.y - v.y * dir.x);
        // Controls in line win over nearer ones off to the side.
        float score = along + 2.f * across;
        if (score < bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    if (!best) return false;
    // A control lying on another (a locked card's UNLOCK on its lock) is the one meant: it takes the
    // focus first, and the one under it is a step further the same way.
    for (const auto& c : s.controls) {
        if (c.selectable == best->selectable || c.selectable == from->selectable) continue;
        const Rect& r = c.screenRect;
        const Rect& b = best->screenRect;
        if (r.x >= b.x && r.y >= b.y && r.xMax() <= b.xMax() && r.yMax() <= b.yMax() &&
            r.width * r.height < b.width * b.height) {
            best = &c;
            break;
        }
    }
    F().current = best->selectable;
    Remember(s.group.object, best->selectable);
    return true;
}

void UiFocus::Focus(Selectable* control) {
    if (!control || !control->gameObject()) return;
    GroupOf g = FindGroup(control->gameObject());
    if (g.object) Remember(g.object, control);
    F().current = control;
}

Button* UiFocus::CancelButton(bool* named) {
    Scan s = Look();
    // Set before the early returns: true with a null result means the group names a cancel button
    // that cannot be pressed now.
    if (named) *named = s.group.marker && s.group.marker->cancelButton;
    if (!s.group.marker) return nullptr;
    Button* b = s.group.marker->cancelButton.get();
    if (!b || !b->IsInteractable()) return nullptr;
    // A back button hidden under something else is no more pressable than by a tap.
    for (const auto& c : s.controls)
        if (c.selectable == b) return b;
    return nullptr;
}

void UiFocus::CaptureKeys(const Behaviour* by) {
    F().capture = Ref<Behaviour>(const_cast<Behaviour*>(by));
}

bool UiFocus::capturingKeys() {
    // The capture lapses by itself once its holder is gone, disabled or inactive in the hierarchy.
    const Behaviour* by = F().capture.get();
    return by && by->enabled() && by->gameObject() && by->gameObject()->activeInHierarchy();
}

bool UiFocus::visible() {
    return F().visible;
}

void UiFocus::SetVisible(bool shown) {
    F().visible = shown;
}

void UiFocus::Reset() {
    F() = FocusState{};
}

}  // namespace eng
