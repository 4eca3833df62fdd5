/*
 * Bakes glyph atlases from a memory-mapped TrueType file with stb_truetype and lays text out as
 * textured quads. Load parses the face; AtlasFor then renders one coverage bitmap for each pixel
 * size asked for and records where the glyphs sit in it. Measure and Layout decode UTF-8, break
 * the codepoints into lines by the glyphs' advances and read the same records. Both go through
 * AtlasFor first, since it fills the glyph table of a size, and atlases and glyph tables share the
 * clamped size as their key.
 */
#include "app/front/Font.h"

#include <fcntl.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>

namespace front {

namespace {

// Beyond ASCII and Latin-1: the punctuation and symbols that texts are likely to carry.
const int kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,
                                0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2713, 0xFFFD};
// Also the last entry of kExtraCodepoints, so that each baked size has a glyph to fall back on.
constexpr uint32_t kReplacement = 0xFFFD;

// The face's file mapped read-only: only the tables and glyphs the atlases read become resident
// (a few hundred kilobytes of a face's megabyte), and the pages stay the file's to share.
class MappedFile {
  public:
    MappedFile() = default;
    ~MappedFile() {
        if (data_) munmap(data_, size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False when the file cannot be opened.
    bool Open(const std::string& path) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                data_ = p;
                size_ = static_cast<size_t>(st.st_size);
            }
        }
        // The mapping stays valid after its descriptor is closed.
        close(fd);
        return true;  // an empty or unreadable file leaves no data, which no face parses from
    }
    const unsigned char* data() const { return static_cast<const unsigned char*>(data_); }
    size_t size() const { return size_; }

  private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace

// stbtt_fontinfo keeps a pointer into the font data, so the mapping has to live as long as info
// does. The outer key of glyphs is the clamped pixel size.
struct Font::Impl {
    MappedFile file;
    stbtt_fontinfo info;
    std::map<int, std::unordered_map<uint32_t, stbtt_packedchar>> glyphs;
};

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::unique_ptr<Font> font(new Font);
    font->impl_ = std::make_unique<Impl>();
    if (!font->impl_->file.Open(path)) {
        error = "cannot open font " + path;
        return nullptr;
    }
    const unsigned char* d = font->impl_->file.data();
    // A mapping of 12 bytes or less, or none at all, gives -1 without stb_truetype reading it.
    // Index 0 picks the first face when the file is a collection.
    int offset = font->impl_->file.size() > 12 ? stbtt_GetFontOffsetForIndex(d, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, d, offset)) {
        error = "not a TrueType font: " + path;
        return nullptr;
    }
    return font;
}

