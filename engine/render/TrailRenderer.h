// A ribbon left behind a moving object: every frame (LateUpdate) the object's world position is
// recorded when it has moved at least minVertexDistance, and points older than `time` seconds of
// game time fall off the end.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class TrailRenderer : public Renderer {
  public:
    struct Point {
        Vec3 position;
        float age = 0.f;  // seconds since it was recorded
    };

    float time = 5.f;  // how long a point lives
    float minVertexDistance = 0.1f;
    float startWidth = 1.f;  // at the object
    float endWidth = 0.f;    // at the oldest point
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    bool emitting = true;  // false: no new points, old ones still fade out

    Kind kind() const override { return Kind::Trail; }

    // Oldest first; the newest is where the object was last recorded (the front end draws on to
    // the object's current position).
    const std::vector<Point>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    void Clear() { points_.clear(); }
    Mesh::Bounds bounds() const override;

    void LateUpdate() override;

  private:
    std::vector<Point> points_;
};

}  // namespace eng
