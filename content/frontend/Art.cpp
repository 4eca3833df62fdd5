#include "content/frontend/Art.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "content/services/AssetCache.h"
#include "engine/core/Log.h"

namespace content::art {

using eng::Color;
using eng::Vec2;
using eng::Vec4;

namespace {

constexpr const char* kCacheFile = "art.cache";

// Pictures drawn in this run wait here, out of memory, until the asset cache is written: a build
// that draws a hundred of them would otherwise hold them all at once. The file has no name (it is
// unlinked as soon as it is open), so nothing is left behind by a run that stops early.
class Draft {
  public:
    // The file has no name, so closing it gives its disk space back. The Store and the fetch
    // function of each picture in it share the draft, so this happens when the last of them lets
    // go.
    ~Draft() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Returns null when the file cannot be created; the picture then stays in memory.
    static std::shared_ptr<Draft> Open() {
        const std::string& dir = AssetCache::Directory();
        // A failure here isn't reported on its own, as the open below then fails too.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        static std::atomic<unsigned> serial{0};
        // The process id and the serial number keep the names apart between programs and between
        // drafts of one run, and O_EXCL refuses a file that is already there.
        const std::string path =
            dir + "/" + kCacheFile + ".draft." + std::to_string(::getpid()) + "." + std::to_string(serial++);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return nullptr;
        ::unlink(path.c_str());
        auto draft = std::make_shared<Draft>();
        draft->fd_ = fd;
        return draft;
    }
    // Where the bytes went, or false when the disk refused them (the picture then stays in memory).
    bool Put(const std::vector<uint8_t>& bytes, uint64_t& at) {
        // end_ moves on only after all the bytes are written, so the next picture overwrites what
        // a failed write left behind.
        at = end_;
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t w =
                ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(at + done));
            // A signal can interrupt the call before anything is written, which is no failure. A
            // short write goes round again for the rest, while a result of 0 counts as failure,
            // since the loop would otherwise never end.
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            done += static_cast<size_t>(w);
        }
        end_ += bytes.size();
        return true;
    }
    // The caller sizes `out` first; its size is the number of bytes to read. Reaching the end of
    // the file early counts as failure.
    bool Get(uint64_t at, std::vector<uint8_t>& out) const {
        size_t done = 0;
        while (done < out.size()) {
            ssize_t r = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(at + done));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            done += static_cast<size_t>(r);
        }
        return true;
    }

  private:
    int fd_ = -1;
    uint64_t end_ = 0;
};

// A picture not drawn yet: it is drawn the first time its pixels are asked for (a headless run never
// asks, a window asks for what it shows), then kept in the draft, so asking again reads it back.
struct Lazy {
    std::function<eng::TexturePtr()> draw;
    bool drawn = false;
    std::shared_ptr<Draft> draft;  // where it was put once drawn, if it was
    uint64_t at = 0;
};

struct Store {
    std::map<std::string, eng::TexturePtr> pictures;
    // The pictures made in this run, drawn or still waiting to be.
    std::map<std::string, std::shared_ptr<Lazy>> lazy;
    std::shared_ptr<Draft> draft;  // opened by the first picture drawn with an asset cache to write
    // How to draw a picture read from the asset cache again, should its bytes there be damaged.
    std::map<std::string, std::function<eng::TexturePtr()>> redraw;
    // The pictures whose pixels are in the draft now (until a write moves them to the asset cache).
    std::vector<eng::TexturePtr> spilt;
    bool noDrafts = false;  // the disk ran short in this run: pictures stay in memory
    bool read = false;      // the asset cache has been looked at
    bool drawn = false;     // something was drawn since it was read or written
};

Store& TheStore() {
    static Store store;
    return store;
}

// Makes the function that loads item i of an opened asset cache file. It shares ownership of the
// file, which therefore stays open as long as a picture may still need it.
std::function<void(eng::Texture&)> Fetcher(std::shared_ptr<const AssetCache::File> file, size_t i) {
    return [file = std::move(file), i](eng::Texture& texture) {
        if (file->Load(i, texture.pixels)) return;
        // Damaged on disk: drawn again as it was first made, and the file is written anew with it.
        Store& store = TheStore();
        // There is a way to redraw only if the picture has been asked for in this run, since
        // Cached supplies it. It calls the drawing function directly, so the Store's entry stays
        // the same texture.
        auto redraw = store.redraw.find(file->items()[i].key);
        if (redraw != store.redraw.end()) {
            eng::TexturePtr fresh = redraw->second();
            // The texture keeps its width and height, so only pixels of the same size can replace
            // the lost ones.
            if (fresh->width == texture.width && fresh->height == texture.height) {
                texture.pixels = std::move(fresh->pixels);
                // Makes the next StoreCache write the file again with the good pixels.
                store.drawn = true;
                return;
            }
        }
        // With nothing to draw it from, the picture becomes fully transparent but keeps the right
        // number of bytes.
        texture.pixels.assign(static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4,
                              0);
    };
}

