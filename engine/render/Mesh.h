// Triangle meshes for the renderer: vertex arrays, index list, optional sub-meshes (one per material)
// and bounds; the procedural shapes the game's models are built from, and a builder that merges
// parts placed with their own transforms into one mesh.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Mesh;
using MeshPtr = std::shared_ptr<const Mesh>;

class Mesh {
  public:
    // Axis-aligned box in the mesh's own space.
    struct Bounds {
        Vec3 min{0.f};
        Vec3 max{0.f};
        Vec3 center() const { return (min + max) * 0.5f; }
        Vec3 size() const { return max - min; }
        Vec3 extents() const { return (max - min) * 0.5f; }
        bool Contains(Vec3 p) const {
            return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
                   p.z <= max.z;
        }
        void Encapsulate(Vec3 p) {
            min = glm::min(min, p);
            max = glm::max(max, p);
        }
    };
    // A range of `indices` drawn with one material (the renderer's material of the same index).
    struct Submesh {
        uint32_t indexStart = 0;
        uint32_t indexCount = 0;
    };

    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // one per position
    std::vector<Vec2> uvs;      // one per position
    std::vector<Color> colors;  // empty, or one per position (multiplies the material colour)
    // Triangles (a, b, c) with cross(b - a, c - a) pointing outwards. The world is left-handed (X
    // right, Y up, Z forward), so seen from outside they turn clockwise on screen.
    std::vector<uint32_t> indices;
    std::vector<Submesh> submeshes;  // empty: the whole index list is one sub-mesh
    // Set by code that builds a mesh only to be drawn and never reads it back (the city's merged
    // quarters): a windowed renderer lets its vertex and index arrays go once the GPU holds them.
    bool drawOnly = false;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    int submeshCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
    Submesh GetSubmesh(int index) const;
    const Bounds& bounds() const { return bounds_; }
    // Recomputes the bounds from the positions; call after editing them.
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Empties the vertex and index arrays and gives their memory back; the name, the bounds and the
    // sub-meshes stay (a whole-mesh sub-mesh is kept as an explicit one).
    void ReleaseArrays();
    // False with `error` set when the arrays disagree in length or an index is out of range.
    bool Validate(std::string* error = nullptr) const;

    // Shared shapes, built on first use and cached by their parameters. All are centred on the
    // origin unless stated; Y is up and Z forward.
    // Box of the given size: 24 vertices (4 per face, so faces shade flat), 36 indices.
    static MeshPtr Box(Vec3 size = Vec3(1.f));
    // Flat plane in XZ facing +Y, `segments` quads per side.
    static MeshPtr Plane(float width = 10.f, float depth = 10.f, int segments = 1);
    // Quad in XY facing -Z (towards a camera that looks along +Z).
    static MeshPtr Quad(float width = 1.f, float height = 1.f);
    // Along Y, with caps.
    static MeshPtr Cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
    // Base at y = -height/2, tip at +height/2.
    static MeshPtr Cone(float radius = 0.5f, float height = 1.f, int segments = 24);
    static MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along Y; `height` is the total height including both hemispheres (at least 2 × radius).
    static MeshPtr Capsule(float radius = 0.5f, float height = 2.f, int segments = 24);
    // A wheel rolling about X: a short tyre cylinder of `width` with a hub disc standing out of
    // each side by `hubDepth`.
    static MeshPtr Wheel(float radius = 0.4f, float width = 0.25f, float hubRadius = 0.18f,
                         float hubDepth = 0.03f, int segments = 24);

    // Number of shapes in the cache (benchmarks, tests).
    static size_t CacheSize();

  private:
    Bounds bounds_;
};

// Builds one mesh out of parts placed with their own transforms (a robot out of boxes and
// cylinders). Each part may take a vertex colour and the sub-mesh (material slot) it belongs to.
class MeshBuilder {
  public:
    void Add(const Mesh& part, const Mat4& transform = Mat4(1.f), Color color = Color::White(),
             int submesh = 0);
    // Places a part by position, rotation and scale.
    void Add(const Mesh& part, Vec3 position, Quat rotation = Quat(1, 0, 0, 0), Vec3 scale = Vec3(1.f),
             Color color = Color::White(), int submesh = 0);
    bool empty() const { return mesh_.positions.empty(); }
    std::shared_ptr<Mesh> Build(const std::string& name = "merged") const;

  private:
    Mesh mesh_;  // vertices so far; indices wait per sub-mesh until Build
    std::vector<std::vector<uint32_t>> indices_;
};

}  // namespace eng
