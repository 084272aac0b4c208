#include "engine/prefs/PrefsStore.h"

#include "engine/Log.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fmt/format.h>
#include <limits>
#include <set>
#include <sqlite3.h>
#include <sys/resource.h>

namespace citydrive {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFileName = "prefs.sqlite";
constexpr std::string_view kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), "
    "value NOT NULL)";
constexpr std::string_view kUpsert = "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// Files SQLite keeps beside the database; a store moved aside takes them along.
constexpr std::string_view kSidecars[] = {"-wal", "-shm", "-journal"};
// While opening we may wait a little for another process's lock; during play a frame must not.
constexpr int kOpenBusyMs = 2000;
constexpr int kCommitBusyMs = 100;
// Upper bound on rows probed one by one when reading a damaged store.
constexpr std::size_t kMaxProbedRows = 1'000'000;

// A store that cannot be written now, though it may be again later: it is only read meanwhile.
constexpr int kFirstWritableRetryCommits = 60;    // about a second of frames
constexpr int kMaxWritableRetryCommits = 60 * 60; // about a minute

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Failures that a smaller transaction would meet just the same (a lock, a read-only file).
bool isTransient(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_READONLY;
}

std::string count(std::size_t n, std::string_view noun) { return fmt::format("{} {}{}", n, noun, n == 1 ? "" : "s"); }

std::string errorText(sqlite3* db, int rc) {
    std::string text = db != nullptr && sqlite3_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // A write past the process's file-size limit fails (SIGXFSZ is ignored) as a short write,
    // which SQLite reports as a full disk, or with EFBIG: name the limit, the likelier cause.
    const int primary = rc & 0xff;
    rlimit limit{};
    if ((primary == SQLITE_FULL || primary == SQLITE_IOERR) && getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
        limit.rlim_cur != RLIM_INFINITY)
        text += fmt::format(" (the process may write files of at most {} bytes)",
                            static_cast<unsigned long long>(limit.rlim_cur));
    return text;
}

// A prepared statement owned for the duration of one look at the file.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) {
        rc_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

using TextRow = std::vector<std::optional<std::string>>;

// Runs one statement to its end, collecting every column as text. Returns the SQLite result.
int queryText(sqlite3* db, std::string_view sql, std::vector<TextRow>& rows) {
    Statement st(db, sql);
    if (!st.ok()) return st.prepareResult() != SQLITE_OK ? st.prepareResult() : SQLITE_ERROR;
    for (;;) {
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_DONE) return SQLITE_OK;
        if (rc != SQLITE_ROW) return rc;
        TextRow row;
        for (int c = 0; c < sqlite3_column_count(st.get()); ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), c));
            if (text == nullptr)
                row.emplace_back(std::nullopt);
            else
                row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st.get(), c))));
        }
        rows.push_back(std::move(row));
    }
}

int exec(sqlite3* db, std::string_view sql) {
    std::vector<TextRow> ignored;
    return queryText(db, sql, ignored);
}

// Whitespace-insensitive form of a CREATE statement, to recognise our own table.
std::string normaliseSql(std::string_view sql) {
    std::string out;
    bool space = false;
    for (char c : sql) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            space = !out.empty();
            continue;
        }
        if (space) out.push_back(' ');
        space = false;
        out.push_back(c);
    }
    return out;
}

std::string_view columnText(sqlite3_stmt* st, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(st, col))};
}

// Floats are stored as REAL (a float widened to double and narrowed back keeps its exact bits,
// -0.0 and infinities included). NaN is the one value SQLite cannot hold as REAL (it would turn
// into NULL), so it is stored as the text "nan" / "-nan".
std::optional<float> parseFloatText(std::string_view text) {
    float f = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), f);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return f;
}

// Decodes the key, kind and value columns starting at firstCol; nullopt for a row that is not a
// valid entry (wrong kind, value of another type, int out of 32-bit range, key not text...).
template <typename Value> std::optional<std::pair<std::string, Value>> decodeRow(sqlite3_stmt* st, int firstCol) {
    if (sqlite3_column_type(st, firstCol) != SQLITE_TEXT) return std::nullopt;
    if (sqlite3_column_type(st, firstCol + 1) != SQLITE_TEXT) return std::nullopt;
    std::string key(columnText(st, firstCol));
    const std::string_view kind = columnText(st, firstCol + 1);
    const int valueCol = firstCol + 2;
    const int type = sqlite3_column_type(st, valueCol);
    if (kind == "int") {
        if (type != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 v = sqlite3_column_int64(st, valueCol);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return std::pair{std::move(key), Value{static_cast<int>(v)}};
    }
    if (kind == "float") {
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
            const double d = sqlite3_column_double(st, valueCol);
            if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
                return std::nullopt; // would not fit a float
            return std::pair{std::move(key), Value{static_cast<float>(d)}};
        }
        if (type == SQLITE_TEXT) {
            if (auto f = parseFloatText(columnText(st, valueCol))) return std::pair{std::move(key), Value{*f}};
        }
        return std::nullopt;
    }
    if (kind == "string") {
        if (type != SQLITE_TEXT) return std::nullopt;
        return std::pair{std::move(key), Value{std::string(columnText(st, valueCol))}};
    }
    return std::nullopt;
}

