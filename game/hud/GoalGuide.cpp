#include "game/hud/GoalGuide.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/hud/GpUiManager.h"
#include "game/hud/GuidePoint.h"
#include "game/levels/LevelHandler.h"
#include "game/state/GameConstants.h"
#include "kits/minimap/Pointers.h"

namespace {

const eng::Color kEnemyColour{1.f, 0.3f, 0.25f, 1.f};
const eng::Color kPickUpColour{0.25f, 1.f, 0.4f, 1.f};  // as the pick-up's own beacon

bool Active(const eng::Ref<eng::GameObject>& o) {
    const eng::GameObject* g = o.get();
    return g && g->activeInHierarchy();
}

float Flat(eng::Vec3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

void Put(eng::Graphic* g, eng::Vec2 at) {
    if (!g) return;
    if (auto* rt = g->GetComponent<eng::RectTransform>()) rt->anchoredPosition = at;
}

// A kill target is open: the hub still counts kills towards one, or a battle sends waves.
bool KillsOpen() {
    GamePlayManager* hub = GamePlayManager::instance.get();
    if (LevelHandler::IsBattle(GameConstants::currentLevel)) return true;
    return hub && hub->totalEnemiesToKill > hub->enemiesKilledSoFar;
}

// A street of the grid: one along z (its centre line at x = `at`) or along x (at z = `at`).
struct Street {
    bool alongZ;
    float at;
};

eng::Vec2 Crossing(Street a, Street b) {
    return a.alongZ ? eng::Vec2(a.at, b.at) : eng::Vec2(b.at, a.at);
}

// The street nearest `p` of those the grid has, of either way.
Street Nearest(eng::Vec2 p, const std::vector<float>& streets) {
    Street best{true, streets.front()};
    float off = 1e30f;
    for (float s : streets) {
        if (std::abs(p.x - s) < off) off = std::abs(p.x - s), best = {true, s};
        if (std::abs(p.y - s) < off) off = std::abs(p.y - s), best = {false, s};
    }
    return best;
}

float WayLength(eng::Vec2 from, const std::vector<eng::Vec2>& way) {
    float len = 0.f;
    for (eng::Vec2 p : way) len += glm::length(p - from), from = p;
    return len;
}

}  // namespace

GoalGuide::Leg GoalGuide::Route(eng::Vec2 from, eng::Vec2 to, const std::vector<float>& streets,
                                float halfWidth) {
    Leg straight{to, glm::length(to - from), to};
    if (streets.empty()) return straight;
    const Street goal = Nearest(to, streets);
    // The streets the car is on now: one, or two on a crossing.
    std::vector<Street> on;
    for (float s : streets) {
        if (std::abs(from.x - s) <= halfWidth) on.push_back({true, s});
        if (std::abs(from.y - s) <= halfWidth) on.push_back({false, s});
    }
    std::vector<eng::Vec2> best;
    float bestLength = 1e30f;
    auto consider = [&](std::vector<eng::Vec2> way) {
        float len = WayLength(from, way);
        if (len < bestLength) bestLength = len, best = std::move(way);
    };
    for (Street here : on) {
        if (here.alongZ == goal.alongZ && here.at == goal.at) {
            consider({to});
        } else if (here.alongZ != goal.alongZ) {
            consider({Crossing(here, goal), to});
        } else {
            // Along a parallel street: across by whichever cross street makes the way shortest.
            for (float s : streets) {
                Street across{!here.alongZ, s};
                consider({Crossing(here, across), Crossing(goal, across), to});
            }
        }
    }
    if (best.empty()) return straight;
    // A crossing the car is already in is behind it.
    size_t first = 0;
    while (first + 1 < best.size() && glm::length(best[first] - from) <= halfWidth) ++first;
    return {best[first], bestLength, best[std::min(first + 1, best.size() - 1)]};
}

const char* GoalGuide::GoalName(Goal g) {
    switch (g) {
        case Goal::Enemy:
            return "enemy";
        case Goal::PickUp:
            return "pickUp";
        case Goal::Destination:
            return "destination";
        case Goal::Landing:
            return "landing";
        case Goal::Danger:
            return "danger";
        case Goal::None:
            break;
    }
    return "none";
}

const char* GoalGuide::ModeName(Mode m) {
    switch (m) {
        case Mode::RobotFlying:
            return "robot flying";
        case Mode::Car:
            return "car";
        case Mode::FlyingCar:
            return "flying car";
        case Mode::Robot:
            break;
    }
    return "robot";
}

float GoalGuide::Reading(const GuidePoint& point, eng::Vec3 at, bool inCar) const {
    const eng::Vec3 goal = point.transform().position() + eng::Vec3(0.f, point.lift, 0.f);
    const float straight = glm::length(goal - at);
    if (!inCar || streets.empty()) return straight;
    return std::max(straight, Route({at.x, at.z}, {goal.x, goal.z}, streets, streetHalfWidth).length);
}

void GoalGuide::Awake() {
    instance = this;
}

eng::GameObject* GoalGuide::Player() const {
    if (Active(robot)) return robot.get();
    if (Active(car)) return car.get();
    if (Active(craft)) return craft.get();
    return nullptr;
}

void GoalGuide::LateUpdate() {
    eng::GameObject* player = Player();
    if (player == robot.get() && player) {
        GpUiManager* hud = GpUiManager::instance.get();
        mode_ = hud && hud->isFlying ? Mode::RobotFlying : Mode::Robot;
    } else if (player && player == car.get()) {
        mode_ = Mode::Car;
    } else if (player) {
        mode_ = Mode::FlyingCar;
    }
    if (!player) {
        Hide();
        return;
    }
    Pick(player);
    if (goal_ == Goal::None) {
        Hide();
        return;
    }
    Show(player);
}

void GoalGuide::Pick(eng::GameObject* player) {
    const eng::Vec3 at = player->transform().position();
    goal_ = Goal::None;
    turn_ = false;
    if (KillsOpen()) {
        float best = 1e30f;
        for (eng::GameObject* e : eng::GameObject::FindGameObjectsWithTag("Enemy")) {
            eng::Vec3 p = e->transform().position();
            float d = glm::length(p - at);
            if (d < best) {
                best = d;
                // The middle of a body on foot; a craft is marked where it is.
                target_ = p + eng::Vec3(0.f, e == craft.get() ? 0.f : 1.1f, 0.f);
            }
        }
        if (best < 1e30f) {
            goal_ = Goal::Enemy;
            label_ = "ENEMY";
            color_ = kEnemyColour;
            distance_ = best;
            return;
        }
    }
    // At the injured with PICK UP offered, but walked off the spot where it reaches them (the
    // person is no longer drawn there): back to that spot first.
    GpUiManager* hud = GpUiManager::instance.get();
    GamePlayManager* hub = GamePlayManager::instance.get();
    if (hud && hub && hud->inPickingPosition && mode_ == Mode::Robot)
        if (eng::GameObject* spot = hub->pickingUpPosition.get()) {
            const eng::Vec3 p = spot->transform().position();
            const float off = Flat(p - at);
            if (off > GamePlayManager::kPickUpReach * 0.8f) {
                goal_ = Goal::PickUp;
                label_ = "PICK UP";
                color_ = kPickUpColour;
                target_ = p + eng::Vec3(0.f, 1.2f, 0.f);
                distance_ = glm::length(target_ - at);
                return;
            }
        }
    // The person first, then where they go; trouble only when nothing else is asked.
    const GuidePoint* chosen = nullptr;
    for (GuidePoint::Kind want :
         {GuidePoint::Kind::PickUp, GuidePoint::Kind::Destination, GuidePoint::Kind::Danger}) {
        for (const GuidePoint* g : GuidePoint::All())
            if (g->kind == want) {
                chosen = g;
                break;
            }
        if (chosen) break;
    }
    if (!chosen) return;
    eng::Vec3 spot = chosen->transform().position();
    if (mode_ == Mode::FlyingCar && chosen->kind != GuidePoint::Kind::Danger) {
        // The flying car lands in a zone, and the rest is on foot.
        float best = landingReach;
        for (const GuidePoint* g : GuidePoint::All())
            if (g->kind == GuidePoint::Kind::Landing) {
                float d = Flat(g->transform().position() - spot);
                if (d < best) best = d, chosen = g;
            }
    }
    switch (chosen->kind) {
        case GuidePoint::Kind::PickUp:
            goal_ = Goal::PickUp;
            break;
        case GuidePoint::Kind::Destination:
            goal_ = Goal::Destination;
            break;
        case GuidePoint::Kind::Landing:
            goal_ = Goal::Landing;
            break;
        case GuidePoint::Kind::Danger:
            goal_ = Goal::Danger;
            break;
    }
    label_ = chosen->label;
    color_ = chosen->color;
    target_ = chosen->transform().position() + eng::Vec3(0.f, chosen->lift, 0.f);
    distance_ = glm::length(target_ - at);
    if (mode_ == Mode::Car && !streets.empty()) {
        // The car goes round the blocks, not through them: the marker stands over the next crossing
        // to turn at, an arrow the way to turn, and reads the length of the way left.
        const Leg leg = Route({at.x, at.z}, {target_.x, target_.z}, streets, streetHalfWidth);
        if (leg.next != eng::Vec2(target_.x, target_.z)) {
            target_ = {leg.next.x, at.y + chosen->lift, leg.next.y};
            const eng::Vec2 on = leg.after - leg.next;
            const float len = glm::length(on);
            if (len > 1e-3f) {
                turn_ = true;
                turnTo_ = target_ + eng::Vec3(on.x, 0.f, on.y) * (std::min(len, 12.f) / len);
            }
        }
        distance_ = std::max(distance_, leg.length);
    }
}

void GoalGuide::Show(eng::GameObject* player) {
    (void)player;
    eng::Camera* view = eng::Camera::Top();
    eng::Image* ringImage = ring.get();
    eng::Image* arrowImage = arrow.get();
    if (!view || !ringImage || !arrowImage) {
        Hide();
        return;
    }
    const eng::Vec2 screen = eng::UiSystem::screenSize();
    eng::Vec2 size{1920.f, 1080.f};
    float pixels = 1.f;  // screen pixels per canvas unit
    if (auto* canvas = gameObject()->GetComponentInParent<eng::Canvas>()) {
        size = canvas->CanvasSize(screen.x, screen.y);
        pixels = canvas->ScaleFactor(screen.x, screen.y);
    }
    // On a small screen the marker grows until its text reads at minTextPixels.
    const float k = std::max(1.f, pixels > 0.f ? minTextPixels / (textSize * pixels) : 1.f);
    if (k != scale_) {
        scale_ = k;
        for (eng::Graphic* g : {static_cast<eng::Graphic*>(ringImage), static_cast<eng::Graphic*>(arrowImage),
                                static_cast<eng::Graphic*>(badge.get())})
            if (g) g->gameObject()->transform().SetLocalScale(eng::Vec3(k, k, 1.f));
    }
    const eng::Vec2 half = size * 0.5f;
    const eng::Vec2 room = glm::max(half - edgeMargin * k, eng::Vec2(1.f));

    const eng::Vec3 v = view->WorldToViewportPoint(target_);
    const eng::Vec2 onCanvas{(v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y};
    inView_ = v.z > 0.f && std::abs(onCanvas.x) <= room.x && std::abs(onCanvas.y) <= room.y;
    if (inView_) {
        marker_ = onCanvas;
    } else {
        // The way to turn, from the view's own axes: straight behind reads as down.
        const eng::Transform& t = view->transform();
        eng::Vec3 d = target_ - t.position();
        eng::Vec2 dir{glm::dot(d, t.right()), glm::dot(d, t.up())};
        if (v.z > 0.f) dir = onCanvas;
        if (glm::length(dir) < 1e-3f) dir = {0.f, -1.f};
        dir = glm::normalize(dir);
        float reach =
            std::min(room.x / std::max(std::abs(dir.x), 1e-4f), room.y / std::max(std::abs(dir.y), 1e-4f));
        marker_ = dir * reach;
    }

    // The name and distance: under the ring, or on the screen's side of the arrow.
    const eng::Vec2 plateHalf = eng::Vec2(180.f, 31.f) * k;
    const float ringHalf = 58.f * k, plateDrop = 82.f * k;
    // Hints up now, as boxes from the screen's centre: the ring and its plate move down clear of one.
    // An edge arrow stays where it points, drawn over it.
    for (const eng::Ref<eng::GameObject>& p : keepClear) {
        eng::GameObject* o = p.get();
        auto* rt = o && o->activeInHierarchy() ? o->GetComponent<eng::RectTransform>() : nullptr;
        if (!rt) continue;
        const eng::Rect r = rt->canvasRect();
        const eng::Vec2 lo = r.position() - half, hi = lo + r.size();
        const float gap = 8.f * k;
        if (inView_) {
            // The ring and the plate under it stand as one, from the ring's top to the plate's foot.
            const bool across = marker_.x + std::max(ringHalf, plateHalf.x) > lo.x &&
                                marker_.x - std::max(ringHalf, plateHalf.x) < hi.x;
            const float top = marker_.y + ringHalf, foot = marker_.y - plateDrop - plateHalf.y;
            if (across && top > lo.y && foot < hi.y) marker_.y = lo.y - gap - ringHalf;
        }
    }
    angle_ = glm::degrees(std::atan2(marker_.x, marker_.y));

    // Switched on and off as components, not objects: the trace keeps no line per glance away.
    ringImage->SetEnabled(inView_);
    arrowImage->SetEnabled(!inView_);
    if (inView_) {
        Put(ringImage, marker_);
        ringImage->color = color_;
        // Over a crossing: the way to turn there, as the screen shows the street beyond it.
        int step = -1;
        if (turn_) {
            const eng::Vec3 w = view->WorldToViewportPoint(turnTo_);
            const eng::Vec2 d = eng::Vec2((w.x - 0.5f) * size.x, (w.y - 0.5f) * size.y) - onCanvas;
            if (w.z > 0.f && glm::length(d) > 1e-3f)
                step = kits::PointerStep(glm::degrees(std::atan2(d.x, d.y)));
        }
        if (step != ringStep_) {
            ringStep_ = step;
            ringImage->sprite = step < 0 ? kits::RingSprite() : kits::ArrowSprite(step);
        }
    } else {
        Put(arrowImage, marker_);
        arrowImage->sprite = kits::ArrowSprite(kits::PointerStep(angle_));
        arrowImage->color = color_;
    }
    eng::Vec2 plate =
        inView_ ? marker_ - eng::Vec2(0.f, plateDrop) : marker_ - glm::normalize(marker_) * 110.f * k;
    plate.x = std::clamp(plate.x, -half.x + plateHalf.x + 10.f, half.x - plateHalf.x - 10.f);
    plate.y = std::clamp(plate.y, -half.y + plateHalf.y + 9.f, half.y - plateHalf.y - 9.f);
    // The plate keeps clear of the minimap too, which never goes away.
    std::vector<eng::GameObject*> clearOf;
    for (const eng::Ref<eng::GameObject>& p : keepClear) clearOf.push_back(p.get());
    for (const eng::Ref<eng::GameObject>& p : plateClear) clearOf.push_back(p.get());
    for (eng::GameObject* o : clearOf) {
        auto* rt = o && o->activeInHierarchy() ? o->GetComponent<eng::RectTransform>() : nullptr;
        if (!rt) continue;
        const eng::Rect r = rt->canvasRect();
        const eng::Vec2 lo = r.position() - half, hi = lo + r.size();
        if (plate.x + plateHalf.x > lo.x && plate.x - plateHalf.x < hi.x && plate.y + plateHalf.y > lo.y &&
            plate.y - plateHalf.y < hi.y)
            plate.y = lo.y - 8.f * k - plateHalf.y;
    }
    if (eng::Image* b = badge.get()) {
        b->SetEnabled(true);
        Put(b, plate);
    }
    const int metres = static_cast<int>(std::lround(distance_));
    if (eng::Text* label = text.get(); label && (metres != shownMetres_ || label_ != shownLabel_)) {
        shownMetres_ = metres;
        shownLabel_ = label_;
        label->text = label_ + "  " + std::to_string(metres) + " m";
    }
    if (eng::Text* label = text.get()) label->SetEnabled(true);
    shown_ = true;
}

void GoalGuide::Hide() {
    shown_ = inView_ = false;
    for (eng::Graphic* g : {static_cast<eng::Graphic*>(ring.get()), static_cast<eng::Graphic*>(arrow.get()),
                            static_cast<eng::Graphic*>(badge.get()), static_cast<eng::Graphic*>(text.get())})
        if (g) g->SetEnabled(false);
}
