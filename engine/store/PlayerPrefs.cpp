#include "engine/store/PlayerPrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>

#include "app/platform/Process.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace eng {

namespace {

// The index of each alternative is the type code stored in the file.
using Value = std::variant<int32_t, float, std::string>;
constexpr const char* kTypeNames[] = {"int", "float", "string"};
constexpr int kSchemaVersion = 1;

// A file that opened but is not a store of ours; it is moved aside rather than reported as an error.
struct Damaged {
    std::string reason;
    std::string aside;  // where its files went
};

// Carries committed writes from the page cache to the disk on a thread of its own, so the frame
// never waits on an fsync. It owns a second connection to the same file and runs a passive
// checkpoint after each batch of writes: the checkpoint syncs the WAL, copies its pages into the
// database and syncs that too. A write the frame thread has committed is already safe from a kill of
// the process; once the checkpoint after it has run it is safe from a power cut as well.
//
// Where there are no threads (the browser's page) the checkpoint is a plain call after each write:
// nothing else holds the file, so it never meets a lock, and then the platform copies the saves on.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kSyncThread = false;
#else
constexpr bool kSyncThread = true;
#endif

class DiskSync {
  public:
    ~DiskSync() { Stop(); }

    // Takes ownership of `db` (opened on the store's file, in WAL mode).
    void Start(sqlite3* db) {
        db_ = db;
        stop_ = false;
        requested_ = done_ = 0;
        error_.clear();
        if (kSyncThread) thread_ = std::thread([this] { Run(); });
    }

    // Everything written before this call will be synced.
    void Request() {
        if (!kSyncThread) {
            int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            if (rc != SQLITE_OK) error_ = sqlite3_errmsg(db_);
            if (PlayerPrefs::afterSync) PlayerPrefs::afterSync();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++requested_;
        }
        wake_.notify_one();
    }

    // Blocks until every request made so far has been synced (or has failed).
    void Wait() {
        if (!kSyncThread) return;  // every request ran as it was made
        std::unique_lock<std::mutex> lock(mutex_);
        uint64_t target = requested_;
        synced_.wait(lock, [&] { return done_ >= target || !thread_.joinable(); });
    }

    // The failure of the last sync since the previous call, empty when there was none. Read on the
    // frame thread, which owns the log.
    std::string TakeError() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(error_, std::string());
    }

    // Syncs what is pending, ends the thread and closes its connection.
    void Stop() {
        if (thread_.joinable()) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                stop_ = true;
            }
            wake_.notify_one();
            thread_.join();
        }
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

  private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || requested_ != done_; });
            if (requested_ == done_) return;  // stopping with nothing left to sync
            uint64_t target = requested_;
            lock.unlock();
            // Writes that land during the checkpoint are left for the next round. A passive
            // checkpoint never waits on a lock: one that meets the frame thread's commit restarting
            // the log is refused with "database is locked", which loses nothing, so it is tried again
            // a moment later (on this thread) rather than reported as a failed save.
            int rc = SQLITE_BUSY;
            for (int attempt = 0; attempt < 200; ++attempt) {
                if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
                if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) break;
            }
            std::string why = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
            lock.lock();
            if (!why.empty()) error_ = why;
            done_ = target;
            synced_.notify_all();
        }
    }

    sqlite3* db_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_, synced_;
    bool stop_ = false;
    uint64_t requested_ = 0, done_ = 0;
    std::string error_;
};

struct Store {
    std::unordered_map<std::string, Value> values;
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    DiskSync disk;
    int lockFd = -1;
    std::string dir;
    int failures = 0;
    std::string lastFailure;
    // The open Transaction's depth, and whether one of its writes failed (the rest are then skipped).
    int groupDepth = 0;
    bool groupOpen = false;  // BEGIN ran on the file
    bool groupFailed = false;
    std::string groupWhat, groupWhy;
    std::function<bool(const std::string&)> fault;
    // A throw-away session: sets stay in memory, and `kept` holds every value as it was before.
    bool throwAway = false;
    std::unordered_map<std::string, Value> kept;