const char* kindName(std::size_t variantIndex) {
    switch (variantIndex) {
    case 0:
        return "int";
    case 1:
        return "float";
    default:
        return "string";
    }
}

// Binds kind (?2) and value (?3) of the upsert. The caller keeps the value alive until the step.
template <typename Value> void bindValue(sqlite3_stmt* st, const Value& value) {
    sqlite3_bind_text(st, 2, kindName(value.index()), -1, SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(st, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        if (std::isnan(*f))
            sqlite3_bind_text(st, 3, std::signbit(*f) ? "-nan" : "nan", -1, SQLITE_STATIC);
        else
            sqlite3_bind_double(st, 3, static_cast<double>(*f));
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
}

// Same kind and same value; floats compare by bits, so 0.0 -> -0.0 is a change and NaN -> NaN is not.
template <typename Value> bool sameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

void bindKey(sqlite3_stmt* st, std::string_view key) {
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Steps a statement that returns no rows, then resets it for its next use.
int stepOnce(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    while (rc == SQLITE_ROW) rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// ---------------------------------------------------------------------------------------------
// Strict reads, for reading a damaged store.
//
// SQLite fills the missing part of a page that lies past the end of the file with zeros and
// carries on. In a truncated store that makes the last, partly present page yield rows whose
// values are silently zeroed. The recovery connection goes through this thin layer over the
// default file system, which turns such a short read of the main file into a read error, so the
// scan stops at that page instead of recovering a zeroed value.

struct StrictFile {
    sqlite3_file base;
    sqlite3_file* real; // the default file system's file, allocated at its own size
    bool strict;        // main database file: short reads are errors
};

sqlite3_vfs* rootVfs() { return sqlite3_vfs_find(nullptr); }
sqlite3_file* realFile(sqlite3_file* f) { return reinterpret_cast<StrictFile*>(f)->real; }

int strictClose(sqlite3_file* f) {
    sqlite3_file* real = realFile(f);
    const int rc = real->pMethods->xClose(real);
    sqlite3_free(real);
    return rc;
}
int strictRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    const int rc = realFile(f)->pMethods->xRead(realFile(f), buf, amount, offset);
    return rc == SQLITE_IOERR_SHORT_READ && reinterpret_cast<StrictFile*>(f)->strict ? SQLITE_IOERR_READ : rc;
}
int strictWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    return realFile(f)->pMethods->xWrite(realFile(f), buf, amount, offset);
}
int strictTruncate(sqlite3_file* f, sqlite3_int64 size) { return realFile(f)->pMethods->xTruncate(realFile(f), size); }
int strictSync(sqlite3_file* f, int flags) { return realFile(f)->pMethods->xSync(realFile(f), flags); }
int strictFileSize(sqlite3_file* f, sqlite3_int64* size) { return realFile(f)->pMethods->xFileSize(realFile(f), size); }
int strictLock(sqlite3_file* f, int level) { return realFile(f)->pMethods->xLock(realFile(f), level); }
int strictUnlock(sqlite3_file* f, int level) { return realFile(f)->pMethods->xUnlock(realFile(f), level); }
int strictCheckReservedLock(sqlite3_file* f, int* out) {
    return realFile(f)->pMethods->xCheckReservedLock(realFile(f), out);
}
int strictFileControl(sqlite3_file* f, int op, void* arg) {
    return realFile(f)->pMethods->xFileControl(realFile(f), op, arg);
}
int strictSectorSize(sqlite3_file* f) { return realFile(f)->pMethods->xSectorSize(realFile(f)); }
int strictDeviceCharacteristics(sqlite3_file* f) { return realFile(f)->pMethods->xDeviceCharacteristics(realFile(f)); }
int strictShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
    const sqlite3_io_methods* m = realFile(f)->pMethods;
    return m->iVersion >= 2 && m->xShmMap ? m->xShmMap(realFile(f), page, pageSize, extend, out) : SQLITE_IOERR;
}
int strictShmLock(sqlite3_file* f, int offset, int n, int flags) {
    const sqlite3_io_methods* m = realFile(f)->pMethods;
    return m->iVersion >= 2 && m->xShmLock ? m->xShmLock(realFile(f), offset, n, flags) : SQLITE_IOERR;
}
void strictShmBarrier(sqlite3_file* f) {
    const sqlite3_io_methods* m = realFile(f)->pMethods;
    if (m->iVersion >= 2 && m->xShmBarrier) m->xShmBarrier(realFile(f));
}
int strictShmUnmap(sqlite3_file* f, int deleteFlag) {
    const sqlite3_io_methods* m = realFile(f)->pMethods;
    return m->iVersion >= 2 && m->xShmUnmap ? m->xShmUnmap(realFile(f), deleteFlag) : SQLITE_OK;
}

// Version 2: no memory-mapped reads, so every page goes through strictRead.
const sqlite3_io_methods kStrictMethods = {2,
                                           strictClose,
                                           strictRead,
                                           strictWrite,
                                           strictTruncate,
                                           strictSync,
                                           strictFileSize,
                                           strictLock,
                                           strictUnlock,
                                           strictCheckReservedLock,
                                           strictFileControl,
                                           strictSectorSize,
                                           strictDeviceCharacteristics,
                                           strictShmMap,
                                           strictShmLock,
                                           strictShmBarrier,
                                           strictShmUnmap,
                                           nullptr,
                                           nullptr};

int strictOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    // The file system below is whatever is the default when the file is opened (tests put a
    // fault-injecting one there), so its file is allocated at that system's own size.
    auto* f = reinterpret_cast<StrictFile*>(file);
    f->strict = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    f->base.pMethods = nullptr;
    sqlite3_vfs* root = rootVfs();
    f->real = static_cast<sqlite3_file*>(sqlite3_malloc(root->szOsFile));
    if (f->real == nullptr) return SQLITE_NOMEM;
    std::memset(f->real, 0, static_cast<std::size_t>(root->szOsFile));
    const int rc = root->xOpen(root, name, f->real, flags, outFlags);
    if (f->real->pMethods != nullptr) {
        f->base.pMethods = &kStrictMethods;
    } else {
        sqlite3_free(f->real);
        f->real = nullptr;
    }
    return rc;
}
int strictDelete(sqlite3_vfs*, const char* name, int syncDir) { return rootVfs()->xDelete(rootVfs(), name, syncDir); }
int strictAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return rootVfs()->xAccess(rootVfs(), name, flags, out);
}
int strictFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return rootVfs()->xFullPathname(rootVfs(), name, n, out);
}
void* strictDlOpen(sqlite3_vfs*, const char* name) { return rootVfs()->xDlOpen(rootVfs(), name); }
void strictDlError(sqlite3_vfs*, int n, char* out) { rootVfs()->xDlError(rootVfs(), n, out); }
void (*strictDlSym(sqlite3_vfs*, void* lib, const char* sym))(void) { return rootVfs()->xDlSym(rootVfs(), lib, sym); }
void strictDlClose(sqlite3_vfs*, void* lib) { rootVfs()->xDlClose(rootVfs(), lib); }
int strictRandomness(sqlite3_vfs*, int n, char* out) { return rootVfs()->xRandomness(rootVfs(), n, out); }
int strictSleep(sqlite3_vfs*, int us) { return rootVfs()->xSleep(rootVfs(), us); }
int strictCurrentTime(sqlite3_vfs*, double* out) { return rootVfs()->xCurrentTime(rootVfs(), out); }
int strictGetLastError(sqlite3_vfs*, int n, char* out) {
    return rootVfs()->xGetLastError ? rootVfs()->xGetLastError(rootVfs(), n, out) : 0;
}
int strictCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    if (rootVfs()->iVersion >= 2 && rootVfs()->xCurrentTimeInt64) return rootVfs()->xCurrentTimeInt64(rootVfs(), out);
    double days = 0;
    const int rc = rootVfs()->xCurrentTime(rootVfs(), &days);
    *out = static_cast<sqlite3_int64>(days * 86400000.0);
    return rc;
}

