#include "app/front/StartupError.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <ostream>

#include "app/front/GlWindow.h"
#include "app/front/UiPainter.h"
#include "app/front/WindowedApp.h"
#include "app/headless/HeadlessRunner.h"
#include "app/headless/Session.h"
#include "engine/core/Log.h"

namespace front {

namespace {

// A window of the game's own, drawn with its own font, for a desktop where SDL's message box has
// nothing to show itself with (no zenity, no core X fonts). Closed by OK, Enter, Escape or the window.
bool OwnMessageWindow(const std::string& title, const std::string& text) {
    WindowConfig config;
    config.title = title;
    config.width = 640;
    config.height = 280;
    std::string error;
    auto window = GlWindow::Open(config, error);
    if (!window) return false;
    UiPainter painter;
    if (!painter.Init(error)) return false;
    for (;;) {
        const int w = window->pixelWidth(), h = window->pixelHeight();
        const float s = static_cast<float>(h) / 280.f;
        const UiRect ok{w * 0.5f - 70 * s, h - 70 * s, 140 * s, 48 * s};
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
                return true;
            if (e.type == SDL_KEYDOWN &&
                (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
                 e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_SPACE))
                return true;
            if (e.type == SDL_MOUSEBUTTONUP) {
                const float x = static_cast<float>(e.button.x) * w / std::max(1, window->width());
                const float y = static_cast<float>(e.button.y) * h / std::max(1, window->height());
                if (x >= ok.x && x <= ok.x + ok.w && y >= ok.y && y <= ok.y + ok.h) return true;
            }
        }
        glViewport(0, 0, w, h);
        glClearColor(0.11f, 0.13f, 0.19f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        painter.Begin(w, h);
        const int size = static_cast<int>(17 * s);
        painter.Text(text, FontFace::Regular, size, TextBox{24 * s, 20 * s, w - 48 * s, h - 110 * s},
                     eng::Color::White());
        painter.Image(ok, {0.2f, 0.55f, 0.95f, 1.f});
        painter.Text("OK", FontFace::Bold, static_cast<int>(22 * s),
                     TextBox{ok.x, ok.y, ok.w, ok.h, HAlign::Center, VAlign::Middle, false},
                     eng::Color::White());
        painter.End();
        window->Swap();
        SDL_Delay(30);
    }
}

bool ShowMessage(const std::string& title, const std::string& text) {
    // SDL shows this with or without SDL_Init, through the desktop's own dialog when it can.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0)
        return true;
    eng::Log::Info(std::string("no system message box (") + SDL_GetError() +
                   "): the game's own window shows it");
    return OwnMessageWindow(title, text);
}

}  // namespace

MessageBox showMessageBox = ShowMessage;

std::string StartupErrorText(const std::string& error) {
    std::string text = error;
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (text.rfind("Another Mechshift is running", 0) == 0)
        return text +
               ".\n\nOnly one Mechshift can play on a data folder at a time. Switch to the game "
               "that is already open, or close it and start again.";
    return text + ".";
}

int ReportStartupError(const std::string& error, int status, std::ostream& err) {
    err << "mechshift: " << error << "\n";
    if (!showMessageBox || !showMessageBox("Mechshift cannot start", StartupErrorText(error)))
        eng::Log::Warning("no window could show why Mechshift cannot start");
    return status;
}

int StartWindowed(app::AppOptions& options, std::ostream& out, std::ostream& err) {
    app::Session session;
    std::string error;
    if (!app::UseFreshDemoProfile(options, out, error)) return ReportStartupError(error, 1, err);
    if (int status = session.Begin(options, error); status != 0) {
        // Nothing of the running game is touched: its lock, its store and its log file stay its own.
        session.End();
        return ReportStartupError(error, status, err);
    }
    int status = app::RunWindowed(options);
    session.End();
    return status;
}

}  // namespace front