    // A write that did not reach the file: an error line, and a count the game shows the player.
    void Failed(const std::string& what, const std::string& why) {
        ++failures;
        lastFailure = why;
        Log::Error("store: could not " + what + ": " + why);
    }
    void CheckSync() {
        if (std::string why = disk.TakeError(); !why.empty())
            Failed("sync " + dir + "/prefs.sqlite to the disk", why);
    }

    ~Store() { CloseFile(); }

    void CloseFile() {
        // The sync thread goes first: the main connection, closed last, then checkpoints what is
        // left and removes the WAL.
        disk.Stop();
        if (put) sqlite3_finalize(put);
        put = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        if (lockFd >= 0) close(lockFd);  // releases the flock
        lockFd = -1;
        dir.clear();
    }
};

Store& S() {
    static Store store;
    return store;
}

std::string Errno(int err) {
    return std::strerror(err);
}

std::string TrimTrailingSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// mkdir -p; only directories created here get 0700, an existing one keeps the mode its owner chose.
void MakeDirs(const std::string& dir) {
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        std::string prefix = dir.substr(0, pos);
        if (prefix.empty()) continue;
        if (mkdir(prefix.c_str(), 0700) == 0) {
            chmod(prefix.c_str(), 0700);  // a strict umask must not leave it unusable
        } else if (errno != EEXIST) {
            throw StoreError("cannot create data directory " + dir + ": " + Errno(errno));
        }
    }
    if (!IsDirectory(dir)) throw StoreError("data directory " + dir + " is not a directory");
}

int LockDir(const std::string& dir) {
    std::string path = dir + "/prefs.lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw StoreError("cannot open " + path + ": " + Errno(errno));
    // flock locks belong to the open file description, so a second Open in this process conflicts
    // just like another process does.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        close(fd);
        if (err == EWOULDBLOCK) throw StoreLockedError("another Mechshift is running on " + dir);
        throw StoreError("cannot lock " + path + ": " + Errno(err));
    }
    return fd;
}

bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Turns an SQLite failure into "damaged" (the bytes are not a store) or a StoreError (the file is fine
// but cannot be used: permissions, disk, I/O).
[[noreturn]] void Fail(sqlite3* db, int rc, const std::string& path, const char* what) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (IsDamageCode(rc)) throw Damaged{msg};
    throw StoreError(std::string("cannot ") + what + " " + path + ": " + msg);
}

void Exec(sqlite3* db, const char* sql, const std::string& path) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc, path, "use");
}

// Runs a statement that yields one row of one column and returns it as text.
std::string QueryText(sqlite3* db, const char* sql, const std::string& path) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc, path, "read");
    rc = sqlite3_step(st);
    std::string out;
    if (rc == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (text) out.assign(text, static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) Fail(db, rc, path, "read");
    return out;
}

// A stored text as one printable line for the log, cut short when long.
std::string OneLine(const std::string& text) {
    std::string out;
    for (unsigned char c : text.substr(0, 64)) {
        if (c < 0x20 || c == 0x7f || c >= 0x80) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > 64) out += "...";
    return out;
}

