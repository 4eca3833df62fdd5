// A small RGBA8 image shared by UI sprites and materials; content creates them, the app uploads them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, rows top to bottom
    // Pixels kept elsewhere (the game's asset cache on disk) arrive through `fetch` when asked for,
    // and ReleasePixels lets them go again once the GPU holds its copy.
    std::function<void(Texture&)> fetch;

    // True when `pixels` holds the whole picture, fetching it first when it is kept elsewhere.
    bool EnsurePixels() {
        if (pixels.empty() && fetch) fetch(*this);
        return width > 0 && height > 0 &&
               pixels.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
    void ReleasePixels() {
        if (!fetch) return;
        pixels.clear();
        pixels.shrink_to_fit();
    }

    // A texture of one colour (placeholders, flat UI panels).
    static std::shared_ptr<Texture> Solid(std::string name, int width, int height, uint8_t r, uint8_t g,
                                          uint8_t b, uint8_t a = 255) {
        auto t = std::make_shared<Texture>();
        t->name = std::move(name);
        t->width = width > 0 ? width : 0;
        t->height = height > 0 ? height : 0;
        t->pixels.resize(static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4);
        for (size_t i = 0; i < t->pixels.size(); i += 4) {
            t->pixels[i] = r;
            t->pixels[i + 1] = g;
            t->pixels[i + 2] = b;
            t->pixels[i + 3] = a;
        }
        return t;
    }
};
using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eng
