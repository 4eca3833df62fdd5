#include "app/front/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "app/platform/FontLookup.h"

namespace front {

namespace {

// Maps pixels to clip space and flips y: on a 1280x720 target, (640, 0) becomes (0, 1), the middle
// of the top edge.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Above 0.5, `vMode` reads the red channel as glyph coverage and uses it as the alpha of a white
// texel, so the vertex colour alone gives text its colour.
const char* kFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (vMode > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = t * vColor;
}
)";

}  // namespace

UiPainter::UiPainter() = default;
UiPainter::~UiPainter() = default;

bool UiPainter::Init(std::string& error) {
    if (!program_.Build(kVertex, kFragment, error)) return false;
    UiFontFiles files;
    if (!FindUiFonts(files, error)) return false;
    regular_ = Font::Load(files.regular, error);
    if (!regular_) return false;
    bold_ = Font::Load(files.bold, error);
    if (!bold_) return false;
    // Each entry is the shader location, the number of floats and the offset. They must agree with
    // the `layout` lines in kVertex and with the order of fields in Vertex: 2 + 2 + 4 + 1 floats.
    buffer_.Create({{0, 2, offsetof(Vertex, x)},
                    {1, 2, offsetof(Vertex, u)},
                    {2, 4, offsetof(Vertex, r)},
                    {3, 1, offsetof(Vertex, mode)}},
                   sizeof(Vertex), true);
    // Multiplying by a white texel leaves the vertex colour as it is, so solid shapes share the
    // shader and the batches of images.
    const uint8_t px[4] = {255, 255, 255, 255};
    white_.CreateRgba(1, 1, px, false, false);
    return true;
}

void UiPainter::Begin(int pixelWidth, int pixelHeight) {
    width_ = pixelWidth;
    height_ = pixelHeight;
    drawCalls_ = 0;
    // Vertices or clips left over from an unfinished frame must not leak into this one.
    vertices_.clear();
    clips_.clear();
    texture_ = white_.id();
    coverage_ = false;
    glDisable(GL_DEPTH_TEST);
    // Image winds its triangles counterclockwise on screen, RadialFill and Disc clockwise; culling
    // would drop one of the two kinds.
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5
    // + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    program_.Set("uScreen", eng::Vec2(static_cast<float>(width_), static_cast<float>(height_)));
    program_.Set("uTex", 0);
}

