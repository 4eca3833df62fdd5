/*
 * Saves a frame's pixels as an opaque PNG and builds a file name from the local time.
 */
#include "app/front/Png.h"

#include <stb_image_write.h>

#include <cstdio>
#include <ctime>

namespace front {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The cast makes the product a size_t, so large sizes do not overflow int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    // Screenshots are opaque: a stray alpha below 1 in the frame would show as holes in viewers.
    std::vector<uint8_t> opaque = rgba;
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    return stbi_write_png(path.c_str(), width, height, 4, opaque.data(), width * 4) != 0;
}

// The milliseconds are the remainder: 1700000000123 gives 1700000000 seconds and the ending
// "-123.png".
std::string ScreenshotFileName(int64_t unixMillis) {
    std::time_t secs = static_cast<std::time_t>(unixMillis / 1000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "screenshot-%04d%02d%02d-%02d%02d%02d-%03d.png", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(unixMillis % 1000));
    return buf;
}

}  // namespace front
