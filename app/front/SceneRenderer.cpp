#include "app/front/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "app/front/Gl.h"
#include "app/platform/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkyAndFog.h"
#include "engine/render/TrailRenderer.h"

namespace front {

namespace {

using eng::Color;
using eng::Mat4;
using eng::Vec3;
using eng::Vec4;

// The sky is a full-screen triangle at the far plane; the colour follows the height of the view ray,
// so the horizon stays where the ground meets the sky whatever the camera's pitch.
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 nearP = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 farP = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = farP.xyz / farP.w - nearP.xyz / nearP.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The gradient, a haze band in the fog's colour where the sky meets the ground (so the far city
// fades into the same colour as the fog), and the sun: a disc with a wide soft glow around it.
const char* kSkyFragment = R"(
precision highp float;  // the view ray is as long as the far plane: its square overflows mediump
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uHaze;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vRay);
    float y = d.y;
    vec3 c = y > 0.0 ? mix(uHorizon, uTop, sqrt(y)) : mix(uHorizon, uBottom, pow(-y, 0.4));
    c = mix(c, uHaze, exp(-abs(y) * 10.0) * 0.9);
    float s = max(dot(d, uSunDir), 0.0);
    float disc = smoothstep(0.9994, 0.9997, s);
    c += uSunColor * (disc * 1.5 + pow(s, 40.0) * 0.25 + pow(s, 6.0) * 0.08);
    fragColor = vec4(c, 1.0);
}
)";

// Per vertex: position, normal, uv, colour; per instance: the model matrix in four columns.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    // The inverse transpose of the model's 3 × 3 part up to a factor of 1 / det: its cofactors, with
    // the sign of the determinant kept so that mirrored instances still light their outer faces.
    // A full inverse per vertex is the dearest thing in this shader under software GL.
    vec3 m0 = model[0].xyz, m1 = model[1].xyz, m2 = model[2].xyz;
    vec3 c0 = cross(m1, m2);
    mat3 cofactor = mat3(c0, cross(m2, m0), cross(m0, m1));
    vNormal = cofactor * aNormal * sign(dot(m0, c0));
    vUv = aUv * uUvScale + uUvOffset;
    vColor = aColor;
    vShadow = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// Built once for each mix of the switches below that a frame needs (see MeshVariant): software GL
// runs both sides of every branch, even on a uniform, so what a material does not use is left out of
// its program rather than skipped at run time.
const char* kMeshFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uTexGlow;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec3 uSunDir;     // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uSmoothness;
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

#if SHADOW
float Shadow(vec3 n) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - clamp(dot(n, uSunDir), 0.0, 1.0));
    float z = p.z - bias;
    // Linear filtering on a depth-compare texture already blends the four nearest comparisons
    // (2 x 2 percentage-closer filtering); the better levels spread more such lookups over a disc.
#if SHADOW_TAPS == 1
    float lit = texture(uShadowMap, vec3(p.xy, z));
#else
    const vec2 kTaps[8] = vec2[8](vec2(-0.94, -0.40), vec2(0.95, 0.30), vec2(-0.10, -0.93), vec2(0.35, 0.90),
                                  vec2(-0.80, 0.55), vec2(0.78, -0.62), vec2(-0.30, 0.20), vec2(0.25, -0.25));
    float lit = 0.0;
    for (int i = 0; i < SHADOW_TAPS; ++i)
        lit += texture(uShadowMap, vec3(p.xy + kTaps[i] * uShadowTexel * 1.6, z));
    lit /= float(SHADOW_TAPS);
#endif
    // Shadows thin out towards the edge of the map's box instead of ending on a line.
    vec2 e = abs(p.xy - 0.5) * 2.0;
    float fade = 1.0 - smoothstep(0.8, 1.0, max(e.x, e.y));
    return mix(1.0, lit, uShadowStrength * fade);
}
#endif

void main() {
#if TEXTURED
    vec4 texel = texture(uTex, vUv);
    vec4 base = texel * uColor * vColor;
#else
    vec4 base = uColor * vColor;
#endif
#if UNLIT
    vec3 c = base.rgb;
#else
#if DETAIL
    // Grain up close: a faint pattern in world space keeps walls, roads and armour from turning flat
    // where their pictures are magnified; it is gone by 24 m.
    float near = 1.0 - smoothstep(5.0, 24.0, length(uCameraPos - vWorld));
    vec3 q = vWorld * 5.0;
    float grain = sin(q.x * 1.7 + sin(q.z * 2.3)) * sin(q.z * 1.9 + sin(q.y * 2.9)) *
                  sin(q.y * 2.1 + sin(q.x * 1.3));
    base.rgb *= 1.0 + 0.08 * near * grain;
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uSunDir), 0.0);
    // Shade gathers where upright faces meet the ground: the foot of a wall, a kerb, a robot's
    // feet and a car's sills darken over the first metre and a half, as occlusion would have them.
    float foot = smoothstep(0.0, 1.6, vWorld.y);
    float occlusion = mix(0.6, 1.0, mix(foot, 1.0, abs(n.y)));
    float shadow = 1.0;
#if SHADOW
    shadow = diffuse > 0.0 ? Shadow(n) : 1.0;
#endif
    vec3 light = uAmbient * occlusion + uSunColor * (diffuse * shadow * (0.75 + 0.25 * occlusion));
#if POINTS
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPos[i] - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, d / max(dist, 0.001)), 0.0) * fall * fall;
    }
#endif
    vec3 c = base.rgb * light;
#if SPECULAR
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(uSunDir + v);
    float specular = pow(max(dot(n, h), 0.0), 8.0 + 120.0 * uSmoothness) * uSmoothness * 0.5;
    c += uSunColor * specular * shadow;
#endif
#endif
    c += uEmission;
#if TEXTURED
    // Pictures mark what shines by itself (lit windows at dusk) clear in alpha.
    c += texel.rgb * uColor.rgb * (uTexGlow * (1.0 - texel.a));
#endif
#if FOG
    float f = clamp((length(uCameraPos - vWorld) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    c = mix(c, uFogColor, f);
#endif
    fragColor = vec4(c, base.a);
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0);
}
)";

const char* kDepthFragment = R"(
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// What glows: emissive meshes drawn flat in their glow colour into the small glow picture the bloom
// blurs, over the scene's own depth so that walls still hide what is behind them.
const char* kGlowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0);
}
)";

const char* kGlowFragment = R"(
precision mediump float;
in vec4 vColor;
uniform vec3 uGlow;
out vec4 fragColor;
void main() { fragColor = vec4(uGlow * vColor.rgb, 1.0); }
)";

