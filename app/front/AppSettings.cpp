/*
 * Loads the front's settings from PlayerPrefs and writes them back under the same app.* keys. Load
 * corrects what it reads, while Save stores the fields as they stand, so ranges are enforced on
 * the next Load.
 */
#include "app/front/AppSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/store/PlayerPrefs.h"

namespace front {

namespace {

// The finite test comes first because clamping NaN gives NaN back; a stored NaN or infinity
// becomes the default.
float ClampedFloat(const char* key, float def, float lo, float hi) {
    float v = eng::PlayerPrefs::GetFloat(key, def);
    return std::isfinite(v) ? std::clamp(v, lo, hi) : def;
}

}  // namespace

AppSettings AppSettings::Load() {
    using eng::PlayerPrefs;
    AppSettings d, s;
    s.uiScale = ClampedFloat("app.uiScale", d.uiScale, 0.5f, 3.f);
    s.lookSensitivity = ClampedFloat("app.lookSensitivity", d.lookSensitivity, 0.1f, 5.f);
    s.invertY = PlayerPrefs::GetInt("app.invertY", d.invertY) != 0;
    s.pauseOnFocusLoss = PlayerPrefs::GetInt("app.pauseOnFocusLoss", d.pauseOnFocusLoss) != 0;
    // Zero or less means no cap; anything else is held to 15..1000, so 5 loads as 15.
    int cap = PlayerPrefs::GetInt("app.frameCap", d.frameCap);
    s.frameCap = cap <= 0 ? 0 : std::clamp(cap, 15, 1000);
    s.vsync = PlayerPrefs::GetInt("app.vsync", d.vsync) != 0;
    return s;
}

void AppSettings::Save() const {
    using eng::PlayerPrefs;
    PlayerPrefs::SetFloat("app.uiScale", uiScale);
    PlayerPrefs::SetFloat("app.lookSensitivity", lookSensitivity);
    PlayerPrefs::SetInt("app.invertY", invertY);
    PlayerPrefs::SetInt("app.pauseOnFocusLoss", pauseOnFocusLoss);
    PlayerPrefs::SetInt("app.frameCap", frameCap);
    PlayerPrefs::SetInt("app.vsync", vsync);
}

}  // namespace front
