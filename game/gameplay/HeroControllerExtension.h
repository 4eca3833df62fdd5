// The robot's health and what goes with it: damage, healing, showing the weapons, the flight
// particles, and the robot's events (health left, person picked up, hard landing).
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class AudioSource;
}

class HeroControllerExtension : public eng::Behaviour {
  public:
    // Health as a fraction of the total, after every change.
    static inline eng::Event<HeroControllerExtension, float> NormalizedHealthLeft{
        "HeroControllerExtension.NormalizedHealthLeft"};
    static inline eng::Event<HeroControllerExtension> HasPickedUpPerson{
        "HeroControllerExtension.HasPickedUpPerson"};
    static inline eng::Event<HeroControllerExtension> SwitchPersons{"HeroControllerExtension.SwitchPersons"};
    static inline eng::Event<HeroControllerExtension> OnLandingEffect{
        "HeroControllerExtension.OnLandingEffect"};

    float healthLeft = 100.f;
    float totalHealth = 100.f;
    eng::Ref<eng::GameObject> miniGun;
    eng::Ref<eng::GameObject> miniGun2;
    eng::Ref<eng::GameObject> rocketLauncher;
    std::vector<eng::Ref<eng::GameObject>> flyParticles;
    eng::Ref<eng::AudioSource> metalSound;

    void ApplyDamage(float damage);
    void AddHealth(float amount);
    float normalizeHealth() const { return totalHealth > 0.f ? healthLeft / totalHealth : 0.f; }
    void ShowWeaponary();
    void SetFlyParticles(bool value);

    // Hooks for the robot's animation clips.
    void pickupAnimHandler();
    void HasPickedUp();
    void SwitchPersonInHand();
    void HandleLandingEffect();
};
