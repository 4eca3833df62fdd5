/*
 * Plays one state of a controller at a time: each update moves the state's clock on, poses the
 * object from its clip, runs the clip's passed events, then takes at most one transition.
 * Parameters are floats tagged with a type, and conditions are judged on those floats. A state
 * change goes through Enter, which counts it; parameter edits are counted too, and the cached
 * state index, the route table and the "nothing to do" result rely on these counts and container
 * sizes to know when they are stale. Clips can run game code that changes the state or controller
 * in mid-update.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {

using ParamType = AnimatorController::ParamType;

const char* TypeName(ParamType t) {
    switch (t) {
        case ParamType::Float:
            return "float";
        case ParamType::Int:
            return "int";
        case ParamType::Bool:
            return "bool";
        case ParamType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

// Setting the controller already in place does nothing, so the current state keeps playing.
// Clearing it changes the state without Enter, hence its own count of enters_.
void Animator::SetRuntimeAnimatorController(AnimatorControllerPtr controller) {
    if (controller == controller_) return;
    controller_ = std::move(controller);
    if (!controller_) {
        ++enters_;
        state_.clear();
        time_ = 0.0;
        return;
    }
    // A parameter set before the controller arrived, or kept from an earlier one, keeps its value
    // and type; only unknown names get the default.
    for (const auto& p : controller_->parameters)
        if (!params_.count(p.name)) params_[p.name] = Param{p.type, p.defaultValue, 0.f};
    const auto* s = controller_->DefaultState();
    Enter(s ? s->name : std::string(), 0.0);
}

// Creates an unknown parameter on first use with the type asked for. A type clash logs a warning
// and gives null, which the setters take as "leave it alone".
Animator::Param* Animator::Slot(const std::string& name, ParamType type) {
    auto it = params_.find(name);
    if (it == params_.end()) return &(params_[name] = Param{type, 0.f, 0.f});
    if (it->second.type != type) {
        Log::Warning("Animator parameter " + name + " is a " + TypeName(it->second.type) + ", not a " +
                     TypeName(type) + ": " + DebugName());
        return nullptr;
    }
    return &it->second;
}

// Unlike Slot, neither creates the parameter nor checks its type; an unknown name reads as 0, so
// also as false.
float Animator::Read(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0.f : it->second.value;
}

// Every change to an existing value must pass here: a write that bypassed edits_ could leave
// ChooseTransition returning its remembered "no way out".
void Animator::Put(Param& p, float value) {
    if (p.value == value) return;
    p.value = value;
    ++edits_;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Param* p = Slot(name, ParamType::Float)) {
        Put(*p, value);
        p->velocity = 0.f;
    }
}

void Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
    Param* p = Slot(name, ParamType::Float);
    if (!p) return;
    if (dampTime <= 0.f) {
        Put(*p, value);
        p->velocity = 0.f;
        return;
    }
    // With no time passed, both value and velocity stay, so the motion resumes smoothly.
    if (deltaTime <= 0.f) return;
    // Critically damped spring (the usual smooth-damp): no overshoot, about dampTime to settle.
    float omega = 2.f / dampTime;
    // From 0 at rest towards 1 with dampTime 0.2 and deltaTime 0.02: omega is 10, x 0.2, decay
    // about 0.819, temp -0.2, so the value becomes about 0.017 and the velocity about 1.64.
    float x = omega * deltaTime;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = p->value - value;
    float temp = (p->velocity + omega * change) * deltaTime;
    p->velocity = (p->velocity - omega * temp) * decay;
    float out = value + (change + temp) * decay;
    // True when the step reached or passed the target from the side it started on; it then lands
    // exactly there and stops. Rising from 0 to 1, an out of 1.01 becomes 1.
    if ((value - p->value > 0.f) == (out > value)) {
        out = value;
        p->velocity = 0.f;
    }
    Put(*p, out);
}

float Animator::GetFloat(const std::string& name) const {
    return Read(name);
}

void Animator::SetInteger(const std::string& name, int value) {
    if (Param* p = Slot(name, ParamType::Int)) Put(*p, static_cast<float>(value));
}

// Rounds rather than truncates, so a stored 2.9999 reads as 3.
int Animator::GetInteger(const std::string& name) const {
    return static_cast<int>(std::lround(Read(name)));
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Param* p = Slot(name, ParamType::Bool)) Put(*p, value ? 1.f : 0.f);
}

bool Animator::GetBool(const std::string& name) const {
    return Read(name) != 0.f;
}

void Animator::SetTrigger(const std::string& name) {
    if (Param* p = Slot(name, ParamType::Trigger)) Put(*p, 1.f);
}

void Animator::ResetTrigger(const std::string& name) {
    if (Param* p = Slot(name, ParamType::Trigger)) Put(*p, 0.f);
}

bool Animator::GetTrigger(const std::string& name) const {
    return Read(name) != 0.f;
}

bool Animator::Play(const std::string& stateName, float normalizedTime) {
    const auto* s = controller_ ? controller_->FindState(stateName) : nullptr;
    if (!s) {
        Log::Warning("Animator has no state " + stateName + ": " + DebugName());
        return false;
    }
    // A negative time means "from the start, unless already playing": the current state goes on
    // undisturbed. Zero or more always re-enters, so 0.5 in a 2 second clip starts at 1 second.
    if (normalizedTime < 0.f && state_ == stateName) return true;
    double len = s->clip && s->clip->length > 0.f ? s->clip->length : 1.0;
    Enter(stateName, normalizedTime < 0.f ? 0.0 : normalizedTime * len);
    return true;
}

// Not wrapped for loops: 5 seconds into a 2 second clip gives 2.5. Without a clip of positive
// length, a state counts as 1 second long.
float Animator::currentStateNormalizedTime() const {
    const auto* s = controller_ ? controller_->FindState(state_) : nullptr;
    double len = s && s->clip && s->clip->length > 0.f ? s->clip->length : 1.0;
    return static_cast<float>(time_ / len);
}

bool Animator::Holds(const AnimatorController::Condition& c) const {
    return Holds(c, Read(c.parameter));
}

bool Animator::Holds(const AnimatorController::Condition& c, float v) {
    switch (c.mode) {
        case AnimatorController::ConditionMode::If:
            return v != 0.f;
        case AnimatorController::ConditionMode::IfNot:
            return v == 0.f;
        case AnimatorController::ConditionMode::Greater:
            return v > c.threshold;
        case AnimatorController::ConditionMode::Less:
            return v < c.threshold;
        case AnimatorController::ConditionMode::Equals:
            // Both sides are rounded, so equality works on whole numbers: 1.4 equals a threshold
            // of 1.
            return std::lround(v) == std::lround(c.threshold);
        case AnimatorController::ConditionMode::NotEqual:
            return std::lround(v) != std::lround(c.threshold);
    }
    return false;
}

// Poses at once, so the new state shows without waiting for the next Update. fresh_ makes that
// Update include an event lying exactly at the start time.
void Animator::Enter(const std::string& stateName, double time) {
    ++enters_;
    state_ = stateName;
    time_ = time;
    fresh_ = true;
    ApplyPose();
}

// Poses all tracks even when culled, so an unseen object still takes up the new state's pose. The
// state's loop flag picks the wrap mode; the clip's own is not consulted.
void Animator::ApplyPose() {
    const auto* s = controller_ ? CurrentState(*controller_) : nullptr;
    if (!s || !s->clip || !gameObject()) return;
    s->clip->SampleAt(*gameObject(),
                      s->clip->LocalTime(time_, s->loop ? WrapMode::Loop : WrapMode::ClampForever), binding_,
                      Posing::All, keepPosed_.empty() ? nullptr : &keepPosed_);
}

// Looks the name up again only when the controller, its state count or enters_ differs. An index
// is kept instead of a pointer, and a failed lookup is remembered as well.
const AnimatorController::State* Animator::CurrentState(const AnimatorController& c) const {
    constexpr size_t kNone = static_cast<size_t>(-1);
    if (stateOf_ != &c || stateStates_ != c.states.size() || stateEnters_ != enters_) {
        const AnimatorController::State* s = c.FindState(state_);
        stateOf_ = &c;
        stateStates_ = c.states.size();
        stateEnters_ = enters_;
        stateIndex_ = s ? static_cast<size_t>(s - c.states.data()) : kNone;
    }
    return stateIndex_ == kNone ? nullptr : &c.states[stateIndex_];
}

// Resolves names to state indices and parameter pointers once. Conditions of all routes share one
// list: if the first transition has two and the second one, their ranges are (0, 2) and (2, 1). An
// unknown parameter is kept as null and read as 0.
void Animator::MakeRoutes(const AnimatorController& c) {
    constexpr size_t kNone = static_cast<size_t>(-1);
    auto index = [&](const std::string& name) {
        const AnimatorController::State* s = c.FindState(name);
        return s ? static_cast<size_t>(s - c.states.data()) : kNone;
    };
    routes_ = Routes{this, &c, c.transitions.size(), c.states.size(), params_.size(), {}, {}};
    for (const auto& t : c.transitions) {
        routes_.routes.push_back(
            {&t, t.from == "*", index(t.from), index(t.to), routes_.conditions.size(), t.conditions.size()});
        for (const auto& cond : t.conditions) {
            auto it = params_.find(cond.parameter);
            routes_.conditions.emplace_back(it == params_.end() ? nullptr : &it->second, &cond);
        }
    }
}

// The same choice as ChooseTransitionByName, by state index and with the parameters at hand.
const AnimatorController::Transition* Animator::ChooseTransition(const AnimatorController& c) {
    // Nothing a condition reads has changed since the last look found no way out.
    const Quiet now{&c, enters_, edits_, c.transitions.size(), c.states.size(), params_.size()};
    // Play time is not part of this key, which is why a result that depends on exit times is never
    // stored in quiet_.
    if (quiet_ == now) return nullptr;
    const AnimatorController::State* current = CurrentState(c);
    if (!current) return ChooseTransitionByName(c);
    // The routes point into this animator's params_ and the controller's transitions, so another
    // owner or any changed size calls for a rebuild.
    if (routes_.owner != this || routes_.controller != &c || routes_.transitions != c.transitions.size() ||
        routes_.states != c.states.size() || routes_.params != params_.size())
        MakeRoutes(c);
    const size_t here = stateIndex_;
    bool timed = false;  // a way out that waits for the clip: the answer changes as it plays
    auto taken = [&](const Route& r) {
        const AnimatorController::Transition& t = *r.transition;
        if (t.hasExitTime) {
            timed = true;
            const double len = current->clip && current->clip->length > 0.f ? current->clip->length : 1.0;
            // Compared as float, like currentStateNormalizedTime, so that both ways of choosing
            // agree at the boundary.
            if (static_cast<float>(time_ / len) < t.exitTime) return false;
        }
        for (size_t i = r.firstCondition; i < r.firstCondition + r.conditions; ++i) {
            const auto& [param, cond] = routes_.conditions[i];
            if (!Holds(*cond, param ? param->value : 0.f)) return false;
        }
        // An unknown target has the index kNone, which fails this test, so the search moves on to
        // later transitions.
        return r.to < c.states.size();
    };
    // Without the check against `here`, an any-state transition whose conditions stay true would
    // restart its target every frame. A transition written from a state to itself is matched by
    // the second loop and does restart it.
    for (const Route& r : routes_.routes)
        if (r.fromAny && r.to != here && taken(r)) return r.transition;
    for (const Route& r : routes_.routes)
        if (r.from == here && taken(r)) return r.transition;
    if (!timed) quiet_ = now;
    return nullptr;
}

// Used when state_ names no state of the controller, so there is no index to match. Any-state
// transitions can still lead out of that situation.
const AnimatorController::Transition* Animator::ChooseTransitionByName(const AnimatorController& c) {
    auto taken = [&](const AnimatorController::Transition& t) {
        if (t.hasExitTime && currentStateNormalizedTime() < t.exitTime) return false;
        for (const auto& cond : t.conditions)
            if (!Holds(cond)) return false;
        return c.FindState(t.to) != nullptr;
    };
    for (const auto& t : c.transitions)
        if (t.from == "*" && t.to != state_ && taken(t)) return &t;
    for (const auto& t : c.transitions)
        if (t.from == state_ && taken(t)) return &t;
    return nullptr;
}

// Needs a game object; Update checks for one first. The camera test is skipped when the mode is
// AlwaysAnimate.
Posing Animator::PosingNow() const {
    if (cullingMode == CullingMode::AlwaysAnimate || SeenByACamera(*gameObject(), cullRadius, cullDistance))
        return Posing::All;
    return cullingMode == CullingMode::CullAllTransforms ? Posing::UnseenNoOwn : Posing::Unseen;
}

void Animator::Update() {
    if (!controller_) return;
    AnimatorController* keep = controller_.get();
    AnimatorControllerPtr hold;  // an event or a switched object may swap the controller
    if (const auto* s = CurrentState(*keep)) {
        double prev = time_;
        time_ += static_cast<double>(Time::deltaTime()) * speed * s->speed;
        if (time_ < 0.0) time_ = 0.0;
        bool fresh = fresh_;
        // Cleared before any game code can run: if an event calls Play, the flag that Enter sets
        // must survive for the next Update.
        fresh_ = false;
        if (s->clip && gameObject()) {
            WrapMode wrap = s->loop ? WrapMode::Loop : WrapMode::ClampForever;
            const Posing posing = PosingNow();
            const std::vector<std::string>* kept = keepPosed_.empty() ? nullptr : &keepPosed_;
            s->clip->Bind(*gameObject(), binding_, kept);
            // `s` points into the controller, so it must outlive a swap made by called code. The
            // reference is taken only if this clip can call out, and Bind must come first because
            // it settles callsOut.
            if (binding_.callsOut) hold = controller_;
            // Culling skips only the posing; time, events and transitions carry on.
            if (binding_.Poses(posing))
                s->clip->SampleAt(*gameObject(), s->clip->LocalTime(time_, wrap), binding_, posing, kept);
            // Events run only when time did not go backwards, so reverse playback fires none.
            if (time_ >= prev && !s->clip->events().empty())
                s->clip->FireEventsBetween(*gameObject(), prev, time_, wrap, fresh);
        }
    }
    // After a swap the new controller has already entered its own state, and choosing from the old
    // one would override it.
    if (controller_.get() != keep) return;

    // At most one transition a frame; any-state ones first, and never from a state into itself.
    const AnimatorController::Transition* chosen = ChooseTransition(*keep);
    if (!chosen) return;
    // Only triggers named by the chosen transition are used up; others stay set. This comes before
    // Enter because its pose may run game code that sets a trigger again, and that must not be
    // lost.
    for (const auto& c : chosen->conditions) {
        auto it = params_.find(c.parameter);
        if (it != params_.end() && it->second.type == ParamType::Trigger) Put(it->second, 0.f);
    }
    Enter(chosen->to, 0.0);
}

}  // namespace eng
