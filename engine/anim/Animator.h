// Drives a character's animation from parameters (float, int, bool, trigger) through a swappable
// AnimatorController. Parameter values belong to the animator and are kept across controller swaps;
// a swap starts the new controller's default state. Each Update advances the current state, applies
// its clip, then takes at most one transition whose conditions hold.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/CameraCulling.h"

namespace eng {

class Animator : public Behaviour {
  public:
    float speed = 1.f;

    // CullUpdateTransforms leaves the bones (the clip's position, rotation and scale tracks below
    // the animated object) unposed while no camera can see the object: the sphere of `cullRadius`
    // around it is off screen of every camera or farther than `cullDistance` from each. States,
    // time, events, transitions, the object's own tracks and active flags run as always, so the
    // bones take their pose for the current time as soon as a camera sees them again.
    // CullAllTransforms leaves the object's own position, rotation and scale tracks unposed too.
    using CullingMode = eng::CullingMode;
    CullingMode cullingMode = CullingMode::AlwaysAnimate;
    float cullDistance = 120.f;
    float cullRadius = 2.f;
    // A bone that gameplay reads (a gun's muzzle, a point others aim at), by its path below the
    // animated object: it and every bone on its path stay posed while culled.
    void KeepPosed(const std::string& bonePath) { keepPosed_.push_back(bonePath); }
    const std::vector<std::string>& keptPosed() const { return keepPosed_; }

    AnimatorControllerPtr runtimeAnimatorController() const { return controller_; }
    void SetRuntimeAnimatorController(AnimatorControllerPtr controller);
    // The controller's name, "" with none.
    std::string controllerName() const { return controller_ ? controller_->name : std::string(); }

    // Setting a parameter that does not exist creates it; setting one with a value of another type
    // is refused with a warning. Getting an unknown parameter gives 0 / false.
    void SetFloat(const std::string& name, float value);
    // Moves towards `value` smoothly, reaching it in about `dampTime` seconds (critically damped);
    // call once per step with that step's `deltaTime`.
    void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Stays set until a transition uses it or ResetTrigger clears it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;
    bool HasParameter(const std::string& name) const { return params_.count(name) != 0; }

    // Jumps to a state of the current controller; normalizedTime < 0 keeps the time when it is
    // already the current state (else starts it at 0). False with a warning for an unknown state.
    bool Play(const std::string& stateName, float normalizedTime = -1.f);
    const std::string& currentStateName() const { return state_; }
    bool IsInState(const std::string& stateName) const { return state_ == stateName; }
    float currentStateNormalizedTime() const;
    float currentStateTime() const { return static_cast<float>(time_); }

    void Update() override;

  private:
    struct Param {
        AnimatorController::ParamType type;
        float value = 0.f;
        float velocity = 0.f;  // of the damped SetFloat
    };
    Param* Slot(const std::string& name, AnimatorController::ParamType type);
    float Read(const std::string& name) const;
    bool Holds(const AnimatorController::Condition& c) const;
    static bool Holds(const AnimatorController::Condition& c, float value);
    Posing PosingNow() const;
    void Enter(const std::string& stateName, double time);
    void ApplyPose();
    const AnimatorController::State* CurrentState(const AnimatorController& c) const;
    const AnimatorController::Transition* ChooseTransition(const AnimatorController& c);
    const AnimatorController::Transition* ChooseTransitionByName(const AnimatorController& c);

    // The controller's transitions with their states by index and their conditions' parameters
    // found, made again when the controller, its lists or this animator's parameters change.
    struct Route {
        const AnimatorController::Transition* transition;
        bool fromAny;
        size_t from, to;  // state indices; npos for none
        size_t firstCondition, conditions;
    };
    struct Routes {
        const Animator* owner = nullptr;  // a copy's parameters are its own
        const AnimatorController* controller = nullptr;
        size_t transitions = 0, states = 0, params = 0;
        std::vector<Route> routes;
        std::vector<std::pair<const Param*, const AnimatorController::Condition*>> conditions;
    };
    void MakeRoutes(const AnimatorController& c);
    void Put(Param& p, float value);  // counts real changes in edits_

    // What the transitions read, as of the last look that found none to take.
    struct Quiet {
        const AnimatorController* controller = nullptr;
        size_t enters = 0, edits = 0, transitions = 0, states = 0, params = 0;
        bool operator==(const Quiet& o) const {
            return controller == o.controller && enters == o.enters && edits == o.edits &&
                   transitions == o.transitions && states == o.states && params == o.params;
        }
    };

    AnimatorControllerPtr controller_;
    std::map<std::string, Param> params_;
    std::string state_;
    double time_ = 0.0;    // seconds in the current state
    bool fresh_ = false;   // entered and not yet advanced: events at 0 still due
    ClipBinding binding_;  // the bones the current state's clip drives
    std::vector<std::string> keepPosed_;
    // Where the current state was found last: in which controller, with how many states, after
    // which entry into a state.
    size_t enters_ = 0;
    mutable const AnimatorController* stateOf_ = nullptr;
    mutable size_t stateStates_ = 0, stateEnters_ = 0, stateIndex_ = 0;
    Routes routes_;
    size_t edits_ = 0;  // parameter values changed so far
    Quiet quiet_;
};

}  // namespace eng
