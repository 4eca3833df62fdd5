// The way to the goal on screen. Each frame it picks what the player should head for now: the nearest
// enemy while a kill target is open, else the person to pick up, then where to take them (a landing
// zone beside it while in the flying car), else where trouble is. It marks it for the view drawn:
// a ring with the name and distance over the spot when it is in view, seen through buildings, or an
// arrow at the screen's edge pointing the way when it is not.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class GuidePoint;

class GoalGuide : public eng::Behaviour {
  public:
    enum class Goal { None, Enemy, PickUp, Destination, Landing, Danger };
    enum class Mode { Robot, RobotFlying, Car, FlyingCar };

    // The player's three bodies; whichever is active is the player now.
    eng::Ref<eng::GameObject> robot, car, craft;
    // The marker's pieces, under a rectangle that fills the canvas.
    eng::Ref<eng::Image> ring;
    eng::Ref<eng::Image> arrow;
    eng::Ref<eng::Image> badge;  // the dark plate behind the text
    eng::Ref<eng::Text> text;    // the goal's name and distance
    // Canvas units between the screen's edge and an edge arrow's centre.
    eng::Vec2 edgeMargin{120.f, 120.f};
    // In the flying car a landing zone this close to the goal is where to go first (metres).
    float landingReach = 45.f;
    // The streets the ground car keeps to: the centre lines of a grid, the same values along x and
    // along z, each street halfWidth either side of its line. In the car the marker shows the way
    // along them, a crossing at a time, instead of the straight line through the blocks. Empty: the
    // marker points straight at the goal.
    std::vector<float> streets;
    float streetHalfWidth = 6.f;
    // Panels that may come up over the marker's way (the one-time hints): while one is up, the ring
    // and the plate move down clear of it.
    std::vector<eng::Ref<eng::GameObject>> keepClear;
    // Panels the plate alone keeps clear of (the minimap): the ring and the arrow stay where they point.
    std::vector<eng::Ref<eng::GameObject>> plateClear;
    // The plate's text size in canvas units, and the least it may measure on screen: on a small
    // screen the whole marker grows until its text reads at that size.
    float textSize = 38.f;
    float minTextPixels = 20.f;
    float markerScale() const { return scale_; }

    // The way along the streets from `from` to `to` (ground x, z): the point to head for first and
    // the length of the whole way. Off the streets, or along the goal's own street, it is the goal
    // itself and the straight distance.
    struct Leg {
        eng::Vec2 next{0.f};
        float length = 0.f;
        eng::Vec2 after{0.f};  // where the way goes from `next`: the point after it, or `next` itself
    };
    static Leg Route(eng::Vec2 from, eng::Vec2 to, const std::vector<float>& streets, float halfWidth);

    // What the marker reads for `point` seen from `at`: the straight distance, or in the car the way
    // along the streets when that is longer. The status line asks it too, so both say one number.
    float Reading(const GuidePoint& point, eng::Vec3 at, bool inCar) const;

    static inline eng::Ref<GoalGuide> instance;

    // What the screen shows now.
    Goal goal() const { return goal_; }
    static const char* GoalName(Goal g);
    const std::string& goalLabel() const { return label_; }
    float distance() const { return distance_; }  // metres from the player to the goal
    bool shown() const { return shown_; }
    bool inView() const { return inView_; }  // the ring over the spot, rather than the edge arrow
    // Where the marker sits, canvas units from the screen's centre (x right, y up), and the way
    // from the centre to it, degrees clockwise from straight up.
    eng::Vec2 markerPosition() const { return marker_; }
    float markerAngle() const { return angle_; }
    // The marker stands over a crossing to turn at: drawn as an arrow the way to turn, not a ring.
    bool turnHere() const { return turn_; }

    // The body the player has now (none while a transformation swaps them) and its mode.
    eng::GameObject* Player() const;
    Mode mode() const { return mode_; }
    static const char* ModeName(Mode m);

    void Awake() override;
    void LateUpdate() override;

  private:
    void Pick(eng::GameObject* player);
    void Show(eng::GameObject* player);
    void Hide();

    Goal goal_ = Goal::None;
    std::string label_;
    eng::Color color_{1.f, 1.f, 1.f, 1.f};
    eng::Vec3 target_{0.f};
    float distance_ = 0.f;
    bool shown_ = false, inView_ = false;
    eng::Vec2 marker_{0.f};
    float angle_ = 0.f;
    Mode mode_ = Mode::Robot;
    float scale_ = 1.f;
    bool turn_ = false;
    int ringStep_ = -1;      // the arrow the ring shows (-1: the ring itself)
    eng::Vec3 turnTo_{0.f};  // a point along the way beyond the crossing
    int shownMetres_ = -1;
    std::string shownLabel_;
};
