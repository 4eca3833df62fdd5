#include "game/gameplay/CraftWallWarning.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/hud/HitFeedback.h"

void CraftWallWarning::Update() {
    urgency_ = 0.f;
    const eng::Transform& t = transform();
    auto* body = GetComponent<eng::Rigidbody>();
    const eng::Vec3 v = body ? body->velocity() : eng::Vec3(0.f);
    const float speed = glm::length(v);
    if (speed < minSpeed) return;
    const eng::Vec3 at = t.position();
    eng::RaycastHit hit;
    const float reach = speed * warnSeconds;
    if (eng::Physics::Raycast(at, v / speed, hit, reach, aheadMask))
        urgency_ = std::max(urgency_, 1.f - hit.distance / reach);
    for (float side : {-1.f, 1.f}) {
        const float room = halfWidth + sideClearance;
        if (eng::Physics::Raycast(at, t.right() * side, hit, room, sideMask))
            urgency_ = std::max(urgency_, 1.f - std::max(hit.distance - halfWidth, 0.f) / sideClearance);
    }
    if (urgency_ > 0.f) HitFeedback::WallNear(urgency_);
}