// Pictures from the asset cache: "name WxH" and the pixels, which stay on disk until the front end
// uploads the picture (and go again after). A picture that does not fit its size makes the whole
// file suspect, so all of them are drawn again.
void ReadStored(Store& store) {
    // Set before the file is opened, so a missing file is not looked for again at each picture.
    store.read = true;
    auto file = AssetCache::Open(kCacheFile);
    if (!file) return;
    // Gathered apart and merged only at the end, so one bad picture leaves none of the file's
    // pictures in the Store.
    std::map<std::string, eng::TexturePtr> stored;
    for (size_t i = 0; i < file->items().size(); ++i) {
        const AssetCache::File::Item& item = file->items()[i];
        auto t = std::make_shared<eng::Texture>();
        std::istringstream meta(item.meta);
        char x = 0;
        // "panel 100x50" gives the name panel, width 100, the letter x and height 50, which has to
        // come with 20000 bytes at 4 a pixel. The name ends at the first space, so it cannot
        // contain one.
        meta >> t->name >> t->width >> x >> t->height;
        if (!meta || x != 'x' || t->width <= 0 || t->height <= 0 ||
            item.size != static_cast<uint64_t>(t->width) * static_cast<uint64_t>(t->height) * 4) {
            eng::Log::Warning(std::string("asset cache ") + kCacheFile + ": picture " + item.key +
                              " does not fit its size; drawing the pictures again");
            // Has the next StoreCache replace the bad file.
            store.drawn = true;
            return;
        }
        t->fetch = Fetcher(file, i);
        stored[item.key] = std::move(t);
    }
    // A key that is already in the Store keeps its present picture.
    store.pictures.merge(stored);
}

// After a write, the pictures drawn in this run are read from the new file when needed, like the
// others.
void KeepOnDisk(Store& store) {
    auto file = AssetCache::Open(kCacheFile);
    if (!file) return;
    for (size_t i = 0; i < file->items().size(); ++i) {
        auto it = store.pictures.find(file->items()[i].key);
        if (it == store.pictures.end()) continue;
        eng::Texture& t = *it->second;
        if (file->items()[i].size != static_cast<uint64_t>(t.width) * static_cast<uint64_t>(t.height) * 4)
            continue;
        // Pictures from the old file or the draft are read from the new one too, so both can go.
        t.fetch = Fetcher(file, i);
        t.ReleasePixels();
        store.lazy.erase(it->first);
    }
    store.draft.reset();
    store.spilt.clear();
}

// The disk is short of room: every picture in the draft comes back into memory and the draft goes,
// giving its space back to the saved progress. No draft is opened again in this run.
void GiveUpDrafts(Store& store) {
    if (!store.noDrafts)
        eng::Log::Warning("art: the disk is nearly full; pictures drawn in this run stay in memory");
    store.noDrafts = true;
    for (const eng::TexturePtr& t : store.spilt) {
        t->EnsurePixels();
        t->fetch = nullptr;
    }
    store.spilt.clear();
    for (auto& [key, lazy] : store.lazy) lazy->draft.reset();
    store.draft.reset();
}

// A picture drawn for the first time: its pixels go to the draft, so that after the front end has
// uploaded it (and let the pixels go) it is read back rather than drawn again.
void Keep(Store& store, const std::string& key, Lazy& lazy, const eng::Texture& t) {
    const size_t size = static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4;
    if (AssetCache::Directory().empty() || store.noDrafts || size == 0 || t.pixels.size() != size) return;
    if (!AssetCache::HasRoomFor(size)) return GiveUpDrafts(store);
    if (!store.draft) store.draft = Draft::Open();
    if (!store.draft) return;
    uint64_t at = 0;
    if (!store.draft->Put(t.pixels, at)) return GiveUpDrafts(store);
    lazy.draft = store.draft;
    lazy.at = at;
    if (auto it = store.pictures.find(key); it != store.pictures.end()) store.spilt.push_back(it->second);
}

void Bring(const std::shared_ptr<Lazy>& lazy, const std::string& key, eng::Texture& texture) {
    if (lazy->draft && texture.width > 0 && texture.height > 0) {
        texture.pixels.resize(static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4);
        if (lazy->draft->Get(lazy->at, texture.pixels)) return;
        eng::Log::Warning("art: cannot read back " + key + "; drawing it again");
    }
    eng::TexturePtr fresh = lazy->draw();
    texture.name = fresh->name;
    texture.width = fresh->width;
    texture.height = fresh->height;
    texture.pixels = std::move(fresh->pixels);
    if (lazy->drawn) return;
    lazy->drawn = true;
    Store& store = TheStore();
    store.drawn = true;
    Keep(store, key, *lazy, texture);
}

