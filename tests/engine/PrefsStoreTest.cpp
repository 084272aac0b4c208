// Saved progress (PrefsStore / Prefs): kinds and defaults, persistence, commit behaviour,
// crash safety, refused writes and damaged stores.
#include "engine/prefs/PrefsStore.h"

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <signal.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace citydrive {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A directory of its own for one test, removed afterwards.
class TempDir {
public:
    // mkdtemp replaces the XXXXXX in place, which is why it gets the string's own writable buffer,
    // and path_ is taken from that buffer only afterwards.
    TempDir() {
        std::string tmpl = "/tmp/citydrive-prefs-XXXXXX";
        if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        // The error_code overload reports a failed removal through ec instead of throwing
        // filesystem_error, which would end the process if it left a destructor. A directory that
        // cannot be removed is simply left behind.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    // Must match the name the store gives its file: tests build damaged files at this path before
    // open, and KindsAndDefaults compares it with store.path().
    fs::path file() const { return path_ / "prefs.sqlite"; }

private:
    fs::path path_;
};

// A plain SQLite connection, to look at (or craft) a store file from outside the store.
class RawDb {
public:
    // The default flags create a missing file. A caller that only wants to look passes
    // SQLITE_OPEN_READONLY, so that looking cannot create the database.
    explicit RawDb(const fs::path& file, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        rc_ = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
        // With the timeout a locked database is retried for up to two seconds before SQLITE_BUSY
        // is returned, as the store under test may hold a lock on the same file.
        if (rc_ == SQLITE_OK) sqlite3_busy_timeout(db_, 2000);
    }
    // SQLite can hand out a handle even when the open failed, so the close does not depend on rc_;
    // closing a null handle does nothing. The query methods finalize their statements before
    // returning, because sqlite3_close refuses to close a connection that still has some.
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3* get() const { return db_; }

    // Takes one statement or several separated by semicolons. A failure is recorded without
    // stopping the test, and the message, which SQLite allocated, has to go back through
    // sqlite3_free.
    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            ADD_FAILURE() << "SQL failed: " << sql << ": " << (err ? err : "?");
            sqlite3_free(err);
        }
    }
    // First column of the first row of sql, with ?1 bound to param (if given).
    std::optional<std::int64_t> queryInt(const std::string& sql, std::optional<std::string_view> param = {}) {
        // A statement that cannot be prepared (for example because the table does not exist yet),
        // a result with no rows and a NULL all give nullopt. Callers choose a fallback with
        // value_or that makes their check fail or their polling go on.
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return std::nullopt;
        // The explicit length lets a key hold NUL bytes and spares the view a terminator.
        // SQLITE_TRANSIENT makes SQLite take its own copy.
        if (param) sqlite3_bind_text(st, 1, param->data(), static_cast<int>(param->size()), SQLITE_TRANSIENT);
        std::optional<std::int64_t> out;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
            out = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return out;
    }
    std::optional<std::int64_t> intValue(std::string_view key) {
        return queryInt("SELECT value FROM prefs WHERE key = ?1", key);
    }
    // An empty list can mean an empty table or a failed prepare, so compare the result with a
    // non-empty expectation.
    std::vector<std::string> keys() {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key FROM prefs ORDER BY key", -1, &st, nullptr) != SQLITE_OK) return out;
        // Each length comes from sqlite3_column_bytes and not from a terminator, so the key "a\0b"
        // comes back as three bytes and stays distinct from "a".
        while (sqlite3_step(st) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                             static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        sqlite3_finalize(st);
        return out;
    }
    // SQLite changes this number when another connection has committed to the file, but not for
    // commits made on this one. Only two readings from the same open RawDb can be compared; -1
    // stands for a failed query.
    std::int64_t dataVersion() { return queryInt("PRAGMA data_version").value_or(-1); }

private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A linear congruential generator whose unsigned arithmetic wraps at 2^32. Equal arguments give
// equal bytes, so a test can rebuild the expected content instead of keeping it. With seed 1 the
// first step gives 1015568748, whose top byte is 60.
std::string garbage(std::size_t n, std::uint32_t seed) {
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return s;
}

// Files in dir whose name starts with prefix.
std::vector<fs::path> filesStartingWith(const fs::path& dir, std::string_view prefix) {
    std::vector<fs::path> out;
    // Looks at direct entries only, without descending into subdirectories.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(prefix)) out.push_back(entry.path());
    // Directory iteration has no defined order, so the result is sorted to be the same on every
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

// Lets floats be compared by representation: with == the values 0.0f and -0.0f would be equal, and
// a NaN would differ from itself.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Counts the SQL statements a connection runs.
int countStatements(unsigned, void* counter, void*, void*) {
    // The counter is the context pointer given to sqlite3_trace_v2, so it must outlive the
    // tracing.
    ++*static_cast<int*>(counter);
    return 0;
}
struct StatementLog {
    // Statement texts in the order in which they started, so a test can check what came first and
    // last as well as how many there were.
    std::vector<std::string> sql;
};
int recordStatement(unsigned, void* log, void* stmt, void*) {
    // sqlite3_sql returns the text as it was prepared, with placeholders still in place of bound
    // values. That is what allows a test to tell a bound value from one spliced into the SQL.
    const char* text = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
    static_cast<StatementLog*>(log)->sql.emplace_back(text ? text : "");
    return 0;
}

class PrefsStoreTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so lines left by an earlier test would upset the
    // checks that count them.
    void SetUp() override { Log::clear(); }
    // Closing commits what is pending and empties memory, so what is read after this came from the
    // file. A failed ASSERT leaves only this function, not the test that called it.
    void reopen() {
        store.close();
        ASSERT_TRUE(store.open(dir.path()));
    }

    // Declared before the store, so it is destroyed after it: the store lets go of its file before
    // the directory is removed.
    TempDir dir;
    PrefsStore store;
};

// ---------------------------------------------------------------------------------------------
// Kinds, defaults and persistence

TEST_F(PrefsStoreTest, KindsAndDefaults) {
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.path(), dir.file());
    EXPECT_TRUE(fs::exists(dir.file()));

    store.setInt("i", 7);
    store.setFloat("f", 2.5f);
    store.setString("s", "text");

    // One row holds what each of the three getters must return for a key, so a read of the wrong
    // kind is checked along with the right one.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
        bool has;
    };
    // Defaults used for every read: -1, -1.5f, "dflt".
    const Case cases[] = {
        {"i", 7, -1.5f, "dflt", true},      // int read as float or string: default
        {"f", -1, 2.5f, "dflt", true},      // float read as int or string: default
        {"s", -1, -1.5f, "text", true},     // string read as int or float: default
        {"none", -1, -1.5f, "dflt", false}, // absent: default
        {"I", -1, -1.5f, "dflt", false},    // keys are case-sensitive
    };
    // Run three times on the same table: on values only in memory, on values just committed, and
    // on values loaded back from the file. The trace text tells which stage failed.
    const auto checkAll = [&](const char* when) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(when) + ": key " + c.key);
            EXPECT_EQ(store.getInt(c.key, -1), c.asInt);
            EXPECT_EQ(bits(store.getFloat(c.key, -1.5f)), bits(c.asFloat));
            EXPECT_EQ(store.getString(c.key, "dflt"), c.asString);
            EXPECT_EQ(store.hasKey(c.key), c.has);
        }
    };
    checkAll("before commit");
    store.commit();
    checkAll("after commit");
    reopen();
    checkAll("after reopen");

    // The defaults of the defaults.
    EXPECT_EQ(store.getInt("none"), 0);
    EXPECT_EQ(bits(store.getFloat("none")), bits(0.0f));
    EXPECT_EQ(store.getString("none"), "");
    // Three keys were written. The many reads of "none" and "I" must not have added entries of
    // their own.
    EXPECT_EQ(store.size(), 3u);
}

