// Drives a character's animation from parameters (float, int, bool, trigger) through a swappable
// AnimatorController. Parameter values belong to the animator and are kept across controller swaps;
// a swap starts the new controller's default state. Each Update advances the current state, applies
// its clip, then takes at most one transition whose conditions hold.
#pragma once

#include <map>
#include <string>

#include "engine/anim/AnimatorController.h"

namespace eng {

class Animator : public Behaviour {
  public:
    float speed = 1.f;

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
    void Enter(const std::string& stateName, double time);
    void ApplyPose();

    AnimatorControllerPtr controller_;
    std::map<std::string, Param> params_;
    std::string state_;
    double time_ = 0.0;    // seconds in the current state
    bool fresh_ = false;   // entered and not yet advanced: events at 0 still due
    ClipBinding binding_;  // the bones the current state's clip drives
};

}  // namespace eng
