// The steps between the drawn scene and the window: the scene drawn at a share of the window's size
// and brought up to it, edges smoothed (a fast approximate anti-aliasing pass), and what glows
// (see eng::Material::glow) blurred at a quarter of the size and added over it (bloom). The GRAPHICS
// level says which of them run; with none asked for, the scene goes straight to the window.
#pragma once

#include <string>

#include "app/front/Gl.h"
#include "engine/render/Graphics.h"

namespace front {

class SceneRenderer;

class ScenePost {
  public:
    ScenePost() = default;
    ~ScenePost();
    ScenePost(const ScenePost&) = delete;
    ScenePost& operator=(const ScenePost&) = delete;

    // Before the scene is drawn: binds the framebuffer the scene goes into and says its size
    // (`drawWidth` × `drawHeight`); returns false, leaving the target bound, when the scene can go
    // straight to the target. Hands the glow picture to `scene` when bloom runs.
    bool Begin(int width, int height, float scale, eng::GraphicsQuality quality, SceneRenderer& scene,
               int& drawWidth, int& drawHeight);
    // After the scene: into `target` (`width` × `height`), which is bound on return.
    void End(GLuint target, int width, int height, const SceneRenderer& scene);

  private:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    static bool Resize(Target& t, int width, int height, bool withDepth);
    static void Release(Target& t);
    const gl::Program* Composite(bool fxaa, bool glow);
    const gl::Program* Blur();

    Target scene_, glow_, blur_;
    gl::Program composite_[4];
    bool compositeFailed_[4] = {};
    gl::Program blur_program_;
    bool blurFailed_ = false;
    GLuint vao_ = 0;
    bool fxaa_ = false, bloom_ = false, active_ = false;
};

}  // namespace front
