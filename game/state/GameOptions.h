// The player's desktop options (window, frame pacing, UI scale, look, focus loss), kept in the store
// under the "app." keys of SaveKeys. The options screen edits them; the windowed front watches
// `revision()` and applies a change on the next frame. Values out of range read as the nearest
// allowed value, so a hand-edited or older store never breaks the window or the UI.
#pragma once

#include <cstdint>

struct GameOptions {
    bool fullscreen = false;
    int windowWidth = 1280;  // the windowed size, 640x360 .. 16384 each way
    int windowHeight = 720;
    bool vsync = true;
    int frameCap = 60;    // frames per second; 0 none, else 15 .. 1000
    float uiScale = 1.f;  // 0.5 .. 3
    // Mouse (and touch drag) look, and the pad's right stick, each with its own speed and Y sense.
    float lookSensitivity = 1.f;  // 0.1 .. 5
    bool invertY = false;
    float padLookSensitivity = 1.f;  // 0.1 .. 5
    bool padInvertY = false;
    // In a level the mouse looks around without a button held (the pointer is captured while
    // playing and set free under every dialog and the pause).
    bool mouseLookAlways = true;
    bool pauseOnFocusLoss = true;
    // The GRAPHICS level: kGraphicsAuto leaves it to the game (picked from the measured frame
    // time), else 0 LOW, 1 MEDIUM, 2 HIGH.
    int graphics = kGraphicsAuto;
    // The share of the window the 3D scene is drawn at, in percent (50 .. 100); 0 AUTO lets the
    // game lower it while frames run long.
    int renderScale = 0;
    static constexpr int kGraphicsAuto = -1;
    // Draw through OpenGL ES 3.0 rather than desktop OpenGL; taken at the next start.
    bool gles = false;

    static GameOptions Load();
    // Writes every key and bumps the revision, so the front applies the change.
    void Save() const;

    // Bumped by every Save and by key rebinding: a reader that saw another number reloads.
    static uint64_t revision() { return revision_; }
    static void Touch() { ++revision_; }

    bool operator==(const GameOptions&) const = default;

  private:
    static inline uint64_t revision_ = 0;
};
