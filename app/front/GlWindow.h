// The SDL window with its OpenGL 3.3 core or OpenGL ES 3.0 context (loaded through libepoxy), or a hidden one
// for offscreen frames (tests, --screenshot). Owns SDL's video subsystem for its lifetime.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace front {

struct WindowConfig {
    std::string title = "Mechshift";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;  // offscreen: nothing on screen, frames go to a framebuffer object
    bool vsync = true;
    bool gles = false;  // an OpenGL ES 3.0 context (the phone's and the browser's API) instead
};

class GlWindow {
  public:
    // Nullptr with `error` set when there is no display or no GL 3.3 context can be had.
    static std::unique_ptr<GlWindow> Open(const WindowConfig& config, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    // Drawable size in pixels (differs from the window size on high-DPI screens).
    int pixelWidth() const;
    int pixelHeight() const;
    // Window size in screen coordinates, the space of mouse and touch events.
    int width() const;
    int height() const;
    void SetFullscreen(bool on);
    bool fullscreen() const;
    // The windowed size in screen coordinates; kept by the window while it is full screen.
    void SetSize(int width, int height);
    // Adaptive vsync where the driver has it, else plain; off swaps at once.
    void SetVsync(bool on);
    // The display's refresh rate in Hz, 0 when unknown.
    int refreshRate() const;
    void Swap();
    // "llvmpipe (LLVM 15.0.6, 256 bits)": for logs and benchmark reports.
    std::string renderer() const;

  private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace front
