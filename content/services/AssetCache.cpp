#include "content/services/AssetCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

#ifndef MECHSHIFT_ASSET_STAMP
#define MECHSHIFT_ASSET_STAMP "unversioned"
#endif

namespace content {

namespace {

// Layout, all integers little endian as the machine writes them:
//   "MSHASSET" u32 format, u32 stamp length, stamp, u64 entry count,
//   per entry: u32 key length, key, u32 meta length, meta, u64 data length, data,
//   then u64 length of everything before, u64 checksum of everything before.
constexpr char kMagic[8] = {'M', 'S', 'H', 'A', 'S', 'S', 'E', 'T'};
constexpr uint32_t kFormat = 1;
constexpr size_t kTrailer = 16;

std::string& Dir() {
    static std::string dir;
    return dir;
}

// A quick digest that notices a flipped or missing byte; the file is not secret, only fragile.
uint64_t Checksum(const uint8_t* p, size_t n) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = ((h ^ w) * 0xFF51AFD7ED558CCDull);
        h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    h ^= h >> 33;
    return h * 0xC4CEB9FE1A85EC53ull;
}

class Writer {
  public:
    explicit Writer(size_t reserve) { bytes_.reserve(reserve); }
    void Raw(const void* p, size_t n) {
        if (n == 0) return;
        const size_t at = bytes_.size();
        bytes_.resize(at + n);
        std::memcpy(bytes_.data() + at, p, n);
    }
    template <class T>
    void Int(T v) {
        Raw(&v, sizeof v);
    }
    void Text(std::string_view s) {
        Int(static_cast<uint32_t>(s.size()));
        Raw(s.data(), s.size());
    }
    std::vector<uint8_t>& bytes() { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

class Reader {
  public:
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    bool Raw(void* out, size_t n) {
        if (n > n_ - at_) return false;
        std::memcpy(out, p_ + at_, n);
        at_ += n;
        return true;
    }
    template <class T>
    bool Int(T& v) {
        return Raw(&v, sizeof v);
    }
    // Lengths are checked against what is left before anything is allocated.
    bool Text(std::string& s) {
        uint32_t len;
        if (!Int(len) || len > n_ - at_) return false;
        s.assign(reinterpret_cast<const char*>(p_ + at_), len);
        at_ += len;
        return true;
    }
    bool Bytes(std::vector<uint8_t>& out) {
        uint64_t len;
        if (!Int(len) || len > n_ - at_) return false;
        out.assign(p_ + at_, p_ + at_ + len);
        at_ += static_cast<size_t>(len);
        return true;
    }
    size_t left() const { return n_ - at_; }

  private:
    const uint8_t* p_;
    size_t n_;
    size_t at_ = 0;
};

bool ReadWhole(const std::string& path, std::vector<uint8_t>& out, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        ssize_t r = ::read(fd, out.data() + got, out.size() - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    ::close(fd);
    if (got != out.size()) {
        why = "short read";
        return false;
    }
    return true;
}

}  // namespace

void AssetCache::SetDirectory(std::string dir) {
    Dir() = std::move(dir);
}

const std::string& AssetCache::Directory() {
    return Dir();
}

std::string AssetCache::DirectoryFor(const std::string& dataDirFlag, const char* xdgCacheHome,
                                     const char* home) {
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

std::vector<AssetCache::Entry> AssetCache::Read(const std::string& name, const std::string& stamp) {
    if (Dir().empty()) return {};
    const std::string path = Dir() + "/" + name;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};

    auto damaged = [&](const std::string& why) {
        eng::Log::Warning("asset cache " + path + ": " + why + "; making its assets again");
        return std::vector<Entry>{};
    };
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadWhole(path, bytes, why)) return damaged("cannot read (" + why + ")");
    if (bytes.size() < sizeof kMagic + kTrailer || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return damaged("not an asset cache");
    const size_t body = bytes.size() - kTrailer;
    uint64_t length, sum;
    std::memcpy(&length, bytes.data() + body, 8);
    std::memcpy(&sum, bytes.data() + body + 8, 8);
    if (length != body) return damaged("truncated");
    if (sum != Checksum(bytes.data(), body)) return damaged("checksum mismatch");

    Reader r(bytes.data() + sizeof kMagic, body - sizeof kMagic);
    uint32_t format = 0;
    std::string fileStamp;
    uint64_t count = 0;
    if (!r.Int(format) || format != kFormat) return damaged("format " + std::to_string(format));
    if (!r.Text(fileStamp)) return damaged("truncated");
    if (fileStamp != stamp) return damaged("made by another build (" + fileStamp + ")");
    if (!r.Int(count)) return damaged("truncated");
    std::vector<Entry> entries;
    // Each entry takes at least 16 bytes, which bounds a damaged count before it is trusted.
    if (count > r.left() / 16) return damaged("bad entry count");
    entries.resize(static_cast<size_t>(count));
    for (Entry& e : entries)
        if (!r.Text(e.key) || !r.Text(e.meta) || !r.Bytes(e.data)) return damaged("truncated entry");
    if (r.left() != 0) return damaged("trailing bytes");
    return entries;
}

bool AssetCache::Write(const std::string& name, const std::vector<EntryView>& entries,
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

    size_t total = 64 + stamp.size();
    for (const EntryView& e : entries) total += 16 + e.key.size() + e.meta.size() + e.size;
    Writer w(total);
    w.Raw(kMagic, sizeof kMagic);
    w.Int(kFormat);
    w.Text(stamp);
    w.Int(static_cast<uint64_t>(entries.size()));
    for (const EntryView& e : entries) {
        w.Text(e.key);
        w.Text(e.meta);
        w.Int(static_cast<uint64_t>(e.size));
        w.Raw(e.data, e.size);
    }
    std::vector<uint8_t>& bytes = w.bytes();
    const uint64_t length = bytes.size();
    const uint64_t sum = Checksum(bytes.data(), bytes.size());
    w.Int(length);
    w.Int(sum);

    // A temp name of this process and call: a second game writing at the same moment has its own.
    static std::atomic<unsigned> serial{0};
    const std::string temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(serial++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    size_t put = 0;
    while (put < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        put += static_cast<size_t>(n);
    }
    const int writeErrno = errno;
    if (::close(fd) != 0 || put != bytes.size()) {
        ::unlink(temp.c_str());
        return fail(put != bytes.size() ? std::strerror(writeErrno) : "close failed");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return fail(why);
    }
    return true;
}

}  // namespace content
