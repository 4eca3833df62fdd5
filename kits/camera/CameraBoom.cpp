#include "kits/camera/CameraBoom.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"

namespace kits {

float CameraBoom::Reach(eng::Vec3 pivot, eng::Vec3 back, float wanted, float dt, bool snap) {
    float free = wanted;
    eng::RaycastHit hit;
    const auto noTriggers = eng::QueryTriggerInteraction::Ignore;
    if (wanted > 0.f && eng::Physics::SphereCast(pivot, radius, back, hit, wanted, layers, noTriggers))
        free = std::min(wanted, std::max(minDistance, hit.distance));
    pulledIn_ = free < wanted - 1e-3f;
    if (snap || current_ < 0.f || free <= current_) {
        current_ = free;  // in at once: the view never lags into a wall
    } else {
        float k = dt > 0.f ? 1.f - std::exp(-easeOut * dt) : 1.f;
        current_ += (free - current_) * k;
        if (free - current_ < 1e-3f) current_ = free;
    }
    // Come to rest inside a tree or a robot: in front of it instead. The sweep goes on past the
    // thin things on the way (a ball that starts in one does not meet it again): the last one met
    // before the camera is the one it stands in.
    if (insideLayers != 0 && current_ > 0.f &&
        eng::Physics::CheckSphere(pivot + back * current_, radius, insideLayers, noTriggers)) {
        float travelled = 0.f, last = -1.f;
        for (int i = 0; i < 4 && travelled < current_; ++i) {
            if (!eng::Physics::SphereCast(pivot + back * travelled, radius, back, hit, current_ - travelled,
                                          insideLayers, noTriggers))
                break;
            last = travelled + hit.distance;
            travelled = last + 0.02f;
        }
        if (last >= 0.f) {
            current_ = last;
            pulledIn_ = true;
        }
    }
    return current_;
}

eng::Vec3 CameraBoom::Place(eng::Vec3 pivot, eng::Vec3 wanted, float dt, bool snap) {
    const eng::Vec3 line = wanted - pivot;
    const float len = glm::length(line);
    if (len <= 1e-4f) return wanted;
    return pivot + line / len * Reach(pivot, line / len, len, dt, snap);
}

}  // namespace kits
