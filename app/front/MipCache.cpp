#include "app/front/MipCache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>

#include "app/platform/GlApi.h"
#include "engine/core/Log.h"

namespace front::gl {

namespace {

// Levels below 0 down to 1×1, as glGenerateMipmap makes them.
int LevelCount(int width, int height) {
    int n = 1;
    for (int s = std::max(width, height); s > 1; s >>= 1) ++n;
    return n;
}

size_t LevelBytes(int width, int height, int level) {
    return static_cast<size_t>(std::max(1, width >> level)) *
           static_cast<size_t>(std::max(1, height >> level)) * 4;
}

// The first level below the picture filters it, so its mean colour stays near the picture's (not
// exactly: drivers filter odd sizes with shifted taps, and fine stripes then move the mean by a
// fifth of the range); a lower level of a picture that is not empty is never all zeros. A chain that
// a driver read back empty, or one that belongs to another picture, fails one or the other.
constexpr int kMeanTolerance = 64;

}  // namespace

MipCache::Mean MipCache::MeanOf(const uint8_t* pixels, size_t count) {
    uint64_t sum[4] = {};
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < 4; ++c) sum[c] += pixels[i * 4 + static_cast<size_t>(c)];
    Mean m;
    for (int c = 0; c < 4; ++c) m.c[c] = count ? static_cast<int>(sum[c] / count) : 0;
    return m;
}

bool MipCache::ChainMatches(int width, int height, const Mean& picture, const uint8_t* chain, size_t bytes) {
    const bool emptyPicture = picture.c[0] + picture.c[1] + picture.c[2] + picture.c[3] == 0;
    size_t at = 0;
    for (int l = 1; l < LevelCount(width, height); ++l) {
        const size_t n = LevelBytes(width, height, l);
        if (at + n > bytes) return false;
        const uint8_t* level = chain + at;
        if (!emptyPicture && std::all_of(level, level + n, [](uint8_t b) { return b == 0; })) return false;
        if (l == 1) {
            const Mean m = MeanOf(level, n / 4);
            for (int c = 0; c < 4; ++c)
                if (std::abs(m.c[c] - picture.c[c]) > kMeanTolerance) return false;
        }
        at += n;
    }
    return at == bytes;
}

namespace {

std::string GlString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "?";
}

// Reads levels 1.. of the bound texture into `data`, one after another, through a framebuffer each
// level is attached to in turn: OpenGL ES has no call that reads a texture back directly.
bool ReadLevels(int width, int height, int levels, std::vector<uint8_t>& data) {
    GLint texture = 0, readFbo = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    bool ok = true;
    size_t at = 0;
    for (int l = 1; l < levels && ok; ++l) {
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               static_cast<GLuint>(texture), l);
        ok = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (ok)
            glReadPixels(0, 0, std::max(1, width >> l), std::max(1, height >> l), GL_RGBA, GL_UNSIGNED_BYTE,
                         data.data() + at);
        at += LevelBytes(width, height, l);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
    glDeleteFramebuffers(1, &fbo);
    return ok;
}

}  // namespace

MipCache& MipCache::Current() {
    static MipCache cache;
    return cache;
}

std::string MipCache::Key(int width, int height, const uint8_t* pixels) {
    return KeyAndMean(width, height, pixels, nullptr);
}

std::string MipCache::KeyAndMean(int width, int height, const uint8_t* pixels, Mean* mean) {
    // 64-bit FNV-style mixing a word at a time: the picture's own bytes name it, whoever drew it.
    uint64_t h = 1469598103934665603ull;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t w;
        std::memcpy(&w, pixels + i, 8);
        h = (h ^ w) * 1099511628211ull;
        h ^= h >> 29;
    }
    for (; i < bytes; ++i) h = (h ^ pixels[i]) * 1099511628211ull;
    if (mean) *mean = MeanOf(pixels, bytes / 4);
    char key[64];
    std::snprintf(key, sizeof key, "%dx%d:%016llx", width, height, static_cast<unsigned long long>(h));
    return key;
}

