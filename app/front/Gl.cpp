#include "app/front/Gl.h"

#include <glm/gtc/type_ptr.hpp>

#include "app/front/MipCache.h"

namespace front::gl {

namespace {

// The sources stay within GLSL ES 3.00 and get the version line of the context they run on. On ES a
// fragment shader has no default float precision: mediump unless the source asks for more (the sky
// and the fog, whose distances pass 256 m, say highp). Desktop GL ignores the qualifiers.
constexpr const char* kDesktopVersion = "#version 330 core\n";
constexpr const char* kEsVertexVersion = "#version 300 es\n";
constexpr const char* kEsFragmentVersion =
    "#version 300 es\nprecision mediump float;\nprecision mediump int;\nprecision mediump sampler2DShadow;\n";

const char* VersionLine(GLenum type) {
    if (!platform::GlIsEs()) return kDesktopVersion;
    return type == GL_FRAGMENT_SHADER ? kEsFragmentVersion : kEsVertexVersion;
}

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* parts[2] = {VersionLine(type), source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// The new program is finished before id_ is touched, so a failed rebuild leaves the previous
// program usable. After a successful one, uniforms must be set again, since their values belong to
// the replaced program.
bool Program::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked for deletion and goes away with its program, so deleting
    // here covers both outcomes of the link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(p);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = p;
    return true;
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

// No transpose, because glm stores columns first as GL expects. The value goes to the program in
// use, so Use() must come first; a name the program lacks gives location -1, which GL ignores.
void Program::Set(const char* name, const eng::Mat4& m) const {
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

// The source's names are zeroed so that its destructor deletes nothing. Without the self-check,
// Release would delete the very names about to be copied. The move constructor also comes through
// here, with nothing to release.
MeshBuffer& MeshBuffer::operator=(MeshBuffer&& o) noexcept {
    if (this != &o) {
        Release();
        vao_ = o.vao_;
        vbo_ = o.vbo_;
        ibo_ = o.ibo_;
        instanceVbo_ = o.instanceVbo_;
        stride_ = o.stride_;
        vertexBytes_ = o.vertexBytes_;
        indexCount_ = o.indexCount_;
        vboCapacity_ = o.vboCapacity_;
        instanceCapacity_ = o.instanceCapacity_;
        dynamic_ = o.dynamic_;
        o.vao_ = o.vbo_ = o.ibo_ = o.instanceVbo_ = 0;
    }
    return *this;
}

MeshBuffer::~MeshBuffer() {
    Release();
}

// Zeroing the names makes this repeatable: Create calls it before building anew, and the
// destructor may call it on an object already emptied by a move.
void MeshBuffer::Release() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = vbo_ = ibo_ = instanceVbo_ = 0;
}

// Each attribute pointer records the buffer bound at that moment, so vbo_ is bound before the
// loop. A vertex of position, normal and UV would have stride 32 and offsets 0, 12 and 24.
// Creating again drops the index and instance buffers, which must then be added anew.
void MeshBuffer::Create(const std::vector<Attribute>& layout, size_t vertexStride, bool dynamic) {
    Release();
    dynamic_ = dynamic;
    stride_ = vertexStride;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (const Attribute& a : layout) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(vertexStride),
                              reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);
}

// The vertex array refers to the buffer by name, so new storage needs no new layout. The count
// follows from the size: 96 bytes at stride 32 are 3 vertices.
void MeshBuffer::SetVertices(const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage every time (orphaning): rewriting a buffer that an earlier draw of this frame
    // still reads would make the driver wait for that draw to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data,
                 dynamic_ ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    vboCapacity_ = bytes;
    vertexBytes_ = bytes;
}

void MeshBuffer::SetIndices(const uint32_t* data, size_t count) {
    // The index buffer binding is part of the vertex array's state, so the array must be bound
    // first, or the indices would attach to another mesh.
    glBindVertexArray(vao_);
    if (!ibo_) glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(uint32_t)), data,
                 dynamic_ ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    glBindVertexArray(0);
    indexCount_ = count;
}

// Needs Create first, and locations that differ from the vertex layout's, as both share one vertex
// array. A 4x4 matrix takes four attributes of 4 floats: offsets 0, 16, 32 and 48, stride 64.
void MeshBuffer::AddInstanceBuffer(const std::vector<Attribute>& layout, size_t stride) {
    glBindVertexArray(vao_);
    glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (const Attribute& a : layout) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(a.offset));
        // Divisor 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(a.location, 1);
    }
    glBindVertexArray(0);
}