// Billboards, lines and trails: world positions, uv and colour built on the CPU each frame.
const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kSpriteFragment = R"(
precision highp float;  // the fog's distance, squared, passes mediump's range beyond 256 m
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform int uTextured;
uniform int uRound;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPos;
uniform float uGain;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uTextured != 0) {
        c *= texture(uTex, vUv);
    } else if (uRound != 0) {
        // Untextured particles are soft discs rather than squares.
        float r = length(vUv * 2.0 - 1.0);
        c.a *= clamp(1.0 - r, 0.0, 1.0) * 1.6;
    }
    if (c.a <= 0.003) discard;
    if (uFog != 0) {
        float f = clamp((length(uCameraPos - vWorld) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        c.rgb = mix(c.rgb, uFogColor, f);
    }
    fragColor = vec4(c.rgb * uGain, c.a);
}
)";

struct MeshVertex {
    float px, py, pz, nx, ny, nz, u, v, r, g, b, a;
};

// Big merged meshes (the city's quarters) are cut into clusters of triangles by where they stand, so
// that the parts out of view or out of the shadow map's box are not sent through the vertex stage.
constexpr uint32_t kClusterMinTriangles = 1024;
constexpr float kClusterCell = 40.f;

struct SpriteVertex {
    float x, y, z, u, v, r, g, b, a;
};

Vec3 ToVec3(Color c) {
    return {c.r, c.g, c.b};
}

struct Plane {
    Vec3 n;
    float d;
};

// The six planes of a view-projection matrix, pointing inwards.
std::array<Plane, 6> FrustumPlanes(const Mat4& m) {
    std::array<Plane, 6> planes;
    Vec4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    Vec4 p[6] = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
                 row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (int i = 0; i < 6; ++i) {
        float len = glm::length(Vec3(p[i]));
        planes[i] = {Vec3(p[i]) / len, p[i].w / len};
    }
    return planes;
}

eng::Mesh::Bounds TransformedBounds(const eng::Mesh::Bounds& b, const Mat4& m) {
    Vec3 c = Vec3(m * Vec4(b.center(), 1.f)), e = b.extents();
    Vec3 w(0.f);
    for (int i = 0; i < 3; ++i) w += glm::abs(Vec3(m[i])) * e[i];
    return {c - w, c + w};
}

bool BoxVisible(const std::array<Plane, 6>& planes, const eng::Mesh::Bounds& b) {
    for (const Plane& pl : planes) {
        Vec3 far(pl.n.x >= 0 ? b.max.x : b.min.x, pl.n.y >= 0 ? b.max.y : b.min.y,
                 pl.n.z >= 0 ? b.max.z : b.min.z);
        if (glm::dot(pl.n, far) + pl.d < 0) return false;
    }
    return true;
}

}  // namespace

// The switches of the mesh fragment shader, one bit each.
enum MeshVariant : unsigned {
    kTextured = 1,
    kUnlit = 2,
    kShadow = 4,
    kFog = 8,
    kSpecular = 16,
    kPoints = 32,
    kVariantCount = 64,
};

struct SceneRenderer::Impl {
    gl::Program sky, depth, sprite, glow;
    bool glowFailed = false;
    eng::GraphicsQuality quality = eng::GraphicsQuality::High;
    int shadowTaps = 8;
    GLuint glowFbo = 0;
    int glowWidth = 0, glowHeight = 0;
    int screenW = 0, screenH = 0;  // the size the views are drawn at, which the glow picture shrinks
    float anisotropy = 1.f;
    float maxAnisotropy = -1.f;  // -1 until asked; 0 when the driver has none
    void ApplyAnisotropy(const gl::Texture& t) {
        if (maxAnisotropy < 0.f) {
            maxAnisotropy = 0.f;
            if (platform::GlHasExtension("GL_EXT_texture_filter_anisotropic") ||
                platform::GlHasExtension("GL_ARB_texture_filter_anisotropic"))
                glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
        }
        if (maxAnisotropy <= 0.f) return;
        glBindTexture(GL_TEXTURE_2D, t.id());
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisotropy, maxAnisotropy));
    }
    bool glowDrawn = false;
    struct GpuMesh;
    struct GlowBatch {
        GpuMesh* gpu = nullptr;
        int submesh = 0;
        Vec3 color{0.f};
        std::vector<Mat4> models;
    };
    std::map<std::tuple<const void*, int, const void*>, GlowBatch> glowBatches;
    std::array<std::unique_ptr<gl::Program>, kVariantCount> meshVariants;
    std::array<int, kVariantCount> variantStamp{};
    int cameraStamp = 0;
    GLuint emptyVao = 0;
    int shadowSize = 1024;
    bool releaseDrawOnly = false;
    float shadowDistance = 90.f;
    gl::Framebuffer shadowMap;
    gl::Texture white;
    gl::MeshBuffer sprites;
    std::vector<SpriteVertex> spriteVerts;

    struct Cluster {
        uint32_t indexStart = 0, indexCount = 0;
        eng::Mesh::Bounds bounds;  // in the mesh's own space
    };
    struct GpuMesh {
        std::weak_ptr<const eng::Mesh> source;
        gl::MeshBuffer buffer;
        std::vector<eng::Mesh::Submesh> submeshes;
        std::vector<std::vector<Cluster>> clusters;  // per sub-mesh; empty when it is drawn whole
    };
    std::unordered_map<const eng::Mesh*, GpuMesh> meshes;
    struct GpuTexture {
        std::weak_ptr<eng::Texture> source;
        gl::Texture texture;
    };
    std::unordered_map<const eng::Texture*, GpuTexture> textures;

    struct BatchKey {
        const eng::Mesh* mesh;
        int submesh;
        const eng::Material* material;
        bool receiveShadows;
        bool operator<(const BatchKey& o) const {
            return std::tie(material, mesh, submesh, receiveShadows) <
                   std::tie(o.material, o.mesh, o.submesh, o.receiveShadows);
        }
    };
    struct Batch {
        GpuMesh* gpu = nullptr;
        eng::MaterialPtr material;
        std::vector<Mat4> models;
        float sortDistance = 0;
    };
    std::map<BatchKey, Batch> opaque, shadowCasters;
    // Transparent materials queued before 2950 lie flat on the ground (contact patches, pools of
    // lamplight) and blend the same in any order: drawn first, instanced like opaque ones.
    std::map<BatchKey, Batch> groundDecals;
    std::vector<Batch> transparent;
    std::vector<Mat4> casterScratch;
    int frame = 0;

    ~Impl() {
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    }

    GpuMesh* Upload(const eng::MeshPtr& m);
    // The mesh program for `variant`, built the first time it is asked for; null if it fails.
    const gl::Program* MeshProgram(unsigned variant);
    // One sub-mesh for each of `models`; a single instance of a clustered sub-mesh draws only the
    // clusters inside `planes`. Returns the draw calls made.
    int DrawSubmesh(GpuMesh& gpu, int submesh, const std::vector<Mat4>& models,
                    const std::array<Plane, 6>& planes);
    const gl::Texture& TextureFor(const eng::TexturePtr& t);
    void SetFrameUniforms(const gl::Program& p, const eng::Camera& cam, const Mat4& viewProj);

    // The passes of a frame, in the order Render runs them.
    struct Lights {
        const eng::Light* sun = nullptr;
        std::vector<const eng::Light*> points;
    };
    // What the passes of one camera share.
    struct View {
        eng::Camera* cam = nullptr;
        const Lights* lights = nullptr;
        int vx = 0, vy = 0, vw = 0, vh = 0;  // the camera's rectangle in pixels
        Mat4 viewProj{1.f};
        std::array<Plane, 6> planes;
        Vec3 camPos{0.f}, camFwd{0.f};
        bool shadowsOn = false;  // the sun casts and the map exists
        bool useShadow = false;  // ... and something in the box casts
        Mat4 lightViewProj{1.f};
        std::array<Plane, 6> lightPlanes;
        Vec3 sunDir{0.f};
        std::vector<const eng::Renderer*> ribbons;  // lines and trails seen by this camera
        const gl::Program* program = nullptr;       // the mesh program in use
    };
    void DrawSkyWithoutCamera(int width, int height);
    static void SkipHiddenCameras(std::vector<eng::Camera*>& cameras);
    void DropUnheldGpuCopies();
    static Lights FindLights();
    // The camera's matrices and its shadow box; false when its rectangle is empty.
    bool BeginView(eng::Camera& cam, int width, int height, const Lights& lights, View& v);
    void Gather(View& v, SceneStats& stats);
    void DrawShadowMap(const View& v, SceneStats& stats);
    void ClearView(View& v, GLint callerFramebuffer);
    bool UseMeshProgram(View& v, unsigned variant);
    // One batch with its material; `key` null for transparent ones (which always receive shadows).
    void DrawBatch(View& v, const BatchKey* key, Batch& b, int submesh, SceneStats& stats);
    void DrawOpaque(View& v, SceneStats& stats);
    void DrawSky(View& v, SceneStats& stats);
    void DrawTransparent(View& v, SceneStats& stats);
    void UseSpriteProgram(const View& v);
    void FlushSprites(const eng::Material* m, bool round, SceneStats& stats);
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 e, Color ca, Color cb);
    // `glowPass`: only what glows, each at its material's glow (into the glow picture).
    void DrawParticles(const View& v, SceneStats& stats, bool glowPass = false);
    void DrawRibbons(const View& v, SceneStats& stats, bool glowPass = false);
    void DrawGlow(const View& v, GLint callerFramebuffer, SceneStats& stats);
    static void EndView();
};