void UiPainter::End() {
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// An empty batch returns early, so `drawCalls_` counts real draws. Program and texture are bound
// again each time, because other GL calls may have changed them since the last batch.
void UiPainter::Flush() {
    if (vertices_.empty()) return;
    program_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    buffer_.SetVertices(vertices_.data(), vertices_.size() * sizeof(Vertex));
    buffer_.Bind();
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
    ++drawCalls_;
}

// Call this before Push: the waiting vertices belong to the old texture and must be drawn before
// `texture_` changes.
void UiPainter::UseTexture(GLuint id, bool coverage) {
    if (id == texture_ && coverage == coverage_) return;
    Flush();
    texture_ = id;
    coverage_ = coverage;
}

void UiPainter::Push(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

void UiPainter::Image(const UiRect& r, eng::Color color, const gl::Texture* texture, UiRect uv) {
    // Callers lean on this check: LinearFill at amount 0 and Frame with a thick border pass
    // rectangles without area and rely on their being dropped.
    if (r.w <= 0 || r.h <= 0 || color.a <= 0) return;
    UseTexture(texture ? texture->id() : white_.id(), false);
    float m = 0;
    Vertex tl{r.x, r.y, uv.x, uv.y, color.r, color.g, color.b, color.a, m};
    Vertex tr{r.x + r.w, r.y, uv.x + uv.w, uv.y, color.r, color.g, color.b, color.a, m};
    Vertex bl{r.x, r.y + r.h, uv.x, uv.y + uv.h, color.r, color.g, color.b, color.a, m};
    Vertex br{r.x + r.w, r.y + r.h, uv.x + uv.w, uv.y + uv.h, color.r, color.g, color.b, color.a, m};
    Push(tl, bl, br);
    Push(tl, br, tr);
}

// Cuts the rectangle and its uv by the same share, so the picture is uncovered rather than
// squeezed. With a width of 200, amount 0.25 and Right, the part is 50 wide, starts 150 in, and
// shows u from 0.75 to 1.
void UiPainter::LinearFill(const UiRect& r, float amount, FillOrigin origin, eng::Color color,
                           const gl::Texture* texture) {
    amount = eng::Clamp01(amount);
    UiRect part = r, uv{0, 0, 1, 1};
    switch (origin) {
        case FillOrigin::Left:
            part.w = r.w * amount;
            uv.w = amount;
            break;
        case FillOrigin::Right:
            part.w = r.w * amount;
            part.x = r.x + r.w - part.w;
            uv.x = 1 - amount;
            uv.w = amount;
            break;
        case FillOrigin::Bottom:
            part.h = r.h * amount;
            part.y = r.y + r.h - part.h;
            uv.y = 1 - amount;
            uv.h = amount;
            break;
        case FillOrigin::Top:
            part.h = r.h * amount;
            uv.h = amount;
            break;
    }
    Image(part, color, texture, uv);
}

void UiPainter::RadialFill(const UiRect& r, float amount, FillOrigin origin, bool clockwise, eng::Color color,
                           const gl::Texture* texture) {
    amount = eng::Clamp01(amount);
    if (amount <= 0 || r.w <= 0 || r.h <= 0) return;
    if (amount >= 1) {
        Image(r, color, texture);
        return;
    }
    UseTexture(texture ? texture->id() : white_.id(), false);
    // Angles in a unit square around the centre, 0 pointing right, growing clockwise on screen.
    float start = origin == FillOrigin::Right    ? 0.f
                  : origin == FillOrigin::Bottom ? 90.f
                  : origin == FillOrigin::Left   ? 180.f
                                                 : 270.f;
    // For amount 0.25 from Left, clockwise runs from 180 to 270 degrees, left to top;
    // counterclockwise runs from 180 to 90, left to bottom.
    float sweep = 360.f * amount * (clockwise ? 1.f : -1.f);
    // Points on the square's border: sampled evenly plus the corners the sweep passes, so the edge
    // of the pie is straight where it meets the rectangle.
    std::vector<float> angles;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * static_cast<float>(i) / steps);
    // The sweep can lie anywhere from -360 to 630 degrees, so each corner is tried one turn back
    // and one turn on. From 270 over 180 degrees the range ends at 450 and passes 315 and 405,
    // which is 45 + 360.
    for (float corner : {45.f, 135.f, 225.f, 315.f})
        for (int k = -1; k <= 1; ++k) {
            float a = corner + 360.f * static_cast<float>(k);
            float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
            if (a > lo && a < hi) angles.push_back(a);
        }
    // Corners were appended last and a counterclockwise sweep runs downwards; neighbours must be
    // in order because each pair becomes one wedge.
    std::sort(angles.begin(), angles.end());
    auto border = [&](float deg) {
        float rad = glm::radians(deg);
        float dx = std::cos(rad), dy = std::sin(rad);
        // Stretches the unit direction until its longer side is 0.5, which puts it on the border:
        // 0 degrees gives (1, 0.5), 45 degrees gives (1, 1). The longer side is at least about
        // 0.7, so the division is sound.
        float s = 0.5f / std::max(std::abs(dx), std::abs(dy));
        return eng::Vec2(0.5f + dx * s, 0.5f + dy * s);  // 0..1 across the rectangle
    };
    // The same point serves as position and uv, so the picture stays in place while the pie
    // uncovers it.
    auto vertex = [&](eng::Vec2 p) {
        return Vertex{r.x + p.x * r.w, r.y + p.y * r.h, p.x, p.y, color.r, color.g, color.b, color.a, 0};
    };
    Vertex c = vertex({0.5f, 0.5f});
    for (size_t i = 0; i + 1 < angles.size(); ++i)
        Push(c, vertex(border(angles[i])), vertex(border(angles[i + 1])));
}

// The side bands stop short of the top and bottom ones, so a translucent colour is not blended
// twice at the corners. For a height of 50 and a thickness of 5 they are 40 high.
void UiPainter::Frame(const UiRect& r, float t, eng::Color color) {
    Image({r.x, r.y, r.w, t}, color);
    Image({r.x, r.y + r.h - t, r.w, t}, color);
    Image({r.x, r.y + t, t, r.h - 2 * t}, color);
    Image({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, color);
}

void UiPainter::Disc(eng::Vec2 c, float radius, eng::Color color) {
    if (radius <= 0 || color.a <= 0) return;
    UseTexture(white_.id(), false);
    // With 40 segments the edge strays from a true circle by about 0.3% of the radius, or 0.3
    // pixels at radius 100.
    const int segments = 40;
    auto at = [&](int i) {
        float a = 6.2831853f * static_cast<float>(i) / segments;
        return Vertex{c.x + std::cos(a) * radius,
                      c.y + std::sin(a) * radius,
                      0,
                      0,
                      color.r,
                      color.g,
                      color.b,
                      color.a,
                      0};
    };
    Vertex mid{c.x, c.y, 0, 0, color.r, color.g, color.b, color.a, 0};
    for (int i = 0; i < segments; ++i) Push(mid, at(i), at(i + 1));
}

Font& UiPainter::FontFor(FontFace face) {
    return face == FontFace::Bold ? *bold_ : *regular_;
}

float UiPainter::MeasureText(const std::string& utf8, FontFace face, int pixelSize) {
    return FontFor(face).Measure(utf8, pixelSize);
}

void UiPainter::Text(const std::string& utf8, FontFace face, int pixelSize, const TextBox& box,
                     eng::Color color) {
    if (utf8.empty() || color.a <= 0) return;
    Font& font = FontFor(face);
    glyphs_.clear();
    font.Layout(utf8, pixelSize, box, glyphs_);
    Font::Atlas& atlas = font.AtlasFor(pixelSize);
    // Each atlas is uploaded the first time its text is drawn; later calls find the id set.
    if (!atlas.textureId) {
        auto tex = std::make_unique<gl::Texture>();
        Flush();
        tex->CreateAlpha(atlas.width, atlas.height, atlas.coverage.data());
        atlas.textureId = tex->id();
        // The GPU holds the atlas from now on; the layout needs only the glyph boxes.
        atlas.coverage.clear();
        atlas.coverage.shrink_to_fit();
        // The atlas keeps just the GL id, so the painter must own the texture for as long as that
        // id is in use.
        atlasTextures_.push_back(std::move(tex));
    }
    UseTexture(atlas.textureId, true);
    for (const GlyphQuad& q : glyphs_) {
        Vertex tl{q.x0, q.y0, q.u0, q.v0, color.r, color.g, color.b, color.a, 1};
        Vertex tr{q.x1, q.y0, q.u1, q.v0, color.r, color.g, color.b, color.a, 1};
        Vertex bl{q.x0, q.y1, q.u0, q.v1, color.r, color.g, color.b, color.a, 1};
        Vertex br{q.x1, q.y1, q.u1, q.v1, color.r, color.g, color.b, color.a, 1};
        Push(tl, bl, br);
        Push(tl, br, tr);
    }
}

// Intersecting with the top of the stack is enough, since that entry already includes the clips
// around it. A parent spanning 0 to 100 and a new clip from 80 to 130 leave 80 to 100; clips that
// don't meet get size 0.
void UiPainter::PushClip(const UiRect& r) {
    UiRect c = r;
    if (!clips_.empty()) {
        const UiRect& p = clips_.back();
        float x0 = std::max(p.x, c.x), y0 = std::max(p.y, c.y);
        float x1 = std::min(p.x + p.w, c.x + c.w), y1 = std::min(p.y + p.h, c.y + c.h);
        c = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    // The scissor acts when GL draws, so shapes queued under the old clip must go out first.
    // PopClip flushes for the same reason.
    Flush();
    clips_.push_back(c);
    ApplyClip();
}

void UiPainter::PopClip() {
    if (clips_.empty()) return;
    Flush();
    clips_.pop_back();
    ApplyClip();
}

void UiPainter::ApplyClip() {
    if (clips_.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const UiRect& c = clips_.back();
    glEnable(GL_SCISSOR_TEST);
    // GL measures the scissor from the bottom edge: in a window 720 high, a clip at y 100 with
    // height 50 starts at 720 - 100 - 50 = 570.
    glScissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(height_ - c.y - c.h)),
              static_cast<GLsizei>(std::ceil(c.w)), static_cast<GLsizei>(std::ceil(c.h)));
}

}  // namespace front
