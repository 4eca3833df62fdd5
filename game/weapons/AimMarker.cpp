#include "game/weapons/AimMarker.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/camera/CutSceneCamera.h"

eng::Vec3 AimPointOf(const eng::GameObject& enemy) {
    if (auto* c = enemy.GetComponent<eng::Collider>(); c && c->enabled()) return c->bounds().center;
    return enemy.transform().position();
}

namespace {
float AngleBetween(eng::Vec3 a, eng::Vec3 b) {
    float d = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(d, -1.f, 1.f)));
}
}  // namespace

bool AimMarker::InSight(eng::Vec3 eye, eng::Vec3 point, eng::GameObject* enemy) const {
    eng::RaycastHit hit;
    if (!eng::Physics::Linecast(eye, point, hit, sightMask, eng::QueryTriggerInteraction::Ignore))
        return true;
    // Stopping on the enemy itself (or a part of it) is seeing it.
    for (eng::GameObject* o = hit.gameObject; o; o = o->parent())
        if (o == enemy) return true;
    return false;
}

void AimMarker::LateUpdate() {
    eng::Camera* cam = eng::Camera::Top();
    if (!cam) return;
    const eng::Vec3 eye = cam->transform().position();
    const eng::Vec3 ahead = cam->transform().forward();

    // The enemies within reach and the cone, nearest the centre first (ties in the scene's order):
    // the first of them in sight is the best, so most frames cast one sight line, not one per enemy.
    struct Candidate {
        eng::GameObject* enemy;
        float angle;
    };
    std::vector<Candidate> candidates;
    for (eng::GameObject* enemy : eng::GameObject::FindGameObjectsWithTag("Enemy")) {
        eng::Vec3 to = AimPointOf(*enemy) - eye;
        float dist = glm::length(to);
        if (dist < 0.5f || dist > range) continue;
        float angle = AngleBetween(to, ahead);
        if (angle <= coneDegrees) candidates.push_back({enemy, angle});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.angle < b.angle; });

    eng::GameObject* held = held_.get();
    eng::GameObject* best = nullptr;
    float bestAngle = coneDegrees;
    bool heldLooked = false, heldSeen = false;
    float heldAngle = 1e9f;
    for (const Candidate& c : candidates) {
        if (c.angle >= coneDegrees) break;
        const bool seen = InSight(eye, AimPointOf(*c.enemy), c.enemy);
        if (c.enemy == held) {
            heldLooked = true;
            heldSeen = seen;
        }
        if (seen) {
            best = c.enemy;
            bestAngle = c.angle;
            break;
        }
    }
    // Hold on to the enemy already marked unless another is clearly nearer the centre, so the
    // marker does not flicker between two enemies standing side by side.
    if (held && held != best)
        for (const Candidate& c : candidates) {
            if (c.enemy != held) continue;
            if (c.angle < bestAngle + stickDegrees) {
                if (!heldLooked) heldSeen = InSight(eye, AimPointOf(*held), held);
                if (heldSeen) heldAngle = c.angle;
            }
            break;
        }
    if (held && heldAngle <= coneDegrees && heldAngle < bestAngle + stickDegrees) best = held;
    held_ = best;

    eng::Vec3 at;
    if (best) {
        at = AimPointOf(*best);
    } else {
        eng::RaycastHit hit;
        if (eng::Physics::Raycast(eye, ahead, hit, aheadDistance, sightMask,
                                  eng::QueryTriggerInteraction::Ignore)) {
            at = hit.point;
        } else {
            // Nothing ahead: the ground below that point, so a missile sent there ends on something.
            at = eye + ahead * aheadDistance;
            if (eng::Physics::Raycast(at + eng::Vec3(0.f, 50.f, 0.f), eng::Vec3(0.f, -1.f, 0.f), hit, 400.f,
                                      sightMask, eng::QueryTriggerInteraction::Ignore))
                at = hit.point;
        }
    }
    transform().SetPosition(at);

    if (eng::GameObject* r = reticle.get()) {
        // A mission's opening scene is no time to aim: its view shows no reticle.
        const bool shown = best != nullptr && !CutSceneCamera::AnyActive();
        r->SetActive(shown);
        if (shown) {
            float dist = std::max(1.f, glm::length(at - eye));
            // Drawn a little in front of the enemy, so its body does not swallow half the frame.
            r->transform().SetPosition(at + (eye - at) / dist * std::min(2.5f, dist * 0.5f));
            r->transform().SetRotation(cam->transform().rotation());
            r->transform().SetLocalScale(eng::Vec3(dist * reticleSize));
        }
    }
}