void MipCache::ReadIndex() {
    file_ = content::AssetCache::Open(kFileName, stamp_);
    index_.clear();
    if (file_)
        for (size_t i = 0; i < file_->items().size(); ++i) index_[file_->items()[i].key] = i;
}

void MipCache::OpenOnce() {
    if (opened_) return;
    opened_ = true;
    // Another driver, or another build's pictures, filter differently: their chains are made again.
    stamp_ = content::AssetCache::Stamp() + "|" + GlString(GL_RENDERER) + "|" + GlString(GL_VERSION);
    ReadIndex();
}

void MipCache::FillLevels(int width, int height, const uint8_t* pixels) {
    const int levels = LevelCount(width, height);
    if (levels <= 1 || !pixels || content::AssetCache::Directory().empty()) {
        glGenerateMipmap(GL_TEXTURE_2D);
        return;
    }
    OpenOnce();
    size_t total = 0;
    for (int l = 1; l < levels; ++l) total += LevelBytes(width, height, l);
    Mean mean;
    const std::string key = KeyAndMean(width, height, pixels, &mean);

    std::vector<uint8_t> data;
    bool replace = false;
    if (auto it = index_.find(key);
        it != index_.end() && file_->Load(it->second, data) && data.size() == total) {
        // What is served is checked against the picture it is for: a chain that does not average
        // to it is made again and replaces the stored one.
        replace = !ChainMatches(width, height, mean, data.data(), data.size());
        if (replace)
            eng::Log::Warning("mip cache: the stored levels of " + key +
                              " do not match it; making them again");
    }
    if (!data.empty() && !replace && data.size() == total) {
        size_t at = 0;
        for (int l = 1; l < levels; ++l) {
            glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, std::max(1, width >> l), std::max(1, height >> l), 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, data.data() + at);
            at += LevelBytes(width, height, l);
        }
        ++reused_;
        return;
    }

    glGenerateMipmap(GL_TEXTURE_2D);
    ++made_;
    for (const auto& e : madeEntries_)
        if (e.key == key) return;
    auto readBack = [&] {
        data.assign(total, 0);
        return ReadLevels(width, height, levels, data) &&
               ChainMatches(width, height, mean, data.data(), data.size());
    };
    // Software GL has been seen to hand back an empty chain now and then: once more after the
    // driver has finished everything, and if that fails too nothing is kept (the picture itself is
    // filtered by the driver either way).
    if (!readBack()) {
        glFinish();
        if (!readBack()) {
            eng::Log::Warning("mip cache: the levels of " + key + " read back wrong; not kept");
            ++refused_;
            return;
        }
    }
    madeEntries_.push_back({key, std::to_string(width) + "x" + std::to_string(height), std::move(data)});
    quietFrames_ = 0;
}

void MipCache::FrameDone() {
    if (!madeEntries_.empty() && ++quietFrames_ >= 120) Flush();
}

void MipCache::Flush() {
    if (madeEntries_.empty()) return;
    // The file is replaced whole: what it held goes in again beside the new chains (a chain is made only when
    // the file lacks it, so no key is there twice).
    std::vector<content::AssetCache::Entry> kept = content::AssetCache::Read(kFileName, stamp_);
    // A chain made again (the stored one did not match its picture) replaces the stored one.
    std::set<std::string_view> made;
    for (const auto& e : madeEntries_) made.insert(e.key);
    std::erase_if(kept, [&](const content::AssetCache::Entry& e) { return made.contains(e.key); });
    std::vector<content::AssetCache::EntryView> views;
    for (const auto* list : {&kept, &madeEntries_})
        for (const auto& e : *list) views.push_back({e.key, e.meta, e.data.data(), e.data.size()});
    if (content::AssetCache::Write(kFileName, views, stamp_))
        eng::Log::Line("mip cache: ", madeEntries_.size(), " picture(s) kept");
    madeEntries_.clear();
    quietFrames_ = 0;
    // Read again, so the chains just written serve pictures uploaded later in this run.
    ReadIndex();
}

void MipCache::Reset() {
    opened_ = false;
    file_.reset();
    index_.clear();
    madeEntries_.clear();
    made_ = reused_ = refused_ = quietFrames_ = 0;
}

}  // namespace front::gl
