/*
 * Enabling starts the timeout, and whichever comes first, its end or a collision, calls Burst,
 * which spawns the explosion and removes the wreck.
 */
#include "kits/flight/CraftWreck.h"

#include "engine/physics/Physics.h"

namespace kits {

void CraftWreck::OnEnable() {
    StartRoutine(Timeout());
}

eng::Routine CraftWreck::Timeout() {
    co_await eng::Seconds(lifetime);
    Burst();
}

void CraftWreck::OnCollisionEnter(const eng::Collision&) {
    Burst();
}

void CraftWreck::Burst() {
    // Another contact can arrive before the removal takes effect; it must not spawn a second
    // explosion.
    if (burst_) return;
    burst_ = true;
    eng::GameObject* self = gameObject();
    if (eng::GameObject* templ = explosion.get()) {
        eng::GameObject* blast =
            eng::Instantiate(templ, transform().position(), eng::Quat(1.f, 0.f, 0.f, 0.f));
        blast->SetActive(true);
        eng::Destroy(blast, explosionLife);
    }
    eng::Destroy(self);
}

}  // namespace kits
