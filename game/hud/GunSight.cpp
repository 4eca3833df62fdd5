#include "game/hud/GunSight.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "kits/flight/FlightGun.h"

void GunSight::LateUpdate() {
    eng::GameObject* cross = mark.get();
    eng::GameObject* car = craft.get();
    eng::Camera* view = eng::Camera::Top();
    if (!cross) return;
    if (!car || !car->activeInHierarchy() || !view) {
        Show(false);
        return;
    }
    // Where the rounds go: from between the guns along the car's nose.
    eng::Vec3 from = car->transform().position();
    int n = 0;
    eng::Vec3 sum{0.f};
    for (const eng::Ref<kits::FlightGun>& g : guns)
        if (kits::FlightGun* gun = g.get()) {
            eng::GameObject* m = gun->muzzle ? gun->muzzle.get() : gun->gameObject();
            sum += m->transform().position();
            ++n;
        }
    if (n > 0) from = sum / static_cast<float>(n);
    const eng::Vec3 ahead = car->transform().forward();
    const eng::Vec3 v = view->WorldToViewportPoint(from + ahead * distance);
    if (v.z <= 0.f) {
        Show(false);
        return;
    }
    eng::Vec2 size{1920.f, 1080.f};
    if (auto* canvas = gameObject()->GetComponentInParent<eng::Canvas>()) {
        const eng::Vec2 screen = eng::UiSystem::screenSize();
        size = canvas->CanvasSize(screen.x, screen.y);
    }
    at_ = {(v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y};
    if (auto* rt = cross->GetComponent<eng::RectTransform>()) rt->anchoredPosition = at_;

    onEnemy_ = false;
    const float reach = guns.empty() || !guns.front() ? 220.f : guns.front()->range;
    const float cosine = std::cos(glm::radians(onTargetDegrees));
    for (eng::GameObject* e : eng::GameObject::FindGameObjectsWithTag("Enemy")) {
        eng::Vec3 to = e->transform().position() - from;
        const float d = glm::length(to);
        if (d < 1.f || d > reach) continue;
        if (glm::dot(to / d, ahead) >= cosine) {
            onEnemy_ = true;
            break;
        }
    }
    for (const eng::Ref<eng::Image>& s : strokes)
        if (eng::Image* i = s.get()) i->color = onEnemy_ ? onTarget : idle;
    Show(true);
}

void GunSight::Show(bool on) {
    if (on == shown_) return;
    shown_ = on;
    // Switched as components: the trace keeps no line for each time the car comes and goes.
    for (const eng::Ref<eng::Image>& s : strokes)
        if (eng::Image* i = s.get()) i->SetEnabled(on);
    for (const eng::Ref<eng::Image>& s : shades)
        if (eng::Image* i = s.get()) i->SetEnabled(on);
}
