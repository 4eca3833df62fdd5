// The windowed app's own settings, kept in the game's store under keys of their own ("app.…", a
// prefix no game key uses). Values out of range read as the nearest allowed value.
#pragma once

namespace front {

struct AppSettings {
    float uiScale = 1.f;           // "app.uiScale", 0.5 .. 3
    float lookSensitivity = 1.f;   // "app.lookSensitivity", 0.1 .. 5
    bool invertY = false;          // "app.invertY"
    bool pauseOnFocusLoss = true;  // "app.pauseOnFocusLoss"
    int frameCap = 60;             // "app.frameCap", frames per second; 0 none, else 15 .. 1000
    bool vsync = true;             // "app.vsync"

    static AppSettings Load();
    // Writes every key (each set is durable at once).
    void Save() const;
};

}  // namespace front
