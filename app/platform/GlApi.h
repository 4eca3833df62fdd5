// The OpenGL entry points the renderer draws with: desktop GL 3.3 core or OpenGL ES 3.0 through
// libepoxy on the desktop, WebGL 2 (which is OpenGL ES 3.0) in the browser. The renderer keeps to
// the calls and shaders both have; what differs is asked here.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
// The extensions' names (anisotropic filtering), after the core API they extend.
#include <GLES2/gl2ext.h>

#include <cstring>
#else
#include <epoxy/gl.h>
#endif

namespace platform {

// True on an OpenGL ES (or WebGL) context.
inline bool GlIsEs() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    return !epoxy_is_desktop_gl();
#endif
}

// True where only OpenGL ES can be had (the browser): the window asks for ES whatever the options say.
inline bool GlIsEsOnly() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    return false;
#endif
}

// The context's version as major * 10 + minor (33 for 3.3, 30 for ES 3.0).
inline int GlVersion() {
#if defined(__EMSCRIPTEN__)
    return 30;
#else
    return epoxy_gl_version();
#endif
}

// Whether the context offers an extension ("GL_EXT_texture_filter_anisotropic").
inline bool GlHasExtension(const char* name) {
#if defined(__EMSCRIPTEN__)
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
#else
    return epoxy_has_gl_extension(name);
#endif
}

// The API's name as the log header says it: "OpenGL" or "OpenGL ES".
inline const char* GlApiName() {
    return GlIsEs() ? "OpenGL ES" : "OpenGL";
}

}  // namespace platform