// Both layers are covered: the int is replaced by a string while still uncommitted, and the string
// by a float once its row is already in the file. The old value must not remain readable under its
// old kind.
TEST_F(PrefsStoreTest, KindOfAKeyFollowsItsLastWrite) {
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("x", 1);
    store.setString("x", "now a string");
    EXPECT_EQ(store.kindOf("x"), PrefsStore::Kind::String);
    EXPECT_EQ(store.getInt("x", -1), -1);
    EXPECT_EQ(store.getString("x"), "now a string");
    reopen();
    EXPECT_EQ(store.kindOf("x"), PrefsStore::Kind::String);
    EXPECT_EQ(store.getString("x"), "now a string");
    store.setFloat("x", 3.0f);
    reopen();
    EXPECT_EQ(store.kindOf("x"), PrefsStore::Kind::Float);
    EXPECT_EQ(store.getFloat("x"), 3.0f);
    EXPECT_FALSE(store.kindOf("absent").has_value());
}

TEST_F(PrefsStoreTest, IntsAndStringsRoundTrip) {
    ASSERT_TRUE(store.open(dir.path()));
    const std::pair<std::string, int> ints[] = {{"min", std::numeric_limits<int>::min()},
                                                {"max", std::numeric_limits<int>::max()},
                                                {"zero", 0},
                                                {"minusOne", -1},
                                                {"money", 987654}};
    // The s suffix keeps the NUL bytes: "a\0b\0"s is a four-byte string, while a plain literal
    // would stop at "a".
    const std::pair<std::string, std::string> strings[] = {
        {"empty", ""},
        {"quotes", "it's \"quoted\"; DROP TABLE prefs; --"},
        {"unicode", "Gëld 💰 車 ñ"},
        {"nul", "a\0b\0"s},
        {"long", std::string(100000, 'z')},
    };
    for (const auto& [k, v] : ints) store.setInt(k, v);
    for (const auto& [k, v] : strings) store.setString(k, v);
    reopen();
    // The fallbacks 12345 and "default" are not among the written values, so a lost key cannot
    // pass as a correct read.
    for (const auto& [k, v] : ints) EXPECT_EQ(store.getInt(k, 12345), v) << k;
    for (const auto& [k, v] : strings) EXPECT_EQ(store.getString(k, "default"), v) << k;
}

TEST_F(PrefsStoreTest, FloatsKeepTheirExactBits) {
    ASSERT_TRUE(store.open(dir.path()));
    const float cases[] = {0.1f,
                           9878.0f,
                           1.36f,
                           2.06f,
                           -0.0f,
                           0.0f,
                           16777217.0f,
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(),
                           -std::numeric_limits<float>::quiet_NaN()};
    // Keys are f0, f1 and so on, so the case number in a failure message also names the key.
    for (std::size_t i = 0; i < std::size(cases); ++i) store.setFloat("f" + std::to_string(i), cases[i]);
    reopen();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(bits(store.getFloat("f" + std::to_string(i), 42.0f)), bits(cases[i]))
            << "value " << cases[i] << " (case " << i << ")";
}

TEST_F(PrefsStoreTest, KeysAreStoredExactlyAsGiven) {
    ASSERT_TRUE(store.open(dir.path()));
    const std::vector<std::string> keys = {
        "ToatlMoney", "it's",  "\"quoted\"", "a;b;c",    "x'); DROP TABLE prefs; --",
        "Gëld 💰 車",  "Case",  "case",       " padded ", "padded",
        "",           "a\0b"s, "a",          "%_*?",
    };
    // Each key gets a value of its own, so merged keys show up as a wrong number: "Case" holds 106
    // and "case" 107, and if case were folded one of the two reads would return the other's value.
    for (std::size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int>(i) + 100);
    reopen();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key #" + std::to_string(i));
        EXPECT_TRUE(store.hasKey(keys[i]));
        EXPECT_EQ(store.getInt(keys[i], -1), static_cast<int>(i) + 100);
    }
    store.close();

    // The file holds exactly these keys, byte for byte: nothing trimmed, folded or merged.
    RawDb raw(dir.file());
    std::vector<std::string> expected = keys;
    // Both lists are sorted here as byte strings, so the order in which SQL returned the keys has
    // no influence on the comparison.
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> stored = raw.keys();
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, expected);
}

// ---------------------------------------------------------------------------------------------
// Commit

