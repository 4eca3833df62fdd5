// TrueType text for the UI: glyph atlases baked with stb_truetype per pixel size, and the layout of a
// label into positioned glyph quads (line wrapping, horizontal and vertical alignment).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace front {

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels, y down
    float u0, v0, u1, v1;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextBox {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, y down
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
    bool wrap = true;
    float lineSpacing = 1.f;
};

class Font {
  public:
    // Nullptr with `error` set when the file is missing or not a TrueType font.
    static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
    ~Font();

    struct Atlas {
        int pixelSize = 0;
        int width = 0, height = 0;
        std::vector<uint8_t> coverage;  // one byte a texel, rows top first; emptied once uploaded
        float ascent = 0, descent = 0, lineGap = 0;
        unsigned textureId = 0;  // set by whoever uploads it
    };

    // Baked on first use; sizes are whole pixels from 4 to 256.
    Atlas& AtlasFor(int pixelSize);
    float LineHeight(int pixelSize);
    // Width of the widest line of `utf8` at that size.
    float Measure(const std::string& utf8, int pixelSize);
    // The quads of `utf8` laid out in `box`; returns the number of lines.
    int Layout(const std::string& utf8, int pixelSize, const TextBox& box, std::vector<GlyphQuad>& out);
    // Every atlas baked so far (the UI painter drops their textures with the GL context).
    std::map<int, Atlas>& atlases() { return atlases_; }

  private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::map<int, Atlas> atlases_;
};

// Codepoints of a UTF-8 string; malformed bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& s);

}  // namespace front
