/*
 * Decodes the built-in PNG to RGBA and hands it to SDL as the window's icon.
 */
#include "app/front/WindowIcon.h"

#include <SDL.h>
#include <stb_image.h>

#include "app/front/WindowIconPng.h"

namespace front {

bool SetWindowIcon(SDL_Window* window) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(kWindowIconPng, static_cast<int>(sizeof kWindowIconPng), &w, &h, &channels, 4);
    if (!pixels) return false;
    // The surface borrows `pixels` instead of copying them, so they are freed only after it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
    stbi_image_free(pixels);
    return surface != nullptr;
}

}  // namespace front
