// Draws every canvas of the current scene over the 3D frame: images (simple, filled horizontally,
// vertically or radially), texts, and the tints that buttons and sliders give their graphics when
// pressed or disabled. `uiScale` (the UI-scale setting) enlarges every canvas, as the input mapping
// does for the hit test. Over everything, a ring marks the control keys and the pad have focused.
#pragma once

#include <memory>
#include <unordered_map>

#include "app/front/Gl.h"
#include "app/front/UiPainter.h"
#include "engine/core/Texture.h"

namespace front {

class UiRenderer {
  public:
    // Draws with `painter` into the bound framebuffer of `width` × `height` pixels.
    void Render(UiPainter& painter, int width, int height, float uiScale);

  private:
    // Around the control that keys and the pad have focused, while the focus shows.
    void DrawFocusRing(UiPainter& painter, float sw, float sh);
    const gl::Texture* TextureFor(const eng::TexturePtr& t);
    struct Cached {
        std::weak_ptr<eng::Texture> source;
        gl::Texture texture;
    };
    std::unordered_map<const eng::Texture*, Cached> textures_;
    int frame_ = 0;
};

}  // namespace front
