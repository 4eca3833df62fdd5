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
    // Full armour, what HP is measured against; 0 takes the HP the craft had when first hit.
    float maxHP = 0.f;
    std::vector<eng::AudioClipPtr> HitSound;  // one is played at random on every hit
    eng::Ref<eng::GameObject> Effect;         // template thrown off when the craft is destroyed
    eng::Ref<DeadHook> onDead;                // the on-dead hook; on this object when empty
    eng::Ref<eng::AudioSource> hitSource;     // plays the hit sounds; on this object when empty

    // Knocks: a contact whose closing speed (along the contact's normal) is above `crashSpeed` costs
    // `crashDamage` per m/s above it. With `scrapeDamage` at 0 or more, the speed sliding along the
    // surface costs `scrapeDamage` per m/s instead of counting as closing speed, at most once every
    // `scrapeInterval` seconds (a craft grinding along a wall touches it again and again).
    float crashSpeed = 9.f;
    float crashDamage = 6.f;
    float scrapeDamage = -1.f;
    float scrapeInterval = 0.4f;

    // One hit from a weapon, in `killer`'s name. Ignored once the craft is down.
    void ApplyDamage(float damage, eng::GameObject* killer);
    bool dead() const { return dead_; }
    // The full armour, and HP as a share of it (0..1).
    float FullHP() const { return maxHP > 0.f ? maxHP : (firstHP_ > 0.f ? firstHP_ : HP); }
    float Fraction() const;
    // Who last hit the craft with a weapon (knocks do not count), and when, in game time.
    eng::GameObject* lastAttacker() const { return lastAttacker_.get(); }
    double lastAttackTime() const { return lastAttackTime_; }

    void Awake() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

  protected:
    // The game's additions: whether hits count at all now, what follows a hit once the HP has gone
    // down (`source` dealt it, `knock` when it was scenery or another body met at speed), and what
    // comes before the hook when it reaches 0.
    virtual bool TakesDamage() const { return true; }
    virtual void OnDamaged(float damage, eng::GameObject* source, bool knock) {
        (void)damage, (void)source, (void)knock;
    }
    virtual void OnDestroyed() {}

  private:
    void Hit(float damage, eng::GameObject* source, bool knock);
    void Destruct(eng::GameObject* killer);
    bool dead_ = false;
    float firstHP_ = -1.f;
    eng::Ref<eng::GameObject> lastAttacker_;
    double lastAttackTime_ = -1e9;
    double lastScrapeTime_ = -1e9;
};

}  // namespace kits
