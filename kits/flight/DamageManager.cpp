/*
 * Takes damage from ApplyDamage calls and from hard collisions, which OnCollisionEnter converts
 * and passes to the same method. When HP reaches 0, Destruct calls OnDestroyed and then the hook,
 * leaves a tumbling copy of Effect in the craft's place and removes the craft.
 */
#include "kits/flight/DamageManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace kits {

void DamageManager::Awake() {
    // A hook assigned beforehand is kept; the craft's own component only fills an empty reference.
    if (!onDead) onDead = GetComponent<DeadHook>();
    if (!hitSource) hitSource = GetComponent<eng::AudioSource>();
}

void DamageManager::ApplyDamage(float damage, eng::GameObject* killer) {
    // HP sits at 0 after the fatal hit until the craft is removed at the end of the frame; a second
    // hit in that frame must not destroy it twice (and count two kills).
    if (dead_ || HP < 0.f || !TakesDamage()) return;
    if (!HitSound.empty())
        if (eng::AudioSource* s = hitSource.get())
            s->PlayOneShot(
                HitSound[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(HitSound.size())))]);
    HP -= damage;
    OnDamaged(damage);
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
    float speed = glm::length(collision.relativeVelocity);
    if (speed <= crashSpeed) return;
    // Only the excess counts: with crashSpeed 10 and crashDamage 2, an impact at 16 deals 12.
    ApplyDamage((speed - crashSpeed) * crashDamage, collision.gameObject);
}

}  // namespace kits