void LoadRows(sqlite3* db, const std::string& path, std::unordered_map<std::string, Value>& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_ERROR) throw Damaged{std::string("wrong schema: ") + sqlite3_errmsg(db)};
        Fail(db, rc, path, "read");
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string key =
            k ? std::string(k, static_cast<size_t>(sqlite3_column_bytes(st, 0))) : std::string();
        int type = sqlite3_column_int(st, 1);
        if (type == 0) {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (sqlite3_column_type(st, 2) != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() ||
                v > std::numeric_limits<int32_t>::max()) {
                // One bad value (a hand edit, an older tool) costs that key alone: it reads as its
                // default until the game sets it again, and every other key keeps its value.
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                std::string shown = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, 2)))
                                         : std::string("NULL");
                Log::Warning("store: int key \"" + OneLine(key) + "\" holds no 32-bit int (" +
                             OneLine(shown) + "); it reads as its default");
                continue;
            }
            out[key] = static_cast<int32_t>(v);
        } else if (type == 1) {
            // SQLite stores a NaN as NULL.
            out[key] = sqlite3_column_type(st, 2) == SQLITE_NULL
                           ? std::numeric_limits<float>::quiet_NaN()
                           : static_cast<float>(sqlite3_column_double(st, 2));
        } else {
            auto* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            out[key] = s ? std::string(s, static_cast<size_t>(sqlite3_column_bytes(st, 2))) : std::string();
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) Fail(db, rc, path, "read");
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames the database and its WAL and shared-memory files so that the aside copy still opens as it
// was. Returns the new path of the database. A WAL left behind would be replayed into the fresh file,
// so failing to move it is an error too.
std::string MoveAside(const std::string& path) {
    std::string aside = path + ".damaged-" + Timestamp();
    for (int n = 2; Exists(aside) || Exists(aside + "-wal"); ++n)
        aside = path + ".damaged-" + Timestamp() + "-" + std::to_string(n);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::string from = path + suffix;
        if (std::rename(from.c_str(), (aside + suffix).c_str()) != 0 && errno != ENOENT)
            throw StoreError("cannot move the damaged store " + from + " aside: " + Errno(errno));
    }
    return aside;
}

// Opens the file, creates the schema in a new one and loads every value; the store then owns the
// connection. Returns false when the file is not a store of ours: its files have been moved aside while
// the connection was still open, because closing it deletes or checkpoints a WAL it could not use.
// Throws StoreError.
bool OpenFile(Store& s, const std::string& path, Damaged& damaged) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    try {
        if (rc != SQLITE_OK) Fail(db, rc, path, "open");
        sqlite3_extended_result_codes(db, 1);
        // SQLite quietly falls back to reading a file it may not write; every set of the run would
        // then be lost without a word.
        if (sqlite3_db_readonly(db, "main") == 1) {
            int err = access(path.c_str(), W_OK) == 0 ? EACCES : errno;
            throw StoreError("cannot write " + path + ": " + Errno(err));
        }
        // Nothing is written before the file is known to be ours, so a damaged one is moved aside as
        // it was found. The first statement reads the header: garbage bytes fail here.
        std::string check = QueryText(db, "PRAGMA quick_check", path);
        if (check != "ok") throw Damaged{"integrity check: " + check};
        int version = std::atoi(QueryText(db, "PRAGMA user_version", path).c_str());
        if (version == 0) {
            if (QueryText(db, "SELECT count(*) FROM sqlite_master", path) != "0")
                throw Damaged{"wrong schema: tables of another program"};
            Exec(db,
                 "BEGIN IMMEDIATE;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
                 " type INTEGER NOT NULL CHECK(type IN (0, 1, 2)), value) WITHOUT ROWID;"
                 "PRAGMA user_version=1;"
                 "COMMIT;",
                 path);
        } else if (version != kSchemaVersion) {
            throw Damaged{"unknown schema version " + std::to_string(version)};
        }
        std::unordered_map<std::string, Value> values;
        LoadRows(db, path, values);
        sqlite3_stmt* put = nullptr;
        rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                                &put, nullptr);
        if (rc != SQLITE_OK) {
            if ((rc & 0xff) == SQLITE_ERROR)
                throw Damaged{std::string("wrong schema: ") + sqlite3_errmsg(db)};
            Fail(db, rc, path, "use");
        }
        if (QueryText(db, "PRAGMA journal_mode=WAL", path) != "wal")
            throw StoreError("cannot write " + path + ": it cannot be switched to WAL mode");
        // With WAL and synchronous=NORMAL a commit is in the kernel's page cache when it returns, so
        // it survives the process being killed at any moment; no fsync runs on the frame thread.
        // The sync for a power cut is DiskSync's, and so are the checkpoints: one started by a
        // commit would sync on the frame thread.
        Exec(db, "PRAGMA synchronous=NORMAL", path);
        Exec(db, "PRAGMA wal_autocheckpoint=0", path);
        // The sync thread's checkpoint holds a lock for moments; a set that meets one waits for it
        // rather than failing.
        sqlite3_busy_timeout(db, 250);
        // Take the write lock once, so a file (or its -wal or -shm) that can be read but not written
        // is refused now rather than at the first set.
        rc = sqlite3_exec(db, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) throw StoreError("cannot write " + path + ": " + sqlite3_errmsg(db));
        s.values = std::move(values);
        s.db = db;
        s.put = put;
        return true;
    } catch (Damaged& d) {
        try {
            d.aside = MoveAside(path);
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
        sqlite3_close_v2(db);
        damaged = std::move(d);
        return false;
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
}

Trace::Json TraceValue(const Value& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) {
        if (!std::isfinite(*f)) return nullptr;
        // The shortest text that reads back as this float, so 0.6f traces as 0.6.
        char buf[32];
#if defined(__cpp_lib_to_chars)
        auto res = std::to_chars(buf, buf + sizeof buf, *f);
        return std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
#else
        // A library without float to_chars (the web build's): the fewest digits that read back.
        for (int digits = 1; digits <= 9; ++digits) {
            std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(*f));
            if (std::strtof(buf, nullptr) == *f) break;
        }
        return std::strtod(buf, nullptr);
#endif
    }
    return std::get<std::string>(v);
}

