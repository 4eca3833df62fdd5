#include "app/front/GlWindow.h"

#include <SDL.h>

#include <cstdlib>

#include "app/front/WindowIcon.h"
#include "app/platform/GlApi.h"
#include "app/platform/Platform.h"

namespace front {

namespace {

bool InitVideo(bool hidden, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // The desktop matches the window to its launcher entry (StartupWMClass, the Wayland app id) by
    // this name, which is the desktop file's own.
    // SDL 2.26 reads the X11 class from the environment alone (a hint is not seen there), so it goes
    // there before the video starts; one the player set is kept.
    setenv("SDL_VIDEO_X11_WMCLASS", "net.mechshift.Mechshift", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "net.mechshift.Mechshift", 0);
    SDL_SetHint("SDL_VIDEO_X11_WMCLASS", "net.mechshift.Mechshift");
    SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", "net.mechshift.Mechshift");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    error = SDL_GetError();
    // With no display at all, offscreen frames can still come from Mesa through EGL.
    if (hidden) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
        error += std::string("; offscreen: ") + SDL_GetError();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    }
    return false;
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const WindowConfig& config, std::string& error) {
    if (!InitVideo(config.hidden, error)) {
        error = "cannot open a display: " + error;
        return nullptr;
    }
    // Only what both desktop GL 3.3 and ES 3.0 have is used, so either context draws the same frames.
    const bool es = config.gles || platform::GlIsEsOnly();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | (platform::DrawAtFullDensity() ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (config.fullscreen && !config.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    std::unique_ptr<GlWindow> w(new GlWindow);
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  config.width, config.height, flags);
    if (!w->window_) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return nullptr;
    }
    if (!config.hidden) SetWindowIcon(w->window_);
    w->context_ = SDL_GL_CreateContext(w->window_);
    const char* wanted = es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    if (!w->context_) {
        error = std::string("no ") + wanted + " context: " + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    const int version = platform::GlVersion();
    if (platform::GlIsEs() != es || version < (es ? 30 : 33)) {
        error = std::string(wanted) + " is required, the driver offers " + platform::GlApiName() + " " +
                std::to_string(version / 10) + "." + std::to_string(version % 10);
        return nullptr;
    }
    w->SetVsync(config.vsync);
    return w;
}

// The context goes before its window and the subsystem last. Owners of GL objects must be gone by
// then.
GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int GlWindow::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlWindow::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int GlWindow::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int GlWindow::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void GlWindow::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool GlWindow::fullscreen() const {
    // The desktop full screen flag includes the plain full screen bit, so either mode counts.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GlWindow::SetSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    // Centred again because resizing alone keeps the top left corner in place; a full screen
    // window is not moved.
    if (!fullscreen()) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void GlWindow::SetVsync(bool on) {
    // Adaptive vsync first (tears instead of halving the rate when a frame is late), then plain vsync.
    if (on) {
        // A nonzero result means the driver refused the adaptive interval.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

int GlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    // Zero covers a failed query as well as an unreported rate, so check it before dividing.
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0 || mode.refresh_rate <= 0) return 0;
    return mode.refresh_rate;
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

std::string GlWindow::renderer() const {
    const GLubyte* r = glGetString(GL_RENDERER);
    // GL returns null on failure, and a string cannot be built from null.
    return r ? reinterpret_cast<const char*>(r) : "unknown";
}

}  // namespace front
