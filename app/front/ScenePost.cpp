#include "app/front/ScenePost.h"

#include <algorithm>
#include <cmath>

#include "app/front/SceneRenderer.h"
#include "engine/core/Log.h"

namespace front {

namespace {

const char* kVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Edges found from the luma of the four diagonal neighbours; along an edge the picture is sampled
// twice more to blend the steps, and the wider blend is kept only where it stays within the
// neighbourhood's range (so fine detail is not smeared).
const char* kComposite = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uGlow;
uniform vec2 uTexel;
uniform float uGlowStrength;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
#if FXAA
    vec3 m = texture(uScene, vUv).rgb;
    vec3 nw = texture(uScene, vUv + vec2(-1.0, 1.0) * uTexel).rgb;
    vec3 ne = texture(uScene, vUv + vec2(1.0, 1.0) * uTexel).rgb;
    vec3 sw = texture(uScene, vUv + vec2(-1.0, -1.0) * uTexel).rgb;
    vec3 se = texture(uScene, vUv + vec2(1.0, -1.0) * uTexel).rgb;
    float lm = Luma(m), lnw = Luma(nw), lne = Luma(ne), lsw = Luma(sw), lse = Luma(se);
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * 0.03125, 0.0078125);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, -8.0, 8.0) * uTexel;
    vec3 a = 0.5 * (texture(uScene, vUv - dir * (1.0 / 6.0)).rgb + texture(uScene, vUv + dir * (1.0 / 6.0)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
    float lb = Luma(b);
    vec3 c = (lb < lo || lb > hi) ? a : b;
    c = (hi - lo < max(0.05, hi * 0.125)) ? m : c;
#else
    vec3 c = texture(uScene, vUv).rgb;
#endif
#if GLOW
    // Added like light: bright parts saturate instead of clipping to a flat white.
    vec3 g = texture(uGlow, vUv).rgb * uGlowStrength;
    c = 1.0 - (1.0 - c) * (1.0 - min(g, vec3(1.0)));
#endif
    fragColor = vec4(c, 1.0);
}
)";

// One direction of a 9-tap Gaussian, in five lookups (linear filtering blends each pair).
const char* kBlur = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.227;
    c += texture(uSource, vUv + uStep * 1.385).rgb * 0.316;
    c += texture(uSource, vUv - uStep * 1.385).rgb * 0.316;
    c += texture(uSource, vUv + uStep * 3.231).rgb * 0.070;
    c += texture(uSource, vUv - uStep * 3.231).rgb * 0.070;
    fragColor = vec4(c * 1.15, 1.0);
}
)";

}  // namespace

ScenePost::~ScenePost() {
    Release(scene_);
    Release(glow_);
    Release(blur_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void ScenePost::Release(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

bool ScenePost::Resize(Target& t, int width, int height, bool withDepth) {
    if (t.fbo && t.width == width && t.height == height) return true;
    Release(t);
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (withDepth) {
        // The same format as the window's and the screenshot frame's, so depth can be blitted.
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) {
        eng::Log::Error("scene post: framebuffer incomplete");
        Release(t);
    }
    return ok;
}

const gl::Program* ScenePost::Composite(bool fxaa, bool glow) {
    const int i = (fxaa ? 1 : 0) + (glow ? 2 : 0);
    if (composite_[i].id()) return &composite_[i];
    if (compositeFailed_[i]) return nullptr;
    std::string source = std::string("#define FXAA ") + (fxaa ? "1" : "0") + "\n#define GLOW " +
                         (glow ? "1" : "0") + "\n" + kComposite;
    std::string error;
    if (composite_[i].Build(kVertex, source.c_str(), error)) return &composite_[i];
    compositeFailed_[i] = true;
    eng::Log::Error("scene post: " + error);
    return nullptr;
}

const gl::Program* ScenePost::Blur() {
    if (blur_program_.id()) return &blur_program_;
    if (blurFailed_) return nullptr;
    std::string error;
    if (blur_program_.Build(kVertex, kBlur, error)) return &blur_program_;
    blurFailed_ = true;
    eng::Log::Error("scene post: " + error);
    return nullptr;
}

bool ScenePost::Begin(int width, int height, float scale, eng::GraphicsQuality quality, SceneRenderer& scene,
                      int& drawWidth, int& drawHeight) {
    if (!vao_) glGenVertexArrays(1, &vao_);
    scale = std::clamp(scale, 0.5f, 1.f);
    drawWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    drawHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    fxaa_ = quality >= eng::GraphicsQuality::Medium;
    bloom_ = quality >= eng::GraphicsQuality::High;
    active_ = fxaa_ || bloom_ || drawWidth != width || drawHeight != height;
    if (!active_ || !Resize(scene_, drawWidth, drawHeight, true)) {
        active_ = false;
        drawWidth = width;
        drawHeight = height;
        scene.SetGlowTarget(0, 0, 0, 0, 0);
        return false;
    }
    if (bloom_ && Resize(glow_, std::max(1, drawWidth / 4), std::max(1, drawHeight / 4), true) &&
        Resize(blur_, glow_.width, glow_.height, false))
        scene.SetGlowTarget(glow_.fbo, glow_.width, glow_.height, drawWidth, drawHeight);
    else
        scene.SetGlowTarget(0, 0, 0, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, drawWidth, drawHeight);
    return true;
}

void ScenePost::End(GLuint target, int width, int height, const SceneRenderer& scene) {
    if (!active_) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(vao_);
    const bool glow = bloom_ && scene.glowDrawn() && Blur();
    if (glow) {
        const gl::Program* b = Blur();
        b->Use();
        b->Set("uSource", 0);
        glActiveTexture(GL_TEXTURE0);
        glViewport(0, 0, glow_.width, glow_.height);
        glBindFramebuffer(GL_FRAMEBUFFER, blur_.fbo);
        glBindTexture(GL_TEXTURE_2D, glow_.color);
        b->Set("uStep", eng::Vec2(1.f / static_cast<float>(glow_.width), 0.f));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, glow_.fbo);
        glBindTexture(GL_TEXTURE_2D, blur_.color);
        b->Set("uStep", eng::Vec2(0.f, 1.f / static_cast<float>(glow_.height)));
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    const gl::Program* p = (fxaa_ || glow) ? Composite(fxaa_, glow) : nullptr;
    if (!p) {
        // Only a smaller scene to bring up to size: the driver's scaled copy is the cheapest way.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    } else {
        p->Use();
        p->Set("uScene", 0);
        p->Set("uGlow", 1);
        p->Set("uTexel",
               eng::Vec2(1.f / static_cast<float>(scene_.width), 1.f / static_cast<float>(scene_.height)));
        p->Set("uGlowStrength", 1.4f);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, glow ? glow_.color : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene_.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    // The frame's depth stays with the scene's framebuffer: nothing after this pass tests against it.
}

}  // namespace front
