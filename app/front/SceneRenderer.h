// Draws the current scene from its active camera: sky gradient, lit meshes with the sun's shadow
// map and distance fog, particles as camera-facing billboards, and line renderers. Meshes that share
// a mesh and a material are drawn in one instanced call.
#pragma once

#include <memory>
#include <string>

#include "app/platform/GlApi.h"
#include "engine/render/Graphics.h"

namespace front {

struct SceneStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int particles = 0;
    int cameras = 0;  // cameras drawn; one hidden under a later full-screen camera is not
};

class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    bool Init(std::string& error);
    // Into the bound framebuffer, `width` × `height` pixels.
    void Render(int width, int height);
    // Cameras see a screen of `screenWidth` × `screenHeight` (what input and aiming measure in);
    // the picture is drawn `width` × `height` into the bound framebuffer (a scaled scene).
    void Render(int screenWidth, int screenHeight, int width, int height);
    // Shadow filtering, shadow map size and reach, and texture filtering for a GRAPHICS level.
    void SetQuality(eng::GraphicsQuality q);
    // Where the next frames draw what glows (a framebuffer of `width` × `height` with a depth
    // buffer like the scene's, for pictures drawn `drawWidth` × `drawHeight`); 0 draws no glow.
    void SetGlowTarget(GLuint framebuffer, int width, int height, int drawWidth, int drawHeight);
    // Whether the last frame drew anything into the glow target.
    bool glowDrawn() const;
    const SceneStats& stats() const { return stats_; }
    // Meshes marked draw-only lose their CPU arrays once uploaded (the windowed game, which has one
    // renderer for the whole run; tests that open several keep them).
    void SetReleaseDrawOnlyMeshes(bool on);
    // Side of the square shadow map; 0 turns shadows off.
    void SetShadowMapSize(int texels);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    SceneStats stats_;
};

}  // namespace front