void MeshBuffer::SetInstances(const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Orphaned as the vertices are: one mesh is drawn by several batches in a frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    instanceCapacity_ = bytes;
}

// Frees the texture held before and empties the source, so a single destructor deletes the name
// taken over.
Texture& Texture::operator=(Texture&& o) noexcept {
    if (this != &o) {
        if (id_) glDeleteTextures(1, &id_);
        id_ = o.id_;
        width_ = o.width_;
        height_ = o.height_;
        o.id_ = 0;
    }
    return *this;
}

Texture::~Texture() {
    if (id_) glDeleteTextures(1, &id_);
}

void Texture::CreateRgba(int width, int height, const uint8_t* pixels, bool smooth, bool repeat) {
    // An existing name is reused, so creating again replaces the image while id() stays the same.
    if (!id_) glGenTextures(1, &id_);
    width_ = width;
    height_ = height;
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (smooth) {
        // The mipmapped filter set next needs a full chain of levels, or GL treats the texture as
        // incomplete. The call comes while the texture is bound and level 0 is in place.
        MipCache::Current().FillLevels(width, height, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // Set explicitly because GL's default minifying filter expects mipmaps, and only level 0
        // exists here.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
}

void Texture::CreateAlpha(int width, int height, const uint8_t* pixels) {
    if (!id_) glGenTextures(1, &id_);
    width_ = width;
    height_ = height;
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows are tightly packed. With the default alignment of 4, GL would step 8 bytes per row
    // through an atlas 5 pixels wide and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void Texture::CreateDepth(int width, int height) {
    if (!id_) glGenTextures(1, &id_);
    width_ = width;
    height_ = height;
    glBindTexture(GL_TEXTURE_2D, id_);
    // 16 bits: over the shadow box's depth a step is a few millimetres, far below the lookup's bias,
    // and the map takes half the memory of a 24-bit one (which software GL stores in 32).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, width, height, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Hardware depth comparison gives 2x2 filtered shadow lookups for free.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup yields 1 where the reference depth is at most the stored one: against 0.50, a
    // reference of 0.40 passes and 0.60 fails. The shader needs a shadow sampler for this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

// The sampler uniform must hold the same number: Bind(2) goes with Set(name, 2). The unit stays
// active, so a later texture creation replaces what is bound there.
void Texture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

Framebuffer::~Framebuffer() {
    Release();
}

void Framebuffer::Release() {
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    fbo_ = colorRb_ = depthRb_ = 0;
}

// Colour goes to a renderbuffer, which shaders cannot sample; its pixels are read back through
// ReadPixels. On false, the objects stay until the next creation or the destructor.
bool Framebuffer::CreateColor(int width, int height) {
    Release();
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &colorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool Framebuffer::CreateDepthOnly(int width, int height) {
    Release();
    width_ = width;
    height_ = height;
    depth_.CreateDepth(width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.id(), 0);
    // With no colour attachment, drawing and reading colour are switched off. This is stored in
    // the framebuffer, so once is enough.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

// The viewport is not part of a framebuffer's state, so it is set to the target's size here.
// BindDefault leaves it alone, and its caller must set the window's.
void Framebuffer::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

void Framebuffer::BindDefault() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> ReadPixels(int width, int height) {
    // The cast comes first so that the whole product is computed in size_t.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom.
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> line(row);
    // Swaps rows from the outside in: at height 5, row 0 trades with 4 and 1 with 3, while row 2
    // stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
        uint8_t* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
        std::copy(a, a + row, line.data());
        std::copy(b, b + row, a);
        std::copy(line.data(), line.data() + row, b);
    }
    return pixels;
}

}  // namespace front::gl
