#include "app/front/FrontEnd.h"

#include <SDL.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/front/Gl.h"
#include "app/front/KeyNames.h"
#include "app/front/MipCache.h"
#include "app/front/Png.h"
#include "app/front/ScenePost.h"
#include "app/front/SceneRenderer.h"
#include "app/front/ScreenEffects.h"
#include "app/front/UiPainter.h"
#include "app/front/UiRenderer.h"
#include "engine/anim/CameraCulling.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/store/PlayerPrefs.h"
#include "game/hud/PlayFocus.h"
#include "game/state/KeyBindings.h"
#include "game/state/SaveKeys.h"

namespace front {

struct FrontEnd::Impl {
    SceneRenderer scene;
    ScenePost post;
    ScreenEffects effects;
    UiPainter painter;
    UiRenderer ui;
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    std::map<SDL_FingerID, int> fingers;  // SDL finger → the small pointer id the UI sees
    // Whether each trigger currently counts as pressed; PumpEvents needs it for the gap between
    // its two thresholds.
    bool leftTrigger = false, rightTrigger = false;
    bool mouseLeft = false, mouseRight = false;
    gl::Framebuffer offscreen;
    std::string toast;
    double toastUntil = 0;
    std::string screenshotDir;
    // Set by F12 in the event loop and served by the next Present, when there is a finished frame
    // to read.
    bool screenshotRequested = false;
    int lastWidth = 0, lastHeight = 0;
};

// Null on failure. An early return destroys the half-built object, which is why the destructor
// tests impl_ before using it.
std::unique_ptr<FrontEnd> FrontEnd::Open(const Config& config, std::string& error) {
    std::unique_ptr<FrontEnd> fe(new FrontEnd);
    fe->config_ = config;
    fe->window_ = GlWindow::Open(config.window, error);
    if (!fe->window_) return nullptr;
    fe->impl_ = std::make_unique<Impl>();
    if (!fe->impl_->scene.Init(error) || !fe->impl_->effects.Init(error) || !fe->impl_->painter.Init(error))
        return nullptr;
    fe->impl_->scene.SetReleaseDrawOnlyMeshes(config.releaseDrawOnlyMeshes);
    if (config.offscreen && !fe->impl_->offscreen.CreateColor(config.window.width, config.window.height)) {
        error = "cannot create an offscreen framebuffer";
        return nullptr;
    }
    // Touches come as touches; without this SDL would also report each one as a mouse click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A missing gamepad subsystem is only logged; keyboard, mouse and touch do not depend on it.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        eng::Log::Warning(std::string("no gamepad support: ") + SDL_GetError());
    fe->vsync_ = config.window.vsync;
    // The options screen names keys as this keyboard prints them.
    KeyBindings::keyLabel = [](const std::string& key) { return LayoutKeyLabel(key); };
    eng::Log::Line("front: ", fe->window_->renderer(), ", ", fe->frameWidth(), "x", fe->frameHeight(),
                   config.offscreen ? " offscreen" : "");
    eng::SetPicturesDrawn(true);  // culled animation poses what the cameras show from now on
    return fe;
}

FrontEnd::~FrontEnd() {
    if (impl_) eng::SetPicturesDrawn(false);
    KeyBindings::keyLabel = nullptr;
    if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (impl_) {
        // Pads are closed while their subsystem is still running, and it is quit only if it was
        // started.
        for (auto& [id, pad] : impl_->pads) SDL_GameControllerClose(pad);
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    gl::MipCache::Current().Flush();
    gl::MipCache::Current().Reset();
    // GL objects go before the context that owns them.
    impl_.reset();
    window_.reset();
}

const SceneStats& FrontEnd::sceneStats() const {
    return impl_->scene.stats();
}

// In pixels, not window units; offscreen it is the framebuffer's size, whatever the window does.
int FrontEnd::frameWidth() const {
    return config_.offscreen ? impl_->offscreen.width() : window_->pixelWidth();
}

int FrontEnd::frameHeight() const {
    return config_.offscreen ? impl_->offscreen.height() : window_->pixelHeight();
}

void FrontEnd::ApplySettings(const AppSettings& settings) {
    const bool graphicsChanged = !graphicsStarted_ || settings.graphics != settings_.graphics ||
                                 settings.renderScale != settings_.renderScale;
    settings_ = settings;
    if (graphicsChanged) {
        graphicsStarted_ = true;
        // What the game picked last time is where a choice left to it starts.
        QualityPicker::Choice picked = QualityPicker::Parse(
            eng::PlayerPrefs::GetString(SaveKeys::appGraphicsPicked, ""), QualityPicker::FirstChoice());
        QualityPicker::Choice c = picked;
        if (settings.graphics >= 0) c.quality = static_cast<eng::GraphicsQuality>(settings.graphics);
        if (settings.renderScale > 0) c.scale = settings.renderScale;
        // Offscreen frames (screenshots, tests) are pictures of one fixed look: nothing is picked.
        const bool pick = !config_.offscreen && QualityPicker::kTimesFrames;
        picker_.Start(c, pick && settings.graphics < 0, pick && settings.renderScale <= 0);
        ApplyGraphics(c);
    }
    input_.SetSettings(
        {settings.lookSensitivity, settings.invertY, settings.padLookSensitivity, settings.padInvertY});
    if (!watcher_) watcher_ = std::make_unique<OptionsWatcher>(settings);
}

void FrontEnd::SetFullscreen(bool on) {
    if (config_.offscreen || config_.window.hidden) return;
    window_->SetFullscreen(on);
}

void FrontEnd::SetWindowSize(int width, int height) {
    if (config_.offscreen || config_.window.hidden) return;
    window_->SetSize(width, height);
}

void FrontEnd::SetVsync(bool on) {
    // Offscreen frames never wait for a display.
    vsync_ = on && !config_.offscreen;
    window_->SetVsync(vsync_);
}

// Reads vsync_, so SetVsync has to run first, as it does in OptionsWatcher::Poll. With vsync on, a
// 60 Hz display and a cap of 60 need no pacing, while a 144 Hz display is paced to 60. A refresh
// rate of 0 keeps the cap.
void FrontEnd::SetFrameCap(int framesPerSecond) {
    int cap = framesPerSecond;
    // Vsync already holds a display at or below the cap; pacing on top would only miss refreshes.
    int refresh = window_->refreshRate();
    if (vsync_ && cap > 0 && refresh > 0 && refresh <= cap) cap = 0;
    pacer_.SetCap(cap);
}

void FrontEnd::BeginFrame(float dt) {
    if (watcher_) {
        AppSettings changed;
        if (watcher_->Poll(*this, changed)) ApplySettings(changed);
    }
    // Always-on mouse look holds the pointer while the player plays and lets it go for every dialog.
    bool capture = settings_.mouseLookAlways && !config_.offscreen && focused_ && !touchLast_ &&
                   PlayFocus::PlayerInControl();
    if (capture != captured_) {
        captured_ = capture;
        if (!capture) input_.MouseFire(false);
        if (!impl_->mouseRight) SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
        eng::Log::Line(capture ? "front: pointer held for looking" : "front: pointer free");
    }
    input_.SetScreen(static_cast<float>(frameWidth()), static_cast<float>(frameHeight()), settings_.uiScale);
    input_.Update(dt);
}

bool FrontEnd::PumpEvents() {
    // Window coordinates to frame pixels (they differ on high-DPI screens).
    float kx =
        window_->width() > 0 ? static_cast<float>(frameWidth()) / static_cast<float>(window_->width()) : 1.f;
    float ky = window_->height() > 0
                   ? static_cast<float>(frameHeight()) / static_cast<float>(window_->height())
                   : 1.f;
    input_.SetScreen(static_cast<float>(frameWidth()), static_cast<float>(frameHeight()), settings_.uiScale);
    SDL_Event e;
    bool open = true;
    moved_ = false;
    while (SDL_PollEvent(&e)) {
        // The screenshot key takes a picture of whatever shows, a demo too.
        const bool press =
            (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode != SDL_SCANCODE_F12) ||
            e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_CONTROLLERBUTTONDOWN;
        if (press && onPress && onPress()) continue;
        if (e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERMOTION || e.type == SDL_MOUSEWHEEL ||
            (e.type == SDL_CONTROLLERAXISMOTION && std::abs(e.caxis.value) > 8000))
            moved_ = true;
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                OnKey(e);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                OnMouseButton(e, kx, ky);
                break;
            case SDL_MOUSEMOTION:
                OnMouseMotion(e, kx, ky);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                OnFinger(e);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                OnPadDevice(e);
                break;
            case SDL_CONTROLLERAXISMOTION:
                OnPadAxes(e);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const char* name = SDL_GameControllerGetStringForButton(
                        static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                    input_.GamepadButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_WINDOWEVENT:
                OnWindow(e);
                break;
            default:
                break;
        }
    }
    return open;
}

void FrontEnd::OnKey(const SDL_Event& e) {
    // Keys by their place on the keyboard, whatever the layout prints on them.
    std::string key = PhysicalKeyName(e.key.keysym.scancode);
    if (e.type == SDL_KEYUP) {
        if (!key.empty()) input_.KeyUp(key);
        return;
    }
    if (e.key.repeat) return;
    if (key == "f12") {
        impl_->screenshotRequested = true;
    } else if (key == "f11") {
        // Stored like the options screen's switch, which then shows the truth.
        AppSettings o = AppSettings::Load();
        o.fullscreen = !window_->fullscreen();
        o.Save();
    } else if (!key.empty()) {
        input_.KeyDown(key);
    }
}

void FrontEnd::OnMouseButton(const SDL_Event& e, float kx, float ky) {
    Impl& d = *impl_;
    if (e.button.which == SDL_TOUCH_MOUSEID) return;
    bool down = e.type == SDL_MOUSEBUTTONDOWN;
    if (down) MouseBack(e.button.timestamp);
    float x = static_cast<float>(e.button.x) * kx, y = static_cast<float>(e.button.y) * ky;
    if (e.button.button == SDL_BUTTON_LEFT && captured_) {
        // The pointer is hidden while it looks around: the left button fires.
        input_.MouseFire(down);
    } else if (e.button.button == SDL_BUTTON_LEFT) {
        d.mouseLeft = down;
        if (down)
            input_.PointerDown(0, x, y);
        else
            input_.PointerUp(0, x, y);
    } else if (e.button.button == SDL_BUTTON_RIGHT) {
        // Looking holds the pointer still, as a mouse-look game does.
        d.mouseRight = down;
        SDL_SetRelativeMouseMode(down || captured_ ? SDL_TRUE : SDL_FALSE);
    }
}

void FrontEnd::OnMouseMotion(const SDL_Event& e, float kx, float ky) {
    Impl& d = *impl_;
    if (e.motion.which == SDL_TOUCH_MOUSEID) return;
    if (e.motion.xrel != 0 || e.motion.yrel != 0) MouseBack(e.motion.timestamp);
    if (d.mouseLeft)
        input_.PointerMove(0, static_cast<float>(e.motion.x) * kx, static_cast<float>(e.motion.y) * ky);
    if (d.mouseRight || captured_)
        input_.MouseLook(static_cast<float>(e.motion.xrel) * kx, static_cast<float>(e.motion.yrel) * ky);
}

void FrontEnd::OnFinger(const SDL_Event& e) {
    Impl& d = *impl_;
    float x = e.tfinger.x * static_cast<float>(frameWidth());
    float y = e.tfinger.y * static_cast<float>(frameHeight());
    int id;
    auto it = d.fingers.find(e.tfinger.fingerId);
    if (it != d.fingers.end()) {
        id = it->second;
    } else {
        if (e.type != SDL_FINGERDOWN) return;
        // The lowest id not in use, from 1 (0 is the mouse).
        auto taken = [&](int n) {
            for (auto& [f, m] : d.fingers)
                if (m == n) return true;
            return false;
        };
        for (id = 1; taken(id);) ++id;
        d.fingers[e.tfinger.fingerId] = id;
    }
    if (e.type == SDL_FINGERDOWN) {
        touchLast_ = true;
        lastTouchTicks_ = e.tfinger.timestamp;
        input_.PointerDown(id, x, y);
    }
    if (e.type == SDL_FINGERMOTION) input_.PointerMove(id, x, y);
    if (e.type == SDL_FINGERUP) {
        input_.PointerUp(id, x, y);
        d.fingers.erase(e.tfinger.fingerId);
    }
}

void FrontEnd::MouseBack(uint32_t ticks) {
    // A mouse event just after a touch may be the system's copy of that touch, not a mouse in hand.
    constexpr uint32_t kAfterTouchMs = 250;
    if (!touchLast_ || ticks - lastTouchTicks_ < kAfterTouchMs) return;
    touchLast_ = false;
    input_.MouseMoved();
}

void FrontEnd::OnPadDevice(const SDL_Event& e) {
    Impl& d = *impl_;
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            d.pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            eng::Log::Line("gamepad connected: ",
                           SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
        }
    } else if (auto it = d.pads.find(e.cdevice.which); it != d.pads.end()) {
        SDL_GameControllerClose(it->second);
        d.pads.erase(it);
        input_.ReleaseAll();
        eng::Log::Line("gamepad disconnected");
    }
}

void FrontEnd::OnPadAxes(const SDL_Event& e) {
    Impl& d = *impl_;
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.caxis.which);
    if (!pad) return;
    auto axis = [&](SDL_GameControllerAxis a) {
        return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.f;
    };
    input_.GamepadStick(false, axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_LEFTY));
    input_.GamepadStick(true, axis(SDL_CONTROLLER_AXIS_RIGHTX), axis(SDL_CONTROLLER_AXIS_RIGHTY));
    // Triggers act as buttons, with a gap between press and release so they do not chatter.
    auto trigger = [&](SDL_GameControllerAxis a, bool& held, const char* name) {
        float v = axis(a);
        if (!held && v > 0.55f) input_.GamepadButton(name, held = true);
        if (held && v < 0.35f) input_.GamepadButton(name, held = false);
    };
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, d.leftTrigger, "lefttrigger");
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, d.rightTrigger, "righttrigger");
}

