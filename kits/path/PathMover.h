// The waypoint-path kit: an object follows an authored path of points at a speed, facing where it
// goes. Missions start, pause and stop their actors on it; traffic loops on it and waits for whoever
// stands in front of a car. While it moves it plays its wheel clips, or holds its animator's walk bool.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {
class Animation;
class Animator;
}  // namespace eng

namespace kits {

class PathMover : public eng::Behaviour {
  public:
    // The path: world points in order. `waypoints` (scene points) are read when the movement starts
    // and come first when both are set.
    std::vector<eng::Vec3> points;
    std::vector<eng::Ref<eng::GameObject>> waypoints;
    float speed = 8.f;  // metres a second along the path
    bool loop = false;  // after the last point, on to the first again
    bool startOnEnable = false;
    bool faceTravel = true;   // turn to the direction of travel
    float turnSpeed = 360.f;  // degrees a second; 0 turns at once
    // Begins at the point nearest the object's position rather than at the first point.
    bool startAtNearest = false;

    // Played while the object moves and stopped while it stands (car wheels).
    std::vector<eng::Ref<eng::Animation>> wheelAnims;
    std::string wheelClip;  // empty: each player's default clip
    // Set true while moving, false while standing (a walking figure).
    eng::Ref<eng::Animator> animator;
    std::string movingBool = "Walk";
    std::string speedFloat;  // when set, takes the speed while moving and 0 while standing

    // Called once when a path that does not loop reaches its last point.
    std::function<void()> onFinished;

    // Starts from the beginning of the path (or from where a Stop left it, with `fromStart` false).
    void StartMoving(bool fromStart = true);
    // Halts; the movement goes on by itself after `seconds` of game time. A pause without a limit
    // waits for Resume. A timed pause never shortens a pause already running without a limit.
    void Pause(float seconds);
    void Pause();
    void Resume();
    // Ends the movement where it stands; only StartMoving sets it going again.
    void Stop();
    // Goes by these points first (round something in the way), then on to the path's next point as
    // before; resumes a pause. StartMoving forgets a detour.
    void Detour(std::vector<eng::Vec3> via);
    bool detouring() const { return !detour_.empty(); }

    bool isMoving() const { return started_ && !stopped_ && !paused_ && !finished_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return stopped_; }
    bool finished() const { return finished_; }
    int targetIndex() const { return target_; }
    float distanceTravelled() const { return travelled_; }
    const std::vector<eng::Vec3>& path() const { return path_; }

    // Moves on by `dt` seconds of game time, as a frame's Update does: a switched-off mover that
    // someone else moves now and then (traffic nobody sees) lands about where its frames would have.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void ReadPath();
    void ShowMotion(bool moving);
    void Face(eng::Vec3 dir, float dt);

    std::vector<eng::Vec3> path_;
    std::vector<eng::Vec3> detour_;  // still to pass, the next one first
    int target_ = 0;
    bool started_ = false;
    bool stopped_ = false;
    bool paused_ = false;
    bool finished_ = false;
    double resumeAt_ = -1.0;  // < 0: no timed resume pending
    float travelled_ = 0.f;
    bool shownMoving_ = false;
    bool motionShown_ = false;
    // Once it faces its heading, the heading and the local rotation it came to, and the parent's
    // pose then: while all three hold, facing has nothing to do (a straight leg, most frames).
    bool settled_ = false;
    eng::Vec3 settledDir_{0.f};
    eng::Quat settledLocal_{1.f, 0.f, 0.f, 0.f};
    const eng::Transform* settledParent_ = nullptr;
    uint64_t settledParentVersion_ = 0;
    // Where it last put itself, and its local position and parent's pose then: while they hold it
    // moves on from there without reading its position back, which would rebuild the world pose
    // of an object nothing else may look at this frame.
    bool placed_ = false;
    eng::Vec3 placedAt_{0.f};
    eng::Vec3 placedLocal_{0.f};
    const eng::Transform* placedParent_ = nullptr;
    uint64_t placedParentVersion_ = 0;
};

}  // namespace kits
