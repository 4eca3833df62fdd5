#include "content/services/AssetCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#ifdef MECHSHIFT_HAVE_ZSTD
#include <zstd.h>
#endif

#include "engine/core/Log.h"

#ifndef MECHSHIFT_ASSET_STAMP
// Used when the build defines no stamp; such builds accept one another's files.
#define MECHSHIFT_ASSET_STAMP "unversioned"
#endif

namespace content {

namespace {

// Layout, all integers little endian as the machine writes them:
//   "MSHASSET" u32 format, u64 index length, then the index: u32 stamp length, stamp,
//   u64 entry count, per entry: u32 key length, key, u32 meta length, meta, u32 packing (0 as it is,
//   1 zstd), u64 length, u64 stored length, u64 checksum of the stored bytes;
//   then every entry's stored bytes back to back, in the same order;
//   then u64 length of everything before, u64 checksum of the magic, format, length and index.
// Opening reads the index alone; an entry's bytes are checked (and unpacked) when they are read.
constexpr char kMagic[8] = {'M', 'S', 'H', 'A', 'S', 'S', 'E', 'T'};
constexpr uint32_t kFormat = 4;
// The smallest index entry: two empty texts, the packing and three lengths.
constexpr uint64_t kSmallestItem = 4 + 4 + 4 + 8 + 8 + 8;
// Magic, format and index length: 20 bytes, after which the index begins.
constexpr size_t kHead = 8 + 4 + 8;
constexpr size_t kTrailer = 16;

// An empty string means the cache is off.
std::string& Dir() {
    static std::string dir;
    return dir;
}

// A quick digest that notices a flipped or missing byte; the file is not secret, only fragile. Fed
// in pieces of any length; `total` is the length of everything it will be fed.
class Digest {
  public:
    // Mixing the length into the start value makes inputs of different lengths begin from
    // different states.
    explicit Digest(uint64_t total) : h_(0x9E3779B97F4A7C15ull ^ total) {}
    // How the input is cut up does not affect the result. Pieces of 5 and 11 bytes leave 5
    // waiting, then 3 complete that word and the other 8 go in as one word, just as 16 bytes at
    // once make two words.
    void Update(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        while (n > 0 && pending_ > 0) {
            Byte(*p++);
            --n;
        }
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t w;
            // Copied because p need not be aligned for a 64-bit read.
            std::memcpy(&w, p, 8);
            Word(w);
        }
        while (n-- > 0) Byte(*p++);
    }
    // Folds in the 0 to 7 bytes still waiting, working on a copy so the state is left as it was.
    uint64_t Final() {
        uint64_t h = h_;
        for (size_t i = 0; i < pending_; ++i) h = (h ^ tail_[i]) * 0x100000001B3ull;
        h ^= h >> 33;
        return h * 0xC4CEB9FE1A85EC53ull;
    }

  private:
    // Multiplying by an odd number and xoring with a shifted copy can both be undone, so two
    // different words entering the same state always leave different states.
    void Word(uint64_t w) {
        h_ = (h_ ^ w) * 0xFF51AFD7ED558CCDull;
        h_ ^= h_ >> 29;
    }
    // Between calls pending_ stays in 0 to 7; the eighth byte turns the tail into a word and
    // empties it.
    void Byte(uint8_t b) {
        tail_[pending_++] = b;
        if (pending_ == 8) {
            uint64_t w;
            std::memcpy(&w, tail_, 8);
            Word(w);
            pending_ = 0;
        }
    }
    uint64_t h_;
    uint8_t tail_[8] = {};
    size_t pending_ = 0;
};

// Loops because pread may return fewer bytes than asked. An interrupted call is repeated, and
// reaching the end of the file early counts as failure. The descriptor's own position is not used,
// so reads at different offsets don't disturb one another.
bool ReadAt(int fd, void* out, size_t n, uint64_t at) {
    auto* p = static_cast<uint8_t*>(out);
    while (n > 0) {
        ssize_t r = ::pread(fd, p, n, static_cast<off_t>(at));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
        at += static_cast<uint64_t>(r);
    }
    return true;
}

// Reads the index from memory; lengths are checked against what is left before anything is allocated.
class IndexReader {
  public:
    // Only the pointer is kept, so the buffer must outlive the reader.
    IndexReader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    template <class T>
    bool Int(T& v) {
        // at_ never passes n_, so the subtraction cannot wrap, whereas adding a huge length to at_
        // could.
        if (sizeof v > n_ - at_) return false;
        std::memcpy(&v, p_ + at_, sizeof v);
        at_ += sizeof v;
        return true;
    }
    bool Text(std::string& s) {
        uint32_t len;
        // A length of 5 with 4 bytes left fails here, before the string is allocated.
        if (!Int(len) || len > n_ - at_) return false;
        s.assign(reinterpret_cast<const char*>(p_ + at_), len);
        at_ += len;
        return true;
    }
    size_t left() const { return n_ - at_; }

