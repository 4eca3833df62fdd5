/*
 * Moves an object along a list of points by spending a distance budget of speed times frame time
 * in each Update, then turns it toward its latest heading. StartMoving takes a snapshot of the
 * path and resets the flags that isMoving() combines, so points edited later count only from the
 * next StartMoving. Pause, Resume and Stop change those flags and report the outcome to
 * ShowMotion, which touches the wheel clips and animator parameters only when the shown state
 * changes.
 */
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
    // With fromStart false a mover that has run before keeps its target index and distance, but
    // the path itself has just been read again. A first start always picks its target here.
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
    // An empty path counts as finished at once, so Update returns early and onFinished is not
    // called for it.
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

void PathMover::Face(eng::Vec3 dir, float dt, eng::Quat now) {
    dir.y = 0.f;
    if (!faceTravel) return;
    const float length = glm::length(dir);
    if (length < 1e-4f) return;
    eng::Transform& t = transform();
    if (settled_) {
        const eng::Vec3 d = dir / length;
        // For two flat unit vectors this is the sine of the angle between them. It is also near
        // zero for opposite directions, so the dot product must be positive as well.
        const float across = d.x * settledDir_.z - d.z * settledDir_.x;
        if (std::abs(across) < kSameHeading && glm::dot(d, settledDir_) > 0.f &&
            t.localRotation() == settledLocal_ && t.parent() == settledParent_ &&
            PoseVersion(settledParent_) == settledParentVersion_)
            return;
        settled_ = false;
    }
    const eng::Vec3 unit = glm::normalize(dir);
    eng::Quat want = eng::LookRotation(unit, {0.f, 1.f, 0.f});
    if (turnSpeed > 0.f) {
        // The turn left to make, in degrees. With turnSpeed 360 and dt 0.02 the step is 7.2, so a
        // 90 degree turn slerps by 0.08 this frame.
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
    // Read back after the write, so the exact comparison above is made with the value the
    // transform really holds; a rotation set by other code then ends the settled state.
    settledLocal_ = t.localRotation();
    settledParent_ = t.parent();
    settledParentVersion_ = PoseVersion(settledParent_);
}

void PathMover::Update() {
    if (paused_ && resumeAt_ >= 0.0 && eng::Time::timeD() >= resumeAt_) Resume();
    if (!isMoving()) return;
    float dt = eng::Time::deltaTime();
    float budget = speed * dt;
    eng::Vec3 pos = transform().position();
    // Read before the move below: a move leaves the rotation as it was, and reading it afterwards
    // would rebuild the whole world matrix again just for it.
    const eng::Quat facing = transform().rotation();
    eng::Vec3 heading{0.f};
    // Several close points may pass in one frame; the budget carries over.
    for (int guard = 0; budget > 0.f && guard < 64; ++guard) {
        // Reaching the end is handled before path_ is indexed. The guard of 64 passes ends the
        // frame when points lie on top of each other and use up no budget, as on a loop of
        // identical points.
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
        // A point practically underfoot gives no usable direction, so the heading of the previous
        // leg stands.
        if (d > 1e-5f) heading = to / d;
        // With a budget of 0.5 and the point 0.2 away, the point is taken and 0.3 goes into the
        // next leg. In the other branch d exceeds a positive budget, so the division cannot be by
        // zero.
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
    // When the budget runs out exactly on the last point, the loop ends before its own end check;
    // this finishes the path in the same frame.
    if (!loop && target_ >= static_cast<int>(path_.size())) finished_ = true;
    transform().SetPosition(pos);
    Face(heading, dt, facing);
    if (finished_) {
        ShowMotion(false);
        if (onFinished) {
            auto done = onFinished;  // the callback may reset the path
            done();
        }
    }
}

}  // namespace kits
