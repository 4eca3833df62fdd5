// Draws the current scene from its active camera: sky gradient, lit meshes with the sun's shadow
// map and distance fog, particles as camera-facing billboards, and line renderers. Meshes that share
// a mesh and a material are drawn in one instanced call.
#pragma once

#include <memory>
#include <string>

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
