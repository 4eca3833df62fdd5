// The flight kit's gun: while its trigger is held it fires hitscan rounds from its muzzle at a fixed
// rate, with a little spread, and may lean each round onto the nearest target inside a narrow cone
// ahead (aim assist). A round that strikes a craft's damage manager damages it in the name of the
// gun's owner; every hit is also reported to `onHit`. Each round draws a short tracer, flashes the
// muzzle and plays the shot sound.
#pragma once

#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"

namespace eng {
class AudioSource;
class LineRenderer;
class Renderer;
}  // namespace eng

namespace kits {

class FlightGun : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> owner;   // the craft: named as the attacker, never hit by its own rounds
    eng::Ref<eng::GameObject> muzzle;  // this object when empty
    float fireRate = 0.1f;             // seconds between rounds
    float damageMin = 8.f, damageMax = 12.f;
    float range = 220.f;
    float spread = 0.5f;        // degrees of random error
    float assistDegrees = 0.f;  // 0: straight along the muzzle
    std::string targetTag = "Enemy";
    int hitMask = ~(1 << eng::LayerMask::kIgnoreRaycast);
    eng::Ref<eng::LineRenderer> tracer;
    float tracerTime = 0.045f;
    eng::Ref<eng::Renderer> flash;
    eng::Ref<eng::AudioSource> shotSource;
    eng::AudioClipPtr shotClip;
    float shotVolume = 0.6f;
    // Every round that strikes something: the object hit, the damage, the owner.
    std::function<void(eng::GameObject* hit, float damage, eng::GameObject* shooter)> onHit;

    bool trigger = false;  // held: fires while true
    void Fire() { trigger = true; }
    void CeaseFire() { trigger = false; }

    int roundsFired() const { return rounds_; }
    int roundsHit() const { return hits_; }

    void OnDisable() override;
    void Update() override;

  private:
    void Shoot();
    eng::GameObject* Assisted(eng::Vec3 from, eng::Vec3 ahead) const;
    bool IsOwn(const eng::GameObject* o) const;
    float cooldown_ = 0.f;
    float tracerLeft_ = 0.f;
    int rounds_ = 0, hits_ = 0;
};

}  // namespace kits