  private:
    const uint8_t* p_;
    size_t n_;
    size_t at_ = 0;
};

uint64_t DigestOf(const void* p, size_t n) {
    Digest d(n);
    d.Update(p, n);
    return d.Final();
}

// The header and index as bytes, for one write.
class Bytes {
  public:
    void Raw(const void* p, size_t n) {
        // An empty string_view may hold a null pointer, which memcpy must not be given even for
        // zero bytes.
        if (n == 0) return;
        const size_t at = bytes_.size();
        bytes_.resize(at + n);
        std::memcpy(bytes_.data() + at, p, n);
    }
    template <class T>
    void Int(T v) {
        Raw(&v, sizeof v);
    }
    // Length first and no terminator, the form IndexReader::Text expects.
    void Text(std::string_view s) {
        Int(static_cast<uint32_t>(s.size()));
        Raw(s.data(), s.size());
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

}  // namespace

AssetCache::File::~File() {
    // The descriptor is negative when opening failed, and then there is nothing to close.
    if (fd_ >= 0) ::close(fd_);
}

bool AssetCache::File::Load(size_t i, std::vector<uint8_t>& out) const {
    if (i >= items_.size()) return false;
    const Item& item = items_[i];
    std::vector<uint8_t> packed;
    std::vector<uint8_t>& read = item.packed ? packed : out;
    read.resize(static_cast<size_t>(item.stored));
    if (!ReadAt(fd_, read.data(), read.size(), item.offset)) {
        eng::Log::Warning("asset cache " + path_ + ": cannot read " + item.key + "; making it again");
    } else if (DigestOf(read.data(), read.size()) != item.sum) {
        eng::Log::Warning("asset cache " + path_ + ": checksum mismatch in " + item.key +
                          "; making it again");
    } else if (!item.packed) {
        return true;
    } else {
#ifdef MECHSHIFT_HAVE_ZSTD
        out.resize(static_cast<size_t>(item.size));
        const size_t got = ZSTD_decompress(out.data(), out.size(), packed.data(), packed.size());
        if (!ZSTD_isError(got) && got == out.size()) return true;
#endif
        eng::Log::Warning("asset cache " + path_ + ": cannot unpack " + item.key + "; making it again");
    }
    out.clear();
    return false;
}

namespace {
std::optional<uint64_t>& MarginOverride() {
    static std::optional<uint64_t> margin;
    return margin;
}
}  // namespace

bool AssetCache::HasRoomFor(uint64_t bytes) {
    if (Dir().empty()) return false;
    // The cache's folder may not exist yet: its nearest existing parent is on the same disk.
    std::filesystem::path at = Dir();
    struct statvfs fs {};
    while (::statvfs(at.c_str(), &fs) != 0) {
        if (!at.has_parent_path() || at.parent_path() == at) return true;
        at = at.parent_path();
    }
    const uint64_t free = static_cast<uint64_t>(fs.f_bavail) * static_cast<uint64_t>(fs.f_frsize);
    return free >= bytes + MarginOverride().value_or(kFreeSpaceMargin);
}

void AssetCache::SetFreeSpaceMarginForTests(std::optional<uint64_t> margin) {
    MarginOverride() = margin;
}

void AssetCache::SetDirectory(std::string dir) {
    Dir() = std::move(dir);
}

const std::string& AssetCache::Directory() {
    return Dir();
}

std::string AssetCache::DirectoryFor(const std::string& dataDirFlag, const char* xdgCacheHome,
                                     const char* home) {
    // The flag wins, then the XDG directory, then the home directory. A flag of /data gives
    // /data/cache. If none of them serves, the empty result turns the cache off.
    if (!dataDirFlag.empty()) return dataDirFlag + "/cache";
    // A relative XDG path is to be ignored, as the base directory rules say.
    if (xdgCacheHome && xdgCacheHome[0] == '/') return std::string(xdgCacheHome) + "/mechshift";
    if (home && home[0] == '/') return std::string(home) + "/.cache/mechshift";
    return {};
}

const std::string& AssetCache::Stamp() {
    static const std::string stamp = MECHSHIFT_ASSET_STAMP;
    return stamp;
}

std::shared_ptr<const AssetCache::File> AssetCache::Open(const std::string& name, const std::string& stamp) {
    if (Dir().empty()) return nullptr;
    const std::string path = Dir() + "/" + name;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return nullptr;

    auto damaged = [&](const std::string& why) {
        eng::Log::Warning("asset cache " + path + ": " + why + "; making its assets again");
        return nullptr;
    };
    auto file = std::make_shared<File>();
    file->path_ = path;
    file->fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file->fd_ < 0) return damaged(std::string("cannot read (") + std::strerror(errno) + ")");
    const int fd = file->fd_;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return damaged("cannot read (not a regular file)");
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    char magic[sizeof kMagic];
    if (size < sizeof kMagic + kTrailer || !ReadAt(fd, magic, sizeof magic, 0) ||
        std::memcmp(magic, kMagic, sizeof kMagic) != 0)
        return damaged("not an asset cache");
    const uint64_t body = size - kTrailer;
    uint64_t trailer[2];
    if (!ReadAt(fd, trailer, sizeof trailer, body)) return damaged("cannot read (short read)");
    if (trailer[0] != body || body < kHead) return damaged("truncated");
    uint8_t head[kHead];
    if (!ReadAt(fd, head, kHead, 0)) return damaged("cannot read (short read)");
    uint32_t format = 0;
    uint64_t indexLength = 0;
    std::memcpy(&format, head + 8, 4);
    std::memcpy(&indexLength, head + 12, 8);
    if (format != kFormat) return damaged("format " + std::to_string(format));
    if (indexLength > body - kHead) return damaged("truncated");
    std::vector<uint8_t> index(kHead + static_cast<size_t>(indexLength));
    std::memcpy(index.data(), head, kHead);
    if (!ReadAt(fd, index.data() + kHead, static_cast<size_t>(indexLength), kHead))
        return damaged("cannot read (short read)");
    if (DigestOf(index.data(), index.size()) != trailer[1]) return damaged("checksum mismatch");

