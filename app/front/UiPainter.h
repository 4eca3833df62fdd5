// Batched 2D drawing in window pixels (origin top left, y down): solid and textured rectangles,
// horizontal, vertical and radial fills, and text. Draws are merged until the texture changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/front/Font.h"
#include "app/front/Gl.h"
#include "engine/core/Math.h"

namespace front {

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
};

// Where a fill starts. Horizontal: Left or Right; vertical: Bottom or Top; radial: the edge the
// sweep starts from, measured through the centre.
enum class FillOrigin { Left, Right, Bottom, Top };

enum class FontFace { Regular, Bold };

class UiPainter {
  public:
    UiPainter();
    ~UiPainter();
    // Compiles the shader and loads the UI's faces (found through fontconfig); false with `error`.
    bool Init(std::string& error);

    void Begin(int pixelWidth, int pixelHeight);
    void End();

    // `texture` null draws a solid colour; `uv` is the part of the texture shown (0..1, v down).
    void Image(const UiRect& r, eng::Color color, const gl::Texture* texture = nullptr,
               UiRect uv = {0, 0, 1, 1});
    // Shows the first `amount` (0..1) of the rectangle from `origin` (Left/Right or Bottom/Top).
    void LinearFill(const UiRect& r, float amount, FillOrigin origin, eng::Color color,
                    const gl::Texture* texture = nullptr);
    // A pie of `amount` of a full turn, from the middle of the `origin` edge, around the centre.
    void RadialFill(const UiRect& r, float amount, FillOrigin origin, bool clockwise, eng::Color color,
                    const gl::Texture* texture = nullptr);
    void Frame(const UiRect& r, float thickness, eng::Color color);
    // A filled circle (the front's floating joystick).
    void Disc(eng::Vec2 centre, float radius, eng::Color color);
    void Text(const std::string& utf8, FontFace face, int pixelSize, const TextBox& box, eng::Color color);
    float MeasureText(const std::string& utf8, FontFace face, int pixelSize);
    // Everything after this is cut to `r` (nested clips intersect); PopClip restores.
    void PushClip(const UiRect& r);
    void PopClip();

    // Vertices drawn since Begin and draw calls issued (benchmarks, tests).
    size_t drawCalls() const { return drawCalls_; }

  private:
    struct Vertex {
        float x, y, u, v, r, g, b, a, mode;
    };
    void Flush();
    void UseTexture(GLuint id, bool coverage);
    void Push(const Vertex& a, const Vertex& b, const Vertex& c);
    void ApplyClip();
    Font& FontFor(FontFace face);

    gl::Program program_;
    gl::MeshBuffer buffer_;
    gl::Texture white_;
    std::unique_ptr<Font> regular_, bold_;
    std::vector<std::unique_ptr<gl::Texture>> atlasTextures_;
    std::vector<Vertex> vertices_;
    std::vector<UiRect> clips_;
    GLuint texture_ = 0;
    bool coverage_ = false;
    int width_ = 0, height_ = 0;
    size_t drawCalls_ = 0;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace front