constexpr const char* kStrictVfsName = "citydrive-strict-read";

// Registers the layer once (never as the default); returns its name.
const char* strictVfs() {
    static const bool registered = [] {
        static sqlite3_vfs vfs{};
        sqlite3_vfs* root = rootVfs();
        vfs.iVersion = 2;
        vfs.szOsFile = static_cast<int>(sizeof(StrictFile));
        vfs.mxPathname = root->mxPathname;
        vfs.zName = kStrictVfsName;
        vfs.xOpen = strictOpen;
        vfs.xDelete = strictDelete;
        vfs.xAccess = strictAccess;
        vfs.xFullPathname = strictFullPathname;
        vfs.xDlOpen = strictDlOpen;
        vfs.xDlError = strictDlError;
        vfs.xDlSym = strictDlSym;
        vfs.xDlClose = strictDlClose;
        vfs.xRandomness = strictRandomness;
        vfs.xSleep = strictSleep;
        vfs.xCurrentTime = strictCurrentTime;
        vfs.xGetLastError = strictGetLastError;
        vfs.xCurrentTimeInt64 = strictCurrentTimeInt64;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    return registered ? kStrictVfsName : nullptr;
}

// ---------------------------------------------------------------------------------------------

// Opens `name` (a path, or a file: URI with SQLITE_OPEN_URI). A symbolic link as the database
// file is never followed (the store resolves links inside the data dir itself).
sqlite3* openConnection(const std::string& name, std::string& error,
                        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, const char* vfs = nullptr,
                        int* result = nullptr) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW | flags, vfs);
    if (result != nullptr) *result = rc;
    if (rc != SQLITE_OK) {
        error = errorText(db, rc);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyMs);
    // Until the file has been judged sound, closing must leave it and its -wal exactly as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Refuse SQL that could damage the file (writable_schema, journal_mode=OFF, ...).
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return db;
}

