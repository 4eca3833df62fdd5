// An enemy robot's rocket: flies straight and slowly enough to be dodged, trailing smoke, and blows
// up on whatever it meets or at the end of its flight; a robot caught in the blast loses health
// through the enemies' ConsumePlayerHealth, less the farther it stood from the blast.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"

class EnemyRocket : public eng::Behaviour {
  public:
    float speed = 16.f;    // metres a second
    float lifetime = 6.f;  // seconds, then it blows up in the air
    float damage = 18.f;   // at the heart of the blast; half of it at the edge
    float blastRadius = 4.5f;
    float proximity = 1.4f;               // passing this close to the robot sets it off
    float aimHeight = 1.6f;               // where on the robot its body is, above the feet
    eng::Ref<eng::GameObject> explosion;  // template, inactive; a copy is left at the blast
    eng::Ref<eng::GameObject> owner;      // the robot that fired it; its parts do not stop it
    int hitMask = ~(1 << eng::LayerMask::kIgnoreRaycast);

    bool exploded() const { return exploded_; }

    void OnEnable() override;
    void Update() override;

  private:
    void Explode(eng::Vec3 at);
    static std::vector<eng::GameObject*> Armoured();

    double bornAt_ = 0.0;
    bool exploded_ = false;
};
