// On the city's "Traffic": keeps the cars that nothing could touch out of the physics step. A car
// within `radius` of the player, or within `nearRadius` of an enemy or of anything the physics step
// moves (a rocket, a craft, a shell), is a kinematic body with its feeler in front; beyond, its body
// and colliders are switched off and it only follows its path, so it costs Bullet nothing; while no
// camera sees it, it is moved on only when it is looked at and its wheel clips rest. A car
// comes back before anything can reach it: each car is looked at every `checkEvery` fixed steps,
// and every car at once when the player jumps (a respawn, a scripted move). A car that would come
// back round the player waits where it is until the player has stepped clear.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace eng {
class Animation;
class Collider;
class Rigidbody;
}  // namespace eng
namespace kits {
class PathMover;
}

class TrafficLod : public eng::Behaviour {
  public:
    float radius = 60.f;
    float nearRadius = 25.f;
    float leaveMargin = 10.f;  // a car in the step leaves it only this much further out
    int checkEvery = 4;
    float jump = 6.f;              // metres the player may move from one step to the next without a full look
    float playerClearance = 1.5f;  // round the car's box, where the player keeps a car from coming back
    // Out of the step and out of every camera's sight (nearer than this), a car is moved only when it
    // is looked at, and its wheels do not turn.
    float sightDistance = 120.f;

    // Takes in hand every car among `root`'s children (a path mover on a body); a scene being built
    // starts them out of the step, and the first step brings back those that are near.
    void Adopt(eng::GameObject* root);
    // Takes in hand the people walking among `root`'s children (a path mover, no body): they are in
    // no physics step, and only rest out of every camera's sight as the cars do.
    void AdoptWalkers(eng::GameObject* root);
    // Looks at every car now (the first step does).
    void CheckAll();

    size_t carCount() const;
    int carsInStep() const;
    // Whether the car with this root takes part in the physics step (false for a car it does not hold).
    bool InStep(const eng::GameObject* car) const;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

  private:
    struct Car {
        eng::Ref<eng::GameObject> root;
        eng::Ref<kits::PathMover> mover;
        eng::Ref<eng::Rigidbody> body;
        std::vector<eng::Ref<eng::Collider>> colliders;
        std::vector<eng::Ref<eng::Animation>> wheels;
        eng::Vec3 center{0.f};  // of the body's box, in the car's frame
        eng::Vec3 half{1.f};
        bool inStep = true;
        bool walker = false;
        bool held = false;  // paused here: the player stands where it would come back
        // Out of the step and out of every camera's sight: its mover and wheel clips are switched
        // off and it is moved on in its checks, from where it was at `movedAt` (game time).
        bool coarse = false;
        double movedAt = 0.0;
    };
    struct Watcher {
        eng::Vec3 at;
        float reach;
        bool player;
    };

    void GatherWatchers();
    void Check(Car& car, double now);
    void LookAt(Car& car, double now);  // whether a camera sees a car out of the step
    bool PlayerInside(const Car& car) const;
    static void SetInStep(Car& car, bool in);
    static void SetCoarse(Car& car, bool coarse, double now);
    static void CatchUp(Car& car, double to);

    std::vector<Car> cars_;
    std::vector<Watcher> watchers_;
    size_t next_ = 0;  // the first car of the next step's share
    bool fresh_ = true;
    bool hadPlayer_ = false;
    eng::Vec3 lastPlayer_{0.f};
};