// WAL with synchronous=NORMAL: a killed process never corrupts the store, and a commit costs no
// fsync. Returns an empty string, or what went wrong.
std::string configureJournal(sqlite3* db) {
    std::vector<TextRow> rows;
    const int rc = queryText(db, "PRAGMA journal_mode=WAL", rows);
    if (rc != SQLITE_OK) return errorText(db, rc);
    if (rows.empty() || rows[0].empty() || rows[0][0].value_or("") != "wal")
        return fmt::format("journal mode is {} instead of wal",
                           rows.empty() || rows[0].empty() ? "unknown" : rows[0][0].value_or("?"));
    const int rs = exec(db, "PRAGMA synchronous=NORMAL");
    if (rs != SQLITE_OK) return errorText(db, rs);
    return {};
}

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) { return fs::path(p.string() + std::string(suffix)); }

// file:<path>?<query>, the path percent-encoded so that no byte of it reads as URI syntax.
std::string fileUri(const fs::path& p, std::string_view query) {
    std::string out = "file:";
    for (unsigned char c : p.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~')
            out.push_back(static_cast<char>(c));
        else
            out += fmt::format("%{:02X}", c);
    }
    return out + "?" + std::string(query);
}

// Whether `inner` (both already made canonical) lies inside the directory `outer`.
bool isInside(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty() && std::next(o) == outer.end()) break; // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

bool existsQuiet(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// prefs.sqlite.corrupt-<timestamp>, made unique if a store was already moved aside this second.
fs::path asideName(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + timestamp();
    for (int n = 1;; ++n) {
        fs::path candidate = n == 1 ? fs::path(base) : fs::path(fmt::format("{}-{}", base, n));
        bool taken = existsQuiet(candidate);
        for (auto s : kSidecars) taken = taken || existsQuiet(withSuffix(candidate, s));
        if (!taken) return candidate;
    }
}

// Renames the store and its sidecar files. Returns an empty string, or what went wrong.
std::string moveAside(const fs::path& file, const fs::path& aside) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) return ec.message();
    for (auto s : kSidecars) {
        const fs::path from = withSuffix(file, s);
        if (!existsQuiet(from)) continue;
        fs::rename(from, withSuffix(aside, s), ec);
        // If a sidecar cannot follow, no fresh store may start here: SQLite would replay a stale
        // -wal into it.
        if (ec) return fmt::format("{}: {}", from.string(), ec.message());
    }
    return {};
}

} // namespace

PrefsStore::~PrefsStore() { close(); }

// ---------------------------------------------------------------------------------------------
// Reads and writes (memory)

int PrefsStore::getInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

float PrefsStore::getFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

std::string PrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it != values_.end())
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

bool PrefsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<PrefsStore::Kind> PrefsStore::kindOf(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return static_cast<Kind>(it->second.index());
}

void PrefsStore::setInt(std::string_view key, int value) { set(key, Value{value}); }
void PrefsStore::setFloat(std::string_view key, float value) { set(key, Value{value}); }
void PrefsStore::setString(std::string_view key, std::string_view value) { set(key, Value{std::string(value)}); }

void PrefsStore::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (sameValue(it->second, value)) return; // nothing changed: nothing to write
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PrefsStore::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PrefsStore::deleteAll() {
    values_.clear();
    dirty_.clear();
    stuck_.clear();
    clearPending_ = true;
}

// ---------------------------------------------------------------------------------------------
// Commit

int PrefsStore::writeBatch(const std::string* onlyKey, std::string& error) {
    const auto fail = [&](int rc) {
        error = errorText(db_, rc);
        if (sqlite3_get_autocommit(db_) == 0) stepOnce(rollback_);
        return rc;
    };
    const auto writeKey = [&](const std::string& key) {
        const auto it = values_.find(key);
        sqlite3_stmt* st = it != values_.end() ? upsert_ : delete_;
        bindKey(st, key);
        if (it != values_.end()) bindValue(st, it->second);
        return stepOnce(st);
    };
    if (int rc = stepOnce(begin_); rc != SQLITE_OK) return fail(rc);
    if (onlyKey != nullptr) {
        if (int rc = writeKey(*onlyKey); rc != SQLITE_OK) return fail(rc);
    } else {
        if (clearPending_)
            if (int rc = stepOnce(deleteAll_); rc != SQLITE_OK) return fail(rc);
        for (const std::string& key : dirty_)
            if (stuck_.find(key) == stuck_.end())
                if (int rc = writeKey(key); rc != SQLITE_OK) return fail(rc);
    }
    if (int rc = stepOnce(end_); rc != SQLITE_OK) return fail(rc);
    return SQLITE_OK;
}

