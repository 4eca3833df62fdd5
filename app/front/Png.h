// PNG files for screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace front {

// RGBA8 pixels, rows top first. False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// "screenshot-20240131-235959-123.png" for the local time `unixMillis`.
std::string ScreenshotFileName(int64_t unixMillis);

}  // namespace front
