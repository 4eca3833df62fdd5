#include "app/front/FrontEnd.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>

#include "app/front/Gl.h"
#include "app/front/Png.h"
#include "app/front/SceneRenderer.h"
#include "app/front/UiPainter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace front {

struct FrontEnd::Impl {
    SceneRenderer scene;
    UiPainter painter;
    gl::Framebuffer offscreen;
    std::string toast;
    double toastUntil = 0;
    std::string screenshotDir;
    bool screenshotRequested = false;
    int lastWidth = 0, lastHeight = 0;
};

std::unique_ptr<FrontEnd> FrontEnd::Open(const Config& config, std::string& error) {
    std::unique_ptr<FrontEnd> fe(new FrontEnd);
    fe->config_ = config;
    fe->window_ = GlWindow::Open(config.window, error);
    if (!fe->window_) return nullptr;
    fe->impl_ = std::make_unique<Impl>();
    if (!fe->impl_->scene.Init(error) || !fe->impl_->painter.Init(error)) return nullptr;
    if (config.offscreen && !fe->impl_->offscreen.CreateColor(config.window.width, config.window.height)) {
        error = "cannot create an offscreen framebuffer";
        return nullptr;
    }
    eng::Log::Line("front: ", fe->window_->renderer(), ", ", fe->frameWidth(), "x", fe->frameHeight(),
                   config.offscreen ? " offscreen" : "");
    return fe;
}

FrontEnd::~FrontEnd() {
    // GL objects go before the context that owns them.
    impl_.reset();
    window_.reset();
}

int FrontEnd::frameWidth() const {
    return config_.offscreen ? impl_->offscreen.width() : window_->pixelWidth();
}

int FrontEnd::frameHeight() const {
    return config_.offscreen ? impl_->offscreen.height() : window_->pixelHeight();
}

bool FrontEnd::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) impl_->screenshotRequested = true;
                break;
            default:
                break;
        }
    }
    return open;
}

void FrontEnd::RenderFrame() {
    int w = frameWidth(), h = frameHeight();
    if (config_.offscreen)
        impl_->offscreen.Bind();
    else
        gl::Framebuffer::BindDefault();
    impl_->scene.Render(w, h);

    UiPainter& p = impl_->painter;
    p.Begin(w, h);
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
}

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

void FrontEnd::ShowToast(const std::string& text, double seconds) {
    impl_->toast = text;
    impl_->toastUntil = eng::Time::unscaledTimeD() + seconds;
}

void FrontEnd::SetScreenshotDir(const std::string& dir) {
    impl_->screenshotDir = dir;
}

}  // namespace front