void PrefsStore::writeOneByOne() {
    std::string ignored;
    if (clearPending_) {
        if (stepOnce(begin_) != SQLITE_OK) return;
        if (stepOnce(deleteAll_) != SQLITE_OK || stepOnce(end_) != SQLITE_OK) {
            if (sqlite3_get_autocommit(db_) == 0) stepOnce(rollback_);
            return; // the keys written after a delete-all must not land before it
        }
        clearPending_ = false;
    }
    std::vector<std::string> keys(dirty_.begin(), dirty_.end());
    for (const std::string& key : keys) {
        if (writeBatch(&key, ignored) == SQLITE_OK) {
            dirty_.erase(key);
            stuck_.erase(key);
        } else {
            stuck_.insert(key);
        }
    }
}

void PrefsStore::writeStuck() {
    // Keys that failed on their own are tried on their own again, after the others' batch.
    std::string ignored;
    std::vector<std::string> keys(stuck_.begin(), stuck_.end());
    for (const std::string& key : keys) {
        if (dirty_.find(key) == dirty_.end()) {
            stuck_.erase(key);
        } else if (writeBatch(&key, ignored) == SQLITE_OK) {
            dirty_.erase(key);
            stuck_.erase(key);
        }
    }
}

void PrefsStore::commit() {
    if (!hasPendingChanges()) return; // nothing changed: no SQL at all
    if (db_ == nullptr) {
        // A store that could only be read tries now and then to become writable; one that
        // could not be read at all is never written over (its progress was never loaded).
        if (!readOnly_ || --commitsUntilRetry_ > 0) return;
        if (!becomeWritable()) {
            retryInterval_ = std::min(retryInterval_ * 2, kMaxWritableRetryCommits);
            commitsUntilRetry_ = retryInterval_;
            return;
        }
    }
    std::string error;
    const std::size_t before = pendingChanges();
    const int rc = writeBatch(nullptr, error);
    if (rc == SQLITE_OK) {
        // Everything but the keys that cannot be written on their own (usually none) is in.
        if (stuck_.empty()) {
            dirty_.clear();
        } else {
            for (auto it = dirty_.begin(); it != dirty_.end();)
                it = stuck_.find(*it) == stuck_.end() ? dirty_.erase(it) : std::next(it);
            writeStuck();
        }
        clearPending_ = false;
    } else if (!isTransient(rc)) {
        writeOneByOne(); // one change that cannot be written must not hold back the others
    }
    if (!hasPendingChanges()) {
        if (writeFailing_)
            Log::info(fmt::format("Saved progress at {} is written again after {}", path_.string(),
                                  count(static_cast<std::size_t>(failedCommits_), "failed attempt")));
        writeFailing_ = false;
        failedCommits_ = 0;
        return;
    }
    ++failedCommits_;
    if (!writeFailing_) {
        writeFailing_ = true;
        const std::size_t written = before - pendingChanges();
        Log::error(fmt::format("Could not write saved progress to {}: {}; {} kept in memory, retrying at the next "
                               "commit{}",
                               path_.string(), error, count(pendingChanges(), "change"),
                               written > 0 ? fmt::format(" ({} written one by one)", written) : ""));
    }
}

// ---------------------------------------------------------------------------------------------
// Open and close

bool PrefsStore::prepareStatements(std::string& error) {
    const std::pair<sqlite3_stmt**, std::string_view> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&end_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, kUpsert},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (auto [slot, sql] : statements) {
        const int rc =
            sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        if (rc != SQLITE_OK) {
            error = errorText(db_, rc);
            finalizeStatements();
            return false;
        }
    }
    return true;
}

