#pragma once
// Saved progress: the game's typed key-value store, kept in an SQLite database
// `<data dir>/prefs.sqlite`.
//
// - Reads come from memory: every row is loaded when the store is opened.
// - A write is seen at once by every later read. It reaches the file at the end of the frame,
//   when the engine calls commit(): every key changed since the last commit is written in ONE
//   transaction, so a crash loses at most the current frame. A commit with nothing changed
//   runs no SQL at all.
// - The database runs in WAL mode with synchronous=NORMAL: a killed process never corrupts it.
// - At open the file gets `PRAGMA quick_check`. A store that fails it, that is not an SQLite
//   file, or whose schema is not ours is renamed aside to `prefs.sqlite.corrupt-<timestamp>`
//   (its -wal/-shm go along under the same name), one log line says so, and the game starts with
//   every row that could still be read, written into a fresh store. An empty file (0 bytes)
//   is what SQLite calls a valid empty database: it simply becomes the store.
// - A write the device refuses (disk full, read-only) is logged once per streak of failures;
//   the changes stay pending in memory and the next commit tries again. When a whole frame's
//   changes cannot be written for a reason other than a lock or a read-only file (disk full,
//   an I/O error, a value too big), the commit falls back to one transaction per key, so that
//   one value that cannot be written does not hold back every other.
// - A store that can only be read (a read-only data dir or file, another process holding it
//   locked) is still loaded: one log line says so, changes are kept in memory, and the store
//   tries now and then (and once more at close) to become writable and write them.
// - A store that is a symbolic link to a file outside the data dir, or whose -wal/-shm is one,
//   is not followed: the game keeps progress in memory only and says so.
// - A write past the process's file-size limit fails like a full disk (SIGXFSZ is ignored
//   instead of killing the game) and the log names the limit.
// - close() returns how many changes could finally not be written (and logs them as lost), so
//   that the game can report them at exit.
// - Keys are stored exactly as given (any bytes); all SQL is parameterised.
// - Ints are 32-bit; floats come back with the exact bits they were written with (NaN keeps its
//   sign, its payload becomes the default quiet NaN); strings are stored as given.
//
// Not thread-safe: the store belongs to the main loop.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace citydrive {

class PrefsStore {
public:
    enum class Kind { Int, Float, String };

    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens or creates <dir>/prefs.sqlite (creating dir). An already open store is closed first.
    // Writes made while no file was open are kept and go into the opened store with the next
    // commit. Returns false only when no store can be opened at all: the store then works in
    // memory only, and the log says so. Never throws.
    bool open(const std::filesystem::path& dir);
    // Commits what is pending (one last try to become writable first, for a store that could
    // only be read), closes the file and empties memory. Returns the number of changes that
    // could not be written and are lost (each close of a store that was opened logs them).
    std::size_t close();
    bool isOpen() const { return db_ != nullptr; }
    // Progress was loaded from a store that cannot be written for now.
    bool isReadOnly() const { return readOnly_; }
    // The database file in use; empty while the store works in memory only.
    std::filesystem::path path() const { return isOpen() ? path_ : std::filesystem::path{}; }

    // Absent keys, and keys that hold another kind, give the caller's default.
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool hasKey(std::string_view key) const;
    std::optional<Kind> kindOf(std::string_view key) const;
    std::size_t size() const { return values_.size(); }

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes every changed key in one transaction; no SQL at all when nothing changed.
    // Called by the engine at the end of every frame.
    void commit();
    // Commits at once; callable any time.
    void flush() { commit(); }
    bool hasPendingChanges() const { return clearPending_ || !dirty_.empty(); }
    std::size_t pendingChanges() const { return dirty_.size() + (clearPending_ ? 1 : 0); }

    // Caps the file at `maxBytes` (whole pages, never below what it holds now) until the store
    // is opened again: a write that would grow it further fails as on a full disk. A full disk
    // for tests and benchmarks that do not talk to SQLite; the game never calls it. False while
    // no file is open.
    bool capFileSize(std::uint64_t maxBytes);

    // The open connection (nullptr in memory-only mode), for diagnostics and tests.
    sqlite3* nativeHandle() const { return db_; }

private:
    using Value = std::variant<int, float, std::string>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    struct KeyEq {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
    };
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, KeyEq>;
    using KeySet = std::unordered_set<std::string, KeyHash, KeyEq>;

    // What open() found in the file.
    enum class Health { Good, Fresh, Damaged, Unreadable };
    struct Inspection {
        Health health = Health::Good;
        std::string reason;
        int rc = 0; // the SQLite result behind an Unreadable or Damaged verdict
    };

    void set(std::string_view key, Value value);
    Inspection inspect(sqlite3* db) const;
    int loadRows(sqlite3* db, ValueMap& out, std::string& reason) const;
    bool adopt(sqlite3* db, std::string& error);
    bool startFresh(sqlite3* db, std::string& error);
    bool prepareStatements(std::string& error);
    void finalizeStatements();
    // Reads what it can, moves the file aside, and leaves db on a fresh store (nullptr if none).
    void recoverDamaged(sqlite3*& db, const std::string& reason, ValueMap& recovered);
    // One transaction: the pending delete-all (if any) and every changed key, or only `onlyKey`.
    // Returns the SQLite result; on failure `error` says why and nothing of it was written.
    int writeBatch(const std::string* onlyKey, std::string& error);
    // After a failed batch: the pending delete-all, then each changed key on its own; the keys
    // that fail alone are `stuck_`, left out of later batches and tried alone after them.
    void writeOneByOne();
    void writeStuck();
    // Loads the store through a read-only look at the file; true if its rows were read.
    bool loadReadOnly(ValueMap& out, std::string& reason);
    // A store that could only be read: tries to open it for writing, keeping what is in memory.
    bool becomeWritable();
    // Refuses a store that is a link to outside the data dir; the file to open, or why not.
    bool resolveStorePath(const std::filesystem::path& dir, std::string& why);

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    ValueMap values_;
    KeySet dirty_;              // keys changed since the last successful commit (absent: deleted)
    KeySet stuck_;              // changed keys that could not be written even on their own
    bool clearPending_ = false; // deleteAll() since the last successful commit
    bool writeFailing_ = false; // inside a streak of refused writes (logged once)
    int failedCommits_ = 0;
    bool attempted_ = false;    // open() was called: changes not written at close are lost
    bool readOnly_ = false;     // loaded, but cannot be written for now
    int commitsUntilRetry_ = 0; // read-only: commits left before the next try to write
    int retryInterval_ = 0;

    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* end_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

} // namespace citydrive