// Returned references stay good while further sizes are baked, because std::map does not move its
// elements.
Font::Atlas& Font::AtlasFor(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto it = atlases_.find(pixelSize);
    if (it != atlases_.end()) return it->second;

    Atlas atlas;
    atlas.pixelSize = pixelSize;
    float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelSize));
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    atlas.ascent = ascent * scale;
    // stb_truetype reports the descent as negative below the baseline; the atlas keeps it
    // positive, so that ascent + descent is the height of a line without its gap.
    atlas.descent = -descent * scale;
    atlas.lineGap = gap * scale;

    std::vector<stbtt_packedchar> ascii(95), latin(96), extra(std::size(kExtraCodepoints));
    stbtt_pack_range ranges[3] = {};
    // Codepoints 32 to 126 here and 160 to 255 next; the gap between holds only control codes,
    // which fall to the replacement glyph.
    ranges[0] = {static_cast<float>(pixelSize), 32, nullptr, 95, ascii.data(), 0, 0};
    ranges[1] = {static_cast<float>(pixelSize), 160, nullptr, 96, latin.data(), 0, 0};
    ranges[2] = {static_cast<float>(pixelSize),
                 0,
                 const_cast<int*>(kExtraCodepoints),
                 static_cast<int>(std::size(kExtraCodepoints)),
                 extra.data(),
                 0,
                 0};

    // The smallest square (in steps of 64 texels) the glyphs pack into, found by packing their boxes
    // alone; the glyphs are drawn once, into that. An atlas lives in the GPU's memory for the whole
    // run, one for each text size on screen, so a loose one costs megabytes.
    const int glyphCount = 95 + 96 + static_cast<int>(std::size(kExtraCodepoints));
    std::vector<stbrp_rect> rects(static_cast<size_t>(glyphCount));
    stbtt_pack_context pc;
    // Tries one side length with no bitmap attached. Success leaves pc open, holding the stride
    // and padding that the rendering below needs; a failed try closes it so the next can begin
    // afresh.
    auto packInto = [&](int side) {
        stbtt_PackBegin(&pc, nullptr, side, side, 0, 1, nullptr);
        int n = stbtt_PackFontRangesGatherRects(&pc, &impl_->info, ranges, 3, rects.data());
        stbtt_PackFontRangesPackRects(&pc, rects.data(), n);
        bool all =
            std::all_of(rects.begin(), rects.begin() + n, [](const stbrp_rect& r) { return r.was_packed; });
        if (!all) stbtt_PackEnd(&pc);
        return all;
    };
    size_t area = 0;
    stbtt_PackBegin(&pc, nullptr, 64, 64, 0, 1, nullptr);
    int n = stbtt_PackFontRangesGatherRects(&pc, &impl_->info, ranges, 3, rects.data());
    stbtt_PackEnd(&pc);
    for (int i = 0; i < n; ++i)
        area += static_cast<size_t>(rects[static_cast<size_t>(i)].w) * rects[static_cast<size_t>(i)].h;
    // Rounds the square root up to a multiple of 64, at least 128: an area of 40000 gives 200,
    // then (200 + 63) / 64 * 64 = 256.
    int side = std::max(128, (static_cast<int>(std::sqrt(static_cast<double>(area))) + 63) / 64 * 64);
    while (side < 4096 && !packInto(side)) side += 64;
    if (side >= 4096) {
        side = 4096;
        packInto(side);  // what does not fit at the largest size is drawn as missing
    }
    atlas.width = atlas.height = side;
    atlas.coverage.assign(static_cast<size_t>(side) * side, 0);
    // Packing ran without pixels; the bitmap is attached only now that its size is known.
    pc.pixels = atlas.coverage.data();
    stbtt_PackFontRangesRenderIntoRects(&pc, &impl_->info, ranges, 3, rects.data());
    stbtt_PackEnd(&pc);
    auto& map = impl_->glyphs[pixelSize];
    for (int i = 0; i < 95; ++i) map[32 + i] = ascii[i];
    for (int i = 0; i < 96; ++i) map[160 + i] = latin[i];
    for (size_t i = 0; i < std::size(kExtraCodepoints); ++i) map[kExtraCodepoints[i]] = extra[i];
    return atlases_.emplace(pixelSize, std::move(atlas)).first->second;
}

float Font::LineHeight(int pixelSize) {
    const Atlas& a = AtlasFor(pixelSize);
    return a.ascent + a.descent + a.lineGap;
}

namespace {

struct Line {
    std::vector<uint32_t> cps;
    float width = 0;
};

}  // namespace

static const stbtt_packedchar* Find(const std::unordered_map<uint32_t, stbtt_packedchar>& map, uint32_t cp) {
    auto it = map.find(cp);
    if (it == map.end()) it = map.find(kReplacement);
    return it == map.end() ? nullptr : &it->second;
}

