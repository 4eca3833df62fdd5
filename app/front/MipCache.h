// The mip chains the GL driver filters for smooth pictures, kept in the asset cache per driver, so a
// later start uploads every level as it was made instead of asking a software driver to filter
// (and compile its filtering code) again: the same bytes on screen, a fraction of the time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/services/AssetCache.h"

namespace front::gl {

class MipCache {
  public:
    // The cache of the current GL context; its entries are written by Flush.
    static MipCache& Current();

    // Fills the bound GL_TEXTURE_2D (level 0 already uploaded from `pixels`, RGBA8, rows top first)
    // with its lower levels: read from the cache when this driver made them for these pixels
    // before, else made by the driver and kept for the next Flush.
    void FillLevels(int width, int height, const uint8_t* pixels);
    // Writes the chains made since the last Flush (with those already stored) to the asset cache.
    void Flush();
    // Forgets what was read and made, so that the next picture opens the file again (tests, and the
    // end of a GL context).
    void Reset();
    // Called once a frame: chains made a while ago are written once no new one came for two
    // seconds, so that a run cut short still leaves them for the next start.
    void FrameDone();

    // Chains made by the driver / taken from the cache / read back wrong and not kept, since the
    // last Reset (tests of the cache).
    int made() const { return made_; }
    int reused() const { return reused_; }
    int refused() const { return refused_; }

    // The mean colour of `count` RGBA8 pixels, and whether every level of a chain (the levels
    // below the first, back to back) keeps a picture's mean: the check a stored chain passes before
    // it is served and a made one before it is kept.
    struct Mean {
        int c[4] = {};
    };
    static Mean MeanOf(const uint8_t* pixels, size_t count);
    static bool ChainMatches(int width, int height, const Mean& picture, const uint8_t* chain, size_t bytes);

    // What the file's entries are stamped with (this build and this driver); empty before the
    // first picture opened the file.
    const std::string& stamp() const { return stamp_; }

    static constexpr const char* kFileName = "mips.cache";

  private:
    void OpenOnce();
    void ReadIndex();
    static std::string Key(int width, int height, const uint8_t* pixels);
    static std::string KeyAndMean(int width, int height, const uint8_t* pixels, Mean* mean);

    bool opened_ = false;
    std::string stamp_;
    std::shared_ptr<const content::AssetCache::File> file_;
    std::map<std::string, size_t, std::less<>> index_;  // key → item of file_
    std::vector<content::AssetCache::Entry> madeEntries_;
    int made_ = 0, reused_ = 0, refused_ = 0;
    int quietFrames_ = 0;
};

}  // namespace front::gl