void FrontEnd::OnWindow(const SDL_Event& e) {
    Impl& d = *impl_;
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        d.mouseLeft = d.mouseRight = false;
        focused_ = false;
        captured_ = false;
        SDL_SetRelativeMouseMode(SDL_FALSE);
        if (settings_.pauseOnFocusLoss)
            input_.FocusLost();
        else
            input_.ReleaseAll();
    }
}

void FrontEnd::ApplyGraphics(const QualityPicker::Choice& c) {
    graphics_ = c;
    eng::Graphics::SetQuality(c.quality);
    eng::Graphics::SetRenderScale(static_cast<float>(c.scale) / 100.f);
    impl_->scene.SetQuality(c.quality);
    eng::Log::Line("front: graphics ", eng::Graphics::Name(c.quality), ", scene at ", c.scale, "%",
                   picker_.active() ? " (picked by the game)" : "");
}

void FrontEnd::RenderFrame() {
    const bool measure = picker_.measuring() && PlayFocus::PlayerInControl();
    const uint64_t started = measure ? SDL_GetPerformanceCounter() : 0;
    RenderFrameNow();
    if (!measure) return;
    // Software GL draws when the frame is finished, not when it is asked: wait for it, so the
    // time is what the frame cost.
    glFinish();
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - started) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    if (picker_.AddFrame(seconds)) {
        ApplyGraphics(picker_.choice());
        eng::PlayerPrefs::SetString(SaveKeys::appGraphicsPicked, QualityPicker::Format(picker_.choice()));
    }
}

