// A strip of connected segments with a width and colour that run from start to end (bullet
// tracers, aiming lines). Points are in world space unless useWorldSpace is false.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class LineRenderer : public Renderer {
  public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    Kind kind() const override { return Kind::Line; }

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(n > 0 ? static_cast<size_t>(n) : 0); }
    // Out-of-range indices are ignored.
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }
    // Points in world space, whatever useWorldSpace says.
    std::vector<Vec3> WorldPositions() const;
    Mesh::Bounds bounds() const override;
};

}  // namespace eng
