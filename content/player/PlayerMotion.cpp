#include "content/player/PlayerMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace content {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

float Yaw(const eng::Transform& t) {
    const eng::Vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// The world's motion of `t` since the last call, in m/s; false on the first call (nothing to compare).
bool Velocity(const eng::Transform& t, eng::Vec3& last, bool& placed, float dt, eng::Vec3& out) {
    const eng::Vec3 now = t.position();
    const bool had = placed;
    out = had && dt > 0.f ? (now - last) / dt : eng::Vec3(0.f);
    last = now;
    placed = true;
    // A teleport (a level's start, a hand-over) is not speed.
    if (glm::length(out) > 400.f) out = eng::Vec3(0.f);
    return had;
}

}  // namespace

float Follow(float current, float target, float seconds, float dt) {
    if (seconds <= 0.f || dt <= 0.f) return dt > 0.f ? target : current;
    return target + (current - target) * std::exp(-dt / seconds);
}

// ---------------------------------------------------------------- engine and wind

void EngineVoice::Loop(eng::AudioSource* s, bool on) {
    if (!s) return;
    if (!on) {
        s->Stop();
        return;
    }
    if (s->isActiveAndEnabled() && !s->isPlaying()) {
        if (s->isPaused()) {
            s->UnPause();
        } else {
            s->SetVolume(0.f);
            s->Play();
        }
    }
}

void EngineVoice::OnEnable() {
    placed_ = false;
    speed_ = 0.f;
    frozen_ = false;
    if (eng::AudioSource* e = engine.get()) {
        e->SetPitch(idlePitch);
        Loop(e, true);
        e->SetVolume(idleVolume);
    }
    Loop(wind.get(), true);
}

void EngineVoice::OnDisable() {
    Loop(engine.get(), false);
    Loop(wind.get(), false);
}

void EngineVoice::Update() {
    // The pause dialog freezes the world: its engines go quiet with it.
    const bool frozen = eng::Time::timeScale() < 0.05f;
    if (frozen != frozen_) {
        frozen_ = frozen;
        for (eng::AudioSource* s : {engine.get(), wind.get()})
            if (s) frozen ? s->Pause() : s->UnPause();
    }
    const float dt = eng::Time::deltaTime();
    if (frozen || dt <= 0.f) return;
    eng::Vec3 v;
    Velocity(transform(), last_, placed_, dt, v);
    speed_ = Follow(speed_, glm::length(v), 0.25f, dt);

    const float t = Clamp01(speed_ / std::max(0.1f, topSpeed));
    if (eng::AudioSource* e = engine.get()) {
        Loop(e, true);
        e->SetPitch(eng::Lerp(idlePitch, topPitch, t));
        e->SetVolume(eng::Lerp(idleVolume, topVolume, t));
    }
    if (eng::AudioSource* w = wind.get()) {
        float gust = Clamp01((speed_ - windFrom) / std::max(0.1f, windTop - windFrom));
        if (windWhen && !windWhen()) gust = 0.f;
        Loop(w, true);
        w->SetVolume(windVolume * gust * gust);
        w->SetPitch(0.8f + 0.5f * gust);
    }
}

// ---------------------------------------------------------------- gait

float Gait::PaceFor(float groundSpeed, float naturalSpeed, float minPace, float maxPace) {
    if (naturalSpeed <= 0.f) return 1.f;
    return std::clamp(groundSpeed / naturalSpeed, minPace, maxPace);
}

void Gait::Step(float volume) {
    eng::AudioSource* s = steps.get();
    if (!s || !stepClip || !s->isActiveAndEnabled()) return;
    // A little of each footfall's own: the dice are the gait's, not the game's.
    dice_ = dice_ * 1664525u + 1013904223u;
    const float roll = static_cast<float>(dice_ >> 8) / static_cast<float>(1u << 24);
    s->SetPitch(0.88f + 0.22f * roll);
    s->PlayOneShot(stepClip, volume * (0.85f + 0.3f * roll));
}

