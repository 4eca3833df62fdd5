// A swappable animation set for an Animator: named parameters with defaults, named states each
// playing one clip at a speed, a default state, and transitions taken when their conditions hold.
// Shared (std::shared_ptr) between every animator that uses it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace eng {

class AnimatorController {
  public:
    enum class ParamType { Float, Int, Bool, Trigger };
    struct Parameter {
        std::string name;
        ParamType type = ParamType::Float;
        float defaultValue = 0.f;  // bools and triggers: 0 or 1
    };
    struct State {
        std::string name;
        AnimationClipPtr clip;  // may be empty: the state only holds time
        float speed = 1.f;
        bool loop = true;  // false: holds the last pose at the end
    };
    enum class ConditionMode {
        If,        // bool or trigger is set (a trigger is used up by the transition)
        IfNot,     // bool is clear
        Greater,   // float or int above threshold
        Less,      // float or int below threshold
        Equals,    // int equal to threshold
        NotEqual,  // int not equal to threshold
    };
    struct Condition {
        std::string parameter;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.f;
    };
    struct Transition {
        std::string from;  // a state name, or "*" for any state
        std::string to;
        std::vector<Condition> conditions;  // all must hold
        bool hasExitTime = false;  // also wait until the source state's normalized time reaches exitTime
        float exitTime = 1.f;
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::string defaultState;             // empty: the first state
    std::vector<Transition> transitions;  // tried in order; any-state ("*") ones first

    AnimatorController() = default;
    explicit AnimatorController(std::string n) : name(std::move(n)) {}
    static std::shared_ptr<AnimatorController> Create(std::string name) {
        return std::make_shared<AnimatorController>(std::move(name));
    }

    AnimatorController& AddParameter(std::string name, ParamType type, float defaultValue = 0.f);
    AnimatorController& AddState(std::string name, AnimationClipPtr clip = nullptr, float speed = 1.f,
                                 bool loop = true);
    AnimatorController& AddTransition(std::string from, std::string to, std::vector<Condition> conditions,
                                      bool hasExitTime = false, float exitTime = 1.f);

    const State* FindState(const std::string& stateName) const;
    const Parameter* FindParameter(const std::string& paramName) const;
    const State* DefaultState() const;
};
using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

}  // namespace eng