SceneRenderer::Impl::GpuMesh* SceneRenderer::Impl::Upload(const eng::MeshPtr& m) {
    auto it = meshes.find(m.get());
    if (it != meshes.end() && !it->second.source.expired()) return &it->second;
    GpuMesh g;
    g.source = m;
    std::vector<MeshVertex> verts(m->positions.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        Vec3 p = m->positions[i];
        Vec3 n = i < m->normals.size() ? m->normals[i] : Vec3(0, 1, 0);
        eng::Vec2 uv = i < m->uvs.size() ? m->uvs[i] : eng::Vec2(0);
        Color c = i < m->colors.size() ? m->colors[i] : Color::White();
        verts[i] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
    }
    g.buffer.Create({{0, 3, offsetof(MeshVertex, px)},
                     {1, 3, offsetof(MeshVertex, nx)},
                     {2, 2, offsetof(MeshVertex, u)},
                     {3, 4, offsetof(MeshVertex, r)}},
                    sizeof(MeshVertex), false);
    g.buffer.SetVertices(verts.data(), verts.size() * sizeof(MeshVertex));
    for (int i = 0; i < m->submeshCount(); ++i) g.submeshes.push_back(m->GetSubmesh(i));
    g.clusters.resize(g.submeshes.size());
    std::vector<uint32_t> indices = m->indices;
    const eng::Mesh::Bounds& mb = m->bounds();
    int nx = std::max(1, static_cast<int>(std::ceil(mb.size().x / kClusterCell)));
    int nz = std::max(1, static_cast<int>(std::ceil(mb.size().z / kClusterCell)));
    for (size_t s = 0; s < g.submeshes.size() && nx * nz > 1; ++s) {
        const eng::Mesh::Submesh& sm = g.submeshes[s];
        uint32_t triangles = sm.indexCount / 3;
        if (triangles < kClusterMinTriangles ||
            static_cast<size_t>(sm.indexStart) + sm.indexCount > indices.size())
            continue;
        // A stable counting sort of the triangles by the cell of their centre, so that triangles in
        // one place keep the order they were authored in.
        const uint32_t* src = m->indices.data() + sm.indexStart;
        std::vector<int> cellOf(triangles);
        std::vector<uint32_t> start(static_cast<size_t>(nx * nz) + 1, 0);
        for (uint32_t t = 0; t < triangles; ++t) {
            Vec3 c =
                (m->positions[src[t * 3]] + m->positions[src[t * 3 + 1]] + m->positions[src[t * 3 + 2]]) /
                3.f;
            int cx = std::clamp(static_cast<int>((c.x - mb.min.x) / kClusterCell), 0, nx - 1);
            int cz = std::clamp(static_cast<int>((c.z - mb.min.z) / kClusterCell), 0, nz - 1);
            cellOf[t] = cz * nx + cx;
            ++start[static_cast<size_t>(cellOf[t]) + 1];
        }
        for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
        std::vector<uint32_t> next(start.begin(), start.end() - 1);
        uint32_t* dst = indices.data() + sm.indexStart;
        for (uint32_t t = 0; t < triangles; ++t) {
            uint32_t at = next[static_cast<size_t>(cellOf[t])]++;
            for (int k = 0; k < 3; ++k) dst[at * 3 + k] = src[t * 3 + k];
        }
        for (size_t c = 0; c + 1 < start.size(); ++c) {
            if (start[c] == start[c + 1]) continue;
            Cluster cl;
            cl.indexStart = sm.indexStart + start[c] * 3;
            cl.indexCount = (start[c + 1] - start[c]) * 3;
            cl.bounds.min = cl.bounds.max = m->positions[indices[cl.indexStart]];
            for (uint32_t i = cl.indexStart; i < cl.indexStart + cl.indexCount; ++i)
                cl.bounds.Encapsulate(m->positions[indices[i]]);
            g.clusters[s].push_back(cl);
        }
    }
    g.buffer.SetIndices(indices.data(), indices.size());
    g.buffer.AddInstanceBuffer({{4, 4, 0}, {5, 4, 16}, {6, 4, 32}, {7, 4, 48}}, sizeof(Mat4));
    // The mesh was made as a mutable one (MeshBuilder::Build); draw-only ones are never read again,
    // and their GPU copy lives as long as they do.
    if (releaseDrawOnly && m->drawOnly) const_cast<eng::Mesh&>(*m).ReleaseArrays();
    auto& slot = meshes[m.get()];
    slot = std::move(g);
    return &slot;
}

