/*
 * Appends coloured quads, boxes and shapes to a MeshBuilder and paints small RGBA textures pixel
 * by pixel. Floors and walls both go through AddQuad, which works out the normal from the corner
 * order, so that order decides which way a face looks. FillRect and SoftDot write through
 * SetPixel, which holds the bounds check and the rounding to bytes.
 */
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