void Gait::Update() {
    eng::Animator* a = animator.get();
    const float dt = eng::Time::deltaTime();
    if (!a || dt <= 0.f) return;
    eng::Vec3 v;
    Velocity(transform(), last_, placed_, dt, v);
    speed_ = Follow(speed_, glm::length(eng::Vec3(v.x, 0.f, v.z)), 0.12f, dt);

    const std::string& state = a->currentStateName();
    const auto walk =
        std::find_if(walks.begin(), walks.end(), [&](const auto& w) { return w.first == state; });
    const bool entered = state != state_;
    state_ = state;
    if (walk == walks.end()) {
        a->speed = 1.f;
        half_ = -1;
        if (entered && state == landState) Step(1.f);
        return;
    }
    a->speed = PaceFor(speed_, walk->second, minPace, maxPace);
    const float phase = a->currentStateNormalizedTime();
    const int half = (phase - std::floor(phase)) < 0.5f ? 0 : 1;
    if (half != half_) Step(stepVolume);
    half_ = half;
}

// ---------------------------------------------------------------- lean

void BodyLean::LateUpdate() {
    eng::GameObject* m = model.get();
    const float dt = eng::Time::deltaTime();
    if (!m || dt <= 0.f) return;
    eng::Vec3 v;
    const float yaw = Yaw(transform());
    const bool had = Velocity(transform(), last_, placed_, dt, v);
    const float yawRate = had ? std::remainder(yaw - lastYaw_, 360.f) / dt : 0.f;
    lastYaw_ = yaw;

    float pitch = 0.f, roll = 0.f;
    if (flying && flying()) {
        // Along the way it flies: nose down going forward, up when climbing, banked to the side it
        // slides to.
        const eng::Vec3 local = glm::inverse(transform().rotation()) * v;
        const float s = std::max(1.f, flySpeed);
        pitch = maxFlightPitch * std::clamp(local.z / s - 0.6f * local.y / s, -1.f, 1.f);
        roll = -maxFlightBank * std::clamp(local.x / s, -1.f, 1.f);
    } else {
        const float pace = Clamp01(glm::length(eng::Vec3(v.x, 0.f, v.z)) / 7.f);
        roll = -maxTurnLean * std::clamp(yawRate / 180.f, -1.f, 1.f) * pace;
    }
    pitch_ = Follow(pitch_, pitch, 0.18f, dt);
    roll_ = Follow(roll_, roll, 0.12f, dt);
    // Banked about the hips, so the feet stay where they are.
    const eng::Vec3 pivot(0.f, 1.5f, 0.f);
    const eng::Quat r = eng::Euler(pitch_, 0.f, roll_);
    m->transform().SetLocalRotation(r);
    m->transform().SetLocalPosition(pivot - r * pivot);
}

// ---------------------------------------------------------------- crossfade

void PoseFade::LateUpdate() {
    eng::Animator* a = animator.get();
    if (!a) return;
    const eng::AnimatorController* controller = a->runtimeAnimatorController().get();
    const std::string& state = a->currentStateName();
    if (last_.size() != parts.size()) {
        last_.resize(parts.size());
        for (size_t i = 0; i < parts.size(); ++i)
            if (eng::GameObject* p = parts[i].get())
                last_[i] = {p->transform().localPosition(), p->transform().localRotation()};
        controller_ = controller;
        state_ = state;
        return;
    }
    if (controller != controller_ || state != state_) {
        controller_ = controller;
        state_ = state;
        from_ = last_;  // what was on screen last frame, mid-fade or not
        fade_ = 0.f;
    }
    const bool blend = fade_ < seconds && from_.size() == parts.size();
    float w = 1.f;
    if (blend) {
        fade_ += eng::Time::deltaTime();
        const float x = Clamp01(fade_ / std::max(1e-3f, seconds));
        w = x * x * (3.f - 2.f * x);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        eng::GameObject* p = parts[i].get();
        if (!p) continue;
        eng::Transform& t = p->transform();
        if (blend && w < 1.f) {
            t.SetLocalPosition(glm::mix(from_[i].position, t.localPosition(), w));
            t.SetLocalRotation(glm::slerp(from_[i].rotation, t.localRotation(), w));
        }
        last_[i] = {t.localPosition(), t.localRotation()};
    }
}

}  // namespace content