// Splits at '\n' and, when maxWidth is above 0, wraps at the last space, or in front of the
// overflowing glyph when the line has none. With glyphs 10 wide and maxWidth 50, "abc defg"
// overflows at 'e': the line is cut back to "abc" (30), 'd' moves down, and the second line ends
// as "defg" (40). The result has at least one line, even for no text.
static std::vector<Line> BreakLines(const std::vector<uint32_t>& cps,
                                    const std::unordered_map<uint32_t, stbtt_packedchar>& map,
                                    float maxWidth) {
    auto advance = [&](uint32_t cp) {
        const stbtt_packedchar* g = Find(map, cp);
        return g ? g->xadvance : 0.f;
    };
    std::vector<Line> lines(1);
    size_t lastSpace = std::string::npos;  // index in the current line's cps
    float widthAtSpace = 0;
    for (uint32_t cp : cps) {
        if (cp == '\r') continue;
        if (cp == '\n') {
            lines.emplace_back();
            lastSpace = std::string::npos;
            continue;
        }
        Line& line = lines.back();
        float a = advance(cp);
        // A space never forces a wrap, and a line holding nothing takes its glyph however wide, so
        // a box narrower than one glyph still makes progress.
        if (maxWidth > 0 && cp != ' ' && line.width + a > maxWidth && !line.cps.empty()) {
            Line next;
            if (lastSpace != std::string::npos) {
                next.cps.assign(line.cps.begin() + static_cast<long>(lastSpace) + 1, line.cps.end());
                line.cps.resize(lastSpace);
                line.width = widthAtSpace;
                for (uint32_t c : next.cps) next.width += advance(c);
            }
            lines.push_back(std::move(next));
            lastSpace = std::string::npos;
        }
        // Fetched again, since push_back may have moved the lines and left the reference above
        // dangling.
        Line& cur = lines.back();
        if (cp == ' ') {
            if (cur.cps.empty() && lines.size() > 1 && maxWidth > 0)
                continue;  // no leading space after a wrap
            lastSpace = cur.cps.size();
            widthAtSpace = cur.width;
        }
        cur.cps.push_back(cp);
        cur.width += a;
    }
    return lines;
}

float Font::Measure(const std::string& utf8, int pixelSize) {
    AtlasFor(pixelSize);
    // The table is looked up with the clamped size that AtlasFor used; the raw size could index an
    // empty one. A maxWidth of 0 leaves only '\n' to break lines.
    auto lines = BreakLines(DecodeUtf8(utf8), impl_->glyphs[std::clamp(pixelSize, 4, 256)], 0);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    return w;
}

// Appends to out without clearing it, so several labels can share one batch. Empty text still
// counts as one line.
int Font::Layout(const std::string& utf8, int pixelSize, const TextBox& box, std::vector<GlyphQuad>& out) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    const Atlas& atlas = AtlasFor(pixelSize);
    const auto& map = impl_->glyphs[pixelSize];
    auto lines = BreakLines(DecodeUtf8(utf8), map, box.wrap ? box.width : 0);
    float lineHeight = (atlas.ascent + atlas.descent + atlas.lineGap) * box.lineSpacing;
    // Two lines with ascent 15, descent 5, no gap and spacing 1 give 20 * 1 + 20 = 40; centred in
    // a box 100 high they start 30 down, with baselines at 45 and 65.
    float total = lineHeight * static_cast<float>(lines.size() - 1) + atlas.ascent + atlas.descent;
    float top = box.y;
    if (box.v == VAlign::Middle) top += (box.height - total) * 0.5f;
    if (box.v == VAlign::Bottom) top += box.height - total;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float x = box.x;
        if (box.h == HAlign::Center) x += (box.width - line.width) * 0.5f;
        if (box.h == HAlign::Right) x += box.width - line.width;
        // Whole pixels keep small text sharp.
        x = std::round(x);
        float y = std::round(top + atlas.ascent + lineHeight * static_cast<float>(i));
        for (uint32_t cp : line.cps) {
            const stbtt_packedchar* g = Find(map, cp);
            if (!g) continue;
            if (cp != ' ') {
                GlyphQuad q;
                q.x0 = x + g->xoff;
                q.y0 = y + g->yoff;
                q.x1 = x + g->xoff2;
                q.y1 = y + g->yoff2;
                q.u0 = g->x0 / static_cast<float>(atlas.width);
                q.v0 = g->y0 / static_cast<float>(atlas.height);
                q.u1 = g->x1 / static_cast<float>(atlas.width);
                q.v1 = g->y1 / static_cast<float>(atlas.height);
                out.push_back(q);
            }
            x += g->xadvance;
        }
    }
    return static_cast<int>(lines.size());
}

// A bad lead byte, a sequence cut off by the end or a wrong continuation byte yields one
// replacement and skips a single byte, so decoding picks up again at the next valid lead.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: E2 82 AC has extra 2, so 0xE2 & 0x0F = 2,
        // and the loop takes that to 0x82, then 0x20AC.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace front
