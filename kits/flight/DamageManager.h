// The flight kit's damage manager of a craft: hit points taken by weapons and hard knocks, a hit
// sound, and on destruction the on-dead hook, the destruction effect thrown off with the craft's
// velocity and a spin, and the craft's removal.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"

namespace eng {
struct Collision;
class AudioSource;
}  // namespace eng

namespace kits {

// What a game hangs on a craft to hear of its end; the kit calls it with whoever dealt the last hit.
class DeadHook : public eng::Behaviour {
  public:
    virtual void OnDead(eng::GameObject* killer) { (void)killer; }
};

class DamageManager : public eng::Behaviour {
  public:
    float HP = 100.f;
    std::vector<eng::AudioClipPtr> HitSound;  // one is played at random on every hit
    eng::Ref<eng::GameObject> Effect;         // template thrown off when the craft is destroyed
    eng::Ref<DeadHook> onDead;                // the on-dead hook; on this object when empty
    eng::Ref<eng::AudioSource> hitSource;     // plays the hit sounds; on this object when empty

    // Knocks: a contact whose closing speed is above `crashSpeed` costs `crashDamage` per m/s above it.
    float crashSpeed = 9.f;
    float crashDamage = 6.f;

    // One hit. Ignored once the craft is down.
    void ApplyDamage(float damage, eng::GameObject* killer);
    bool dead() const { return dead_; }

    void Awake() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

  protected:
    // The game's additions: whether hits count at all now, what follows a hit once the HP has gone
    // down, and what comes before the hook when it reaches 0.
    virtual bool TakesDamage() const { return true; }
    virtual void OnDamaged(float damage) { (void)damage; }
    virtual void OnDestroyed() {}

  private:
    void Destruct(eng::GameObject* killer);
    bool dead_ = false;
};

}  // namespace kits
