/*
 * Builds triangle meshes for basic shapes and for assemblies of them, and keeps their derived data
 * in step. The shape functions make a key from their arguments, clamped where needed, and ask the
 * cache, which runs the builder only for a new key; later calls with that key get the same mesh.
 * The builders append vertices and triangles through a few shared helpers, which wind the
 * triangles outward and leave out those of no area. MeshBuilder merges transformed parts and holds
 * one index list per sub-mesh until Build() joins them.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends a vertex and returns its index.
uint32_t Vertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    // The three arrays grow together, as Validate() wants them equally long.
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

void Tri(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    // Rings that close in a point (poles, a cone's tip) would leave slivers of no area.
    Vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // The squared length of the cross product is compared, so triangles with an area under about
    // 5e-8 are left out while their vertices stay. An exact test for zero would not do: sin(kPi)
    // in float is not quite 0, so a sphere's top ring is not exactly one point.
    if (glm::dot(n, n) < 1e-14f) return;
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

// A quad a-b-c-d wound so that cross(b - a, c - a) is along `n`.
void QuadFace(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    // Each face gets four vertices of its own, so faces that meet at an edge keep separate
    // normals. A box therefore has 24 vertices, not 8.
    uint32_t i0 = Vertex(m, a, n, {0, 0});
    uint32_t i1 = Vertex(m, b, n, {1, 0});
    uint32_t i2 = Vertex(m, c, n, {1, 1});
    uint32_t i3 = Vertex(m, d, n, {0, 1});
    Tri(m, i0, i1, i2);
    Tri(m, i0, i2, i3);
}

// A disc at height y facing up (+1) or down (-1), as a fan around its centre.
void Disc(Mesh& m, float radius, float y, float facing, int segments) {
    Vec3 n(0, facing, 0);
    uint32_t centre = Vertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(m.positions.size());
    // The rim has segments + 1 vertices, the last on top of the first, so the loop below can use a
    // + 1 without wrapping round.
    for (int i = 0; i <= segments; ++i) {
        float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float c = std::cos(a), s = std::sin(a);
        Vertex(m, {c * radius, y, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int i = 0; i < segments; ++i) {
        uint32_t a = first + static_cast<uint32_t>(i), b = a + 1;
        // Angles grow from +X towards +Z, which is clockwise seen from above.
        if (facing > 0)
            Tri(m, centre, b, a);
        else
            Tri(m, centre, a, b);
    }
}

// A ring of quads between two circles (the side of a cylinder or cone); the normals lean with the
// slope of the side.
void Side(Mesh& m, float r0, float y0, float r1, float y1, int segments) {
    // The normal is the side's slope turned by a right angle. For a cone of radius 3 and height 4,
    // dy is 4, dr is 3 and len is 5, so it leans up by 0.6 and out by 0.8. y0 must be below y1:
    // swapped heights would turn both the normals and the winding inward.
    float dy = y1 - y0, dr = r0 - r1;
    float len = std::sqrt(dy * dy + dr * dr);
    float ny = len > 0 ? dr / len : 0.f, nr = len > 0 ? dy / len : 1.f;
    uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (int i = 0; i <= segments; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(segments);
        float a = 2.f * kPi * u;
        float c = std::cos(a), s = std::sin(a);
        Vec3 n = glm::normalize(Vec3(c * nr, ny, s * nr));
        // Bottom and top vertices alternate, which the index step of 2 below relies on. The last
        // pair repeats the first position with u = 1; sharing the first pair would run the whole
        // texture backwards across the last quad.
        Vertex(m, {c * r0, y0, s * r0}, n, {u, 0});
        Vertex(m, {c * r1, y1, s * r1}, n, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        uint32_t b0 = first + 2 * static_cast<uint32_t>(i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        Tri(m, b0, t0, t1);
        Tri(m, b0, t1, b1);
    }
}

// Latitude-longitude rings from angle lat0 to lat1 (radians from the south pole), centred at
// height `yOffset`; the capsule uses two hemispheres apart.
void SphereBand(Mesh& m, float radius, float yOffset, float lat0, float lat1, int segments, int rings,
                float v0, float v1) {
    uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (int r = 0; r <= rings; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(rings);
        float lat = lat0 + (lat1 - lat0) * t;
        // Latitude 0 gives y -1 and ring 0 (the south pole), kPi / 2 gives y 0 and ring 1 (the
        // equator).
        float y = -std::cos(lat), ring = std::sin(lat);
        for (int i = 0; i <= segments; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(segments);
            float a = 2.f * kPi * u;
            Vec3 n(std::cos(a) * ring, y, std::sin(a) * ring);
            if (glm::length(n) < 1e-6f) n = Vec3(0, y < 0 ? -1.f : 1.f, 0);
            n = glm::normalize(n);
            Vertex(m, n * radius + Vec3(0, yOffset, 0), n, {u, v0 + (v1 - v0) * t});
        }
    }
    uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int i = 0; i < segments; ++i) {
            // Vertices lie row by row, from the lower ring up, so adding a row steps to the ring
            // above. At a pole one triangle of each quad collapses and Tri() drops it: 4 segments
            // and 2 rings give 15 vertices and 8 triangles.
            uint32_t a = first + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(i);
            uint32_t b = a + 1, c = a + row, d = c + 1;
            Tri(m, a, c, d);
            Tri(m, a, d, b);
        }
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    m->RecalculateBounds();
    return m;
}

std::map<std::string, MeshPtr>& Cache() {
    static std::map<std::string, MeshPtr> cache;
    return cache;
}

// Returns the mesh stored under the key, or makes, names and stores it. The key must hold every
// argument that `make` depends on, or two different shapes would share one mesh. Entries are not
// removed, so the cache keeps its meshes alive until the program ends.
MeshPtr Cached(const std::string& key, const std::function<std::shared_ptr<Mesh>()>& make) {
    auto& c = Cache();
    auto it = c.find(key);
    if (it != c.end()) return it->second;
    std::shared_ptr<Mesh> m = make();
    m->name = key;
    return c.emplace(key, Finish(m)).first->second;
}

template <class... A>
std::string Key(const char* shape, const A&... a) {
    std::ostringstream s;
    // The spaces keep the numbers apart: without them 1, 23 and 12, 3 would give the same key.
    s << shape;
    ((s << ' ' << a), ...);
    return s.str();
}

int AtLeast(int v, int lo) {
    return v < lo ? lo : v;
}

}  // namespace

Mesh::Submesh Mesh::GetSubmesh(int index) const {
    // A mesh without a sub-mesh list counts as one sub-mesh that spans all its indices. Other
    // indices out of range give a default Submesh instead of failing.
    if (submeshes.empty()) return index == 0 ? Submesh{0, static_cast<uint32_t>(indices.size())} : Submesh{};
    if (index < 0 || index >= static_cast<int>(submeshes.size())) return {};
    return submeshes[static_cast<size_t>(index)];
}

void Mesh::ReleaseArrays() {
    // Stores the index range before the indices go, so that GetSubmesh(0) still reports it; a box
    // keeps {0, 36}. The bounds are kept as well. Call Validate() and RecalculateBounds() before
    // this: afterwards the stored ranges point past the empty array, and the bounds would be
    // reset.
    if (submeshes.empty()) submeshes.push_back({0, static_cast<uint32_t>(indices.size())});
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<Vec3>().swap(positions);
    std::vector<Vec3>().swap(normals);
    std::vector<Vec2>().swap(uvs);
    std::vector<Color>().swap(colors);
    std::vector<uint32_t>().swap(indices);
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex, as a default box could add space that the mesh does not fill.
    bounds_.min = bounds_.max = positions[0];
    for (const Vec3& p : positions) bounds_.Encapsulate(p);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0.f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product is left at its full length, twice the triangle's area, so larger
        // triangles weigh more in a shared vertex's normal. Vertices at the same position but with
        // different indices are not joined, so hard edges stay hard.
        Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // Vertices that no triangle uses, or whose triangles cancel out, point up, as a zero vector
    // cannot be normalised.
    for (Vec3& n : normals) n = glm::length(n) > 1e-12f ? glm::normalize(n) : Vec3(0, 1, 0);
}

// Stops at the first problem and describes it in `error`, which may be null. An empty mesh passes
// if its sub-meshes are empty too.
bool Mesh::Validate(std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error) *error = name + ": " + why;
        return false;
    };
    size_t n = positions.size();
    if (normals.size() != n) return fail("normals do not match the positions");
    if (uvs.size() != n) return fail("uvs do not match the positions");
    if (!colors.empty() && colors.size() != n) return fail("colors do not match the positions");
    if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
    for (uint32_t i : indices)
        if (i >= n) return fail("index " + std::to_string(i) + " out of range");
    for (const Submesh& s : submeshes)
        if (static_cast<size_t>(s.indexStart) + s.indexCount > indices.size())
            return fail("sub-mesh past the end of the indices");
    return true;
}

size_t Mesh::CacheSize() {
    return Cache().size();
}

MeshPtr Mesh::Box(Vec3 size) {
    // With a size of 0 on one axis only the two faces across that axis keep their triangles: 12
    // indices are left of 36, and all 24 vertices.
    return Cached(Key("box", size.x, size.y, size.z), [size] {
        auto m = std::make_shared<Mesh>();
        Vec3 h = size * 0.5f;
        // +X, -X, +Y, -Y, +Z, -Z
        QuadFace(*m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
        QuadFace(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
        QuadFace(*m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
        QuadFace(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
        QuadFace(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
        QuadFace(*m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
        return m;
    });
}

MeshPtr Mesh::Plane(float width, float depth, int segments) {
    // Clamped before the key is made, so 0 and 1 segments share one cache entry.
    segments = AtLeast(segments, 1);
    return Cached(Key("plane", width, depth, segments), [=] {
        auto m = std::make_shared<Mesh>();
        uint32_t row = static_cast<uint32_t>(segments + 1);
        for (int z = 0; z <= segments; ++z)
            for (int x = 0; x <= segments; ++x) {
                float u = static_cast<float>(x) / static_cast<float>(segments);
                float v = static_cast<float>(z) / static_cast<float>(segments);
                Vertex(*m, {(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
            }
        for (int z = 0; z < segments; ++z)
            for (int x = 0; x < segments; ++x) {
                // With 2 segments a row has 3 vertices, so the cell at x 1, z 1 has the corners 4,
                // 5, 7 and 8.
                uint32_t a = static_cast<uint32_t>(z) * row + static_cast<uint32_t>(x);
                uint32_t b = a + 1, c = a + row, d = c + 1;
                Tri(*m, a, c, d);
                Tri(*m, a, d, b);
            }
        return m;
    });
}

MeshPtr Mesh::Quad(float width, float height) {
    return Cached(Key("quad", width, height), [=] {
        auto m = std::make_shared<Mesh>();
        float w = width * 0.5f, h = height * 0.5f;
        // The face looks along -Z, towards a camera that looks along +Z.
        QuadFace(*m, {w, -h, 0}, {-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {0, 0, -1});
        // Texture reads left to right as seen by a camera looking along +Z.
        m->uvs = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
        return m;
    });
}

MeshPtr Mesh::Cylinder(float radius, float height, int segments) {
    segments = AtLeast(segments, 3);
    return Cached(Key("cylinder", radius, height, segments), [=] {
        auto m = std::make_shared<Mesh>();
        float h = height * 0.5f;
        // The side and the discs have rim vertices of their own, so the edge between them is
        // shaded sharp.
        Side(*m, radius, -h, radius, h, segments);
        Disc(*m, radius, h, 1.f, segments);
        Disc(*m, radius, -h, -1.f, segments);
        return m;
    });
}

MeshPtr Mesh::Cone(float radius, float height, int segments) {
    segments = AtLeast(segments, 3);
    return Cached(Key("cone", radius, height, segments), [=] {
        auto m = std::make_shared<Mesh>();
        float h = height * 0.5f;
        // The upper circle has radius 0, so one triangle of each quad is dropped. The tip still
        // has a vertex for each segment, each with the normal of its own direction.
        Side(*m, radius, -h, 0.f, h, segments);
        Disc(*m, radius, -h, -1.f, segments);
        return m;
    });
}

MeshPtr Mesh::Sphere(float radius, int segments, int rings) {
    segments = AtLeast(segments, 3);
    rings = AtLeast(rings, 2);
    return Cached(Key("sphere", radius, segments, rings), [=] {
        auto m = std::make_shared<Mesh>();
        SphereBand(*m, radius, 0.f, 0.f, kPi, segments, rings, 0.f, 1.f);
        return m;
    });
}

MeshPtr Mesh::Capsule(float radius, float height, int segments) {
    segments = AtLeast(segments, 3);
    // A capsule cannot be shorter than its two hemispheres. Raised before the key is made, such
    // heights all share the entry of the shortest capsule.
    if (height < 2.f * radius) height = 2.f * radius;
    return Cached(Key("capsule", radius, height, segments), [=] {
        auto m = std::make_shared<Mesh>();
        // Radius 0.5 and height 2 give half = 0.5: the hemispheres are centred at -0.5 and 0.5,
        // and the poles lie at -1 and 1.
        float half = height * 0.5f - radius;  // centre of each hemisphere
        // A hemisphere spans a quarter of a full circle, so a quarter of the segments keeps the
        // steps about even both ways; 16 segments give 4 rings.
        int rings = AtLeast(segments / 4, 2);
        SphereBand(*m, radius, -half, 0.f, kPi * 0.5f, segments, rings, 0.f, 0.25f);
        if (half > 0.f) Side(*m, radius, -half, radius, half, segments);
        SphereBand(*m, radius, half, kPi * 0.5f, kPi, segments, rings, 0.75f, 1.f);
        return m;
    });
}

MeshPtr Mesh::Wheel(float radius, float width, float hubRadius, float hubDepth, int segments) {
    segments = AtLeast(segments, 3);
    if (hubRadius > radius) hubRadius = radius;
    return Cached(Key("wheel", radius, width, hubRadius, hubDepth, segments), [=] {
        // Built along Y like a cylinder, then turned so the axle lies along X.
        Mesh upright;
        float h = width * 0.5f;
        Side(upright, radius, -h, radius, h, segments);
        Disc(upright, radius, h, 1.f, segments);
        Disc(upright, radius, -h, -1.f, segments);
        if (hubDepth > 0.f && hubRadius > 0.f) {
            Side(upright, hubRadius, h, hubRadius, h + hubDepth, segments);
            Disc(upright, hubRadius, h + hubDepth, 1.f, segments);
            // The lower hub runs from its outer end up to the wheel, as Side() needs the lower
            // height first.
            Side(upright, hubRadius, -h - hubDepth, hubRadius, -h, segments);
            Disc(upright, hubRadius, -h - hubDepth, -1.f, segments);
        }
        MeshBuilder b;
        // A turn of -90 degrees about Z takes +Y to +X, so the upper disc ends up on the +X side.
        b.Add(upright, Vec3(0.f), glm::angleAxis(-kPi * 0.5f, Vec3(0, 0, 1)));
        return b.Build();
    });
}

// ---------------------------------------------------------------- MeshBuilder

void MeshBuilder::Add(const Mesh& part, const Mat4& transform, Color color, int submesh) {
    if (submesh < 0) submesh = 0;
    uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
    // The inverse transpose keeps normals at right angles to the surface under uneven scale.
    // Scaling x by 2 turns the normal direction (1, 1, 0) into (0.5, 1, 0), while the plain matrix
    // would give (2, 1, 0).
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns the triangles inside out; flip their winding back.
    bool mirrored = glm::determinant(glm::mat3(transform)) < 0.f;
    bool partColors = part.colors.size() == part.positions.size();
    // Colours are stored only once a part or tint brings one. The vertices added before that are
    // then filled in as white, so the colour array stays in line with the positions.
    bool anyColor = !mesh_.colors.empty() || partColors || !(color == Color::White());
    if (anyColor && mesh_.colors.size() < base) mesh_.colors.resize(base, Color::White());
    for (size_t i = 0; i < part.positions.size(); ++i) {
        mesh_.positions.push_back(Vec3(transform * Vec4(part.positions[i], 1.f)));
        Vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : Vec3(0, 1, 0);
        mesh_.normals.push_back(glm::length(n) > 1e-12f ? glm::normalize(n) : Vec3(0, 1, 0));
        mesh_.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vec2(0.f));
        if (anyColor) {
            Color c = partColors ? part.colors[i] : Color::White();
            mesh_.colors.push_back({c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a});
        }
    }
    // Using sub-mesh 2 first also creates the empty lists 0 and 1, so the numbers that callers
    // pass stay valid in the built mesh.
    if (indices_.size() <= static_cast<size_t>(submesh)) indices_.resize(static_cast<size_t>(submesh) + 1);
    auto& out = indices_[static_cast<size_t>(submesh)];
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
        // The part's indices count from its own first vertex, so they are moved past those already
        // here: after one box, index 5 of the next part becomes 29.
        out.push_back(base + a);
        out.push_back(base + (mirrored ? c : b));
        out.push_back(base + (mirrored ? b : c));
    }
}

void MeshBuilder::Add(const Mesh& part, Vec3 position, Quat rotation, Vec3 scale, Color color, int submesh) {
    // Read from the right: scale first, then rotation, then translation, so the position is
    // neither scaled nor turned.
    Mat4 t = glm::translate(Mat4(1.f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.f), scale);
    Add(part, t, color, submesh);
}

std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name) const {
    // Works on a copy, so the builder can take more parts and build again.
    auto m = std::make_shared<Mesh>(mesh_);
    m->name = name;
    if (!m->colors.empty()) m->colors.resize(m->positions.size(), Color::White());
    for (const auto& list : indices_) {
        // A single list needs no entry, as GetSubmesh(0) then covers the whole mesh. The start
        // must be read before the list is appended: lists of 36 and 6 indices give {0, 36} and
        // {36, 6}.
        if (indices_.size() > 1)
            m->submeshes.push_back(
                {static_cast<uint32_t>(m->indices.size()), static_cast<uint32_t>(list.size())});
        m->indices.insert(m->indices.end(), list.begin(), list.end());
    }
    m->RecalculateBounds();
    return m;
}

}  // namespace eng
