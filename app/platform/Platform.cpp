#include "app/platform/Platform.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "content/Data.h"
#include "engine/store/PlayerPrefs.h"
#include "sdk/Links.h"

namespace platform {

namespace {

#if defined(__EMSCRIPTEN__)
struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
};

void LoopStep(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    loop->done();
}

// A page being hidden may be a page being closed: the saves go to IndexedDB now.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) SavesChanged();
    return EM_FALSE;
}
#endif

}  // namespace

void Init() {
    // A link goes to SDL's opener where the platform has no program to start (the browser opens a
    // tab, a phone its browser); the desktop starts xdg-open itself, so it hears when that fails.
    if (kWeb) sdk::Links::systemOpener = OpenUrl;
    // Each write the store has synced goes on to IndexedDB, so a reload or a closed tab keeps it.
    if (kWeb) eng::PlayerPrefs::afterSync = SavesChanged;
#if defined(__EMSCRIPTEN__)
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
#endif
}

std::string StateDirFor(const char* xdgStateHome, const char* home) {
    // The XDG base directory rules ignore relative values.
    if (xdgStateHome && xdgStateHome[0] == '/') return std::string(xdgStateHome) + "/mechshift";
    if (home && home[0] == '/') return std::string(home) + "/.local/state/mechshift";
    return {};
}

std::string StateDir() {
    return StateDirFor(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::string ScreenshotDir(const std::string& storeDir, const std::string& dataDirOption) {
    // The store knows the data directory it settled on; before it is open, the same rules as its own.
    if (!storeDir.empty()) return storeDir + "/screenshots";
    if (!dataDirOption.empty()) return dataDirOption + "/screenshots";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/mechshift/screenshots";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/mechshift/screenshots";
    return "screenshots";
}

std::string BundledFontDir() {
    // Beside the data files: share/mechshift/fonts (the web build packs it as /fonts).
    if (kWeb) return "/fonts";
    try {
        std::filesystem::path dir =
            std::filesystem::path(content::DataFile::Directory()).parent_path() / "fonts";
        std::error_code ec;
        return std::filesystem::is_directory(dir, ec) ? dir.string() : std::string();
    } catch (const content::DataError&) {
        return {};
    }
}

bool OpenUrl(const std::string& url, std::string& why) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    why = SDL_GetError();
    return false;
}

void RunFrames(std::function<bool()> frame, std::function<void()> done) {
#if defined(__EMSCRIPTEN__)
    // The page owns the loop: a frame per animation frame, and the state lives on the heap, since
    // this call never returns to its caller.
    auto* loop = new Loop{std::move(frame), std::move(done)};
    emscripten_set_main_loop_arg(LoopStep, loop, 0, 1);
#else
    while (frame()) {
    }
    done();
#endif
}

void SavesChanged() {
#if defined(__EMSCRIPTEN__)
    // One copy at a time; a change during a copy is copied again when it ends.
    emscripten_run_script("if (Module.mechshiftSyncSaves) Module.mechshiftSyncSaves();");
#endif
}

float DisplayDpi(SDL_Window* window) {
#if defined(__EMSCRIPTEN__)
    (void)window;
    // CSS pixels are 1/96 inch; the device pixel ratio says how many of the canvas's pixels make one.
    return static_cast<float>(96.0 * emscripten_get_device_pixel_ratio());
#else
    float dpi = 0.f;
    int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) return 0.f;
    return dpi;
#endif
}

SafeArea SafeAreaOf(SDL_Window* window) {
    (void)window;
    // The desktop's windows have no notch; the page (mechshift.html) places the canvas inside the
    // phone's env(safe-area-inset-*), so what the game is given is all clear. An Android build reads
    // the display cutout here.
    return {};
}

}  // namespace platform