    IndexReader r(index.data() + kHead, static_cast<size_t>(indexLength));
    std::string fileStamp;
    uint64_t count = 0;
    if (!r.Text(fileStamp)) return damaged("truncated");
    if (fileStamp != stamp) return damaged("made by another build (" + fileStamp + ")");
    // The smallest index entry bounds a damaged count before it is trusted.
    if (!r.Int(count) || count > r.left() / kSmallestItem) return damaged("bad entry count");
    file->items_.resize(static_cast<size_t>(count));
    uint64_t at = kHead + indexLength, total = 0;
    for (File::Item& item : file->items_) {
        uint32_t packing = 0;
        if (!r.Text(item.key) || !r.Text(item.meta) || !r.Int(packing) || !r.Int(item.size) ||
            !r.Int(item.stored) || !r.Int(item.sum) || item.stored > body || packing > 1 ||
            (packing == 0 && item.stored != item.size) || item.size > (uint64_t(1) << 34))
            return damaged("bad index");
        item.packed = packing == 1;
        item.offset = at;
        at += item.stored;
        total += item.stored;
    }
    if (r.left() != 0 || total != body - kHead - indexLength) return damaged("bad index");
    return file;
}

// All or nothing: one bad entry discards the rest. A file with no entries also gives an empty
// result.
std::vector<AssetCache::Entry> AssetCache::Read(const std::string& name, const std::string& stamp) {
    auto file = Open(name, stamp);
    if (!file) return {};
    std::vector<Entry> entries(file->items().size());
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].key = file->items()[i].key;
        entries[i].meta = file->items()[i].meta;
        if (!file->Load(i, entries[i].data)) return {};
    }
    return entries;
}

bool AssetCache::Write(const std::string& name, const std::vector<EntryView>& entries,
                       const std::string& stamp) {
    std::vector<EntrySource> sources;
    sources.reserve(entries.size());
    // The sources capture the pointer and not the bytes, so the caller's data must stay alive
    // until this returns.
    for (const EntryView& e : entries)
        sources.push_back({e.key, e.meta, e.size, [data = e.data] { return data; }, {}});
    return WriteFrom(name, sources, stamp);
}

namespace {

bool WriteAllAt(int fd, const void* data, size_t n, uint64_t at) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        ssize_t w = ::pwrite(fd, p, n, static_cast<off_t>(at));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
        at += static_cast<uint64_t>(w);
    }
    return true;
}

// An entry's bytes as they go to disk: packed when that makes them smaller.
class Packer {
  public:
#ifdef MECHSHIFT_HAVE_ZSTD
    Packer() : ctx_(ZSTD_createCCtx()) {}
    ~Packer() {
        ZSTD_freeCCtx(ctx_);
    }
#else
    Packer() = default;
#endif
    Packer(const Packer&) = delete;
    Packer& operator=(const Packer&) = delete;
    // The bytes to store for `n` bytes at `data`; `packed` says whether they are compressed.
    std::pair<const void*, size_t> Pack(const void* data, size_t n, bool& packed) {
        packed = false;
#ifdef MECHSHIFT_HAVE_ZSTD
        if (ctx_ && n > 64) {
            out_.resize(ZSTD_compressBound(n));
            // The fastest level: the pictures are mostly flat colour and soft edges, which pack
            // tenfold and more at any level.
            const size_t got = ZSTD_compressCCtx(ctx_, out_.data(), out_.size(), data, n, 1);
            if (!ZSTD_isError(got) && got < n) {
                packed = true;
                return {out_.data(), got};
            }
        }
#endif
        return {data, n};
    }

