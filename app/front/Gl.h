// Thin ownership wrappers over the OpenGL objects the renderers use: programs, buffers with their
// vertex layout, textures and framebuffers. Shaders are written in the GLES 3.0 subset of GLSL and
// get their version line here, so the same sources serve desktop GL 3.3 and a later GLES build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/platform/GlApi.h"
#include "engine/core/Math.h"

namespace front::gl {

class Program {
  public:
    Program() = default;
    // Compiles and links; on failure the object stays empty and `error` holds the driver's log.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void Set(const char* name, int v) const { glUniform1i(Uniform(name), v); }
    void Set(const char* name, float v) const { glUniform1f(Uniform(name), v); }
    void Set(const char* name, eng::Vec2 v) const { glUniform2f(Uniform(name), v.x, v.y); }
    void Set(const char* name, eng::Vec3 v) const { glUniform3f(Uniform(name), v.x, v.y, v.z); }
    void Set(const char* name, eng::Vec4 v) const { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, const eng::Mat4& m) const;

  private:
    GLuint id_ = 0;
};

// One vertex attribute: location, float count, byte offset in the vertex.
struct Attribute {
    GLuint location;
    GLint size;
    size_t offset;
};

// A vertex array with its vertex buffer and optional 32-bit index buffer.
class MeshBuffer {
  public:
    MeshBuffer() = default;
    ~MeshBuffer();
    MeshBuffer(const MeshBuffer&) = delete;
    MeshBuffer& operator=(const MeshBuffer&) = delete;
    MeshBuffer(MeshBuffer&& o) noexcept { *this = std::move(o); }
    MeshBuffer& operator=(MeshBuffer&& o) noexcept;

    // `dynamic` buffers are refilled every frame (UI quads, particles, lines).
    void Create(const std::vector<Attribute>& layout, size_t vertexStride, bool dynamic);
    void SetVertices(const void* data, size_t bytes);
    void SetIndices(const uint32_t* data, size_t count);
    void Bind() const { glBindVertexArray(vao_); }
    bool empty() const { return vao_ == 0; }
    size_t indexCount() const { return indexCount_; }
    size_t vertexCount() const { return stride_ ? vertexBytes_ / stride_ : 0; }
    // Per-instance attributes from a second buffer (the renderer's batched model matrices).
    void AddInstanceBuffer(const std::vector<Attribute>& layout, size_t stride);
    void SetInstances(const void* data, size_t bytes);

  private:
    void Release();
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, instanceVbo_ = 0;
    size_t stride_ = 0, vertexBytes_ = 0, indexCount_ = 0, vboCapacity_ = 0, instanceCapacity_ = 0;
    bool dynamic_ = false;
};

class Texture {
  public:
    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    Texture(Texture&& o) noexcept { *this = std::move(o); }
    Texture& operator=(Texture&& o) noexcept;

    // RGBA8 pixels, rows top first; `smooth` picks linear filtering with mipmaps.
    void CreateRgba(int width, int height, const uint8_t* pixels, bool smooth, bool repeat);
    // One-channel coverage (glyph atlases), sampled as .r.
    void CreateAlpha(int width, int height, const uint8_t* pixels);
    void CreateDepth(int width, int height);
    void Bind(int unit) const;
    GLuint id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    GLuint id_ = 0;
    int width_ = 0, height_ = 0;
};

// An offscreen target: colour texture plus depth (the screenshot frame), or depth only (shadows).
class Framebuffer {
  public:
    Framebuffer() = default;
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    bool CreateColor(int width, int height);
    bool CreateDepthOnly(int width, int height);
    void Bind() const;
    static void BindDefault();
    int width() const { return width_; }
    int height() const { return height_; }
    const Texture& depth() const { return depth_; }
    GLuint id() const { return fbo_; }

  private:
    void Release();
    GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    Texture depth_;
    int width_ = 0, height_ = 0;
};

// The pixels of the bound read framebuffer as RGBA8, rows top first (as PNG wants them).
std::vector<uint8_t> ReadPixels(int width, int height);

}  // namespace front::gl