template <class F>
eng::TexturePtr Cached(const std::string& key, F&& draw) {
    Store& store = TheStore();
    if (!store.read) ReadStored(store);
    if (auto it = store.pictures.find(key); it != store.pictures.end()) {
        if (it->second->fetch && !store.redraw.count(key)) store.redraw.emplace(key, draw);
        return it->second;
    }
    // Not drawn until it is needed: a scene build only names its pictures.
    auto lazy = std::make_shared<Lazy>();
    lazy->draw = draw;
    auto t = std::make_shared<eng::Texture>();
    t->fetch = [lazy, key](eng::Texture& texture) { Bring(lazy, key, texture); };
    store.pictures[key] = t;
    store.lazy[key] = lazy;
    store.redraw.emplace(key, draw);
    return t;
}

// A number as a stream writes it by default (six significant digits), without a stream: the keys
// are made for every picture of every scene build, and they name the pictures in the asset cache.
void AppendNumber(std::string& out, float v) {
    char buf[32];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::general, 6);
    out.append(buf, ec == std::errc() ? end : buf);
#else
    // A library without float to_chars (the web build's): printf's %g is the same text.
    int n = std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
    out.append(buf, n > 0 && n < static_cast<int>(sizeof buf) ? static_cast<size_t>(n) : 0);
#endif
}

std::string Key(const char* kind, std::initializer_list<float> values) {
    std::string s = kind;
    for (float v : values) {
        s += ':';
        AppendNumber(s, v);
    }
    return s;
}

std::string Key(const Color& c) {
    std::string s;
    for (float v : {c.r, c.g, c.b, c.a}) {
        if (!s.empty()) s += ',';
        AppendNumber(s, v);
    }
    return s;
}

// The distance functions work on plain floats: they run once per pixel of every shape, and the
// pictures are drawn while the scene loads.
float RoundBoxDistance(Vec2 p, Vec2 center, Vec2 half, float radius) {
    // Negative inside, zero on the edge and positive outside. The radius is held to half the
    // shorter side, so a 100 by 20 box with radius 30 gets 10 and becomes a pill. The box is
    // shrunk by the radius, measured to, and grown again by subtracting it: 60 to the right of
    // that pill's centre, qx is 60 - 40 = 20 and the result 10.
    radius = std::min(radius, std::min(half.x, half.y));
    float qx = std::abs(p.x - center.x) - (half.x - radius);
    float qy = std::abs(p.y - center.y) - (half.y - radius);
    float ox = qx > 0.f ? qx : 0.f, oy = qy > 0.f ? qy : 0.f;
    float inside = qx > qy ? qx : qy;
    return std::sqrt(ox * ox + oy * oy) + (inside < 0.f ? inside : 0.f) - radius;
}

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Signed distance to a simple polygon (negative inside), by edge distance and the winding rule.
float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
    // Keeps the smallest squared distance to any edge and takes the root once at the end. The sign
    // flips at each edge that crosses the point's height on one side of it, so an odd number of
    // crossings means inside. Either winding direction works.
    float dx0 = p.x - v[0].x, dy0 = p.y - v[0].y;
    float d = dx0 * dx0 + dy0 * dy0;
    float s = 1.f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = p.x - v[i].x, wy = p.y - v[i].y;
        // Clamping holds the nearest point to the edge's ends. Neighbouring corners must differ,
        // or this divides by zero.
        float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
        float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        // One comparison includes equality and the other doesn't, so a corner at exactly the
        // point's height isn't counted for both of its edges.
        bool above = p.y >= v[i].y;
        bool below = p.y < v[j].y;
        bool left = ex * wy > ey * wx;
        if ((above && below && left) || (!above && !below && !left)) s = -s;
    }
    return s * std::sqrt(d);
}

// Returns x, y, width and height with 2 pixels to spare on each side, so that the soft edge isn't
// cut off. Corners from (10, 10) to (50, 40) give {8, 8, 44, 34}. Needs at least one point.
Vec4 PolygonBounds(const std::vector<Vec2>& points) {
    Vec2 lo = points[0], hi = points[0];
    for (const Vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x - 2, lo.y - 2, hi.x - lo.x + 4, hi.y - lo.y + 4};
}

}  // namespace

// Takes 0xRRGGBB: 0xE09A00 gives red 224 / 255 = 0.88, green 154 / 255 = 0.60 and blue 0.
Color Hex(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.f, static_cast<float>((rgb >> 8) & 255) / 255.f,
            static_cast<float>(rgb & 255) / 255.f, alpha};
}

// A factor below 1 darkens and one above 1 lightens, up to full strength in each channel. The
// alpha is kept.
Color Shade(Color c, float f) {
    return {std::clamp(c.r * f, 0.f, 1.f), std::clamp(c.g * f, 0.f, 1.f), std::clamp(c.b * f, 0.f, 1.f), c.a};
}

// Blends the alpha as well. t is not clamped here, so callers keep it within 0..1.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A size below 1 becomes 1. The buffer is sized from width_ and height_, so they have to be
// declared before it. It starts fully transparent.
Painter::Painter(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      rgba_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0.f) {}