void Put(const std::string& key, Value value) {
    Store& s = S();
    if (Trace::Enabled()) {
        Trace::Json line{{"key", key}, {"type", kTypeNames[value.index()]}, {"value", TraceValue(value)}};
        if (s.throwAway) line["throwAway"] = true;  // never reaches the file
        Trace::Emit("store", std::move(line));
    }
    if (s.put && !s.throwAway) {
        sqlite3_stmt* st = s.put;
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(st, 2, static_cast<int>(value.index()));
        if (auto* i = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(st, 3, *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(st, 3, *f);
        } else {
            auto& str = std::get<std::string>(value);
            sqlite3_bind_text(st, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
        }
        int rc = SQLITE_FULL;
        if (s.groupFailed) {
            rc = SQLITE_ABORT;  // the group is rolled back anyway
        } else if (!s.fault || !s.fault(key)) {
            rc = sqlite3_step(st);
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (s.groupDepth > 0) {
            // Inside a group the failure is the group's: reported once, when it ends.
            if (rc != SQLITE_DONE && !s.groupFailed) {
                s.groupFailed = true;
                s.groupWhat = "save \"" + key + "\" to " + s.dir;
                s.groupWhy = sqlite3_errstr(rc);
            }
        } else if (rc != SQLITE_DONE) {
            // The value still takes effect for this run; the player is told it may not be kept.
            s.Failed("save \"" + key + "\" to " + s.dir, sqlite3_errstr(rc));
        } else {
            s.disk.Request();
        }
        s.CheckSync();
    }
    s.values.insert_or_assign(key, std::move(value));
}

template <class T>
const T* Find(const std::string& key) {
    auto& values = S().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

PlayerPrefs::Transaction::Transaction() {
    Store& s = S();
    if (s.groupDepth++ > 0 || !s.db || s.throwAway) return;
    s.groupFailed = false;
    // IMMEDIATE takes the write lock now (waiting out a checkpoint like a single set does), so no
    // write inside the group meets a lock it cannot wait for.
    int rc = sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        s.groupOpen = true;
    } else {
        s.groupFailed = true;
        s.groupWhat = "start saving to " + s.dir;
        s.groupWhy = sqlite3_errmsg(s.db);
    }
}

PlayerPrefs::Transaction::~Transaction() {
    Store& s = S();
    if (s.groupDepth == 0 || --s.groupDepth > 0) return;
    if (!s.db) {
        s.groupOpen = s.groupFailed = false;
        return;
    }
    if (s.groupOpen && !s.groupFailed) {
        int rc = sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            s.groupFailed = true;
            s.groupWhat = "save to " + s.dir;
            s.groupWhy = sqlite3_errmsg(s.db);
        }
    }
    // A failed COMMIT can leave the transaction open; it is rolled back so the file keeps the values
    // from before the group and the next set starts clean.
    if (s.groupFailed && !sqlite3_get_autocommit(s.db))
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
    const bool failed = s.groupFailed;
    s.groupOpen = s.groupFailed = false;
    if (failed) {
        s.Failed(s.groupWhat, s.groupWhy);
    } else {
        s.disk.Request();
    }
}

void PlayerPrefs::SetWriteFaultForTests(std::function<bool(const std::string& key)> fault) {
    S().fault = std::move(fault);
}

std::string ResolveDataDir(const std::string& dataDirOverride) {
    if (!dataDirOverride.empty()) return dataDirOverride;
    // The base-directory convention says a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return TrimTrailingSlashes(xdg) + "/mechshift";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0]) {
        home = h;
    } else if (std::string account = platform::AccountHome(); !account.empty()) {
        home = account;
    } else {
        throw StoreError("no data directory: HOME is not set; pass --data-dir");
    }
    home = TrimTrailingSlashes(home);
    return (home == "/" ? std::string() : home) + "/.local/share/mechshift";
}

void PlayerPrefs::Open(const std::string& dataDirOverride) {
    Store& s = S();
    Close();
    std::string dir = ResolveDataDir(dataDirOverride);
    MakeDirs(dir);
    s.lockFd = LockDir(dir);
    s.dir = dir;
    std::string path = dir + "/prefs.sqlite";
    try {
        Damaged damaged;
        // SQLite cannot open a directory at all; it is kept like any other store that is not ours.
        if (IsDirectory(path)) {
            Log::Warning("store: " + path + " is a directory, not a store; moved it to " + MoveAside(path) +
                         " and started on defaults");
        }
        if (!OpenFile(s, path, damaged)) {
            Log::Warning("store: " + path + " is not a readable store (" + damaged.reason +
                         "); moved it to " + damaged.aside + " and started on defaults");
            if (!OpenFile(s, path, damaged))
                throw StoreError("cannot create a fresh store at " + path + ": " + damaged.reason);
        }
        sqlite3* syncDb = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &syncDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // A connection learns that the file is in WAL mode only when it first reads it; until then
        // a checkpoint on it does nothing at all.
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(syncDb, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            std::string why = syncDb ? sqlite3_errmsg(syncDb) : sqlite3_errstr(rc);
            sqlite3_close_v2(syncDb);
            throw StoreError("cannot open " + path + " a second time to sync it: " + why);
        }
        s.disk.Start(syncDb);
    } catch (...) {
        s.CloseFile();
        throw;
    }
}

void PlayerPrefs::OpenInMemory() {
    Close();
}

void PlayerPrefs::BeginThrowAway() {
    Store& s = S();
    if (s.throwAway) return;
    s.kept = s.values;
    s.throwAway = true;
}

void PlayerPrefs::EndThrowAway() {
    Store& s = S();
    if (!s.throwAway) return;
    s.values = std::move(s.kept);
    s.kept.clear();
    s.throwAway = false;
}

bool PlayerPrefs::InThrowAway() {
    return S().throwAway;
}

void PlayerPrefs::Close() {
    Store& s = S();
    EndThrowAway();
    s.CloseFile();
    s.values.clear();
    s.failures = 0;
    s.lastFailure.clear();
}

bool PlayerPrefs::IsOpen() {
    return S().db != nullptr;
}
const std::string& PlayerPrefs::DataDir() {
    return S().dir;
}

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
    auto* v = Find<int32_t>(key);
    return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto* v = Find<std::string>(key);
    return v ? *v : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) {
    Put(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Put(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

void PlayerPrefs::Save() {
    Store& s = S();
    s.disk.Wait();
    s.CheckSync();
}

int PlayerPrefs::FailedWrites() {
    return S().failures;
}

const std::string& PlayerPrefs::LastFailure() {
    return S().lastFailure;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return S().values.count(key) > 0;
}

}  // namespace eng