void PrefsStore::finalizeStatements() {
    for (sqlite3_stmt** st : {&begin_, &end_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
}

PrefsStore::Inspection PrefsStore::inspect(sqlite3* db) const {
    const auto judge = [&](int rc) {
        return Inspection{isDamage(rc) ? Health::Damaged : Health::Unreadable, errorText(db, rc), rc};
    };
    std::vector<TextRow> schema;
    if (int rc = queryText(db, "SELECT type, name, sql FROM sqlite_schema", schema); rc != SQLITE_OK) return judge(rc);
    std::vector<TextRow> check;
    if (int rc = queryText(db, "PRAGMA quick_check", check); rc != SQLITE_OK) return judge(rc);
    if (check.size() != 1 || check[0].empty() || check[0][0].value_or("") != "ok") {
        std::string first = check.empty() || check[0].empty() ? "no result" : check[0][0].value_or("?");
        return {Health::Damaged, fmt::format("integrity check failed: {}", first)};
    }
    // Our schema is the prefs table and the index of its primary key, nothing else. A file with
    // no schema at all (new, or empty) becomes a fresh store.
    if (schema.empty()) return {Health::Fresh, {}};
    bool haveTable = false;
    for (const TextRow& row : schema) {
        const std::string type = row.size() > 0 ? row[0].value_or("") : "";
        const std::string name = row.size() > 1 ? row[1].value_or("") : "";
        const std::optional<std::string> sql = row.size() > 2 ? row[2] : std::nullopt;
        if (type == "table" && name == "prefs" && sql && normaliseSql(*sql) == normaliseSql(kCreateTable))
            haveTable = true;
        else if (!(type == "index" && name == "sqlite_autoindex_prefs_1" && !sql))
            return {Health::Damaged, fmt::format("not a saved-progress database ({} '{}')", type, name)};
    }
    if (!haveTable) return {Health::Damaged, "not a saved-progress database (no prefs table)"};
    return {Health::Good, {}};
}

int PrefsStore::loadRows(sqlite3* db, ValueMap& out, std::string& reason) const {
    Statement st(db, "SELECT key, kind, value FROM prefs");
    int rc = st.prepareResult();
    std::size_t skipped = 0;
    if (st.ok()) {
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            if (auto row = decodeRow<Value>(st.get(), 0))
                out.insert(std::move(*row));
            else
                ++skipped;
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        reason = errorText(db, rc);
        return rc;
    }
    if (skipped > 0)
        Log::warning(fmt::format("Saved progress at {}: skipped {} with an invalid kind or value (left in the file "
                                 "as they are)",
                                 path_.string(), count(skipped, "row")));
    return SQLITE_OK;
}

bool PrefsStore::startFresh(sqlite3* db, std::string& error) {
    if (std::string e = configureJournal(db); !e.empty()) {
        error = e;
        return false;
    }
    const std::string create(kCreateTable);
    if (int rc = exec(db, create); rc != SQLITE_OK) {
        error = errorText(db, rc);
        return false;
    }
    return true;
}

void PrefsStore::recoverDamaged(sqlite3*& db, const std::string& reason, ValueMap& recovered) {
    // Read every row that can still be read: a forward scan stops at the first damaged page, so
    // scan backwards too, then fetch one by one the rows the key index still points at.
    // A connection of its own that only reads (query_only), through strict reads. writable_schema
    // lets SQLite read a file shorter than its header says (a truncated store) as far as its
    // pages go.
    sqlite3_close(db);
    std::string ignored;
    db = strictVfs() != nullptr ? openConnection(path_.string(), ignored, SQLITE_OPEN_READWRITE, strictVfs()) : nullptr;
    if (db != nullptr) {
        exec(db, "PRAGMA query_only=1");
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    }
    std::set<sqlite3_int64> seen;
    const auto take = [&](sqlite3_stmt* st, int firstCol) {
        if (auto row = decodeRow<Value>(st, firstCol)) recovered.insert(std::move(*row));
    };
    const auto scan = [&](std::string_view sql) {
        Statement st(db, sql);
        if (!st.ok()) return false;
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
            if (seen.insert(sqlite3_column_int64(st.get(), 0)).second) take(st.get(), 1);
        return rc == SQLITE_DONE;
    };
    if (db != nullptr && !scan("SELECT rowid, key, kind, value FROM prefs ORDER BY rowid")) {
        scan("SELECT rowid, key, kind, value FROM prefs ORDER BY rowid DESC");
        std::set<sqlite3_int64> indexed;
        for (std::string_view sql :
             {"SELECT rowid FROM prefs ORDER BY key", "SELECT rowid FROM prefs ORDER BY key DESC"}) {
            Statement st(db, sql);
            if (!st.ok()) continue;
            while (sqlite3_step(st.get()) == SQLITE_ROW && indexed.size() < kMaxProbedRows)
                indexed.insert(sqlite3_column_int64(st.get(), 0));
        }
        Statement one(db, "SELECT key, kind, value FROM prefs WHERE rowid = ?1");
        if (one.ok()) {
            for (sqlite3_int64 id : indexed) {
                if (!seen.insert(id).second) continue;
                sqlite3_bind_int64(one.get(), 1, id);
                if (sqlite3_step(one.get()) == SQLITE_ROW) take(one.get(), 0);
                sqlite3_reset(one.get());
            }
        }
        // A table without rowids (not ours, but its rows are still worth having).
        if (seen.empty()) {
            Statement st(db, "SELECT key, kind, value FROM prefs");
            if (st.ok())
                while (sqlite3_step(st.get()) == SQLITE_ROW) take(st.get(), 0);
        }
    }
    if (db != nullptr) sqlite3_close(db); // leaves the file and its -wal as they are
    db = nullptr;

    const fs::path aside = asideName(path_);
    const std::string head = fmt::format("Saved progress at {} was damaged ({})", path_.string(), reason);
    if (std::string e = moveAside(path_, aside); !e.empty()) {
        Log::error(fmt::format("{}; could not move it aside to {} ({}); recovered {} keys, kept in memory only this "
                               "session",
                               head, aside.string(), e, recovered.size()));
        return;
    }
    std::string error;
    db = openConnection(path_.string(), error);
    if (db != nullptr && startFresh(db, error)) {
        Log::warning(fmt::format("{}; moved aside to {}; recovered {} keys", head, aside.string(), recovered.size()));
        return;
    }
    if (db != nullptr) sqlite3_close(db);
    db = nullptr;
    Log::error(fmt::format("{}; moved aside to {}; recovered {} keys; could not start a fresh store ({}), so progress "
                           "is kept in memory only this session",
                           head, aside.string(), recovered.size(), error));
}

bool PrefsStore::resolveStorePath(const fs::path& dir, std::string& why) {
    // The data dir itself may be a link (the player's choice); the store and its sidecar files
    // may point only inside it, so that a planted link cannot make the game read, truncate or
    // overwrite a file elsewhere.
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    const fs::path file = dir / kFileName;
    path_ = file;
    if (ec) return true; // the open that follows reports it
    const auto refuse = [&](const fs::path& link) {
        std::error_code e;
        const fs::path to = fs::read_symlink(link, e);
        why = fmt::format("{} is a link to {}, outside the data dir; not followed", link.string(),
                          e ? std::string("an unreadable target") : to.string());
        return false;
    };
    if (fs::is_symlink(fs::symlink_status(file, ec))) {
        const fs::path target = fs::weakly_canonical(file, ec);
        if (ec || !isInside(target, base)) return refuse(file);
        path_ = target;
    }
    for (auto suffix : kSidecars) {
        const fs::path side = withSuffix(path_, suffix);
        if (!fs::is_symlink(fs::symlink_status(side, ec))) continue;
        const fs::path target = fs::weakly_canonical(side, ec);
        if (ec || !isInside(target, base) || target != side) return refuse(side);
    }
    return true;
}

bool PrefsStore::loadReadOnly(ValueMap& out, std::string& reason) {
    const auto tryLook = [&](const std::string& name, int flags) {
        std::string error;
        sqlite3* db = openConnection(name, error, flags);
        if (db == nullptr) {
            reason = error;
            return false;
        }
        Inspection found = inspect(db);
        bool ok = found.health == Health::Good || found.health == Health::Fresh;
        if (found.health == Health::Good) ok = loadRows(db, out, found.reason) == SQLITE_OK;
        if (!ok) {
            out.clear();
            reason = found.reason;
        }
        sqlite3_close(db);
        return ok;
    };
    if (tryLook(path_.string(), SQLITE_OPEN_READONLY)) return true;
    // A WAL store in a directory where its -shm cannot be made, or held by another process in
    // exclusive locking mode, cannot be read through the lock protocol at all. When there is no
    // -wal with pages in it, the main file alone holds every committed value and may be read as
    // it stands.
    std::error_code ec;
    const fs::path wal = withSuffix(path_, "-wal");
    const bool walHasPages = fs::exists(wal, ec) && fs::file_size(wal, ec) > 0 && !ec;
    if (walHasPages) return false;
    return tryLook(fileUri(path_, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

bool PrefsStore::becomeWritable() {
    std::string error;
    sqlite3* db = openConnection(path_.string(), error);
    if (db == nullptr) return false;
    const auto giveUp = [&] {
        sqlite3_close(db);
        return false;
    };
    if (sqlite3_db_readonly(db, "main") == 1) return giveUp();
    const Inspection found = inspect(db);
    // A store that turned out damaged or replaced is left for the next start's open to judge.
    if (found.health == Health::Damaged || found.health == Health::Unreadable) return giveUp();
    if (found.health == Health::Fresh) {
        if (!startFresh(db, error)) return giveUp();
        for (const auto& [key, value] : values_) dirty_.insert(key); // the file lost everything
    } else if (!configureJournal(db).empty()) {
        return giveUp();
    }
    if (!adopt(db, error)) return false;
    readOnly_ = false;
    Log::info(fmt::format("Saved progress at {} can be written again; writing {}", path_.string(),
                          count(pendingChanges(), "change")));
    return true;
}

bool PrefsStore::open(const fs::path& dir) {
    // An open store is closed first; the changes of one that could only be read (or of none)
    // are carried into the store opened now.
    if (db_ != nullptr) close();
    attempted_ = true;
    // A write past the file-size limit must fail like a full disk, not kill the game.
    static const bool fileSizeSignalIgnored = [] {
        struct sigaction now {};
        if (sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    static_cast<void>(fileSizeSignalIgnored);

    // Writes made while no file was open are re-applied over what the file holds.
    std::vector<std::pair<std::string, std::optional<Value>>> carried;
    for (const std::string& key : dirty_) {
        const auto it = values_.find(key);
        carried.emplace_back(key, it != values_.end() ? std::optional<Value>(it->second) : std::nullopt);
    }
    const bool carriedClear = clearPending_;
    values_.clear();
    dirty_.clear();
    clearPending_ = false;
    writeFailing_ = false;
    failedCommits_ = 0;
    readOnly_ = false;
    const auto applyCarried = [&] {
        if (carriedClear) deleteAll();
        for (auto& [key, value] : carried) {
            if (value)
                set(key, std::move(*value));
            else
                deleteKey(key);
        }
    };
    const auto memoryOnly = [&](std::string_view why) {
        Log::error(fmt::format("Saved progress at {} could not be opened ({}); it is left as it is and progress is "
                               "kept in memory only this session",
                               path_.string(), why));
        applyCarried();
        return false;
    };
    // Progress that can be read but not written: loaded, and the changes wait in memory.
    const auto readOnly = [&](std::string_view why) {
        ValueMap loaded;
        std::string reason;
        if (!loadReadOnly(loaded, reason)) return memoryOnly(fmt::format("{}; reading it failed too: {}", why, reason));
        values_ = std::move(loaded);
        readOnly_ = true;
        retryInterval_ = kFirstWritableRetryCommits;
        commitsUntilRetry_ = retryInterval_;
        Log::warning(fmt::format("Saved progress at {} can only be read ({}): {} loaded; changes are kept in memory "
                                 "and written when it can be written again",
                                 path_.string(), why, count(values_.size(), "key")));
        applyCarried();
        return false;
    };

    std::string refused;
    if (!resolveStorePath(dir, refused)) return memoryOnly(refused);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        if (fs::exists(path_)) return readOnly(fmt::format("cannot create {}: {}", dir.string(), ec.message()));
        return memoryOnly(fmt::format("cannot create {}: {}", dir.string(), ec.message()));
    }

    std::string error;
    int openRc = SQLITE_OK;
    sqlite3* db = openConnection(path_.string(), error, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr, &openRc);
    if (db == nullptr) {
        std::error_code e;
        if (fs::is_regular_file(path_, e)) return readOnly(error);
        return memoryOnly(error);
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close(db);
        return readOnly("the file cannot be written");
    }

    Inspection found = inspect(db);
    ValueMap loaded;
    if (found.health == Health::Good) {
        if (int rc = loadRows(db, loaded, found.reason); rc != SQLITE_OK) {
            loaded.clear();
            found.health = isDamage(rc) ? Health::Damaged : Health::Unreadable;
            found.rc = rc;
        }
    }

    switch (found.health) {
    case Health::Unreadable:
        // Locked by another process, or its -shm cannot be made here: look at it read-only.
        sqlite3_close(db);
        return readOnly(found.reason);
    case Health::Damaged:
        recoverDamaged(db, found.reason, loaded); // db: the fresh store, or nullptr
        if (db != nullptr && !adopt(db, error))
            Log::error(fmt::format("Saved progress at {}: {}; progress is kept in memory only this session",
                                   path_.string(), error));
        // The recovered values are in no sound store yet: they are pending until committed.
        for (auto& [key, value] : loaded) {
            dirty_.insert(key);
            values_.emplace(key, std::move(value));
        }
        applyCarried();
        commit();
        return db_ != nullptr;
    case Health::Fresh:
        if (!startFresh(db, error)) {
            sqlite3_close(db);
            return memoryOnly(error);
        }
        break;
    case Health::Good:
        if (std::string e = configureJournal(db); !e.empty())
            Log::warning(fmt::format("Saved progress at {}: {}", path_.string(), e));
        break;
    }
    if (!adopt(db, error)) return memoryOnly(error);
    values_ = std::move(loaded);
    applyCarried();
    return true;
}

bool PrefsStore::adopt(sqlite3* db, std::string& error) {
    db_ = db;
    if (!prepareStatements(error)) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // The file is sound: a normal close may checkpoint it again.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db_, kCommitBusyMs);
    // SQLite evaluates the kind CHECK (an IN list of three) by building two temporary b-trees for
    // every upsert, which triples the cost of a commit. This connection only ever writes one of
    // the three kinds (taken from the value's type), so it skips that evaluation; the constraint
    // stays in the schema for every other writer, and quick_check at open still verifies it.
    exec(db_, "PRAGMA ignore_check_constraints=ON");
    return true;
}

bool PrefsStore::capFileSize(std::uint64_t maxBytes) {
    if (db_ == nullptr) return false;
    std::vector<TextRow> rows;
    if (queryText(db_, "PRAGMA page_size", rows) != SQLITE_OK || rows.empty() || !rows[0][0]) return false;
    const std::uint64_t pageSize = std::max<std::uint64_t>(1, std::stoull(*rows[0][0]));
    // SQLite's own bound on pages (its historic default); it keeps the cap at the pages in use.
    constexpr std::uint64_t kMaxPages = 1073741823;
    const std::uint64_t pages = std::clamp<std::uint64_t>(maxBytes / pageSize, 1, kMaxPages);
    return exec(db_, fmt::format("PRAGMA max_page_count={}", pages)) == SQLITE_OK;
}

std::size_t PrefsStore::close() {
    if (readOnly_) commitsUntilRetry_ = 1; // one last try to write what waits
    commit();
    const std::size_t lost = pendingChanges();
    if (attempted_ && lost > 0)
        Log::error(fmt::format("Saved progress at {}: could not write {} before closing; lost", path_.string(),
                               count(lost, "change")));
    if (db_ != nullptr) {
        finalizeStatements();
        sqlite3_close(db_);
        db_ = nullptr;
    }
    values_.clear();
    dirty_.clear();
    stuck_.clear();
    clearPending_ = false;
    writeFailing_ = false;
    failedCommits_ = 0;
    attempted_ = false;
    readOnly_ = false;
    return lost;
}

} // namespace citydrive