// Lays c over the pixel, with colours stored unmultiplied by their alpha. White at alpha 0.5 over
// opaque black gives 0.5 grey at alpha 1, while over an empty pixel it stays white at alpha 0.5. x
// and y must lie inside the picture, as they are not checked.
void Painter::Blend(int x, int y, Color c, float coverage) {
    float* px = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    float a = c.a * coverage;
    if (a <= 0.f) return;
    float outA = a + px[3] * (1.f - a);
    if (outA <= 0.f) return;
    px[0] = (c.r * a + px[0] * px[3] * (1.f - a)) / outA;
    px[1] = (c.g * a + px[1] * px[3] * (1.f - a)) / outA;
    px[2] = (c.b * a + px[2] * px[3] * (1.f - a)) / outA;
    px[3] = outA;
}

void Painter::RoundRect(float x, float y, float w, float h, float radius, Color color) {
    Vec2 c(x + w / 2, y + h / 2), half(w / 2, h / 2);
    Fill([=](Vec2 p) { return RoundBoxDistance(p, c, half, radius); }, color, {x, y, w, h});
}

void Painter::RoundRectGradient(float x, float y, float w, float h, float radius, Color top, Color bottom) {
    Vec2 c(x + w / 2, y + h / 2), half(w / 2, h / 2);
    // The colour runs from `top` at y to `bottom` at y + h. Using at least 1 for the height avoids
    // dividing by zero on an empty rectangle.
    Fill([=](Vec2 p) { return RoundBoxDistance(p, c, half, radius); },
         [=](Vec2 p) { return Mix(top, bottom, std::clamp((p.y - y) / std::max(h, 1.f), 0.f, 1.f)); },
         {x, y, w, h});
}

void Painter::Circle(float cx, float cy, float radius, Color color) {
    Vec2 c(cx, cy);
    Fill([=](Vec2 p) { return Length(p.x - c.x, p.y - c.y) - radius; }, color,
         {cx - radius, cy - radius, 2 * radius, 2 * radius});
}

void Painter::Ring(float cx, float cy, float radius, float thickness, Color color) {
    Vec2 c(cx, cy);
    // The radius is that of the middle of the band: radius 46 and thickness 4 cover 44 to 48.
    float outer = radius + thickness / 2;
    Fill([=](Vec2 p) { return std::abs(Length(p.x - c.x, p.y - c.y) - radius) - thickness / 2; }, color,
         {cx - outer, cy - outer, 2 * outer, 2 * outer});
}