const gl::Program* SceneRenderer::Impl::MeshProgram(unsigned variant) {
    auto& slot = meshVariants[variant];
    if (!slot) {
        std::string source;
        for (auto [bit, name] : {std::pair{kTextured, "TEXTURED"},
                                 {kUnlit, "UNLIT"},
                                 {kShadow, "SHADOW"},
                                 {kFog, "FOG"},
                                 {kSpecular, "SPECULAR"},
                                 {kPoints, "POINTS"}})
            source += std::string("#define ") + name + ((variant & bit) ? " 1\n" : " 0\n");
        source += "#define SHADOW_TAPS " + std::to_string(shadowTaps) + "\n";
        source += shadowTaps >= 8 ? "#define DETAIL 1\n" : "#define DETAIL 0\n";  // the best level only
        source += kMeshFragment;
        auto p = std::make_unique<gl::Program>();
        std::string error;
        if (!p->Build(kMeshVertex, source.c_str(), error)) {
            eng::Log::Error("mesh shader: " + error);
            return nullptr;
        }
        slot = std::move(p);
    }
    return slot.get();
}

int SceneRenderer::Impl::DrawSubmesh(GpuMesh& gpu, int submesh, const std::vector<Mat4>& models,
                                     const std::array<Plane, 6>& planes) {
    auto draw = [](uint32_t start, uint32_t count, size_t instances) {
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<size_t>(start) * 4),
                                static_cast<GLsizei>(instances));
    };
    gpu.buffer.Bind();
    gpu.buffer.SetInstances(models.data(), models.size() * sizeof(Mat4));
    const auto& clusters = gpu.clusters[static_cast<size_t>(submesh)];
    if (models.size() != 1 || clusters.empty()) {
        const auto& sm = gpu.submeshes[static_cast<size_t>(submesh)];
        draw(sm.indexStart, sm.indexCount, models.size());
        return 1;
    }
    // Neighbouring visible clusters lie next to each other in the index list: one call for each run.
    int calls = 0;
    uint32_t runStart = 0, runEnd = 0;
    for (const Cluster& c : clusters) {
        if (!BoxVisible(planes, TransformedBounds(c.bounds, models[0]))) continue;
        if (runEnd != c.indexStart && runEnd > runStart) {
            draw(runStart, runEnd - runStart, 1);
            ++calls;
            runStart = c.indexStart;
        } else if (runEnd <= runStart) {
            runStart = c.indexStart;
        }
        runEnd = c.indexStart + c.indexCount;
    }
    if (runEnd > runStart) {
        draw(runStart, runEnd - runStart, 1);
        ++calls;
    }
    return calls;
}

const gl::Texture& SceneRenderer::Impl::TextureFor(const eng::TexturePtr& t) {
    if (!t) return white;
    auto it = textures.find(t.get());
    if (it != textures.end() && !it->second.source.expired()) return it->second.texture;
    if (!t->EnsurePixels()) return white;
    GpuTexture g;
    g.source = t;
    g.texture.CreateRgba(t->width, t->height, t->pixels.data(), true, true);
    if (anisotropy > 1.f) ApplyAnisotropy(g.texture);
    // A picture kept in the asset cache lives on in the GPU alone.
    t->ReleasePixels();
    auto& slot = textures[t.get()];
    slot = std::move(g);
    return slot.texture;
}

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(std::string& error) {
    Impl& d = *impl_;
    // The commonest mesh program (a textured, lit, shadowed material in fog, with no fire or blast
    // near) is built here, so that a driver that cannot compile it fails at once. The others are
    // built when a frame first needs them: software GL keeps about 1 MB for each program.
    std::string source = std::string(
                             "#define TEXTURED 1\n#define UNLIT 0\n#define SHADOW 1\n#define FOG 1\n"
                             "#define SPECULAR 1\n#define POINTS 0\n") +
                         "#define SHADOW_TAPS " + std::to_string(d.shadowTaps) + "\n" +
                         (d.shadowTaps >= 8 ? "#define DETAIL 1\n" : "#define DETAIL 0\n") + kMeshFragment;
    constexpr unsigned kCommonest = kTextured | kShadow | kFog | kSpecular;
    d.meshVariants[kCommonest] = std::make_unique<gl::Program>();
    if (!d.sky.Build(kSkyVertex, kSkyFragment, error) ||
        !d.meshVariants[kCommonest]->Build(kMeshVertex, source.c_str(), error) ||
        !d.depth.Build(kDepthVertex, kDepthFragment, error) ||
        !d.sprite.Build(kSpriteVertex, kSpriteFragment, error))
        return false;
    glGenVertexArrays(1, &d.emptyVao);
    const uint8_t px[4] = {255, 255, 255, 255};
    d.white.CreateRgba(1, 1, px, false, true);
    d.sprites.Create({{0, 3, offsetof(SpriteVertex, x)},
                      {1, 2, offsetof(SpriteVertex, u)},
                      {2, 4, offsetof(SpriteVertex, r)}},
                     sizeof(SpriteVertex), true);
    SetShadowMapSize(d.shadowSize);
    return true;
}

void SceneRenderer::SetReleaseDrawOnlyMeshes(bool on) {
    impl_->releaseDrawOnly = on;
}

void SceneRenderer::SetQuality(eng::GraphicsQuality q) {
    Impl& d = *impl_;
    d.quality = q;
    const int taps = q == eng::GraphicsQuality::High ? 8 : q == eng::GraphicsQuality::Medium ? 4 : 1;
    const int size = q == eng::GraphicsQuality::High ? 2048 : 1024;
    d.shadowDistance = q == eng::GraphicsQuality::High ? 110.f : 90.f;
    if (taps != d.shadowTaps) {
        // The mesh programs are built again, with their new lookups, when next needed.
        d.shadowTaps = taps;
        for (auto& p : d.meshVariants) p.reset();
    }
    if (size != d.shadowSize && d.shadowSize > 0) SetShadowMapSize(size);
    // Textures keep their sharpness up close at a slant on the best level, where the driver can.
    d.anisotropy = q == eng::GraphicsQuality::High ? 8.f : 1.f;
    for (auto& [key, t] : d.textures) d.ApplyAnisotropy(t.texture);
}

void SceneRenderer::SetGlowTarget(GLuint framebuffer, int width, int height, int drawWidth, int drawHeight) {
    impl_->glowFbo = framebuffer;
    impl_->glowWidth = width;
    impl_->glowHeight = height;
    impl_->screenW = drawWidth;
    impl_->screenH = drawHeight;
}

bool SceneRenderer::glowDrawn() const {
    return impl_->glowDrawn;
}

