#include "kits/path/PathMover.h"

#include <cmath>
#include <limits>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace kits {

void PathMover::ReadPath() {
    path_.clear();
    for (auto& w : waypoints)
        if (eng::GameObject* o = w.get()) path_.push_back(o->transform().position());
    // The plain points serve only when no waypoint resolves to an object; a single live waypoint
    // is enough to make them ignored.
    if (path_.empty()) path_ = points;
}

void PathMover::StartMoving(bool fromStart) {
    ReadPath();
    detour_.clear();
    if (fromStart || !started_) {
        target_ = 0;
        if (startAtNearest && !path_.empty()) {
            eng::Vec3 here = transform().position();
            float best = std::numeric_limits<float>::max();
            for (size_t i = 0; i < path_.size(); ++i) {
                float d = glm::length(path_[i] - here);
                if (d < best) best = d, target_ = static_cast<int>(i);
            }
        }
        travelled_ = 0.f;
    }
    started_ = true;
    stopped_ = false;
    paused_ = false;
    finished_ = path_.empty();
    resumeAt_ = -1.0;
    ShowMotion(isMoving());
}

void PathMover::Pause(float seconds) {
    if (paused_ && resumeAt_ < 0.0) return;  // already waiting for Resume
    double until = eng::Time::timeD() + seconds;
    // Of two timed pauses the later end wins: Pause(5) at time 10 gives 15, and Pause(2) at time
    // 11 would give 13, so 15 stays.
    if (!paused_ || until > resumeAt_) resumeAt_ = until;
    paused_ = true;
    ShowMotion(false);
}

void PathMover::Pause() {
    paused_ = true;
    resumeAt_ = -1.0;
    ShowMotion(false);
}

void PathMover::Resume() {
    paused_ = false;
    resumeAt_ = -1.0;
    ShowMotion(isMoving());
}

void PathMover::Stop() {
    stopped_ = true;
    paused_ = false;
    resumeAt_ = -1.0;
    ShowMotion(false);
}

void PathMover::Detour(std::vector<eng::Vec3> via) {
    detour_ = std::move(via);
    if (paused_) Resume();
}

void PathMover::OnEnable() {
    if (startOnEnable && !started_) StartMoving();
    // Forgetting what was shown makes the next ShowMotion write the clips and bools again even if
    // the state is the same.
    motionShown_ = false;
    ShowMotion(isMoving());
}

void PathMover::OnDisable() {
    motionShown_ = false;
}

void PathMover::ShowMotion(bool moving) {
    if (motionShown_ && moving == shownMoving_) return;
    motionShown_ = true;
    shownMoving_ = moving;
    for (auto& a : wheelAnims) {
        eng::Animation* anim = a.get();
        if (!anim) continue;
        if (!moving)
            anim->Stop();
        else if (wheelClip.empty())
            anim->Play();
        else
            anim->Play(wheelClip);
    }
    if (eng::Animator* an = animator.get()) {
        if (!movingBool.empty() && an->HasParameter(movingBool)) an->SetBool(movingBool, moving);
        if (!speedFloat.empty() && an->HasParameter(speedFloat))
            an->SetFloat(speedFloat, moving ? speed : 0.f);
    }
}

namespace {

// Headings closer than this (radians) count as the same: moving along a straight leg recomputes the
// way to the next point every frame, and only rounding tells those apart.
constexpr float kSameHeading = 1e-4f;

uint64_t PoseVersion(const eng::Transform* t) {
    return t ? t->worldVersion() : 0;
}

}  // namespace

void PathMover::Face(eng::Vec3 dir, float dt) {
    dir.y = 0.f;
    if (!faceTravel) return;
    eng::Transform& t = transform();
    if (settled_) {
        // The angle to the settled heading by its tangent: no root, no division.
        const float across = dir.x * settledDir_.z - dir.z * settledDir_.x;
        const float along = dir.x * settledDir_.x + dir.z * settledDir_.z;
        if (along > 0.f && across * across < kSameHeading * kSameHeading * along * along &&
            t.localRotation() == settledLocal_ && t.parent() == settledParent_ &&
            PoseVersion(settledParent_) == settledParentVersion_)
            return;
    }
    if (glm::length(dir) < 1e-4f) return;
    settled_ = false;
    const eng::Vec3 unit = glm::normalize(dir);
    eng::Quat want = eng::LookRotation(unit, {0.f, 1.f, 0.f});
    if (turnSpeed > 0.f) {
        const eng::Quat now = t.rotation();
        float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(now) * want)));
        float step = turnSpeed * dt;
        if (angle > step) {
            t.SetRotation(glm::slerp(now, want, step / angle));
            return;
        }
    }
    t.SetRotation(want);
    settled_ = true;
    settledDir_ = unit;
    settledLocal_ = t.localRotation();
    settledParent_ = t.parent();
    settledParentVersion_ = PoseVersion(settledParent_);
}

void PathMover::Update() {
    Advance(eng::Time::deltaTime());
}

void PathMover::Advance(float dt) {
    if (paused_ && resumeAt_ >= 0.0 && eng::Time::timeD() >= resumeAt_) Resume();
    if (!isMoving()) return;
    float budget = speed * dt;
    eng::Transform& t = transform();
    const eng::Transform* parent = t.parent();
    const bool inPlace = placed_ && t.localPosition() == placedLocal_ && parent == placedParent_ &&
                         PoseVersion(parent) == placedParentVersion_;
    eng::Vec3 pos = inPlace ? placedAt_ : t.position();
    eng::Vec3 heading{0.f};
    // Several close points may pass in one frame; the budget carries over.
    for (int guard = 0; budget > 0.f && guard < 64; ++guard) {
        if (!detour_.empty()) {
            eng::Vec3 to = detour_.front() - pos;
            float d = glm::length(to);
            if (d > 1e-5f) heading = to / d;
            if (d <= budget) {
                pos = detour_.front();
                detour_.erase(detour_.begin());
                budget -= d;
                travelled_ += d;
            } else {
                pos += to / d * budget;
                travelled_ += budget;
                budget = 0.f;
            }
            continue;
        }
        if (target_ >= static_cast<int>(path_.size())) {
            if (loop && !path_.empty()) {
                target_ = 0;
            } else {
                finished_ = true;
                break;
            }
        }
        eng::Vec3 to = path_[target_] - pos;
        float d = glm::length(to);
        if (d > 1e-5f) heading = to / d;
        if (d <= budget) {
            pos = path_[target_];
            budget -= d;
            travelled_ += d;
            ++target_;
        } else {
            pos += to / d * budget;
            travelled_ += budget;
            budget = 0.f;
        }
    }
    if (!loop && target_ >= static_cast<int>(path_.size())) finished_ = true;
    t.SetPosition(pos);
    placed_ = true;
    placedAt_ = pos;
    placedLocal_ = t.localPosition();
    placedParent_ = parent;
    placedParentVersion_ = PoseVersion(parent);
    Face(heading, dt);
    if (finished_) {
        ShowMotion(false);
        if (onFinished) {
            auto done = onFinished;  // the callback may reset the path
            done();
        }
    }
}

}  // namespace kits
