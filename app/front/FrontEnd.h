// One run of the windowed front: the window and GL context, the scene and UI renderers, the input
// mapping and the audio device. RunWindowed drives it from the real clock; tests drive it offscreen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/front/AppSettings.h"
#include "app/front/DisplayOptions.h"
#include "app/front/FramePacer.h"
#include "app/front/GlWindow.h"
#include "app/front/InputMapper.h"
#include "app/front/QualityPicker.h"
#include "app/front/SceneRenderer.h"
#include "app/platform/Platform.h"

union SDL_Event;

namespace front {

class SceneRenderer;
class UiPainter;
class Overlay;

class FrontEnd : public DisplayControl {
  public:
    struct Config {
        WindowConfig window;
        // Frames are drawn into a framebuffer object of the window's size instead of the window, so
        // screenshots do not depend on a visible, uncovered window.
        bool offscreen = false;
        // Draw-only meshes let their CPU arrays go once uploaded (see SceneRenderer).
        bool releaseDrawOnlyMeshes = false;

        // A hidden window drawing into a framebuffer of this size, vsync off: tests and benchmarks.
        static Config Offscreen(int width, int height) {
            Config c;
            c.window.width = width;
            c.window.height = height;
            c.window.hidden = true;
            c.window.vsync = false;
            c.offscreen = true;
            return c;
        }
    };

    // Nullptr with `error` set when no window or GL context can be had.
    static std::unique_ptr<FrontEnd> Open(const Config& config, std::string& error);
    ~FrontEnd() override;

    // Handles the window's events (keys, mouse, touch, gamepads, focus); false once the player
    // closed the window.
    bool PumpEvents();
    // Called on every key, click, touch or pad button before the game sees it; returning true
    // spends the press there (the attract mode's demo ends on it). Empty: every press reaches the game.
    std::function<bool()> onPress;
    // Whether the mouse, a finger or a stick moved during the last PumpEvents.
    bool movedLately() const { return moved_; }
    // Before the engine's frame: options changed on the options screen take effect, the pointer is
    // captured for looking while the player plays (and set free under dialogs), and the input
    // mapping writes this frame's axes.
    void BeginFrame(float dt);
    // The options the front starts with (the window already opened with their mode and vsync);
    // later changes arrive through the store by themselves.
    void ApplySettings(const AppSettings& settings);
    // The window side of the options (full screen and size are ignored offscreen).
    void SetFullscreen(bool on) override;
    void SetWindowSize(int width, int height) override;
    void SetVsync(bool on) override;
    void SetFrameCap(int framesPerSecond) override;
    // Holds the loop at the frame cap; the windowed loop asks it before every frame.
    FramePacer& pacer() { return pacer_; }
    // Whether the mouse is captured for looking this frame.
    bool pointerCaptured() const { return captured_; }
    // Whether a touch came after the mouse last moved: the on-screen controls are then the controls
    // and the pointer is never captured, until the mouse moves again. The browser starts so.
    bool touchLast() const { return touchLast_; }
    const AppSettings& settings() const { return settings_; }
    InputMapper& input() { return input_; }
    // Draws the current scene, its canvases and the front's own overlay (toasts).
    void RenderFrame();
    // Shows the frame (a no-op offscreen).
    void Present();
    // The pixels of the last frame drawn, RGBA8 rows top first.
    std::vector<uint8_t> ReadFrame(int& width, int& height);
    bool SaveScreenshot(const std::string& path);
    // A short message at the bottom of the screen, over everything.
    void ShowToast(const std::string& text, double seconds = 3.0);
    // Where F12 writes its timestamped PNGs (created on the first one).
    void SetScreenshotDir(const std::string& dir);

    int frameWidth() const;
    int frameHeight() const;
    // What the last frame drew of the scene.
    const SceneStats& sceneStats() const;
    GlWindow& window() { return *window_; }
    // The GRAPHICS level and scene scale in use (the player's, or what the game picked).
    const QualityPicker::Choice& graphics() const { return graphics_; }

  private:
    FrontEnd() = default;
    Config config_;
    AppSettings settings_;
    std::unique_ptr<OptionsWatcher> watcher_;
    FramePacer pacer_;
    bool vsync_ = true;
    bool captured_ = false;
    bool moved_ = false;
    bool focused_ = true;
    bool touchLast_ = platform::kWeb;
    uint32_t lastTouchTicks_ = 0;
    InputMapper input_;
    void ApplyGraphics(const QualityPicker::Choice& c);
    // The mouse moved or clicked at SDL's `ticks`: after a touch, the desktop's controls come back.
    void MouseBack(uint32_t ticks);
    void RenderFrameNow();
    // PumpEvents' steps, one kind of event each.
    void OnKey(const SDL_Event& e);
    void OnMouseButton(const SDL_Event& e, float kx, float ky);
    void OnMouseMotion(const SDL_Event& e, float kx, float ky);
    void OnFinger(const SDL_Event& e);
    void OnPadDevice(const SDL_Event& e);
    void OnPadAxes(const SDL_Event& e);
    void OnWindow(const SDL_Event& e);
    QualityPicker picker_;
    QualityPicker::Choice graphics_;
    bool graphicsStarted_ = false;
    std::unique_ptr<GlWindow> window_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace front