void SceneRenderer::SetShadowMapSize(int texels) {
    impl_->shadowSize = texels;
    if (texels > 0 && impl_->emptyVao) impl_->shadowMap.CreateDepthOnly(texels, texels);
}

void SceneRenderer::Impl::SetFrameUniforms(const gl::Program& p, const eng::Camera& cam,
                                           const Mat4& viewProj) {
    p.Set("uViewProj", viewProj);
    p.Set("uCameraPos", cam.transform().position());
    p.Set("uFog", eng::SkyAndFog::fog ? 1 : 0);
    p.Set("uFogColor", ToVec3(eng::SkyAndFog::fogColor));
    p.Set("uFogRange", eng::Vec2(eng::SkyAndFog::fogStart, eng::SkyAndFog::fogEnd));
}

void SceneRenderer::Render(int width, int height) {
    Render(width, height, width, height);
}

void SceneRenderer::Render(int screenWidth, int screenHeight, int width, int height) {
    Impl& d = *impl_;
    stats_ = {};
    ++d.frame;
    d.glowDrawn = false;
    GLint callerFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &callerFramebuffer);
    // Cameras (and what aims through them) see the window's size; the pictures may be smaller.
    eng::Camera::SetScreenSize(screenWidth, screenHeight);
    if (d.glowFbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, d.glowFbo);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(callerFramebuffer));
    }
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    auto cameras = eng::Camera::RenderOrder();
    if (cameras.empty()) {
        d.DrawSkyWithoutCamera(width, height);
        return;
    }
    Impl::SkipHiddenCameras(cameras);
    d.DropUnheldGpuCopies();
    const Impl::Lights lights = Impl::FindLights();

    for (eng::Camera* cam : cameras) {
        Impl::View v;
        if (!d.BeginView(*cam, width, height, lights, v)) continue;
        ++stats_.cameras;
        d.Gather(v, stats_);
        d.DrawShadowMap(v, stats_);
        d.ClearView(v, callerFramebuffer);
        d.DrawOpaque(v, stats_);
        d.DrawSky(v, stats_);
        d.DrawTransparent(v, stats_);
        d.DrawParticles(v, stats_);
        d.DrawRibbons(v, stats_);
        d.DrawGlow(v, callerFramebuffer, stats_);
        Impl::EndView();
    }
    glBindVertexArray(0);
}

// Nothing looks at the scene (menus without a 3D backdrop): the sky seen from a view tilted up far
// enough that the horizon sits at the bottom edge.
void SceneRenderer::Impl::DrawSkyWithoutCamera(int width, int height) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    Mat4 proj = glm::perspective(glm::radians(60.f), aspect, 0.3f, 100.f);
    Mat4 view = glm::lookAt(Vec3(0), Vec3(0, std::tan(glm::radians(30.f)), -1), Vec3(0, 1, 0));
    glDisable(GL_DEPTH_TEST);
    sky.Use();
    sky.Set("uInvViewProj", glm::inverse(proj * view));
    sky.Set("uTop", ToVec3(eng::SkyAndFog::skyTop));
    sky.Set("uHorizon", ToVec3(eng::SkyAndFog::skyHorizon));
    sky.Set("uBottom", ToVec3(eng::SkyAndFog::skyHorizon));
    sky.Set("uHaze", ToVec3(eng::SkyAndFog::skyHorizon));
    sky.Set("uSunDir", Vec3(0.f, -1.f, 0.f));
    sky.Set("uSunColor", Vec3(0.f));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// A camera that fills the screen and clears it hides every camera drawn before it (a cut-scene
