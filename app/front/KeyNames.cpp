/*
 * Translates between SDL scan codes, the lower-case names used for bindings, and the labels of the
 * active keyboard layout.
 */
#include "app/front/KeyNames.h"

#include <SDL.h>

#include <cctype>

namespace front {

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string PhysicalKeyName(int sdlScancode) {
    // SDL_NUM_SCANCODES is a count, so it is itself out of range.
    if (sdlScancode <= SDL_SCANCODE_UNKNOWN || sdlScancode >= SDL_NUM_SCANCODES) return "";
    return Lower(SDL_GetScancodeName(static_cast<SDL_Scancode>(sdlScancode)));
}

std::string LayoutKeyLabel(const std::string& physicalName) {
    SDL_Scancode code = SDL_GetScancodeFromName(physicalName.c_str());
    if (code == SDL_SCANCODE_UNKNOWN) return physicalName;
    SDL_Keycode sym = SDL_GetKeyFromScancode(code);
    const char* name = sym != SDLK_UNKNOWN ? SDL_GetKeyName(sym) : "";
    // Lower copies the text at once, as SDL may reuse the name's buffer on its next call.
    return name && name[0] ? Lower(name) : physicalName;
}

}  // namespace front
