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
#include "game/state/GameConstants.h"
#include "kits/minimap/Pointers.h"

namespace {

const eng::Color kEnemyColour{1.f, 0.3f, 0.25f, 1.f};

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
    if (GameConstants::currentLevel > GameConstants::TotalLevels) return true;
    return hub && hub->totalEnemiesToKill > hub->enemiesKilledSoFar;
}

}  // namespace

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
    if (auto* canvas = gameObject()->GetComponentInParent<eng::Canvas>())
        size = canvas->CanvasSize(screen.x, screen.y);
    const eng::Vec2 half = size * 0.5f;
    const eng::Vec2 room = glm::max(half - edgeMargin, eng::Vec2(1.f));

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
        float k =
            std::min(room.x / std::max(std::abs(dir.x), 1e-4f), room.y / std::max(std::abs(dir.y), 1e-4f));
        marker_ = dir * k;
    }
    angle_ = glm::degrees(std::atan2(marker_.x, marker_.y));

    // Switched on and off as components, not objects: the trace keeps no line per glance away.
    ringImage->SetEnabled(inView_);
    arrowImage->SetEnabled(!inView_);
    if (inView_) {
        Put(ringImage, marker_);
        ringImage->color = color_;
    } else {
        Put(arrowImage, marker_);
        arrowImage->sprite = kits::ArrowSprite(kits::PointerStep(angle_));
        arrowImage->color = color_;
    }
    // The name and distance: under the ring, or on the screen's side of the arrow.
    eng::Vec2 plate = inView_ ? marker_ + eng::Vec2(0.f, -82.f) : marker_ - glm::normalize(marker_) * 110.f;
    plate.x = std::clamp(plate.x, -half.x + 170.f, half.x - 170.f);
    plate.y = std::clamp(plate.y, -half.y + 40.f, half.y - 40.f);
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
