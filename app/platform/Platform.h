// What differs between the desktop and the browser (and later a phone), in one place: where the data,
// saves, cache and screenshots live, the bundled font, opening links, the frame loop and the page's
// lifecycle, and the display's density and safe area. The rest of the front asks here rather than
// including an operating system's headers.
#pragma once

#include <functional>
#include <string>

struct SDL_Window;

namespace platform {

// True in the browser build.
constexpr bool kWeb =
#if defined(__EMSCRIPTEN__)
    true;
#else
    false;
#endif

// Readies the process before the store opens: in the browser the saves' folder is already loaded
// from IndexedDB (the page's script does it before main) and the environment names it, so this only
// checks it and installs the link opener.
void Init();

// Folders: the log's ($XDG_STATE_HOME/mechshift), and the screenshots' for a data directory.
std::string StateDir();
std::string StateDirFor(const char* xdgStateHome, const char* home);
std::string ScreenshotDir(const std::string& storeDir, const std::string& dataDirOption);

// The folder of the bundled DejaVu faces (the fallback where fontconfig is absent); empty when none.
std::string BundledFontDir();

// Opens an http(s) or mailto link in the system's browser; false with `why` when nothing took it.
bool OpenUrl(const std::string& url, std::string& why);

// Runs `frame` until it returns false, then `done` once. On the desktop this returns after `done`;
// in the browser each frame is one animation frame of the page and this never returns.
void RunFrames(std::function<bool()> frame, std::function<void()> done);

// The saves changed: in the browser they are copied to IndexedDB (one copy at a time, the latest
// change always following); on the desktop they are on disk already.
void SavesChanged();

// Whether the window draws one pixel per device pixel. The browser draws one per CSS pixel and the page
// scales the picture up: a phone has 2 to 3 device pixels to each, several times what software or a
// phone's GPU draws at a playable rate.
constexpr bool DrawAtFullDensity() {
    return !kWeb;
}

// Dots per inch of the window's display; 0 when unknown.
float DisplayDpi(SDL_Window* window);

// The part of the window clear of notches and rounded corners, in window coordinates.
struct SafeArea {
    int left = 0, top = 0, right = 0, bottom = 0;  // insets
};
SafeArea SafeAreaOf(SDL_Window* window);

}  // namespace platform
