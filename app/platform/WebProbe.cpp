// What the page's script may ask the running game (the browser test, a page that wants to know):
// where a button is, and a saved value. Only in the web build; the names are those of scripts.
#include <emscripten.h>

#include <string>

#include "app/headless/Script.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

// The button's rectangle as fractions of the screen (left, top, width, height), or null when no
// single active, interactable button has that name.
extern "C" EMSCRIPTEN_KEEPALIVE const float* mechshift_button_rect(const char* name) {
    static float rect[4];
    std::string why;
    eng::Button* b = app::FindScriptButton(name, why);
    eng::UiElement e;
    if (!b || !b->IsInteractable() || !eng::UiSystem::ElementOf(b->gameObject(), e)) return nullptr;
    const eng::Vec2 screen = eng::UiSystem::screenSize();
    if (screen.x <= 0 || screen.y <= 0) return nullptr;
    rect[0] = e.screenRect.x / screen.x;
    rect[1] = e.screenRect.y / screen.y;
    rect[2] = e.screenRect.width / screen.x;
    rect[3] = e.screenRect.height / screen.y;
    return rect;
}

extern "C" EMSCRIPTEN_KEEPALIVE int mechshift_saved_int(const char* key, int fallback) {
    return eng::PlayerPrefs::GetInt(key, fallback);
}