void FrontEnd::RenderFrameNow() {
    int w = frameWidth(), h = frameHeight();
    if (config_.offscreen)
        impl_->offscreen.Bind();
    else
        gl::Framebuffer::BindDefault();
    const GLuint target = config_.offscreen ? impl_->offscreen.id() : 0;
    int dw = w, dh = h;
    impl_->post.Begin(w, h, eng::Graphics::renderScale(), eng::Graphics::quality(), impl_->scene, dw, dh);
    impl_->scene.Render(w, h, dw, dh);
    impl_->post.End(target, w, h, impl_->scene);
    impl_->effects.Apply(w, h);

    UiPainter& p = impl_->painter;
    p.Begin(w, h);
    impl_->ui.Render(p, w, h, settings_.uiScale);
    if (InputMapper::StickView stick = input_.joystick(); stick.active) {
        float r = input_.joystickRadius();
        p.Disc(stick.centre, r, {1, 1, 1, 0.12f});
        p.Disc(stick.knob, r * 0.4f, {1, 1, 1, 0.35f});
    }
    double now = eng::Time::unscaledTimeD();
    if (!impl_->toast.empty() && now < impl_->toastUntil) {
        float scale = static_cast<float>(h) / 720.f;
        int size = static_cast<int>(20 * scale);
        float tw = p.MeasureText(impl_->toast, FontFace::Regular, size) + 40 * scale;
        UiRect box{(static_cast<float>(w) - tw) * 0.5f, static_cast<float>(h) - 90 * scale, tw, 44 * scale};
        p.Image(box, {0.05f, 0.05f, 0.08f, 0.85f});
        TextBox tb{box.x, box.y, box.w, box.h, HAlign::Center, VAlign::Middle, false};
        p.Text(impl_->toast, FontFace::Regular, size, tb, eng::Color::White());
    }
    p.End();
    impl_->lastWidth = w;
    impl_->lastHeight = h;
}

