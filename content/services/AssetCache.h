// Pictures and sounds the game makes by code, kept on disk between runs so that only the first start
// of a build pays for making them. One file per kind ("art.cache", "clips.cache") in one directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class AssetCache {
  public:
    // One stored asset: its key (what it was made from), a short description (size, rate, name)
    // and its bytes.
    struct Entry {
        std::string key;
        std::string meta;
        std::vector<uint8_t> data;
    };
    struct EntryView {
        std::string_view key;
        std::string_view meta;
        const void* data = nullptr;
        size_t size = 0;
    };

    // Where the files go; empty (the default, and every test that does not set it) keeps nothing.
    static void SetDirectory(std::string dir);
    static const std::string& Directory();
    // The directory a run uses: DIR/cache with --data-dir (a profile of its own keeps its own cache),
    // else $XDG_CACHE_HOME/mechshift, else ~/.cache/mechshift; empty when there is no home.
    static std::string DirectoryFor(const std::string& dataDirFlag, const char* xdgCacheHome,
                                    const char* home);

    // The game's version and a digest of the code that makes the assets: a file made by any other
    // build is made again.
    static const std::string& Stamp();

    // The entries of file `name`. Missing: none. Damaged (short, bad checksum, not ours) or of
    // another stamp: none, with one log line saying why; the caller makes its assets again and
    // Write replaces the file.
    static std::vector<Entry> Read(const std::string& name, const std::string& stamp = Stamp());
    // Replaces file `name` whole: written to a temp file of this process, then renamed over the old
    // one, so two games starting at once never leave a mixed file. False (with a log line) on failure.
    static bool Write(const std::string& name, const std::vector<EntryView>& entries,
                      const std::string& stamp = Stamp());
};

}  // namespace content