void Painter::Capsule(Vec2 a, Vec2 b, float radius, Color color) {
    Vec2 lo = glm::min(a, b) - Vec2(radius), hi = glm::max(a, b) + Vec2(radius);
    Fill(
        [=](Vec2 p) {
            float pax = p.x - a.x, pay = p.y - a.y, bax = b.x - a.x, bay = b.y - a.y;
            // Finds the nearest place on the line from a to b, held to its ends, which makes the
            // round caps. The small minimum lets a and b coincide, giving a circle.
            float h = std::clamp((pax * bax + pay * bay) / std::max(bax * bax + bay * bay, 1e-6f), 0.f, 1.f);
            return Length(pax - bax * h, pay - bay * h) - radius;
        },
        color, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
}

void Painter::Polygon(const std::vector<Vec2>& points, Color color) {
    // Also keeps an empty list away from PolygonBounds, which reads the first point.
    if (points.size() < 3) return;
    Fill([points](Vec2 p) { return PolygonDistance(p, points); }, color, PolygonBounds(points));
}

// Rounds each channel to 0..255, so 0.5 becomes 128. The painter itself is not changed.
eng::TexturePtr Painter::Build(const std::string& name) const {
    auto t = std::make_shared<eng::Texture>();
    t->name = name;
    t->width = width_;
    t->height = height_;
    t->pixels.resize(rgba_.size());
    for (size_t i = 0; i < rgba_.size(); ++i)
        t->pixels[i] = static_cast<uint8_t>(std::lround(std::clamp(rgba_[i], 0.f, 1.f) * 255.f));
    return t;
}

// Panels and buttons are drawn at half their canvas size: the soft edges survive the scaling and
// the pictures stay small.
constexpr float kPanelScale = 0.5f;

// The key holds the size asked for, not the halved one, and all three colours.
eng::TexturePtr Panel(int w, int h, int radius, Color top, Color bottom, Color border, int borderWidth) {
    std::string key = Key("panel", {float(w), float(h), float(radius), float(borderWidth)}) + Key(top) +
                      Key(bottom) + Key(border);
    return Cached(key, [=] {
        float s = kPanelScale;
        // A 200 by 100 panel with radius 12 and border 4 is drawn 100 by 50 with radius 6 and
        // border 2. The minimum keeps very small panels drawable.
        float W = std::max(8.f, w * s), H = std::max(8.f, h * s), R = radius * s, B = borderWidth * s;
        Painter p(static_cast<int>(W), static_cast<int>(H));
        // The whole shape is filled in the border colour and the face laid over it, inset by the
        // border. Its radius is smaller by the same amount, so the border keeps an even width
        // round the corners.
        p.RoundRect(0, 0, W, H, R, border);
        p.RoundRectGradient(B, B, W - 2 * B, H - 2 * B, std::max(0.f, R - B), top, bottom);
        // A light sheen fading down the upper part, as on a glossy card.
        p.RoundRectGradient(B + 4 * s, B + 4 * s, W - 2 * B - 8 * s, (H - 2 * B) * 0.45f,
                            std::max(0.f, R - B - 4 * s), Color(1, 1, 1, 0.09f), Color(1, 1, 1, 0.f));
        return p.Build("panel");
    });
}

// Four layers from back to front: a dark outline, a darker body, the bright face and a gloss on
// its upper part.
eng::TexturePtr ButtonFace(int w, int h, int radius, Color color) {
    std::string key = Key("button", {float(w), float(h), float(radius)}) + Key(color);
    return Cached(key, [=] {
        float s = kPanelScale;
        float W = std::max(8.f, w * s), H = std::max(8.f, h * s), R = radius * s;
        // For a button 80 high, H is 40, the edge 2 and the lip 4.4. The face is then 40 - 4 - 4.4
        // = 31.6 high, and the body shows below it as a thick lower rim.
        float edge = std::max(2.f, 4 * s), lip = std::max(3.f, H * 0.11f);
        Painter p(static_cast<int>(W), static_cast<int>(H));
        p.RoundRect(0, 0, W, H, R, Shade(color, 0.35f));
        p.RoundRect(edge, edge, W - 2 * edge, H - 2 * edge, R - edge, Shade(color, 0.68f));
        float faceH = H - 2 * edge - lip;
        p.RoundRectGradient(edge, edge, W - 2 * edge, faceH, R - edge, Shade(color, 1.22f), color);
        p.RoundRect(edge + 3 * s * 2, edge + 3 * s * 2, W - 2 * edge - 12 * s, faceH * 0.42f,
                    std::max(0.f, R - edge - 6 * s), Color(1, 1, 1, 0.22f));
        return p.Build("button");
    });
}

// White inside the rounded shape and transparent outside, so only the alpha carries the form.
eng::TexturePtr RoundMask(int w, int h, int radius) {
    return Cached(Key("mask", {float(w), float(h), float(radius)}), [=] {
        float s = kPanelScale;
        float W = std::max(4.f, w * s), H = std::max(4.f, h * s);
        Painter p(static_cast<int>(W), static_cast<int>(H));
        p.RoundRect(0, 0, W, H, radius * s, Color::White());
        return p.Build("mask");
    });
}

eng::TexturePtr Backdrop(Color top, Color bottom, bool stripes) {
    return Cached(Key("backdrop", {stripes ? 1.f : 0.f}) + Key(top) + Key(bottom), [=] {
        // Smooth enough to be drawn small and scaled up to the screen.
        Painter p(320, 180);
        // A constant distance of -10 counts as well inside everywhere, so the whole area is filled
        // and only the colour function shapes the result. The glow, the corners and the spark use
        // the same trick.
        p.Fill([](Vec2) { return -10.f; }, [&](Vec2 q) { return Mix(top, bottom, q.y / 180.f); },
               {0, 0, 320, 180});
        if (stripes)
            for (int i = -4; i < 11; ++i) {
                // Stripes 15 wide stand 32 apart and lean 107 to the right over the height. They
                // begin left of the picture so that the top left is covered too: the one for i =
                // -3 starts at -96 at the bottom and reaches 11 at the top.
                float x = static_cast<float>(i) * 32.f;
                p.Polygon({{x, 180}, {x + 15, 180}, {x + 122, 0}, {x + 107, 0}}, Color(1, 1, 1, 0.035f));
            }
        // Darker corners draw the eye to the middle.
        p.Fill([](Vec2) { return -10.f; },
               [](Vec2 q) {
                   // The distance is 0 in the middle, 1 at the middle of each side and 1.41 in the
                   // corners. Darkening starts at 0.6, reaches 0.18 at the sides and is capped at
                   // 0.3 in the corners.
                   float d = Length((q.x - 160.f) / 160.f, (q.y - 90.f) / 90.f);
                   return Color(0, 0, 0, std::clamp((d - 0.6f) * 0.45f, 0.f, 0.3f));
               },
               {0, 0, 320, 180});
        return p.Build("backdrop");
    });
}

eng::TexturePtr Glow() {
    return Cached("glow", [] {
        Painter p(128, 128);
        p.Fill([](Vec2) { return -10.f; },
               [](Vec2 q) {
                   // Falls off with the square: halfway out the alpha is 0.25. Clamping keeps the
                   // corners, which lie beyond the radius, at 0.
                   float d = std::clamp(Length(q.x - 64.f, q.y - 64.f) / 64.f, 0.f, 1.f);
                   return Color(1, 1, 1, (1 - d) * (1 - d));
               },
               {0, 0, 128, 128});
        return p.Build("glow");
    });
}

eng::TexturePtr CoinIcon() {
    return Cached("coin", [] {
        Painter p(128, 128);
        // The darkest disc sits 4 lower than the others, so it shows 6 pixels below the coin as
        // its thickness.
        p.Circle(64, 66, 60, Hex(0x9A5B00));
        p.Circle(64, 62, 58, Hex(0xE09A00));
        p.Circle(64, 62, 46, Hex(0xFFC62E));
        p.Ring(64, 62, 46, 4, Hex(0xC98200));
        // A star stamped into the middle.
        std::vector<Vec2> star;
        for (int i = 0; i < 10; ++i) {
            // Begins straight up, since y points down, and goes round in tenths of a circle.
            // Alternating between the two radii makes five points.
            float a = -1.5708f + static_cast<float>(i) * 0.6283f;
            float r = i % 2 == 0 ? 30.f : 13.f;
            star.push_back({64 + r * std::cos(a), 64 + r * std::sin(a)});
        }
        p.Polygon(star, Hex(0xE59800));
        p.Capsule({36, 36}, {52, 26}, 6, Color(1, 1, 1, 0.55f));
        return p.Build("coin");
    });
}

eng::TexturePtr LockIcon() {
    return Cached("lock", [] {
        Painter p(128, 128);
        Vec2 c(64, 54);
        // The shackle: the upper half of a ring and its two legs.
        p.Fill(
            [c](Vec2 q) {
                float ring = std::abs(Length(q.x - c.x, q.y - c.y) - 26.f) - 7.f;
                // Taking the larger of two distances keeps only what lies in both shapes: the ring
                // and the half above its centre.
                return std::max(ring, q.y - c.y);
            },
            Hex(0x5E6470), {24, 14, 80, 46});
        p.Capsule({38, 54}, {38, 66}, 7, Hex(0x5E6470));
        p.Capsule({90, 54}, {90, 66}, 7, Hex(0x5E6470));
        // Drawn after the legs, so their lower ends disappear behind the body.
        p.RoundRect(20, 58, 88, 62, 14, Hex(0x8A5A00));
        p.RoundRectGradient(24, 60, 80, 54, 12, Hex(0xFFD34D), Hex(0xE39B00));
        p.Circle(64, 82, 9, Hex(0x5A3A00));
        p.RoundRect(60, 84, 8, 20, 3, Hex(0x5A3A00));
        return p.Build("lock");
    });
}

eng::TexturePtr PlayIcon() {
    return Cached("play", [] {
        Painter p(96, 96);
        p.Circle(48, 48, 44, Color(1, 1, 1, 1));
        p.Polygon({{38, 26}, {72, 48}, {38, 70}}, Hex(0xE53935));
        return p.Build("play");
    });
}

eng::TexturePtr ArrowIcon(bool left) {
    return Cached(left ? "arrow-left" : "arrow-right", [left] {
        Painter p(128, 128);
        auto pts = [left](float inset) {
            // A larger inset draws the three corners inwards, so the layers nest. With 8 the tip
            // moves from x = 104 to 89.6, and the left arrow is the same shape mirrored about x =
            // 64.
            std::vector<Vec2> v = {
                {34 + inset, 16 + inset * 1.6f}, {104 - inset * 1.8f, 64}, {34 + inset, 112 - inset * 1.6f}};
            if (left)
                for (Vec2& q : v) q.x = 128 - q.x;
            return v;
        };
        p.Polygon(pts(0), Hex(0x7A3E00));
        p.Polygon(pts(8), Hex(0xFFB300));
        p.Polygon(pts(16), Hex(0xFFD54F));
        return p.Build("arrow");
    });
}

eng::TexturePtr StarIcon(Color color) {
    return Cached("star" + Key(color), [color] {
        Painter p(128, 128);
        auto star = [](float outer, float inner) {
            std::vector<Vec2> v;
            for (int i = 0; i < 10; ++i) {
                float a = -1.5708f + static_cast<float>(i) * 0.6283f;
                float r = i % 2 == 0 ? outer : inner;
                // The centre is at 68, not 64, because a five-pointed star reaches less far down
                // than up: with radius 62 it goes 62 up but only about 50 down.
                v.push_back({64 + r * std::cos(a), 68 + r * std::sin(a)});
            }
            return v;
        };
        p.Polygon(star(62, 27), Shade(color, 0.5f));
        p.Polygon(star(52, 22), color);
        return p.Build("star");
    });
}

eng::TexturePtr CheckBadge() {
    return Cached("check", [] {
        Painter p(128, 128);
        p.Circle(64, 66, 60, Hex(0x1B5E20));
        p.Circle(64, 62, 56, Hex(0x43A047));
        // The two strokes share the point (56, 84), where their round ends make a clean joint.
        p.Capsule({36, 64}, {56, 84}, 9, Color::White());
        p.Capsule({56, 84}, {94, 42}, 9, Color::White());
        return p.Build("check");
    });
}

eng::TexturePtr SparkDot() {
    return Cached("spark", [] {
        Painter p(32, 32);
        p.Fill([](Vec2) { return -10.f; },
               [](Vec2 q) {
                   // Clamped so that 1 - d never goes below 0, where a power of 1.6 would have no
                   // real value.
                   float d = std::clamp(Length(q.x - 16.f, q.y - 16.f) / 16.f, 0.f, 1.f);
                   return Color(1, 1, 1, std::pow(1 - d, 1.6f));
               },
               {0, 0, 32, 32});
        return p.Build("spark");
    });
}

namespace {

// A cartoon part: a dark outline, then the fill lit from the upper left.
struct PortraitPainter {
    // Only a reference, so the painter must outlive this helper.
    Painter& p;
    Color outline = Hex(0x161A24);
    float stroke = 7.f;

    void Box(float x, float y, float w, float h, float r, Color c) {
        // The outline is a larger box drawn first. Its radius grows by the stroke as well, which
        // keeps the line equally wide round the corners.
        p.RoundRect(x - stroke, y - stroke, w + 2 * stroke, h + 2 * stroke, r + stroke, outline);
        Vec2 center(x + w / 2, y + h / 2), half(w / 2, h / 2);
        p.Fill([=](Vec2 q) { return RoundBoxDistance(q, center, half, r); },
               [=](Vec2 q) {
                   // Goes from 0 at the upper left to 1 at the lower right, counting across more
                   // than down; the shade falls from 1.25 to 0.8 with it.
                   float t = std::clamp(
                       (q.x - x) / std::max(w, 1.f) * 0.6f + (q.y - y) / std::max(h, 1.f) * 0.4f, 0.f, 1.f);
                   return Shade(c, 1.25f - 0.45f * t);
               },
               {x, y, w, h});
    }
    void Poly(std::vector<Vec2> pts, Color c) {
        Vec4 b = PolygonBounds(pts);
        // Subtracting the stroke from the distance grows the polygon outwards by that much. The
        // area to fill must grow with it, or the outline would be cut off.
        p.Fill([pts, s = stroke](Vec2 q) { return PolygonDistance(q, pts) - s; }, outline,
               {b.x - stroke, b.y - stroke, b.z + 2 * stroke, b.w + 2 * stroke});
        p.Fill([pts](Vec2 q) { return PolygonDistance(q, pts); },
               [=](Vec2 q) { return Shade(c, 1.22f - 0.4f * std::clamp((q.x - b.x) / b.z, 0.f, 1.f)); }, b);
    }
    void Limb(Vec2 a, Vec2 b, float r, Color c) {
        p.Capsule(a, b, r + stroke, outline);
        p.Capsule(a, b, r, c);
        // A highlight left of the middle: with r = 30 it is shifted by 10.5 and has radius 9, so
        // it stays inside the limb.
        p.Capsule(a + Vec2(-r * 0.35f, 0), b + Vec2(-r * 0.35f, 0), r * 0.3f, Color(1, 1, 1, 0.18f));
    }
};

}  // namespace

// Parts are painted from back to front, each covering the joints of those before it, so their
// order is part of the picture. The key holds the three colours and the variant.
eng::TexturePtr RobotPortrait(const RobotLook& look) {
    std::string key =
        "robot" + Key(look.body) + Key(look.accent) + Key(look.visor) + std::to_string(look.variant);
    return Cached(key, [=] {
        Painter canvas(512, 640);
        PortraitPainter pp{canvas};
        Color body = look.body, accent = look.accent, visor = look.visor;
        Color metal = Hex(0x3A4150), dark = Hex(0x252A35);
        int v = look.variant;

        // Ground shadow.
        canvas.Fill([](Vec2 q) { return Length((q.x - 256.f) / 190.f, (q.y - 612.f) / 22.f) - 1.f; },
                    Color(0, 0, 0, 0.35f), {60, 585, 392, 54});
        // Legs.
        for (float side : {-1.f, 1.f}) {
            // Both sides mirror about x = 256. Offsets multiplied by `side` point outwards, while
            // a box's own left edge is found by subtracting half its width.
            float x = 256 + side * 62;
            pp.Limb({x, 400}, {x + side * 6, 470}, 30, metal);
            pp.Box(x - 34 + side * 6, 440, 68, 120, 20, body);
            pp.Box(x - 26 + side * 6, 452, 52, 34, 12, accent);
            pp.Box(x - 44 + side * 8, 556, 88, 38, 14, dark);
        }
        // Hips.
        pp.Box(176, 360, 160, 60, 18, metal);
        // Arms, each with a minigun on the forearm.
        float shoulder = v == 2 ? 66.f : (v == 3 ? 58.f : 52.f);
        for (float side : {-1.f, 1.f}) {
            float x = 256 + side * 150;
            pp.Limb({x, 190}, {x + side * 22, 300}, 26, metal);
            pp.Box(x - 36 + side * 24, 280, 72, 110, 22, body);
            pp.Box(x - 14 + side * 26, 380, 28, 70, 6, dark);
            pp.Box(x - 26 + side * 26, 380, 14, 64, 5, metal);
            pp.Box(x + 12 + side * 26, 380, 14, 64, 5, metal);
            // The shoulder comes last in each arm and hides the top of the limb. Its size depends
            // on the variant.
            pp.Box(x - shoulder + side * 8, 150, shoulder * 2, shoulder * 1.55f, shoulder * 0.55f, accent);
        }
        // Torso and chest plate with the glowing core.
        pp.Poly({{150, 160}, {362, 160}, {336, 372}, {176, 372}}, body);
        pp.Poly({{188, 182}, {324, 182}, {306, 290}, {206, 290}}, accent);
        canvas.Circle(256, 240, 40, Color(visor.r, visor.g, visor.b, 0.35f));
        canvas.Circle(256, 240, 26, pp.outline);
        canvas.Circle(256, 240, 20, visor);
        canvas.Circle(250, 233, 7, Color(1, 1, 1, 0.8f));
        pp.Box(206, 310, 100, 40, 10, metal);
        // Neck and head; the variant changes its shape.
        pp.Box(230, 130, 52, 40, 10, metal);
        // Horns and crest are painted before the head, which covers their lower ends. A variant
        // without a case of its own gets the round head.
        switch (v) {
            case 1:
                pp.Poly({{196, 60}, {316, 60}, {330, 110}, {306, 150}, {206, 150}, {182, 110}}, body);
                break;
            case 2:
                pp.Poly({{190, 70}, {170, 10}, {222, 58}}, accent);
                pp.Poly({{322, 70}, {342, 10}, {290, 58}}, accent);
                pp.Box(196, 50, 120, 102, 40, body);
                break;
            case 3:
                pp.Poly({{240, 62}, {256, 0}, {272, 62}}, accent);
                pp.Box(194, 46, 124, 106, 26, body);
                break;
            default:
                pp.Box(198, 44, 116, 108, 54, body);
                break;
        }
        // Visor with a glint.
        canvas.RoundRect(206, 82, 100, 34, 16, pp.outline);
        canvas.RoundRectGradient(212, 86, 88, 26, 12, Shade(visor, 1.35f), visor);
        canvas.RoundRect(220, 90, 34, 7, 3, Color(1, 1, 1, 0.65f));
        return canvas.Build("robot-portrait");
    });
}

// The prefix keeps callers' keys apart from those used above. `draw` may be kept and called again
// later, so what it refers to must live on, and it must return a picture.
eng::TexturePtr Picture(const std::string& key, const std::function<eng::TexturePtr()>& draw) {
    return Cached("own:" + key, draw);
}

// Counts the pictures read from the asset cache as well as those drawn. It doesn't read the file
// itself, so it is 0 before the first picture is asked for.
size_t CacheSize() {
    return TheStore().pictures.size();
}

void StoreCache() {
    Store& store = TheStore();
    if (!store.drawn || AssetCache::Directory().empty()) return;
    // Pictures named but never drawn in this run stay out: drawing them here would cost what their
    // laziness saved.
    auto waiting = [&store](const std::string& key) {
        auto it = store.lazy.find(key);
        return it != store.lazy.end() && !it->second->drawn;
    };
    std::vector<std::string> metas;
    metas.reserve(store.pictures.size());
    std::vector<AssetCache::EntrySource> sources;
    for (const auto& [key, t] : store.pictures)
        if (!waiting(key))
            metas.push_back(t->name + " " + std::to_string(t->width) + "x" + std::to_string(t->height));
    size_t i = 0;
    for (const auto& [key, t] : store.pictures) {
        if (waiting(key)) continue;
        // Pictures kept on disk (the old file, the draft) are brought in one at a time, and let go after.
        const size_t size = static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4;
        eng::Texture* picture = t.get();
        sources.push_back({key, metas[i++], size,
                           [picture]() -> const void* {
                               return picture->EnsurePixels() ? picture->pixels.data() : nullptr;
                           },
                           [picture] { picture->ReleasePixels(); }});
    }
    if (!AssetCache::WriteFrom(kCacheFile, sources)) return;
    store.drawn = false;
    KeepOnDisk(store);
}

// Also clears `read`, so the next picture asked for opens the asset cache file again. Textures
// that callers still hold keep their own source, but their way of being drawn again is gone.
void ForgetCache() {
    TheStore() = Store{};
}

}  // namespace content::art
