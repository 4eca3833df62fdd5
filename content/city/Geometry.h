// Small helpers for building the game's static models out of boxes, quads and the engine's
// procedural shapes, merged into one mesh per material (one sub-mesh per material slot).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Texture.h"
#include "engine/render/Mesh.h"

namespace content::geo {

using eng::Color;
using eng::Quat;
using eng::Vec2;
using eng::Vec3;

// A colour from 0..255 components.
constexpr Color Rgb(int r, int g, int b, int a = 255) {
    return Color(static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f,
                 static_cast<float>(a) / 255.f);
}
Color Scale(Color c, float k);  // darker (k < 1) or lighter, alpha kept

// A quad p0..p3, counter-clockwise seen from the side it faces, with a UV per corner.
void AddQuad(eng::MeshBuilder& b, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec2 uv0, Vec2 uv1, Vec2 uv2, Vec2 uv3,
             Color c, int submesh);
// A flat rectangle facing up at height y (UVs in metres / uvCell).
void AddFloor(eng::MeshBuilder& b, Vec2 minXZ, Vec2 maxXZ, float y, Color c, int submesh, float uvCell = 0.f);
// A box (UVs 0..1 on each face), optionally turned.
void AddBox(eng::MeshBuilder& b, Vec3 centre, Vec3 size, Color c, int submesh, Quat rot = Quat(1, 0, 0, 0));
// The four walls of an axis-aligned block between min and max, UVs counting cells of `cell` metres
// (window columns and floors), so a facade texture repeats once per window.
void AddWalls(eng::MeshBuilder& b, Vec3 min, Vec3 max, Vec2 cell, Color c, int submesh);
// A quad like AddQuad with a colour per corner (baked shade).
void AddShadedQuad(eng::MeshBuilder& b, const Vec3 (&p)[4], const Vec2 (&uv)[4], const Color (&c)[4],
                   int submesh);
// Ambient occlusion on the ground round a footprint: a frame `width` wide at height y, `inner` at the
// footprint's edge fading to `outer` away from it, cut to the rectangle keepLo..keepHi.
void AddGroundShade(eng::MeshBuilder& b, Vec2 lo, Vec2 hi, float y, float width, Color inner, Color outer,
                    int submesh, Vec2 keepLo = Vec2(-1e9f), Vec2 keepHi = Vec2(1e9f));
// The walls of AddWalls between heights y0 and y1 only, drawn `out` in front of them with the same
// texture coordinates (v counted from `base`), darkening from `top` at y1 to `bottom` at y0: the shade
// under an overhang.
void AddWallShade(eng::MeshBuilder& b, Vec3 mn, Vec3 mx, float base, float y0, float y1, Vec2 cell, Color top,
                  Color bottom, int submesh, float out = 0.02f);
// An engine shape placed by position, rotation and scale.
void AddShape(eng::MeshBuilder& b, const eng::MeshPtr& shape, Vec3 pos, Quat rot, Vec3 scale, Color c,
              int submesh);

// Procedural textures. Each is built from a seed so the same call gives the same pixels.
eng::TexturePtr MakeTexture(const std::string& name, int w, int h);
void SetPixel(eng::Texture& t, int x, int y, Color c);
void FillRect(eng::Texture& t, int x0, int y0, int x1, int y1, Color c);  // x1, y1 exclusive
// A white 32 x 32 dot whose alpha falls off from the centre: the look of smoke, sparks and glows.
eng::TexturePtr SoftDot(const std::string& name);

// A small deterministic generator for layouts: the city must not draw from the game's random
// numbers (that would shift every seeded run) and must come out the same on every load.
class Dice {
  public:
    explicit Dice(uint32_t seed) : s_(seed ? seed : 1u) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    int Range(int lo, int hiExclusive) {
        return hiExclusive > lo ? lo + static_cast<int>(Next() % static_cast<uint32_t>(hiExclusive - lo))
                                : lo;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 10001u) / 10000.f; }

  private:
    uint32_t s_;
};

}  // namespace content::geo