// camera over the player's), so those cost nothing.
void SceneRenderer::Impl::SkipHiddenCameras(std::vector<eng::Camera*>& cameras) {
    for (size_t i = cameras.size(); i-- > 1;) {
        const eng::Camera* c = cameras[i];
        const bool clears = c->clearFlags == eng::Camera::ClearFlags::Skybox ||
                            c->clearFlags == eng::Camera::ClearFlags::SolidColor;
        const bool full = c->rect.x <= 0.f && c->rect.y <= 0.f && c->rect.x + c->rect.width >= 1.f &&
                          c->rect.y + c->rect.height >= 1.f;
        if (clears && full) {
            cameras.erase(cameras.begin(), cameras.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

// Drop the GPU copies of meshes and textures nobody holds any more, now and then.
void SceneRenderer::Impl::DropUnheldGpuCopies() {
    if (frame % 120 != 0) return;
    std::erase_if(meshes, [](auto& kv) { return kv.second.source.expired(); });
    std::erase_if(textures, [](auto& kv) { return kv.second.source.expired(); });
}

// The sun: the first directional light (enabled last wins nothing: authored scenes have one); up to
// four point lights.
SceneRenderer::Impl::Lights SceneRenderer::Impl::FindLights() {
    Lights lights;
    for (const eng::Light* l : eng::Light::All()) {
        if (l->type == eng::Light::Type::Directional && !lights.sun) lights.sun = l;
        if (l->type != eng::Light::Type::Directional && lights.points.size() < 4) lights.points.push_back(l);
    }
    return lights;
}

bool SceneRenderer::Impl::BeginView(eng::Camera& cam, int width, int height, const Lights& lights, View& v) {
    v.vx = static_cast<int>(cam.rect.x * width);
    v.vy = static_cast<int>(cam.rect.y * height);
    v.vw = static_cast<int>(cam.rect.width * width);
    v.vh = static_cast<int>(cam.rect.height * height);
    if (v.vw <= 0 || v.vh <= 0) return false;
    v.cam = &cam;
    v.lights = &lights;
    Mat4 view = cam.worldToCameraMatrix();
    Mat4 proj = cam.projectionMatrix();
    v.viewProj = proj * view;
    v.planes = FrustumPlanes(v.viewProj);
    v.camPos = cam.transform().position();
    v.camFwd = cam.transform().forward();

    // Shadow map: an orthographic box around the part of the view near the camera, snapped to whole
    // texels so the shadows do not crawl as the camera moves. Only what lies inside the box can cast
    // into it, so that is all the shadow pass draws.
    const eng::Light* sun = lights.sun;
    // Software WebGL pays dearly for every draw and every texel fetched: in the browser the LOW level
    // casts no shadows (the shadow pass alone is a third of a city frame's draws).
    const bool shadowsAtThisLevel = !(platform::kWeb && quality == eng::GraphicsQuality::Low);
    v.shadowsOn = sun && sun->shadows != eng::Light::Shadows::None && shadowSize > 0 && shadowsAtThisLevel;
    if (v.shadowsOn) {
        float radius = shadowDistance * 0.5f;
        Vec3 focus = v.camPos + v.camFwd * radius;
        Vec3 dir = glm::normalize(sun->direction());
        Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        Mat4 lightView = glm::lookAt(Vec3(0), dir, up);
        Vec4 f = lightView * Vec4(focus, 1.f);
        float texel = 2.f * radius / static_cast<float>(shadowSize);
        f.x = std::floor(f.x / texel) * texel;
        f.y = std::floor(f.y / texel) * texel;
        Mat4 lightProj = glm::ortho(f.x - radius, f.x + radius, f.y - radius, f.y + radius,
                                    -f.z - radius * 4.f, -f.z + radius * 4.f);
        v.lightViewProj = lightProj * lightView;
    }
    v.lightPlanes = FrustumPlanes(v.lightViewProj);
    return true;
}

// Gather: opaque batches by mesh, sub-mesh and material; transparent ones sorted later; lines and
// trails apart.
void SceneRenderer::Impl::Gather(View& v, SceneStats& stats) {
    opaque.clear();
    shadowCasters.clear();
    transparent.clear();
    groundDecals.clear();
    glowBatches.clear();
    const bool glowing = glowFbo != 0;
    for (const eng::Renderer* r : eng::Renderer::All()) {
        const eng::GameObject* go = r->gameObject();
        if (!go || !((v.cam->cullingMask >> (go->layer & 31)) & 1)) continue;
        if (r->kind() == eng::Renderer::Kind::Line || r->kind() == eng::Renderer::Kind::Trail) {
            v.ribbons.push_back(r);
            continue;
        }
        auto* mr = static_cast<const eng::MeshRenderer*>(r);
        if (!mr->mesh || (mr->mesh->indices.empty() && !meshes.contains(mr->mesh.get()))) continue;
        eng::Mesh::Bounds wb = mr->bounds();
        bool visible = BoxVisible(v.planes, wb);
        bool casts = v.shadowsOn && mr->castShadows && BoxVisible(v.lightPlanes, wb);
        if (!visible && !casts) continue;
        GpuMesh* gpu = Upload(mr->mesh);
        Mat4 model = go->transform().localToWorld();
        for (int s = 0; s < static_cast<int>(gpu->submeshes.size()); ++s) {
            if (gpu->submeshes[s].indexCount == 0) continue;
            const eng::MaterialPtr& mat = r->sharedMaterials.empty()
                                              ? nullptr
                                              : r->sharedMaterials[std::min<size_t>(
                                                    static_cast<size_t>(s), r->sharedMaterials.size() - 1)];
            BatchKey key{mr->mesh.get(), s, mat.get(), mr->receiveShadows};
            if (casts) {
                auto& b = shadowCasters[{mr->mesh.get(), s, nullptr, false}];
                b.gpu = gpu;
                b.models.push_back(model);
            }
            if (!visible) continue;
            if (glowing && mat) {
                Vec3 g = ToVec3(mat->emissionColor) + ToVec3(mat->color) * mat->glow;
                if (g.x + g.y + g.z > 0.01f) {
                    auto& b = glowBatches[{gpu, s, mat.get()}];
                    b.gpu = gpu;
                    b.submesh = s;
                    b.color = g;
                    b.models.push_back(model);
                }
            }
            if (mat && mat->transparent && mat->renderQueue < 2950) {
                auto& b = groundDecals[key];
                b.gpu = gpu;
                b.material = mat;
                b.sortDistance = std::numeric_limits<float>::max();
                b.models.push_back(model);
                continue;
            }
            if (mat && mat->transparent) {
                Batch b;
                b.gpu = gpu;
                b.material = mat;
                b.models.push_back(model);
                b.sortDistance = glm::dot(wb.center() - v.camPos, v.camFwd);
                transparent.push_back(std::move(b));
                continue;
            }
            auto& b = opaque[key];
            b.gpu = gpu;
            b.material = mat;
            b.models.push_back(model);
            ++stats.meshInstances;
        }
    }
    for (auto& [key, b] : groundDecals) transparent.push_back(std::move(b));
    v.useShadow = v.shadowsOn && !shadowCasters.empty();
}

void SceneRenderer::Impl::DrawShadowMap(const View& v, SceneStats& stats) {
    if (!v.useShadow) return;
    shadowMap.Bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    depth.Use();
    depth.Set("uViewProj", v.lightViewProj);
    for (auto& [key, b] : shadowCasters)
        stats.drawCalls += DrawSubmesh(*b.gpu, key.submesh, b.models, v.lightPlanes);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Back to whatever target the caller bound: ClearView does that.
}

// The caller's framebuffer (the offscreen one or the window's), cut to the camera's rectangle and
// cleared as the camera asks; then the state every mesh pass starts from.
void SceneRenderer::Impl::ClearView(View& v, GLint callerFramebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(callerFramebuffer));
    glViewport(v.vx, v.vy, v.vw, v.vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.vx, v.vy, v.vw, v.vh);

    const eng::Camera& cam = *v.cam;
    switch (cam.clearFlags) {
        case eng::Camera::ClearFlags::Skybox:
        case eng::Camera::ClearFlags::SolidColor: {
            Color c = cam.clearFlags == eng::Camera::ClearFlags::SolidColor ? cam.backgroundColor
                                                                            : eng::SkyAndFog::skyHorizon;
            glClearColor(c.r, c.g, c.b, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case eng::Camera::ClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case eng::Camera::ClearFlags::Nothing:
            break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // The scene's view mirrors Z (it looks along +Z, GL along -Z), so triangles that wind
    // counter-clockwise in the world reach the screen clockwise: those are the front faces.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // The frame's uniforms go to each mesh program the first time this camera uses it.
    ++cameraStamp;
    v.program = nullptr;
    const eng::Light* sun = v.lights->sun;
    v.sunDir = sun ? -glm::normalize(sun->direction()) : glm::normalize(Vec3(0.3f, 1.f, 0.2f));
    if (v.useShadow) shadowMap.depth().Bind(1);
}

bool SceneRenderer::Impl::UseMeshProgram(View& v, unsigned variant) {
    const gl::Program* p = MeshProgram(variant);
    if (!p) return false;
    if (p != v.program) p->Use();
    v.program = p;
    if (variantStamp[variant] == cameraStamp) return true;
    variantStamp[variant] = cameraStamp;
    const eng::Light* sun = v.lights->sun;
    const std::vector<const eng::Light*>& points = v.lights->points;
    SetFrameUniforms(*p, *v.cam, v.viewProj);
    p->Set("uLightViewProj", v.lightViewProj);
    p->Set("uSunDir", v.sunDir);
    p->Set("uSunColor", sun ? ToVec3(sun->color) * sun->intensity : Vec3(0.f));
    p->Set("uAmbient", ToVec3(eng::SkyAndFog::ambientLight) * eng::SkyAndFog::ambientIntensity);
    p->Set("uShadowStrength", sun ? sun->shadowStrength : 0.f);
    p->Set("uShadowTexel", eng::Vec2(1.f / static_cast<float>(std::max(1, shadowSize))));
    p->Set("uTex", 0);
    p->Set("uShadowMap", 1);
    p->Set("uPointCount", static_cast<int>(points.size()));
    static const char* const kPos[4] = {"uPointPos[0]", "uPointPos[1]", "uPointPos[2]", "uPointPos[3]"};
    static const char* const kColor[4] = {"uPointColor[0]", "uPointColor[1]", "uPointColor[2]",
                                          "uPointColor[3]"};
    static const char* const kRange[4] = {"uPointRange[0]", "uPointRange[1]", "uPointRange[2]",
                                          "uPointRange[3]"};
    for (size_t i = 0; i < points.size(); ++i) {
        p->Set(kPos[i], points[i]->transform().position());
        p->Set(kColor[i], ToVec3(points[i]->color) * points[i]->intensity);
        p->Set(kRange[i], std::max(0.01f, points[i]->range));
    }
    return true;
}

void SceneRenderer::Impl::DrawBatch(View& v, const BatchKey* key, Batch& b, int submesh, SceneStats& stats) {
    const eng::Material* m = b.material.get();
    // A texture met for the first time is created on the active unit, which may be the shadow map's:
    // bind the shadow map again after it.
    const gl::Texture& tex = TextureFor(m ? m->mainTexture : nullptr);
    if (v.useShadow) shadowMap.depth().Bind(1);
    float smoothness = m ? m->smoothness * (1.f - 0.5f * m->metallic) : 0.2f;
    unsigned variant = 0;
    if (&tex != &white) variant |= kTextured;
    if (m && m->unlit) {
        variant |= kUnlit;
    } else {
        if (v.useShadow && (!key || key->receiveShadows)) variant |= kShadow;
        if (smoothness != 0.f) variant |= kSpecular;
        if (!v.lights->points.empty()) variant |= kPoints;
    }
    if (eng::SkyAndFog::fog) variant |= kFog;
    if (!UseMeshProgram(v, variant)) return;
    const gl::Program* mp = v.program;
    Color c = m ? m->color : Color(0.8f, 0.8f, 0.8f, 1.f);
    mp->Set("uColor", Vec4(c.r, c.g, c.b, c.a));
    mp->Set("uEmission", m ? ToVec3(m->emissionColor) : Vec3(0.f));
    mp->Set("uTexGlow", m && m->HasProperty("_WindowGlow") ? m->GetFloat("_WindowGlow") : 0.f);
    mp->Set("uSmoothness", smoothness);
    mp->Set("uUvScale", m ? m->mainTextureScale : eng::Vec2(1.f));
    mp->Set("uUvOffset", m ? m->mainTextureOffset : eng::Vec2(0.f));
    if (m && m->doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    tex.Bind(0);
    stats.drawCalls += DrawSubmesh(*b.gpu, submesh, b.models, v.planes);
}

// Near instances first, so the depth test rejects the hidden parts of the far ones before they are
// shaded (software GL pays for every shaded pixel).
void SceneRenderer::Impl::DrawOpaque(View& v, SceneStats& stats) {
    for (auto& [key, b] : opaque) {
        std::sort(b.models.begin(), b.models.end(), [&](const Mat4& x, const Mat4& y) {
            Vec3 dx = Vec3(x[3]) - v.camPos, dy = Vec3(y[3]) - v.camPos;
            return glm::dot(dx, dx) < glm::dot(dy, dy);
        });
        DrawBatch(v, &key, b, key.submesh, stats);
    }
}

// After the opaque geometry, at the far plane: only the pixels nothing covers are shaded.
void SceneRenderer::Impl::DrawSky(View& v, SceneStats& stats) {
    if (v.cam->clearFlags == eng::Camera::ClearFlags::Skybox) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        sky.Use();
        sky.Set("uInvViewProj", glm::inverse(v.viewProj));
        sky.Set("uTop", ToVec3(eng::SkyAndFog::skyTop));
        sky.Set("uHorizon", ToVec3(eng::SkyAndFog::skyHorizon));
        sky.Set("uBottom",
                ToVec3(eng::SkyAndFog::fog ? eng::SkyAndFog::fogColor : eng::SkyAndFog::skyBottom));
        sky.Set("uHaze", ToVec3(eng::SkyAndFog::fog ? eng::SkyAndFog::fogColor : eng::SkyAndFog::skyHorizon));
        const eng::Light* sun = v.lights->sun;
        Vec3 sunColor = sun ? glm::min(ToVec3(sun->color) * sun->intensity, Vec3(1.2f)) : Vec3(0.f);
        sky.Set("uSunDir", v.sunDir);
        sky.Set("uSunColor", sunColor);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glDepthMask(GL_TRUE);
    }
    // The sky (or nothing) used another program: the next mesh pass selects its own again.
    v.program = nullptr;
}

// Transparent meshes back to front, blended over what is there, without writing depth.
void SceneRenderer::Impl::DrawTransparent(View& v, SceneStats& stats) {
    std::sort(transparent.begin(), transparent.end(),
              [](const Batch& a, const Batch& b) { return a.sortDistance > b.sortDistance; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (auto& b : transparent) DrawBatch(v, nullptr, b, 0, stats);
}

// The sprite program for particles, lines and trails: camera-facing geometry built on the CPU.
void SceneRenderer::Impl::UseSpriteProgram(const View& v) {
    glDisable(GL_CULL_FACE);
    sprite.Use();
    SetFrameUniforms(sprite, *v.cam, v.viewProj);
    sprite.Set("uTex", 0);
    sprite.Set("uGain", 1.f);
}

// How much a material glows through the bloom: its glow, or 1 for an emissive one.
static float GlowOf(const eng::Material* m) {
    if (!m) return 0.f;
    if (m->glow > 0.f) return m->glow;
    const Color e = m->emissionColor;
    return e.r + e.g + e.b > 0.01f ? 1.f : 0.f;
}

void SceneRenderer::Impl::FlushSprites(const eng::Material* m, bool round, SceneStats& stats) {
    if (spriteVerts.empty()) return;
    bool textured = m && m->mainTexture;
    sprite.Set("uTextured", textured ? 1 : 0);
    sprite.Set("uRound", round ? 1 : 0);
    TextureFor(textured ? m->mainTexture : nullptr).Bind(0);
    sprites.SetVertices(spriteVerts.data(), spriteVerts.size() * sizeof(SpriteVertex));
    sprites.Bind();
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(spriteVerts.size()));
    spriteVerts.clear();
    ++stats.drawCalls;
}

// a, b at one end (v = 0, 1), c, e at the other.
void SceneRenderer::Impl::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 e, Color ca, Color cb) {
    SpriteVertex va{a.x, a.y, a.z, 0, 0, ca.r, ca.g, ca.b, ca.a};
    SpriteVertex vb{b.x, b.y, b.z, 0, 1, ca.r, ca.g, ca.b, ca.a};
    SpriteVertex vc{c.x, c.y, c.z, 1, 0, cb.r, cb.g, cb.b, cb.a};
    SpriteVertex ve{e.x, e.y, e.z, 1, 1, cb.r, cb.g, cb.b, cb.a};
    spriteVerts.insert(spriteVerts.end(), {va, vb, ve, va, ve, vc});
}

// Additive-looking effects (sparks, fire) stay readable with plain alpha blending when their colours
// are bright; one blend mode keeps the order of overlapping systems irrelevant.
void SceneRenderer::Impl::DrawParticles(const View& v, SceneStats& stats, bool glowPass) {
    UseSpriteProgram(v);
    Vec3 right = v.cam->transform().right(), up = v.cam->transform().up();
    for (const eng::ParticleSystem* ps : eng::ParticleSystem::All()) {
        if (!ps->rendererEnabled || ps->particles().empty()) continue;
        const eng::GameObject* go = ps->gameObject();
        if (!go || !((v.cam->cullingMask >> (go->layer & 31)) & 1)) continue;
        const eng::Material* m = ps->material.get();
        if (glowPass) {
            const float g = GlowOf(m);
            if (g <= 0.f) continue;
            sprite.Set("uGain", g);
        }
        Color tint = m ? m->color : Color::White();
        for (const auto& p : ps->particles()) {
            Vec3 w = ps->WorldPosition(p);
            float h = p.size * 0.5f;
            float rad = glm::radians(p.rotation);
            Vec3 rx = (right * std::cos(rad) + up * std::sin(rad)) * h;
            Vec3 ry = (up * std::cos(rad) - right * std::sin(rad)) * h;
            Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
            Quad(w - rx - ry, w - rx + ry, w + rx - ry, w + rx + ry, c, c);
            ++stats.particles;
        }
        FlushSprites(m, true, stats);
    }
}

// Lines and trails as ribbons turned to face the camera, one quad per segment.
void SceneRenderer::Impl::DrawRibbons(const View& v, SceneStats& stats, bool glowPass) {
    auto lerpColor = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t};
    };
    for (const eng::Renderer* r : v.ribbons) {
        std::vector<Vec3> pts;
        std::vector<float> widths;
        std::vector<Color> colors;
        Color tint = r->sharedMaterial() ? r->sharedMaterial()->color : Color::White();
        if (glowPass) {
            const float g = GlowOf(r->sharedMaterial().get());
            if (g <= 0.f) continue;
            sprite.Set("uGain", g);
        }
        if (r->kind() == eng::Renderer::Kind::Line) {
            auto* lr = static_cast<const eng::LineRenderer*>(r);
            pts = lr->WorldPositions();
            if (lr->loop && pts.size() > 2) pts.push_back(pts.front());
            for (size_t i = 0; i < pts.size(); ++i) {
                float t = pts.size() > 1 ? static_cast<float>(i) / static_cast<float>(pts.size() - 1) : 0.f;
                widths.push_back(lr->startWidth + (lr->endWidth - lr->startWidth) * t);
                colors.push_back(lerpColor(lr->startColor, lr->endColor, t));
            }
        } else {
            auto* tr = static_cast<const eng::TrailRenderer*>(r);
            // Oldest first in the list; the width and colour run from the object (start) back.
            for (const auto& p : tr->points()) {
                float t = tr->time > 0 ? eng::Clamp01(p.age / tr->time) : 1.f;
                pts.push_back(p.position);
                widths.push_back(tr->startWidth + (tr->endWidth - tr->startWidth) * t);
                colors.push_back(lerpColor(tr->startColor, tr->endColor, t));
            }
        }
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            Vec3 a = pts[i], b = pts[i + 1];
            Vec3 seg = b - a;
            if (glm::length(seg) < 1e-5f) continue;
            Vec3 side = glm::cross(seg, v.camPos - (a + b) * 0.5f);
            if (glm::length(side) < 1e-6f) continue;
            side = glm::normalize(side);
            Color ca = colors[i], cb = colors[i + 1];
            ca = {ca.r * tint.r, ca.g * tint.g, ca.b * tint.b, ca.a * tint.a};
            cb = {cb.r * tint.r, cb.g * tint.g, cb.b * tint.b, cb.a * tint.a};
            Quad(a - side * widths[i] * 0.5f, a + side * widths[i] * 0.5f, b - side * widths[i + 1] * 0.5f,
                 b + side * widths[i + 1] * 0.5f, ca, cb);
        }
        FlushSprites(r->sharedMaterial().get(), false, stats);
    }
}

// The view's glowing meshes, particles and ribbons into the glow picture (a quarter of the view's
// size), depth-tested against the view's own depth brought down to that size.
void SceneRenderer::Impl::DrawGlow(const View& v, GLint callerFramebuffer, SceneStats& stats) {
    if (!glowFbo) return;
    bool any = !glowBatches.empty();
    for (const eng::ParticleSystem* ps : eng::ParticleSystem::All())
        any = any || (ps->rendererEnabled && !ps->particles().empty() && GlowOf(ps->material.get()) > 0.f);
    for (const eng::Renderer* r : v.ribbons) any = any || GlowOf(r->sharedMaterial().get()) > 0.f;
    if (!any) return;
    if (!glow.id()) {
        if (glowFailed) return;
        std::string error;
        if (!glow.Build(kGlowVertex, kGlowFragment, error)) {
            glowFailed = true;
            eng::Log::Error("glow shader: " + error);
            return;
        }
    }
    const float kx = static_cast<float>(glowWidth) / static_cast<float>(std::max(1, screenW));
    const float ky = static_cast<float>(glowHeight) / static_cast<float>(std::max(1, screenH));
    const int gx = static_cast<int>(static_cast<float>(v.vx) * kx),
              gy = static_cast<int>(static_cast<float>(v.vy) * ky);
    const int gw = std::max(1, static_cast<int>(static_cast<float>(v.vw) * kx));
    const int gh = std::max(1, static_cast<int>(static_cast<float>(v.vh) * ky));
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(callerFramebuffer));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, glowFbo);
    glBlitFramebuffer(v.vx, v.vy, v.vx + v.vw, v.vy + v.vh, gx, gy, gx + gw, gy + gh, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, glowFbo);
    glViewport(gx, gy, gw, gh);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_CULL_FACE);
    if (!glowBatches.empty()) {
        glow.Use();
        glow.Set("uViewProj", v.viewProj);
        for (auto& [key, b] : glowBatches) {
            glow.Set("uGlow", b.color);
            stats.drawCalls += DrawSubmesh(*b.gpu, b.submesh, b.models, v.planes);
        }
    }
    // Sprites glow by their own colour and cover: added, weighted by their alpha.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    DrawParticles(v, stats, true);
    DrawRibbons(v, stats, true);
    glowDrawn = true;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(callerFramebuffer));
    glViewport(v.vx, v.vy, v.vw, v.vh);
}

// What the next camera, the UI and the caller expect to find.
void SceneRenderer::Impl::EndView() {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace front