TEST_F(PrefsStoreTest, WriteIsSeenAtOnceAndReachesTheFileAtCommit) {
    ASSERT_TRUE(store.open(dir.path()));
    // A second connection sees only what has been committed, which separates the value in the
    // store's memory from the value in the file.
    RawDb other(dir.file());
    EXPECT_FALSE(store.hasPendingChanges());

    store.setInt("k", 1);
    EXPECT_EQ(store.getInt("k"), 1);
    EXPECT_TRUE(store.hasKey("k"));
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_FALSE(other.intValue("k").has_value()) << "written before the frame's commit";

    store.commit();
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_EQ(other.intValue("k"), 1);

    store.setInt("k", 2);
    // The new value is in memory only, so the file still shows the one from the previous commit.
    // flush() has to write it out just as commit() did.
    EXPECT_EQ(other.intValue("k"), 1);
    store.flush();
    EXPECT_EQ(other.intValue("k"), 2);
}

// Two independent probes watch each commit: a trace counts the statements on the store's own
// connection, and data_version on a second connection tells whether the file changed. Both must
// agree with the expected outcome.
TEST_F(PrefsStoreTest, CommitWithNothingChangedRunsNoSql) {
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("k", 5);
    store.setFloat("zero", 0.0f);
    store.setString("s", "same");
    store.commit();

    RawDb other(dir.file());
    int statements = 0;
    // Installed after the first commit, so that the statements which set up the three keys are not
    // counted.
    sqlite3_trace_v2(store.nativeHandle(), SQLITE_TRACE_STMT, countStatements, &statements);

    struct Case {
        const char* what;
        std::function<void()> act;
        bool changes;
    };
    // The rows share one store and run in order. The unchanged float has to come before the -0.0f
    // row, because that row alters the stored value; it counts as a change although 0.0f == -0.0f.
    const Case cases[] = {
        {"nothing written", [] {}, false},
        {"int set to the value it has", [&] { store.setInt("k", 5); }, false},
        {"string set to the value it has", [&] { store.setString("s", "same"); }, false},
        {"float set to the value it has", [&] { store.setFloat("zero", 0.0f); }, false},
        {"deleting an absent key", [&] { store.deleteKey("absent"); }, false},
        {"float 0.0 set to -0.0", [&] { store.setFloat("zero", -0.0f); }, true},
        {"int set to another value", [&] { store.setInt("k", 6); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        statements = 0;
        // Read again for each case, since an earlier case that changed the file has moved the
        // number on.
        const std::int64_t versionBefore = other.dataVersion();
        c.act();
        EXPECT_EQ(store.hasPendingChanges(), c.changes);
        store.commit();
        EXPECT_EQ(statements > 0, c.changes) << statements << " statements";
        EXPECT_EQ(other.dataVersion() != versionBefore, c.changes);
        EXPECT_FALSE(store.hasPendingChanges());
    }
    // The counter is a local and the store outlives it. Tracing must stop here, or statements run
    // while the store closes would write through a dangling pointer.
    sqlite3_trace_v2(store.nativeHandle(), 0, nullptr, nullptr);
}

TEST_F(PrefsStoreTest, CommitWritesEveryChangedKeyInOneTransaction) {
    ASSERT_TRUE(store.open(dir.path()));
    StatementLog log;
    sqlite3_trace_v2(store.nativeHandle(), SQLITE_TRACE_STMT, recordStatement, &log);
    // The values 424240 to 424249 share the digits 42424, which the search below uses to find a
    // value that ended up in the SQL text.
    for (int i = 0; i < 10; ++i) store.setInt("slot-" + std::to_string(i), 424240 + i);
    store.setInt("slot-3", 33); // written twice in the frame: one upsert
    store.commit();
    // Stopped before the reopen, so that only the single commit is in the log and not the SQL of
    // closing and opening.
    sqlite3_trace_v2(store.nativeHandle(), 0, nullptr, nullptr);

    const auto count = [&](std::string_view prefix) {
        return std::count_if(log.sql.begin(), log.sql.end(),
                             [&](const std::string& s) { return s.starts_with(prefix); });
    };
    EXPECT_EQ(count("BEGIN"), 1);
    EXPECT_EQ(count("COMMIT"), 1);
    EXPECT_EQ(count("INSERT INTO prefs"), 10);
    // One BEGIN, ten upserts and one COMMIT. Eleven calls to setInt give ten upserts because
    // slot-3 was set twice and only its last value is written.
    EXPECT_EQ(log.sql.size(), 12u);
    EXPECT_EQ(log.sql.front().substr(0, 5), "BEGIN");
    EXPECT_EQ(log.sql.back(), "COMMIT");
    // Values are bound, never spliced into the SQL text.
    for (const std::string& s : log.sql) {
        EXPECT_EQ(s.find("slot-"), std::string::npos) << s;
        EXPECT_EQ(s.find("42424"), std::string::npos) << s;
    }
    reopen();
    EXPECT_EQ(store.getInt("slot-3"), 33);
    EXPECT_EQ(store.getInt("slot-9"), 424249);
}

TEST_F(PrefsStoreTest, DeleteKeyAndDeleteAll) {
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.setString("c", "three");
    store.commit();

    // Deletes a row that is already in the file, so the removal has to reach the file through a
    // commit; the reopen below does that.
    store.deleteKey("b");
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_EQ(store.getInt("b", -1), -1);
    EXPECT_TRUE(store.hasPendingChanges());
    reopen();
    EXPECT_TRUE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_EQ(store.getString("c"), "three");

    store.deleteAll();
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.size(), 0u);
    // Order matters within one commit: the wipe has to be applied before this write. If it came
    // second "d" would be lost, and if it were dropped "a" and "c" would come back.
    store.setInt("d", 4); // written after the wipe, in the same frame
    reopen();
    EXPECT_EQ(store.size(), 1u);
    EXPECT_EQ(store.getInt("d"), 4);
    EXPECT_FALSE(store.hasKey("c"));
}

TEST_F(PrefsStoreTest, CloseCommitsWhatIsPendingAndEmptiesMemory) {
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("k", 9);
    store.close();
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(store.path().empty());
    // Memory is cleared as well, so a closed store does not go on answering with values from the
    // file it has left. The value itself is checked through a separate connection.
    EXPECT_FALSE(store.hasKey("k"));
    RawDb raw(dir.file());
    EXPECT_EQ(raw.intValue("k"), 9);
}

// ---------------------------------------------------------------------------------------------
// Separate processes

// Runs body in a child process; returns its exit code (or -1 if it did not exit normally).
int runInChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 100;
        try {
            code = body();
        } catch (...) {
            code = 101;
        }
        // _exit ends the child here without running atexit handlers or static destructors.
        // Returning instead would let the child carry on with the rest of the test alongside its
        // parent.
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal has no exit code and becomes -1, a value that a normally exiting child
    // cannot produce.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PrefsStoreTest, PersistsAcrossProcesses) {
    const fs::path where = dir.path();
    // Written by one process, read by the next.
    ASSERT_EQ(runInChild([&] {
                  PrefsStore child;
                  if (!child.open(where)) return 1;
                  child.setInt("fromChild", 42);
                  child.setString("name", "it's mine");
                  child.flush();
                  child.close();
                  return 0;
              }),
              0);
    ASSERT_TRUE(store.open(where));
    EXPECT_EQ(store.getInt("fromChild"), 42);
    EXPECT_EQ(store.getString("name"), "it's mine");
    // Closed before the next fork, because a SQLite connection must not be carried over into a
    // child process.
    store.close();

    // Read by another process while the writer keeps the store open. The child is forked before
    // this process opens anything, and waits on a pipe for the flush.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        // With its own copy of the write end closed, the child gets end of file once the parent is
        // gone without writing. read then returns 0 and the child exits with 2 instead of waiting
        // forever.
        close(pipeFds[1]);
        char go = 0;
        if (read(pipeFds[0], &go, 1) != 1) _exit(2);
        PrefsStore reader;
        if (!reader.open(where)) _exit(3);
        // The exit code says which step failed: 2 for no signal, 3 for a store that did not open,
        // 4 for wrong values.
        _exit(reader.getInt("fromParent") == 7 && reader.getInt("fromChild") == 42 ? 0 : 4);
    }
    close(pipeFds[0]);
    ASSERT_TRUE(store.open(where));
    store.setInt("fromParent", 7);
    store.flush();
    // Sent only after flush has returned, so by the time the child opens the store the value is
    // committed. The parent's store is still open at that point.
    ASSERT_EQ(write(pipeFds[1], "g", 1), 1);
    close(pipeFds[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A process killed in the middle of its commits leaves a store that opens as it is, holding a
// state that was committed: k and k2 are written in one transaction, so they always agree.
TEST_F(PrefsStoreTest, SurvivesAWriterKilledMidCommit) {
    // The kill comes at different depths: almost at once after creation, and after hundreds or
    // thousands of commits.
    const int progressWanted[] = {1, 200, 2000};
    for (int round = 0; round < static_cast<int>(std::size(progressWanted)); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each round has its own directory, so its counter starts at 0 and progress left by an
        // earlier round cannot satisfy the wait.
        const fs::path where = dir.path() / ("round" + std::to_string(round));
        fs::create_directories(where);

        // Highest value the child started to write, shared with this process.
        void* shared =
            mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(shared, MAP_FAILED);
        // A shared anonymous mapping stays the same memory on both sides of the fork, whereas an
        // ordinary variable would be copied. -1 means that the child has not begun a write.
        auto* attempted = new (shared) std::atomic<int>(-1);

        const pid_t pid = fork();
        if (pid == 0) {
            PrefsStore writer;
            if (!writer.open(where)) _exit(3);
            // Has no way out: the child runs until the parent kills it, so it cannot fall through
            // into the parent's part of the test.
            for (int i = 0;; ++i) {
                // Published before the value is set, so that it is an upper bound: no commit can
                // hold an i larger than the number seen here.
                attempted->store(i);
                writer.setInt("k", i);
                writer.setInt("k2", i);
                writer.commit();
            }
        }

        // Wait (bounded) until the file shows the wanted progress.
        std::int64_t seen = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (seen < progressWanted[round] && std::chrono::steady_clock::now() < deadline) {
            if (fs::exists(where / "prefs.sqlite")) {
                // Read-only, so polling cannot create the file ahead of the writer. Until the
                // table exists the query cannot be prepared and gives -1, which keeps the loop
                // going.
                RawDb watcher(where / "prefs.sqlite", SQLITE_OPEN_READONLY);
                if (watcher.ok()) seen = watcher.intValue("k").value_or(-1);
            }
            if (seen < progressWanted[round]) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // SIGKILL cannot be caught, so the writer gets no chance to close its store or finish a
        // commit. It is sent even when the deadline has passed, so that no child is left running
        // when the assertions below fail.
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Read after waitpid, when the child is gone and the number can no longer move.
        const int attemptedMax = attempted->load();
        munmap(shared, sizeof(std::atomic<int>));
        ASSERT_GE(seen, progressWanted[round]) << "the writer made no progress in time";
        // A writer that could not open its store exits with 3, and this check tells that apart
        // from the intended kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer exited by itself: " << status;

        Log::clear();
        PrefsStore reopened;
        ASSERT_TRUE(reopened.open(where));
        EXPECT_FALSE(Log::contains("damaged")) << (Log::lines().empty() ? "" : Log::lines().front());
        EXPECT_TRUE(filesStartingWith(where, "prefs.sqlite.corrupt").empty());
        const int k = reopened.getInt("k", -1);
        const int k2 = reopened.getInt("k2", -1);
        EXPECT_EQ(k, k2);
        // The recovered value must lie between two bounds. If the watcher saw 200 and the child
        // had begun 205, anything from 200 to 205 is right: less means a lost commit, more a value
        // that was never written.
        EXPECT_GE(k, seen) << "a committed value was lost";
        EXPECT_LE(k, attemptedMax);
    }
}

// ---------------------------------------------------------------------------------------------
// Refused writes

struct WriteFault {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // characters GoogleTest accepts in names.
    const char* name;
    // SQL run on the store's own connection to make its writes fail.
    const char* apply;
    // SQL that undoes apply on the same connection, so that the next commit can succeed.
    const char* lift;
    // A full disk takes the small change that still fits when the batch falls back to one
    // transaction per key; a read-only store takes nothing.
    bool smallChangeLands;
};

// Test listings show the case's name instead of its bytes.
void PrintTo(const WriteFault& c, std::ostream* os) { *os << c.name; }

class PrefsWriteFaultTest : public PrefsStoreTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(PrefsWriteFaultTest, KeepsChangesPendingAndLogsOncePerStreak) {
    const WriteFault& fault = GetParam();
    ASSERT_TRUE(store.open(dir.path()));
    // Committed before the fault is applied, so the file has a known old value and the later
    // change to it needs no extra page.
    store.setInt("base", 1);
    store.commit();
    RawDb other(dir.file());

    const auto execOnStore = [&](const char* sql) {
        ASSERT_EQ(sqlite3_exec(store.nativeHandle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    const char* failureLine = "Could not write saved progress";
    // SQLite does not lower max_page_count below the present size of the file, so the limit of 1
    // means that the file cannot grow from here on.
    execOnStore(fault.apply);
    Log::clear();
    store.setInt("base", 2);
    // 300000 bytes need more than 70 pages of 4096, far more than the small store has, so this
    // value cannot be written without growth. The changed "base" still fits where it was.
    store.setString("big", std::string(300000, 'x'));
    // Repeated commits stand for successive frames. Each one fails and leaves changes pending, yet
    // together they may log only one line.
    for (int frame = 0; frame < 3; ++frame) {
        store.commit();
        EXPECT_TRUE(store.hasPendingChanges());
    }
    EXPECT_EQ(Log::count(failureLine), 1u)
        << "one line per streak of failures" << ::testing::PrintToString(Log::lines());
    EXPECT_EQ(store.getInt("base"), 2);
    EXPECT_EQ(store.getString("big").size(), 300000u);
    // With the disk full the per-key fallback gets "base" through and the file shows 2. With the
    // read-only fault nothing gets through and it still shows 1.
    EXPECT_EQ(other.intValue("base"), fault.smallChangeLands ? 2 : 1) << "no value half-written";
    // The count must be 0. A query that fails yields 1 through value_or, so it cannot pass for an
    // absent row.
    EXPECT_FALSE(other.queryInt("SELECT count(*) FROM prefs WHERE key = 'big'").value_or(1));

    execOnStore(fault.lift);
    store.commit();
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_TRUE(Log::contains("written again"));
    EXPECT_EQ(other.intValue("base"), 2);

    // A new failure starts a new streak, logged again.
    execOnStore(fault.apply);
    // Twice the earlier size, so the pages already taken by the first "big" value are not enough
    // and the page limit is hit again.
    store.setString("big", std::string(600000, 'y'));
    store.commit();
    store.commit();
    // The log has not been cleared since the first streak, so 2 is one line for each streak
    // although commit failed five times in all.
    EXPECT_EQ(Log::count(failureLine), 2u);
    execOnStore(fault.lift);
    // The change is still pending when the fault is lifted, so it is the close inside reopen that
    // has to write it.
    reopen();
    EXPECT_EQ(store.getInt("base"), 2);
    EXPECT_EQ(store.getString("big"), std::string(600000, 'y'));
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsWriteFaultTest,
                         ::testing::Values(WriteFault{"ReadOnly", "PRAGMA query_only=1", "PRAGMA query_only=0", false},
                                           WriteFault{"DiskFull", "PRAGMA max_page_count=1",
                                                      "PRAGMA max_page_count=1073741823", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Where no store can be opened

TEST_F(PrefsStoreTest, WorksInMemoryWhereNoStoreCanBeOpened) {
    struct Case {
        const char* name;
        std::function<fs::path()> make; // returns the data dir to open
    };
    const Case cases[] = {
        {"data dir below a regular file",
         [&] {
             // A regular file stands where a directory is needed, so the data directory below it
             // cannot be created.
             writeFile(dir.path() / "blocker", "x");
             return dir.path() / "blocker" / "data";
         }},
        {"prefs.sqlite is a directory",
         [&] {
             // The directory has content, so a replacement by simple removal would fail too; the
             // check at the end of the test makes sure it is still there.
             fs::create_directories(dir.path() / "d" / "prefs.sqlite" / "inside");
             return dir.path() / "d";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        const fs::path target = c.make();
        PrefsStore memory;
        EXPECT_FALSE(memory.open(target));
        EXPECT_FALSE(memory.isOpen());
        EXPECT_TRUE(memory.path().empty());
        EXPECT_EQ(Log::count("in memory only"), 1u);
        EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.sqlite.corrupt").empty());
        memory.setInt("k", 3);
        memory.commit();
        EXPECT_EQ(memory.getInt("k"), 3);
        // Without a file the commit leaves the changes marked as pending. That is what lets a
        // later successful open take them over, as the next test checks.
        EXPECT_TRUE(memory.hasPendingChanges()) << "not saved anywhere yet";
    }
    // What was left in the way is untouched.
    EXPECT_TRUE(fs::is_directory(dir.path() / "d" / "prefs.sqlite" / "inside"));
}

TEST_F(PrefsStoreTest, WritesMadeBeforeOpenGoIntoTheOpenedStore) {
    {
        ASSERT_TRUE(store.open(dir.path()));
        store.setInt("kept", 1);
        store.setInt("overwritten", 1);
        store.setInt("deleted", 1);
        store.close();
    }
    // The store is closed here, so these writes exist only in its emptied memory until the next
    // open combines them with the file.
    store.setInt("overwritten", 2);
    store.setInt("new", 3);
    EXPECT_TRUE(store.hasPendingChanges());
    ASSERT_TRUE(store.open(dir.path()));
    // Reads see the file's values with the earlier writes on top...
    EXPECT_EQ(store.getInt("kept"), 1);
    EXPECT_EQ(store.getInt("overwritten"), 2);
    EXPECT_EQ(store.getInt("new"), 3);
    EXPECT_TRUE(store.hasPendingChanges());
    // Deletes a key that was loaded from the file, so one commit carries both the writes made
    // before the open and a removal made after it.
    store.deleteKey("deleted");
    // ...and the next commit saves them.
    reopen();
    EXPECT_EQ(store.getInt("kept"), 1);
    EXPECT_EQ(store.getInt("overwritten"), 2);
    EXPECT_EQ(store.getInt("new"), 3);
    EXPECT_FALSE(store.hasKey("deleted"));
}

// ---------------------------------------------------------------------------------------------
// Damaged stores

const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), "
    "value NOT NULL)";

// Keys and values of the big stores the damage cases start from.
constexpr int kBigCount = 3000;
std::string bigKey(int i) { return "key-" + std::to_string(i); }
// The number makes every value different, so a row recovered under the wrong key is noticed.
// bigValue(7) is "value of 7 " followed by 40 letters, 51 bytes in all.
std::string bigValue(int i) { return "value of " + std::to_string(i) + " " + std::string(40, 'v'); }

void writeBigStore(const fs::path& dir) {
    PrefsStore s;
    ASSERT_TRUE(s.open(dir));
    for (int i = 0; i < kBigCount; ++i) s.setString(bigKey(i), bigValue(i));
    s.close(); // checkpoints: everything is in the main file
    // The damage helpers edit the main file alone. If a -wal were left, SQLite could read good
    // pages from it and hide the damage.
    ASSERT_FALSE(fs::exists(dir / "prefs.sqlite-wal"));
}

// Writes the big store, then overwrites with junk the table leaf pages at positions
// numerators[i]/denominator of the leaf list (and the key index's root page if asked).
// Returns how many rows remain on the untouched pages.
int damageBigStore(const fs::path& d, std::vector<int> numerators, int denominator, bool breakIndex) {
    writeBigStore(d);
    std::vector<std::int64_t> pages;
    std::int64_t lost = 0;
    {
        // Kept in a scope of its own, so that the connection is closed before the raw bytes of the
        // file are overwritten.
        RawDb db(d / "prefs.sqlite", SQLITE_OPEN_READONLY);
        // dbstat gives a row for each page of the database; it needs a SQLite built with that
        // virtual table. The name 'prefs' selects the table's own pages, not those of its key
        // index.
        const std::string leaves = "FROM dbstat WHERE name = 'prefs' AND pagetype = 'leaf'";
        const std::int64_t n = db.queryInt("SELECT count(*) " + leaves).value_or(0);
        // With at least 7 leaves the chosen positions are distinct and have intact leaves on both
        // sides: for n = 7, one third and two thirds give offsets 2 and 4.
        EXPECT_GT(n, 6);
        for (int num : numerators) {
            const std::string at = " ORDER BY pageno LIMIT 1 OFFSET " + std::to_string(n * num / denominator);
            pages.push_back(db.queryInt("SELECT pageno " + leaves + at).value_or(0));
            // ncell is the number of cells on the page, which for a leaf of this table is its
            // number of rows, so the sum is what the junk destroys.
            lost += db.queryInt("SELECT ncell " + leaves + at).value_or(0);
        }
        if (breakIndex) {
            // SQLite gives this name to the index it creates by itself for the primary key.
            const auto root = db.queryInt("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'");
            // Page 1 holds the schema and must stay readable; the check also catches a failed
            // lookup, which gives 0.
            EXPECT_GT(root.value_or(0), 1);
            pages.push_back(root.value_or(0));
        }
    }
    std::fstream f(d / "prefs.sqlite", std::ios::in | std::ios::out | std::ios::binary);
    for (std::int64_t p : pages) {
        // SQLite numbers pages from 1 and the helper counts on 4096-byte pages, so page 5 begins
        // at byte 16384.
        f.seekp(static_cast<std::streamoff>((p - 1) * 4096));
        // Seeding with the page number gives each damaged page different junk.
        const std::string junk = garbage(4096, static_cast<std::uint32_t>(p));
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    // If the overwritten leaves held 50 and 52 rows, 2898 must be recovered. A broken index does
    // not lower the number, since the rows themselves are in the table's leaves.
    return kBigCount - static_cast<int>(lost);
}

struct DamageCase {
    const char* name;
    // Makes the store in dir; returns how many keys must be recovered, or -1 for "some, not all".
    std::function<int(const fs::path& dir)> make;
    // True when open is expected to rename the file and start a fresh one, false when the file
    // itself must become the store without a log line.
    bool movedAside;
    // Ints to check after open and again after a second open. They are read with the default -1,
    // so an expected -1 means that the key must be absent.
    std::map<std::string, int> expectedInts;
    bool bigStore = false;     // recovered values come from writeBigStore
    bool withSidecars = false; // -wal and -shm must go along
};

// Test listings show the case's name instead of its bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class PrefsDamagedStoreTest : public PrefsStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsDamagedStoreTest, OpensWithWhatCanBeRead) {
    const DamageCase& c = GetParam();
    const int expectedRecovered = c.make(dir.path());
    // Cleared after the store was made, since some cases use a PrefsStore to make it, and only the
    // lines of the open below are to be counted.
    Log::clear();

    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(store.isOpen());
    const auto aside = filesStartingWith(dir.path(), "prefs.sqlite.corrupt-");
    if (!c.movedAside) {
        EXPECT_TRUE(aside.empty());
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(Log::lines().empty()) << Log::lines().front();
    } else {
        // One file moved aside (plus its sidecars under the same name).
        std::vector<fs::path> mains;
        for (const auto& p : aside)
            if (!p.string().ends_with("-wal") && !p.string().ends_with("-shm")) mains.push_back(p);
        // Sidecars were left out above, so this counts damaged databases: one open moves aside
        // exactly one.
        ASSERT_EQ(mains.size(), 1u);
        const fs::path moved = mains.front();
        if (c.withSidecars) {
            // The damaged file's own -wal went along, bytes unchanged.
            std::ifstream wal(moved.string() + "-wal", std::ios::binary);
            // Seed 3 is the one GarbageWithWalAndShm used for its -wal, so the expected bytes can
            // be generated again here.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(wal), {}), garbage(4096, 3));
            EXPECT_TRUE(fs::exists(fs::path(moved.string() + "-shm")));
        }

        ASSERT_EQ(Log::lines().size(), 1u);
        const std::string& line = Log::lines().front();
        EXPECT_NE(line.find("Saved progress at " + dir.file().string() + " was damaged"), std::string::npos) << line;
        EXPECT_NE(line.find("moved aside to " + moved.string()), std::string::npos) << line;
        EXPECT_NE(line.find("recovered " + std::to_string(store.size()) + " keys"), std::string::npos) << line;
    }
    if (expectedRecovered >= 0) {
        EXPECT_EQ(store.size(), static_cast<std::size_t>(expectedRecovered));
    } else {
        EXPECT_GT(store.size(), 0u);
        EXPECT_LT(store.size(), static_cast<std::size_t>(kBigCount));
    }
    for (const auto& [key, value] : c.expectedInts) EXPECT_EQ(store.getInt(key, -1), value) << key;
    if (c.bigStore) {
        // Whatever was recovered is exactly what had been written.
        std::size_t found = 0;
        for (int i = 0; i < kBigCount; ++i) {
            if (!store.hasKey(bigKey(i))) continue;
            ++found;
            EXPECT_EQ(store.getString(bigKey(i)), bigValue(i));
        }
        // Equal counts mean that the store holds no key besides those written: recovery neither
        // invented nor garbled any.
        EXPECT_EQ(found, store.size());
    }

    // The recovered values are in the fresh store, which is sound: it opens quietly.
    const std::size_t recovered = store.size();
    // Recovery must have committed what it saved during open. Values held only in memory would be
    // lost if the game ended before its next commit.
    EXPECT_FALSE(store.hasPendingChanges());
    store.setInt("afterwards", 1);
    store.close();
    Log::clear();
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(Log::lines().empty()) << Log::lines().front();
    // One more than before, for "afterwards": the fresh store has kept the recovered values and
    // accepts new ones.
    EXPECT_EQ(store.size(), recovered + 1);
    for (const auto& [key, value] : c.expectedInts) EXPECT_EQ(store.getInt(key, -1), value) << key;
    // The second open must not have moved another file aside.
    EXPECT_EQ(filesStartingWith(dir.path(), "prefs.sqlite.corrupt-").size(), aside.size());
}

// Builds a valid store by hand with four rows covering the three kinds, which is why the cases
// based on it expect 4 recovered keys.
void makeOurTable(RawDb& db) {
    db.exec(kSchema);
    db.exec("INSERT INTO prefs VALUES('a', 'int', 1), ('b', 'int', 2), ('f', 'float', 2.5), ('s', 'string', 'x')");
}

// Each make function runs in an empty directory and leaves a store behind for the test to open. A
// RawDb in it closes when the function returns, so the file is complete before PrefsStore sees it.
const DamageCase kDamageCases[] = {
    {"GarbageBytes",
     [](const fs::path& d) {
         writeFile(d / "prefs.sqlite", garbage(8192, 1));
         return 0;
     },
     true,
     {}},
    {"GarbageWithWalAndShm",
     [](const fs::path& d) {
         writeFile(d / "prefs.sqlite", garbage(8192, 2));
         // Different seeds for the three files make it possible to tell by content which one ended
         // up where.
         writeFile(d / "prefs.sqlite-wal", garbage(4096, 3));
         writeFile(d / "prefs.sqlite-shm", garbage(32768, 4));
         return 0;
     },
     true,
     {},
     false,
     true},
    {"TextFile",
     [](const fs::path& d) {
         writeFile(d / "prefs.sqlite", "ToatlMoney=500\nlevel=3\n");
         return 0;
     },
     true,
     {}},
    {"AnotherSchema",
     [](const fs::path& d) {
         // A perfectly readable database, but with no prefs table. Nothing can be taken from it,
         // so 0 keys are expected and the file must be moved aside, not extended.
         RawDb db(d / "prefs.sqlite");
         db.exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('me', 10)");
         return 0;
     },
     true,
     {}},
    {"PrefsTableWithOtherColumns",
     [](const fs::path& d) {
         RawDb db(d / "prefs.sqlite");
         // The table has the right name but not the right columns, so a check of the name alone
         // would not be enough to pass.
         db.exec("CREATE TABLE prefs(name TEXT, number INTEGER); INSERT INTO prefs VALUES('a', 1)");
         return 0;
     },
     true,
     {}},
    {"OurTableBesideAnother",
     [](const fs::path& d) {
         RawDb db(d / "prefs.sqlite");
         makeOurTable(db);
         // The rows are intact and must be carried over, yet the additional table is enough for
         // the file to be replaced by a fresh one.
         db.exec("CREATE TABLE extra(x)");
         return 4;
     },
     true,
     {{"a", 1}, {"b", 2}}},
    {"BadRowInIntactTable",
     [](const fs::path& d) {
         RawDb db(d / "prefs.sqlite");
         makeOurTable(db);
         // The CHECK on kind would reject 'bogus', so it is switched off for this insert. Unlike a
         // row whose value does not fit a valid kind, this one is expected to have the whole file
         // moved aside.
         db.exec("PRAGMA ignore_check_constraints=1; INSERT INTO prefs VALUES('bad', 'bogus', 7); "
                 "PRAGMA ignore_check_constraints=0");
         return 4; // the bad row is skipped
     },
     true,
     {{"a", 1}, {"b", 2}, {"bad", -1}}},
    // Cut in the middle of a value: the partly present last page must not yield a value whose
    // missing bytes read as zeros.
    {"TruncatedDatabase",
     [](const fs::path& d) {
         writeBigStore(d);
         std::ifstream in(d / "prefs.sqlite", std::ios::binary);
         const std::string bytes(std::istreambuf_iterator<char>(in), {});
         const std::size_t at = bytes.find(bigValue(1200));
         EXPECT_NE(at, std::string::npos);
         // Makes sure that the cut falls inside a page and not on a boundary, where no partly
         // present page would be left.
         EXPECT_NE((at + 20) % 4096, 0u);
         // Keeps the first 20 bytes of a 54-byte value: "value of 1200 " and six of its 40
         // letters.
         fs::resize_file(d / "prefs.sqlite", at + 20);
         // How many rows lie before the cut depends on the page layout, so the test asks only for
         // more than none and fewer than kBigCount.
         return -1;
     },
     true,
     {},
     true},
    // Two leaf pages of the table overwritten: every row but the ones on those pages is
    // recovered. A forward scan stops at the first, a backward scan at the second, and the rows
    // between them are found through the key index.
    {"TwoDamagedTablePages",
     [](const fs::path& d) {
         // Picks the leaves one third and two thirds of the way through, which leaves intact rows
         // before, between and after them.
         return damageBigStore(d, {1, 2}, 3, false);
     },
     true,
     {},
     true},
    // One damaged leaf with the key index broken too: what follows the damage comes from the
    // backward scan alone.
    {"DamagedTablePageAndKeyIndex", [](const fs::path& d) { return damageBigStore(d, {1}, 2, true); }, true, {}, true},
    // A file of no bytes is what SQLite calls a valid empty database: it becomes the store.
    {"EmptyFileIsAValidEmptyStore",
     [](const fs::path& d) {
         writeFile(d / "prefs.sqlite", "");
         return 0;
     },
     false,
     {}},
    // A database with no schema at all (user_version set, nothing else) becomes the store too.
    {"DatabaseWithNoTables",
     [](const fs::path& d) {
         RawDb db(d / "prefs.sqlite");
         // Setting user_version makes SQLite write a real header page, so this differs from the
         // empty file while still having no tables.
         db.exec("PRAGMA user_version=3");
         return 0;
     },
     false,
     {}},
    {"SoundStore",
     [](const fs::path& d) {
         // Made through plain SQL and not by PrefsStore, so this also checks that kSchema is a
         // form the store accepts. The damage cases built on it depend on that.
         RawDb db(d / "prefs.sqlite");
         makeOurTable(db);
         return 4;
     },
     false,
     {{"a", 1}, {"b", 2}}},
};

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsDamagedStoreTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, EachDamagedStoreGetsItsOwnName) {
    for (int i = 0; i < 3; ++i) {
        // From the second round on this overwrites the fresh store that the previous open created.
        // The store was closed at the end of the round, so no connection has the file open.
        writeFile(dir.file(), garbage(4096, static_cast<std::uint32_t>(10 + i)));
        ASSERT_TRUE(store.open(dir.path()));
        store.close();
    }
    const auto aside = filesStartingWith(dir.path(), "prefs.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 3u);
    // Nothing is lost: each holds the bytes of one of the damaged files.
    for (int i = 0; i < 3; ++i) {
        const std::string expected = garbage(4096, static_cast<std::uint32_t>(10 + i));
        // Matching by content and not by position makes the check independent of how the files are
        // named. The seeds 10, 11 and 12 give different bytes, so each must match exactly once.
        EXPECT_EQ(std::count_if(aside.begin(), aside.end(),
                                [&](const fs::path& p) {
                                    std::ifstream in(p, std::ios::binary);
                                    return std::string(std::istreambuf_iterator<char>(in), {}) == expected;
                                }),
                  1);
    }
}

TEST_F(PrefsStoreTest, AnotherSchemaMovedAsideKeepsItsData) {
    {
        RawDb db(dir.file());
        db.exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('me', 10)");
    }
    ASSERT_TRUE(store.open(dir.path()));
    const auto aside = filesStartingWith(dir.path(), "prefs.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    RawDb moved(aside.front(), SQLITE_OPEN_READONLY);
    // Reading the old row through SQL shows that the moved file is still a working database with
    // its content in place.
    EXPECT_EQ(moved.queryInt("SELECT points FROM scores WHERE name = 'me'"), 10);
}

// Rows whose value does not fit their kind are not damage: the store opens in place, those keys
// read as absent, one line says how many were skipped, and the rows stay in the file.
TEST_F(PrefsStoreTest, InvalidRowsInASoundStoreAreSkippedAndKept) {
    {
        RawDb db(dir.file());
        db.exec(kSchema);
        // All seven rows satisfy the table, since its CHECK looks only at kind and the value
        // column has no declared type to convert to. 1099511627776 is 2^40, too large for a 32-bit
        // int, and 1e300 is beyond the largest float, about 3.4e38.
        db.exec("INSERT INTO prefs VALUES('good', 'int', 5), ('text as int', 'int', 'abc'), "
                "('too big', 'int', 1099511627776), ('number as string', 'string', 5), "
                "('text as float', 'float', 'abc'), ('blob as string', 'string', x'00ff'), "
                "('huge float', 'float', 1e300)");
    }
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.sqlite.corrupt-").empty());
    EXPECT_EQ(store.size(), 1u);
    EXPECT_EQ(store.getInt("good"), 5);
    for (const char* key :
         {"text as int", "too big", "number as string", "text as float", "blob as string", "huge float"}) {
        EXPECT_FALSE(store.hasKey(key)) << key;
        EXPECT_EQ(store.getInt(key, -1), -1) << key;
    }
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines().front().find("skipped 6 rows"), std::string::npos) << Log::lines().front();

    // Left in the file; a write replaces one.
    store.setInt("too big", 8);
    store.close();
    RawDb raw(dir.file());
    // Still seven: the write to "too big" replaced its invalid row instead of adding one, and the
    // other five skipped rows were left alone.
    EXPECT_EQ(raw.queryInt("SELECT count(*) FROM prefs"), 7);
    EXPECT_EQ(raw.intValue("too big"), 8);
}

// ---------------------------------------------------------------------------------------------
// Process-wide access

TEST(PrefsFacadeTest, ForwardsToTheProcessWideStore) {
    TempDir dir;
    Log::clear();
    // The store behind Prefs is shared by the whole process, so closing it first drops whatever
    // earlier use may have left in it.
    Prefs::store().close(); // in memory until opened
    EXPECT_FALSE(Prefs::store().isOpen());

    Prefs::setInt("ToatlMoney", 500);
    Prefs::setFloat("volume", 0.75f);
    Prefs::setString("player", "Ana");
    EXPECT_EQ(Prefs::getInt("ToatlMoney", 0), 500);
    EXPECT_TRUE(Prefs::hasKey("volume"));

    ASSERT_TRUE(Prefs::store().open(dir.path()));
    // The value was written before the open and the directory is new, so it can only have come
    // from memory.
    EXPECT_EQ(Prefs::getInt("ToatlMoney", 0), 500);
    Prefs::flush();
    {
        RawDb raw(dir.file());
        EXPECT_EQ(raw.intValue("ToatlMoney"), 500);
    }
    Prefs::deleteKey("player");
    EXPECT_EQ(Prefs::getString("player", "nobody"), "nobody");
    // 0.75f is exact in binary, so a plain comparison is enough here.
    EXPECT_EQ(Prefs::getFloat("volume", 0.0f), 0.75f);
    Prefs::deleteAll();
    EXPECT_FALSE(Prefs::hasKey("volume"));
    Prefs::setInt("ToatlMoney", 10);
    Prefs::store().close();
    // The close committed the wipe and the new value and then emptied memory, so the read falls
    // back to its default. The reopen below finds the 10 in the file.
    EXPECT_EQ(Prefs::getInt("ToatlMoney", -1), -1);

    ASSERT_TRUE(Prefs::store().open(dir.path()));
    EXPECT_EQ(Prefs::getInt("ToatlMoney", 0), 10);
    EXPECT_FALSE(Prefs::hasKey("volume"));
    // The process-wide store outlives this test, so it has to let go of the file before TempDir
    // removes the directory.
    Prefs::store().close();
}

} // namespace
} // namespace citydrive