  private:
#ifdef MECHSHIFT_HAVE_ZSTD
    ZSTD_CCtx* ctx_ = nullptr;
#endif
    std::vector<uint8_t> out_;
};

}  // namespace

bool AssetCache::WriteFrom(const std::string& name, const std::vector<EntrySource>& entries,
                           const std::string& stamp) {
    if (Dir().empty()) return false;
    const std::string path = Dir() + "/" + name;
    auto fail = [&](const std::string& why) {
        eng::Log::Warning("asset cache " + path + ": cannot store (" + why + ")");
        return false;
    };
    std::error_code ec;
    std::filesystem::create_directories(Dir(), ec);
    if (ec) return fail(ec.message());

    // The index has a fixed length, so every entry is packed and written once, after the room the
    // index will take, and the index is written last with the lengths and checksums found.
    struct Written {
        uint32_t packing = 0;
        uint64_t stored = 0, sum = 0;
    };
    std::vector<Written> written(entries.size());
    auto indexBytes = [&] {
        Bytes index;
        index.Text(stamp);
        index.Int(static_cast<uint64_t>(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            index.Text(entries[i].key);
            index.Text(entries[i].meta);
            index.Int(written[i].packing);
            index.Int(static_cast<uint64_t>(entries[i].size));
            index.Int(written[i].stored);
            index.Int(written[i].sum);
        }
        Bytes head;
        head.Raw(kMagic, sizeof kMagic);
        head.Int(kFormat);
        head.Int(static_cast<uint64_t>(index.bytes().size()));
        head.Raw(index.bytes().data(), index.bytes().size());
        return head.bytes();
    };
    const uint64_t dataStart = indexBytes().size();
    // The saved progress comes first: on a nearly full disk the assets are made again next time.
    auto tooFull = [&](uint64_t bytes) {
        if (HasRoomFor(bytes)) return false;
        static std::set<std::string> told;
        if (told.insert(name).second)
            eng::Log::Warning("asset cache " + path + ": not stored, the disk is too full (" +
                              std::to_string((bytes >> 20) + 1) + " MB more needed and " +
                              std::to_string(MarginOverride().value_or(kFreeSpaceMargin) >> 20) +
                              " MB kept free for the saved progress)");
        return true;
    };
    if (tooFull(dataStart + 16)) return false;

    // A temp name of this process and call: a second game writing at the same moment has its own.
    static std::atomic<unsigned> serial{0};
    const std::string temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(serial++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    auto abandon = [&](const std::string& why) {
        ::close(fd);
        ::unlink(temp.c_str());
        return why.empty() ? false : fail(why);
    };
    Packer packer;
    uint64_t at = dataStart;
    for (size_t i = 0; i < entries.size(); ++i) {
        const EntrySource& e = entries[i];
        const void* bytes = e.size ? e.bring() : nullptr;
        bool ok = !e.size || bytes, packed = false, room = true;
        if (ok && e.size) {
            auto [data, n] = packer.Pack(bytes, e.size, packed);
            written[i] = {packed ? 1u : 0u, n, DigestOf(data, n)};
            room = !tooFull(n);
            ok = room && WriteAllAt(fd, data, n, at);
            at += n;
        } else if (ok) {
            written[i] = {0, 0, DigestOf(nullptr, 0)};
        }
        const std::string why = ok ? "" : std::strerror(errno);
        if (e.let) e.let();
        if (!e.size || bytes) {
            if (!room) return abandon("");
            if (!ok) return abandon(why);
        } else {
            return abandon("lost the bytes of " + std::string(e.key));
        }
    }
    const std::vector<uint8_t> head = indexBytes();
    const uint64_t trailer[2] = {at, DigestOf(head.data(), head.size())};
    bool ok = WriteAllAt(fd, head.data(), head.size(), 0) && WriteAllAt(fd, trailer, sizeof trailer, at);
    const std::string why = ok ? "" : std::strerror(errno);
    if (::close(fd) != 0 && ok) ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(why.empty() ? "close failed" : why);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string renameWhy = std::strerror(errno);
        ::unlink(temp.c_str());
        return fail(renameWhy);
    }
    return true;
}

}  // namespace content
