#include "content/city/Geometry.h"

#include <algorithm>
#include <cmath>

namespace content::geo {

Color Scale(Color c, float k) {
    auto f = [k](float v) { return v * k > 1.f ? 1.f : v * k; };
    return Color(f(c.r), f(c.g), f(c.b), c.a);
}

void AddQuad(eng::MeshBuilder& b, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec2 uv0, Vec2 uv1, Vec2 uv2, Vec2 uv3,
             Color c, int submesh) {
    eng::Mesh q;
    // The first three corners set the normal for all four, so the quad should be flat. Corners
    // that coincide or lie in a line give a cross product near zero, which can't be normalised, so
    // up is used instead.
    Vec3 n = glm::cross(p1 - p0, p2 - p0);
    n = glm::length(n) > 1e-9f ? glm::normalize(n) : Vec3(0, 1, 0);
    q.positions = {p0, p1, p2, p3};
    q.normals = {n, n, n, n};
    q.uvs = {uv0, uv1, uv2, uv3};
    q.indices = {0, 1, 2, 0, 2, 3};
    b.Add(q, eng::Mat4(1.f), c, submesh);
}

void AddFloor(eng::MeshBuilder& b, Vec2 lo, Vec2 hi, float y, Color c, int submesh, float uvCell) {
    // A 10 by 4 m floor with uvCell 2 runs to UV (5, 2); with uvCell zero or less the texture
    // spans the floor once.
    Vec2 s = uvCell > 0.f ? (hi - lo) / uvCell : Vec2(1.f);
    // Counter-clockwise seen from above (+Y): -X-Z, -X+Z, +X+Z, +X-Z.
    AddQuad(b, Vec3(lo.x, y, lo.y), Vec3(lo.x, y, hi.y), Vec3(hi.x, y, hi.y), Vec3(hi.x, y, lo.y), Vec2(0, 0),
            Vec2(0, s.y), Vec2(s.x, s.y), Vec2(s.x, 0), c, submesh);
}

void AddBox(eng::MeshBuilder& b, Vec3 centre, Vec3 size, Color c, int submesh, Quat rot) {
    b.Add(*eng::Mesh::Box(Vec3(1.f)), centre, rot, size, c, submesh);
}

void AddWalls(eng::MeshBuilder& b, Vec3 mn, Vec3 mx, Vec2 cell, Color c, int submesh) {
    // cell.x is the column width on both pairs of walls: 12 m with a cell of 3 gives 4 columns.
    // Top and bottom stay open, so a caller that needs a lid adds its own.
    float u = (mx.x - mn.x) / cell.x, w = (mx.z - mn.z) / cell.x, v = (mx.y - mn.y) / cell.y;
    // Each wall's corners run so that the face's winding points out of the block.
    AddQuad(b, {mx.x, mn.y, mn.z}, {mn.x, mn.y, mn.z}, {mn.x, mx.y, mn.z}, {mx.x, mx.y, mn.z}, {0, 0}, {u, 0},
            {u, v}, {0, v}, c, submesh);  // -Z
    AddQuad(b, {mn.x, mn.y, mx.z}, {mx.x, mn.y, mx.z}, {mx.x, mx.y, mx.z}, {mn.x, mx.y, mx.z}, {0, 0}, {u, 0},
            {u, v}, {0, v}, c, submesh);  // +Z
    AddQuad(b, {mn.x, mn.y, mn.z}, {mn.x, mn.y, mx.z}, {mn.x, mx.y, mx.z}, {mn.x, mx.y, mn.z}, {0, 0}, {w, 0},
            {w, v}, {0, v}, c, submesh);  // -X
    AddQuad(b, {mx.x, mn.y, mx.z}, {mx.x, mn.y, mn.z}, {mx.x, mx.y, mn.z}, {mx.x, mx.y, mx.z}, {0, 0}, {w, 0},
            {w, v}, {0, v}, c, submesh);  // +X
}

void AddShadedQuad(eng::MeshBuilder& b, const Vec3 (&p)[4], const Vec2 (&uv)[4], const Color (&c)[4],
                   int submesh) {
    eng::Mesh q;
    Vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
    n = glm::length(n) > 1e-9f ? glm::normalize(n) : Vec3(0, 1, 0);
    q.positions = {p[0], p[1], p[2], p[3]};
    q.normals = {n, n, n, n};
    q.uvs = {uv[0], uv[1], uv[2], uv[3]};
    q.colors = {c[0], c[1], c[2], c[3]};
    q.indices = {0, 1, 2, 0, 2, 3};
    b.Add(q, eng::Mat4(1.f), Color::White(), submesh);
}

void AddGroundShade(eng::MeshBuilder& b, Vec2 lo, Vec2 hi, float y, float width, Color inner, Color outer,
                    int submesh, Vec2 keepLo, Vec2 keepHi) {
    const Vec2 olo = glm::max(lo - Vec2(width), keepLo), ohi = glm::min(hi + Vec2(width), keepHi);
    // The shade at a point of the frame falls off with its distance from the footprint.
    auto shade = [&](Vec2 q) {
        const Vec2 d = glm::max(glm::max(lo - q, q - hi), Vec2(0.f));
        const float t = std::min(1.f, glm::length(d) / width);
        const float k = t * t * (3.f - 2.f * t);
        return Color(inner.r + (outer.r - inner.r) * k, inner.g + (outer.g - inner.g) * k,
                     inner.b + (outer.b - inner.b) * k, 1.f);
    };
    // Eight pieces round the footprint (four sides, four corners), each counter-clockwise from above.
    const float xs[4] = {olo.x, lo.x, hi.x, ohi.x}, zs[4] = {olo.y, lo.y, hi.y, ohi.y};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1) continue;  // under the footprint itself
            if (xs[i + 1] - xs[i] < 1e-3f || zs[j + 1] - zs[j] < 1e-3f) continue;
            const Vec2 c0(xs[i], zs[j]), c1(xs[i], zs[j + 1]), c2(xs[i + 1], zs[j + 1]), c3(xs[i + 1], zs[j]);
            const Vec3 p[4] = {{c0.x, y, c0.y}, {c1.x, y, c1.y}, {c2.x, y, c2.y}, {c3.x, y, c3.y}};
            const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const Color c[4] = {shade(c0), shade(c1), shade(c2), shade(c3)};
            AddShadedQuad(b, p, uv, c, submesh);
        }
}

