/*
 * Computes world-space bounds for renderers, hands out per-renderer material copies and ages trail
 * points each frame. The base bounds collapse to a single point at the object, and the mesh, line
 * and trail versions fall back on it when they have nothing to measure. Lines and trails both box
 * their world points and pad by half the wider end width.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace eng {

namespace {

// World bounds of a local box under a transform: the box of its eight transformed corners.
Mesh::Bounds TransformBounds(const Mesh::Bounds& local, const Mat4& m) {
    Mesh::Bounds out;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose max or min on x, y and z: i = 5 gives (max.x, min.y, max.z).
        Vec3 c((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
               (i & 4) ? local.max.z : local.min.z);
        Vec3 w(m * Vec4(c, 1.f));
        if (i == 0)
            out.min = out.max = w;
        else
            out.Encapsulate(w);
    }
    return out;
}

// Callers handle an empty list first; here it would only pad a default box.
Mesh::Bounds PointsBounds(const std::vector<Vec3>& points, float pad) {
    Mesh::Bounds b;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            b.min = b.max = points[0];
        else
            b.Encapsulate(points[i]);
    }
    b.min -= Vec3(pad);
    b.max += Vec3(pad);
    return b;
}

}  // namespace

void Renderer::SetSharedMaterial(MaterialPtr m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
    // The new material may be shared, so the next material() call must clone it before handing it
    // out for changes.
    instanced_.value = false;
}

MaterialPtr Renderer::material() {
    if (sharedMaterials.empty() || !sharedMaterials[0]) return nullptr;
    if (!instanced_.value) {
        sharedMaterials[0] = sharedMaterials[0]->Clone();
        instanced_.value = true;
    }
    return sharedMaterials[0];
}

Mesh::Bounds Renderer::bounds() const {
    Vec3 p = gameObject() ? transform().position() : Vec3(0.f);
    return {p, p};
}

const std::vector<Renderer*>& Renderer::All() {
    return detail::Registry<Renderer>::Items();
}

Mesh::Bounds MeshRenderer::bounds() const {
    if (!mesh || !gameObject()) return Renderer::bounds();
    return TransformBounds(mesh->bounds(), transform().localToWorld());
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    // An index out of range is ignored; the list never grows here.
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3(0.f);
    return positions[static_cast<size_t>(index)];
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace || !gameObject()) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    Mat4 m = transform().localToWorld();
    for (const Vec3& p : positions) out.push_back(Vec3(m * Vec4(p, 1.f)));
    return out;
}

Mesh::Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Renderer::bounds();
    return PointsBounds(WorldPositions(), 0.5f * std::max(startWidth, endWidth));
}

void TrailRenderer::LateUpdate() {
    float dt = Time::deltaTime();
    for (Point& p : points_) p.age += dt;
    // Points are oldest first, so the expired ones are a prefix.
    size_t dead = 0;
    while (dead < points_.size() && points_[dead].age >= time) ++dead;
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(dead));
    // Stopping only after expiry lets the existing trail run out.
    if (!emitting) return;
    Vec3 here = transform().position();
    // Distance is measured from the last recorded point, so slow movement adds up: at 0.04 a frame
    // with a minimum of 0.1, the third frame records a point at 0.12.
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, 0.f});
}

Mesh::Bounds TrailRenderer::bounds() const {
    if (points_.empty()) return Renderer::bounds();
    std::vector<Vec3> ps;
    ps.reserve(points_.size());
    for (const Point& p : points_) ps.push_back(p.position);
    return PointsBounds(ps, 0.5f * std::max(startWidth, endWidth));
}

}  // namespace eng
