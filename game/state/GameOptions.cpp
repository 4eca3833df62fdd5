#include "game/state/GameOptions.h"

#include <algorithm>
#include <cmath>

#include "engine/store/PlayerPrefs.h"
#include "game/state/SaveKeys.h"

namespace {

// std::clamp lets a NaN through, because its comparisons are all false, so a stored value that is
// not finite gives the default. That includes an infinity, which does not go to the nearest bound.
float ClampedFloat(const char* key, float def, float lo, float hi) {
    float v = eng::PlayerPrefs::GetFloat(key, def);
    return std::isfinite(v) ? std::clamp(v, lo, hi) : def;
}

bool Flag(const char* key, bool def) {
    return eng::PlayerPrefs::GetInt(key, def ? 1 : 0) != 0;
}

// Only a value that changed costs a store write (a missing key reads as a value unlike `v`).
void PutInt(const char* key, int v) {
    // For v = 60 a missing key reads as -61, so it is written.
    if (eng::PlayerPrefs::GetInt(key, ~v) != v) eng::PlayerPrefs::SetInt(key, v);
}

void PutFloat(const char* key, float v) {
    // NAN is unequal to every number, so a missing key is always written.
    if (eng::PlayerPrefs::GetFloat(key, NAN) != v) eng::PlayerPrefs::SetFloat(key, v);
}

}  // namespace

GameOptions GameOptions::Load() {
    using eng::PlayerPrefs;
    GameOptions d, s;
    s.fullscreen = Flag(SaveKeys::appFullscreen, d.fullscreen);
    s.windowWidth = std::clamp(PlayerPrefs::GetInt(SaveKeys::appWindowWidth, d.windowWidth), 640, 16384);
    s.windowHeight = std::clamp(PlayerPrefs::GetInt(SaveKeys::appWindowHeight, d.windowHeight), 360, 16384);
    s.vsync = Flag(SaveKeys::appVsync, d.vsync);
    int cap = PlayerPrefs::GetInt(SaveKeys::appFrameCap, d.frameCap);
    s.frameCap = cap <= 0 ? 0 : std::clamp(cap, 15, 1000);
    s.uiScale = ClampedFloat(SaveKeys::appUiScale, d.uiScale, 0.5f, 3.f);
    s.lookSensitivity = ClampedFloat(SaveKeys::appLookSensitivity, d.lookSensitivity, 0.1f, 5.f);
    s.invertY = Flag(SaveKeys::appInvertY, d.invertY);
    s.padLookSensitivity = ClampedFloat(SaveKeys::appPadLookSensitivity, d.padLookSensitivity, 0.1f, 5.f);
    s.padInvertY = Flag(SaveKeys::appPadInvertY, d.padInvertY);
    s.mouseLookAlways = Flag(SaveKeys::appMouseLookAlways, d.mouseLookAlways);
    s.pauseOnFocusLoss = Flag(SaveKeys::appPauseOnFocusLoss, d.pauseOnFocusLoss);
    int g = PlayerPrefs::GetInt(SaveKeys::appGraphics, d.graphics);
    s.graphics = g < 0 ? kGraphicsAuto : std::min(g, 2);
    int scale = PlayerPrefs::GetInt(SaveKeys::appRenderScale, d.renderScale);
    s.renderScale = scale <= 0 ? 0 : std::clamp(scale, 50, 100);
    s.gles = Flag(SaveKeys::appGles, d.gles);
    return s;
}

void GameOptions::Save() const {
    PutInt(SaveKeys::appFullscreen, fullscreen);
    PutInt(SaveKeys::appWindowWidth, windowWidth);
    PutInt(SaveKeys::appWindowHeight, windowHeight);
    PutInt(SaveKeys::appVsync, vsync);
    PutInt(SaveKeys::appFrameCap, frameCap);
    PutFloat(SaveKeys::appUiScale, uiScale);
    PutFloat(SaveKeys::appLookSensitivity, lookSensitivity);
    PutInt(SaveKeys::appInvertY, invertY);
    PutFloat(SaveKeys::appPadLookSensitivity, padLookSensitivity);
    PutInt(SaveKeys::appPadInvertY, padInvertY);
    PutInt(SaveKeys::appMouseLookAlways, mouseLookAlways);
    PutInt(SaveKeys::appPauseOnFocusLoss, pauseOnFocusLoss);
    PutInt(SaveKeys::appGraphics, graphics);
    PutInt(SaveKeys::appRenderScale, renderScale);
    PutInt(SaveKeys::appGles, gles);
    Touch();
}
