// Pictures and sounds the game makes by code, kept on disk between runs so that only the first start
// of a build pays for making them. One file per kind ("art.cache", "clips.cache") in one directory;
// each entry is kept compressed and checked when it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

    // A cache file whose index is read and checked when opened, and whose entries' bytes are read
    // (and checked) only when asked for: a picture that is never shown never takes memory or time.
    // It stays open, so a newer file renamed over it by another game leaves what it reads unchanged.
    class File {
      public:
        struct Item {
            std::string key;
            std::string meta;
            // `size` is the entry's own length; on disk it takes `stored` bytes from `offset`
            // (compressed when `packed`), whose checksum is `sum`.
            uint64_t offset = 0, size = 0, stored = 0, sum = 0;
            bool packed = false;
        };
        ~File();
        const std::vector<Item>& items() const { return items_; }
        // The bytes of item `i`; false (with a log line) if they cannot be read or fail their checksum.
        bool Load(size_t i, std::vector<uint8_t>& out) const;

      private:
        friend class AssetCache;
        int fd_ = -1;
        std::string path_;
        std::vector<Item> items_;
    };

    // Where the files go; empty (the default, and every test that does not set it) keeps nothing.
    static void SetDirectory(std::string dir);
    static const std::string& Directory();
    // The directory a run uses: DIR/cache with --data-dir (a profile of its own keeps its own cache),
    // else $XDG_CACHE_HOME/mechshift, else ~/.cache/mechshift; empty when there is no home.
    static std::string DirectoryFor(const std::string& dataDirFlag, const char* xdgCacheHome,
                                    const char* home);

    // The cache never takes the space the saved progress needs: a write (a file, a draft's picture) is
    // made only while at least `bytes` plus this margin stay free on the cache's file system.
    static constexpr uint64_t kFreeSpaceMargin = 64ull << 20;
    // Whether `bytes` more fit on the cache's file system with the margin to spare. A file system
    // that cannot be asked counts as roomy: the write itself then finds out.
    static bool HasRoomFor(uint64_t bytes);
    // Tests: the margin in place of kFreeSpaceMargin (nullopt: back to it).
    static void SetFreeSpaceMarginForTests(std::optional<uint64_t> margin);

    // The game's version and a digest of the code that makes the assets: a file made by any other
    // build is made again.
    static const std::string& Stamp();

    // File `name`, its index checked. Missing: null. Damaged (short, bad checksum, not ours) or of
    // another stamp: null, with one log line saying why; the caller makes its assets again and
    // Write replaces the file.
    static std::shared_ptr<const File> Open(const std::string& name, const std::string& stamp = Stamp());
    // Every entry of file `name` with its bytes, on the same terms as Open.
    static std::vector<Entry> Read(const std::string& name, const std::string& stamp = Stamp());
    // Replaces file `name` whole: written to a temp file of this process, then renamed over the old
    // one, so two games starting at once never leave a mixed file. False (with a log line) on failure.
    static bool Write(const std::string& name, const std::vector<EntryView>& entries,
                      const std::string& stamp = Stamp());
    // An entry whose bytes are brought in only while they are digested and while they are written,
    // and let go after each, so a file can be written without holding all of it in memory.
    struct EntrySource {
        std::string_view key;
        std::string_view meta;
        size_t size = 0;
        std::function<const void*()> bring;  // `size` bytes, or null when they cannot be had
        std::function<void()> let;           // may be empty
    };
    // Write on the same terms, from sources; a source that cannot bring its bytes fails the write.
    static bool WriteFrom(const std::string& name, const std::vector<EntrySource>& entries,
                          const std::string& stamp = Stamp());
};

}  // namespace content
