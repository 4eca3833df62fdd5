/*
 * Builds an animation set by appending to its public lists and looks entries up by name with
 * linear scans. The Add methods return the controller itself, so a whole set can be written as one
 * chain of calls. Names are stored as given, and a transition's state names aren't looked up here.
 */
#include "engine/anim/AnimatorController.h"

namespace eng {

AnimatorController& AnimatorController::AddParameter(std::string paramName, ParamType type,
                                                     float defaultValue) {
    parameters.push_back({std::move(paramName), type, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string stateName, AnimationClipPtr clip, float speed,
                                                 bool loop) {
    states.push_back({std::move(stateName), std::move(clip), speed, loop});
    return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string to,
                                                      std::vector<Condition> conditions, bool hasExitTime,
                                                      float exitTime) {
    transitions.push_back({std::move(from), std::move(to), std::move(conditions), hasExitTime, exitTime});
    return *this;
}

// The first match wins. The pointer leads into `states`, so adding a state can leave it dangling.
const AnimatorController::State* AnimatorController::FindState(const std::string& stateName) const {
    for (const State& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

const AnimatorController::Parameter* AnimatorController::FindParameter(const std::string& paramName) const {
    for (const Parameter& p : parameters)
        if (p.name == paramName) return &p;
    return nullptr;
}

// A name that matches no state falls back to the first state, just as an empty one does. Null only
// when there are no states.
const AnimatorController::State* AnimatorController::DefaultState() const {
    if (!defaultState.empty())
        if (const State* s = FindState(defaultState)) return s;
    return states.empty() ? nullptr : &states.front();
}

}  // namespace eng
