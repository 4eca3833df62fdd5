#include "app/front/SceneRenderer.h"

#include "app/front/Gl.h"
#include "engine/core/Engine.h"

namespace front {

namespace {

// A full-screen triangle with a vertical gradient; drawn first, at the far plane.
const char* kSkyVertex = R"(
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
precision mediump float;
in float vHeight;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    float t = clamp(vHeight, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uTop, pow(t, 0.6)), 1.0);
}
)";

}  // namespace

struct SceneRenderer::Impl {
    gl::Program sky;
    GLuint emptyVao = 0;
    int shadowSize = 1024;
    ~Impl() {
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    }
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(std::string& error) {
    if (!impl_->sky.Build(kSkyVertex, kSkyFragment, error)) return false;
    glGenVertexArrays(1, &impl_->emptyVao);
    return true;
}

void SceneRenderer::SetShadowMapSize(int texels) {
    impl_->shadowSize = texels;
}

void SceneRenderer::Render(int width, int height) {
    stats_ = {};
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0.55f, 0.7f, 0.85f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    impl_->sky.Use();
    impl_->sky.Set("uTop", eng::Vec3(0.25f, 0.45f, 0.8f));
    impl_->sky.Set("uHorizon", eng::Vec3(0.75f, 0.82f, 0.9f));
    glBindVertexArray(impl_->emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.drawCalls;
}

}  // namespace front