void AddWallShade(eng::MeshBuilder& b, Vec3 mn, Vec3 mx, float base, float y0, float y1, Vec2 cell, Color top,
                  Color bottom, int submesh, float out) {
    const float u = (mx.x - mn.x) / cell.x, w = (mx.z - mn.z) / cell.x;
    const float v0 = (y0 - base) / cell.y, v1 = (y1 - base) / cell.y;
    const Color c[4] = {bottom, bottom, top, top};
    mn -= Vec3(out, 0.f, out);
    mx += Vec3(out, 0.f, out);
    // The same corners and coordinates as AddWalls, face by face.
    const Vec3 faces[4][4] = {{{mx.x, y0, mn.z}, {mn.x, y0, mn.z}, {mn.x, y1, mn.z}, {mx.x, y1, mn.z}},
                              {{mn.x, y0, mx.z}, {mx.x, y0, mx.z}, {mx.x, y1, mx.z}, {mn.x, y1, mx.z}},
                              {{mn.x, y0, mn.z}, {mn.x, y0, mx.z}, {mn.x, y1, mx.z}, {mn.x, y1, mn.z}},
                              {{mx.x, y0, mx.z}, {mx.x, y0, mn.z}, {mx.x, y1, mn.z}, {mx.x, y1, mx.z}}};
    const float lengths[4] = {u, u, w, w};
    for (int f = 0; f < 4; ++f) {
        const Vec2 uv[4] = {{0, v0}, {lengths[f], v0}, {lengths[f], v1}, {0, v1}};
        AddShadedQuad(b, faces[f], uv, c, submesh);
    }
}

void AddShape(eng::MeshBuilder& b, const eng::MeshPtr& shape, Vec3 pos, Quat rot, Vec3 scale, Color c,
              int submesh) {
    if (shape) b.Add(*shape, pos, rot, scale, c, submesh);
}

eng::TexturePtr MakeTexture(const std::string& name, int w, int h) {
    return eng::Texture::Solid(name, w, h, 255, 255, 255);
}

void SetPixel(eng::Texture& t, int x, int y, Color c) {
    // Pixels off the texture are dropped, so a rectangle may hang over the edge.
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return;
    auto to8 = [](float v) {
        return static_cast<uint8_t>(v <= 0.f ? 0 : (v >= 1.f ? 255 : v * 255.f + 0.5f));
    };
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4;
    t.pixels[i] = to8(c.r);
    t.pixels[i + 1] = to8(c.g);
    t.pixels[i + 2] = to8(c.b);
    t.pixels[i + 3] = to8(c.a);
}

void FillRect(eng::Texture& t, int x0, int y0, int x1, int y1, Color c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) SetPixel(t, x, y, c);
}

eng::TexturePtr SoftDot(const std::string& name) {
    const int n = 32;
    auto t = MakeTexture(name, n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / n * 2.f - 1.f,
                  dy = (static_cast<float>(y) + 0.5f) / n * 2.f - 1.f;
            // Alpha reaches zero at distance 1, so the corners stay clear. Squaring it below
            // steepens the fade: halfway out, 0.5 becomes 0.25.
            float a = std::max(0.f, 1.f - std::sqrt(dx * dx + dy * dy));
            SetPixel(*t, x, y, Color(1.f, 1.f, 1.f, a * a));
        }
    return t;
}

}  // namespace content::geo