void FrontEnd::Present() {
    // Saved before the swap, because the back buffer's content is undefined afterwards. The
    // request is cleared first, so a failed write is not tried again each frame. The toast it
    // raises is drawn from the next frame on and so is not in the picture.
    if (impl_->screenshotRequested) {
        impl_->screenshotRequested = false;
        std::string dir = impl_->screenshotDir.empty() ? std::string(".") : impl_->screenshotDir;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
        std::string path = dir + "/" + ScreenshotFileName(ms);
        if (SaveScreenshot(path)) {
            eng::Log::Line("screenshot: ", path);
            ShowToast("Screenshot saved: " + path);
        } else {
            eng::Log::Warning("cannot write screenshot " + path);
            ShowToast("Could not save the screenshot");
        }
    }
    if (!config_.offscreen) window_->Swap();
    gl::MipCache::Current().FrameDone();
}

// Reads the last frame RenderFrame drew; for a window, call it before the swap. Width and height
// come back as 0 if nothing was drawn yet.
std::vector<uint8_t> FrontEnd::ReadFrame(int& width, int& height) {
    width = impl_->lastWidth;
    height = impl_->lastHeight;
    if (config_.offscreen) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->offscreen.id());
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
    }
    return gl::ReadPixels(width, height);
}

bool FrontEnd::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    auto pixels = ReadFrame(w, h);
    return WritePng(path, w, h, pixels);
}

// Replaces a toast that is still showing; there is no queue.
void FrontEnd::ShowToast(const std::string& text, double seconds) {
    impl_->toast = text;
    impl_->toastUntil = eng::Time::unscaledTimeD() + seconds;
}

void FrontEnd::SetScreenshotDir(const std::string& dir) {
    impl_->screenshotDir = dir;
}

}  // namespace front
