#include "kits/flight/DamageManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace kits {

void DamageManager::Awake() {
    // A hook assigned beforehand is kept; the craft's own component only fills an empty reference.
    if (!onDead) onDead = GetComponent<DeadHook>();
    if (!hitSource) hitSource = GetComponent<eng::AudioSource>();
}

float DamageManager::Fraction() const {
    const float full = FullHP();
    if (full <= 0.f) return 0.f;
    return std::clamp(HP / full, 0.f, 1.f);
}

void DamageManager::ApplyDamage(float damage, eng::GameObject* killer) {
    Hit(damage, killer, false);
}

void DamageManager::Hit(float damage, eng::GameObject* killer, bool knock) {
    // HP sits at 0 after the fatal hit until the craft is removed at the end of the frame; a second
    // hit in that frame must not destroy it twice (and count two kills).
    if (dead_ || HP < 0.f || !TakesDamage()) return;
    if (firstHP_ < 0.f) firstHP_ = HP;
    if (!knock && killer) {
        lastAttacker_ = killer;
        lastAttackTime_ = eng::Time::timeD();
    }
    if (!HitSound.empty())
        if (eng::AudioSource* s = hitSource.get())
            s->PlayOneShot(
                HitSound[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(HitSound.size())))]);
    HP -= damage;
    OnDamaged(damage, killer, knock);
    if (HP <= 0.f) Destruct(killer);
}

void DamageManager::Destruct(eng::GameObject* killer) {
    // Set before the callbacks, so damage they cause to this craft is refused instead of
    // destroying it again.
    dead_ = true;
    OnDestroyed();
    if (DeadHook* hook = onDead.get()) hook->OnDead(killer);
    eng::GameObject* self = gameObject();
    if (eng::GameObject* templ = Effect.get()) {
        eng::Transform& t = transform();
        eng::GameObject* wreck = eng::Instantiate(templ, t.position(), t.rotation());
        // The copy is made without a parent, so it takes the craft's world scale, not its local
        // one.
        wreck->transform().SetLocalScale(t.lossyScale());
        wreck->SetActive(true);
        if (auto* body = wreck->GetComponent<eng::Rigidbody>()) {
            if (auto* mine = GetComponent<eng::Rigidbody>()) body->SetVelocity(mine->velocity());
            float spin = static_cast<float>(eng::Random::Range(100, 2000));
            eng::Vec3 axis(eng::Random::Range(-1.f, 1.f), eng::Random::Range(-1.f, 1.f),
                           eng::Random::Range(-1.f, 1.f));
            // A draw near zero has no usable direction, and normalizing it would divide by almost
            // nothing.
            if (glm::dot(axis, axis) < 1e-4f) axis = eng::Vec3(0.f, 0.f, 1.f);
            body->AddTorque(glm::normalize(axis) * spin, eng::ForceMode::Impulse);
        }
    }
    eng::Destroy(self);
}

void DamageManager::OnCollisionEnter(const eng::Collision& collision) {
    const eng::Vec3 v = collision.relativeVelocity;
    float closing = glm::length(v), sliding = 0.f;
    if (scrapeDamage >= 0.f && glm::dot(collision.normal, collision.normal) > 0.5f) {
        closing = std::abs(glm::dot(v, collision.normal));
        sliding = glm::length(v - collision.normal * glm::dot(v, collision.normal));
    }
    float damage = closing > crashSpeed ? (closing - crashSpeed) * crashDamage : 0.f;
    const double now = eng::Time::timeD();
    if (sliding > crashSpeed && now - lastScrapeTime_ >= scrapeInterval) {
        damage += sliding * scrapeDamage;
        lastScrapeTime_ = now;
    }
    if (damage > 0.f) Hit(damage, collision.gameObject, true);
}

}  // namespace kits
