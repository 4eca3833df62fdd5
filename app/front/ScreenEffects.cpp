#include "app/front/ScreenEffects.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessProfile.h"

namespace front {

// One triangle over the whole screen, from the vertex index alone; its vUv runs 0..1 over it.
const char* const kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

namespace {

// Red and blue sampled further out and further in along the ray from the centre, more so towards
// the rim; the rim also streaks towards the centre and darkens a little, which reads as speed.
const char* kFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uFrame;
uniform float uStrength;
out vec4 fragColor;
void main() {
    vec2 d = vUv - 0.5;
    float rim = clamp(dot(d, d) * 4.0, 0.0, 1.0);
    vec2 off = d * uStrength * (0.25 + rim);
    vec3 c = vec3(texture(uFrame, vUv + off).r, texture(uFrame, vUv).g, texture(uFrame, vUv - off).b);
    vec3 streak = vec3(0.0);
    for (int i = 1; i <= 4; ++i) streak += texture(uFrame, vUv - d * uStrength * float(i) * 0.6).rgb;
    c = mix(c, streak * 0.25, rim * 0.6);
    c *= 1.0 - 0.45 * rim * uStrength * 20.0;
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace

ScreenEffects::~ScreenEffects() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// The fringe's program is built the first time a camera asks for it: software GL keeps about 1 MB
// for each program, and most runs never boost.
bool ScreenEffects::Init(std::string&) {
    glGenVertexArrays(1, &vao_);
    return true;
}

bool ScreenEffects::FringeReady() {
    if (fringe_.id()) return true;
    if (fringeFailed_) return false;
    std::string error;
    if (fringe_.Build(kFullScreenVertex, kFragment, error)) return true;
    fringeFailed_ = true;
    eng::Log::Error("screen effects: " + error);
    return false;
}

float ScreenEffects::FringeWanted() {
    float strength = 0.f;
    for (eng::Camera* cam : eng::Camera::RenderOrder()) {
        auto* profile = cam->gameObject()->GetComponent<eng::PostProcessProfile>();
        if (!profile || !profile->enabled() || !profile->chromaticAberration.enabled) continue;
        strength = std::max(strength, std::clamp(profile->chromaticAberration.intensity, 0.f, 1.f));
    }
    return strength;
}

void ScreenEffects::Apply(int width, int height) {
    const float strength = FringeWanted();
    if (strength <= 0.f || width <= 0 || height <= 0 || !FringeReady()) return;
    if (frame_.width() != width || frame_.height() != height) {
        frame_.CreateRgba(width, height, nullptr, false, false);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // The scene as drawn so far becomes the picture the effect samples.
    frame_.Bind(0);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    fringe_.Use();
    fringe_.Set("uFrame", 0);
    fringe_.Set("uStrength", strength * 0.035f);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace front
