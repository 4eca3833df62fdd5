// The persistent key-value store of saved progress and settings: 32-bit ints, floats and strings under
// case-sensitive keys. Reads come from memory; every set is committed to SQLite before it returns
// (safe from a kill of the process) and synced to the disk on a thread of its own (safe from a power
// cut a moment later). docs/store.md says what survives what.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace eng {

// Opening the store failed: the data directory cannot be created, the file cannot be written, or a
// damaged file cannot be moved aside. what() is one line for the player.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Another process holds the data directory: "another Mechshift is running on <dir>".
class StoreLockedError : public StoreError {
  public:
    using StoreError::StoreError;
};

// The data directory for an override (used as given when not empty), else $XDG_DATA_HOME/mechshift
// (an absolute XDG_DATA_HOME only), else $HOME/.local/share/mechshift. Creates nothing.
// Throws StoreError when neither variable nor the password database gives a home directory.
std::string ResolveDataDir(const std::string& dataDirOverride);

class PlayerPrefs {
  public:
    // Opens prefs.sqlite in the resolved data directory (created with mode 0700 when missing) and holds
    // an exclusive lock on it until Close(). A file that is not a readable store, or a directory in its
    // place, is renamed to prefs.sqlite.damaged-YYYYMMDD-HHMMSS (with its -wal/-shm), one warning says
    // so, and the store starts on defaults. A store that can be read but not written is a StoreError:
    // the run would otherwise lose all its progress. Throws StoreLockedError or StoreError. Closes any
    // store opened before.
    static void Open(const std::string& dataDirOverride);
    // An empty store kept in memory only (tests). Before any Open the store behaves like this too.
    static void OpenInMemory();
    // A throw-away session (the attract mode's demo plays on it): until EndThrowAway every set takes
    // effect for the run but none reaches the file, and EndThrowAway puts back every value as it was
    // when the session began. Close ends one. Neither nests.
    static void BeginThrowAway();
    static void EndThrowAway();
    static bool InThrowAway();
    // Syncs what is pending, releases the file and the lock; the store is then empty and in memory.
    static void Close();
    static bool IsOpen();
    // The directory the store lives in; other parts write their files there. Empty when in memory.
    static const std::string& DataDir();

    // A missing key, or a key holding another type, yields `defaultValue`.
    static int32_t GetInt(const std::string& key, int32_t defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    static std::string GetString(const std::string& key, const std::string& defaultValue);

    // Takes effect at once and is committed to the file when it returns, without waiting for the
    // disk; a key holds one type, and setting another type replaces it. Each set emits a "store"
    // trace line. A write that fails is logged as an error and kept for this run only.
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    // Sets made while one is alive reach the file together or not at all: a kill of the process or a
    // failed write between two of them leaves the file as it was before the first. Nested ones join the
    // outermost. A failure rolls the whole group back on the file and counts as one failed write; the
    // values still hold for this run, as with a single failed set.
    class Transaction {
      public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    // Tests: called with each key just before its row is written; returning true makes that write fail
    // as a full disk would. Empty (the default) writes everything.
    static void SetWriteFaultForTests(std::function<bool(const std::string& key)> fault);

    // Sets (and syncs) that failed to reach the file since it was opened, and the reason of the
    // last one ("database or disk is full"): the game tells the player.
    static int FailedWrites();
    static const std::string& LastFailure();

    // For tools and tests; the game never asks whether a key exists.
    static bool HasKey(const std::string& key);
    // Waits until every set so far is on the disk (the sync thread's work). The game never needs to:
    // tests and tools do.
    static void Save();

    // Called after each sync has carried the writes to the file, where the platform has more to do
    // (the browser copies the saves to IndexedDB). Only where there is no sync thread.
    static inline std::function<void()> afterSync;
};

}  // namespace eng
