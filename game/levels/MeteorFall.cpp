#include "game/levels/MeteorFall.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/HeroControllerExtension.h"
#include "game/hud/HitFeedback.h"

void MeteorFall::Start() {
    if (aimRange <= 0.f) return;
    eng::Vec3 from = transform().position();
    // Starting from aimRange lets one comparison both limit the range and find the nearest player.
    // Only players below the meteor count, and direction keeps its set value when none qualifies.
    float best = aimRange;
    for (eng::GameObject* p : eng::GameObject::FindGameObjectsWithTag("Player")) {
        eng::Vec3 to = p->transform().position() - from;
        if (glm::length(to) < best && to.y < 0.f) {
            best = glm::length(to);
            direction = to;
        }
    }
}

void MeteorFall::Update() {
    if (struck_) return;
    float dt = eng::Time::deltaTime();
    falling_ += dt;
    // direction may have any length, since only its heading is used; one of almost no length means
    // straight down.
    eng::Vec3 dir = glm::length(direction) > 1e-6f ? glm::normalize(direction) : eng::Vec3(0, -1, 0);
    float step = speed * dt;
    eng::Vec3 from = transform().position();
    eng::RaycastHit hit;
    // The ray covers exactly this frame's step, so a fast meteor cannot pass through thin ground
    // between two frames.
    if (eng::Physics::Raycast(from, dir, hit, step, groundLayers)) {
        Strike(hit.point);
        return;
    }
    transform().SetPosition(from + dir * step);
    if (falling_ > maxFallSeconds) eng::Destroy(gameObject());
}

void MeteorFall::Strike(eng::Vec3 at) {
    struck_ = true;
    transform().SetPosition(at);
    if (eng::GameObject* r = rock.get()) r->SetActive(false);
    if (eng::GameObject* t = trail.get())
        for (auto* p : t->GetComponentsInChildren<eng::ParticleSystem>()) p->Stop();
    if (eng::GameObject* e = explosion.get()) e->SetActive(true);
    if (eng::AudioSource* s = blast.get()) s->Play();
    // A robot in the blast takes the more damage the nearer it stands; each is hurt once.
    std::vector<HeroControllerExtension*> hurt;
    for (eng::Collider* c : eng::Physics::OverlapSphere(at, blastRadius)) {
        if (c->tag() != "Player") continue;
        auto* hero = c->gameObject()->GetComponentInParent<HeroControllerExtension>();
        if (!hero || std::find(hurt.begin(), hurt.end(), hero) != hurt.end()) continue;
        hurt.push_back(hero);
        float d = glm::length(c->ClosestPoint(at) - at);
        const float dealt = damage * (1.f - 0.6f * std::min(d / blastRadius, 1.f));
        HitFeedback::RobotHit(dealt, at);
        hero->ApplyDamage(dealt);
    }
    eng::Destroy(gameObject(), clearAfter);
}
