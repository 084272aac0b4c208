// Saved progress on a failing machine: injected I/O faults and power cuts (through a
// fault-injecting file system), a store that can only be read, a lock held by another process,
// links out of the data dir, a full disk that one value fills, and the file-size limit.
#include "engine/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "support/FaultVfs.h"
#include "support/TestWorld.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <signal.h>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace citydrive {
namespace {

namespace fs = std::filesystem;
using test::FaultVfs;
using test::TempDir;

// Every value each key was ever given, in order: what a reopened store may hold for it.
using History = std::map<std::string, std::vector<int>>;

// Runs body in a child process; returns its exit code (or 128 + signal when it was killed).
int inChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs body in a child process without root's right to ignore file permissions (tests run as
// root in CI, where chmod alone would not make a directory read-only).
int asUnprivileged(const std::function<int()>& body) {
    return inChild([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 90;
        return body();
    });
}

class PrefsFaultTest : public ::testing::Test {
protected:
    void SetUp() override { Log::clear(); }
    fs::path file() const { return dir.path() / "prefs.sqlite"; }
    TempDir dir;
};

// ---------------------------------------------------------------------------------------------
// Injected faults

struct FaultCase {
    const char* name;
    FaultVfs::Op op;
    int n; // the nth call of op fails
    bool shortWrite = false;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class PrefsInjectedFaultTest : public PrefsFaultTest, public ::testing::WithParamInterface<FaultCase> {};

// A session of ten frames, each changing a few keys, on a file system that fails once. The
// store never crashes; reopened afterwards it holds for every key one of the values it was
// given; whatever did not reach the file was said (a failed write, or changes lost at close).
TEST_P(PrefsInjectedFaultTest, NeverCrashesNorLosesProgressSilently) {
    const FaultCase& c = GetParam();
    FaultVfs vfs;
    History history;
    std::map<std::string, int> last;
    const auto set = [&](PrefsStore& s, const std::string& key, int v) {
        s.setInt(key, v);
        history[key].push_back(v);
        last[key] = v;
    };
    {
        PrefsStore setup;
        ASSERT_TRUE(setup.open(dir.path()));
        for (int i = 0; i < 20; ++i) set(setup, "base" + std::to_string(i), i);
        setup.setString("padding", std::string(20000, 'p'));
        EXPECT_EQ(setup.close(), 0u);
    }
    if (c.shortWrite)
        vfs.shortWriteNth(c.n);
    else
        vfs.failNth(c.op, c.n);
    std::size_t lost = 0;
    {
        PrefsStore store;
        store.open(dir.path());
        for (int frame = 0; frame < 10; ++frame) {
            set(store, "frame", frame);
            set(store, "k" + std::to_string(frame), frame);
            set(store, "base" + std::to_string(frame), 100 + frame);
            store.commit();
        }
        lost = store.close();
    }
    EXPECT_EQ(vfs.injected(), 1) << "the case must reach its fault (" << vfs.calls(c.op) << " calls)";
    vfs.disarm();

    PrefsStore reopened;
    ASSERT_TRUE(reopened.open(dir.path()));
    bool missing = false;
    for (const auto& [key, values] : history) {
        SCOPED_TRACE(key);
        if (!reopened.hasKey(key)) {
            missing = true;
            continue;
        }
        const int v = reopened.getInt(key, -1);
        EXPECT_NE(std::find(values.begin(), values.end(), v), values.end()) << "a value never written: " << v;
        if (v != last[key]) missing = true;
    }
    EXPECT_EQ(reopened.getString("padding").size(), 20000u);
    if (missing) {
        const bool said = lost > 0 || Log::contains("Could not write saved progress") || Log::contains("damaged");
        EXPECT_TRUE(said) << "progress lost without a word";
    }
}

const FaultCase kFaultCases[] = {
    {"FirstReadAtOpen", FaultVfs::Op::Read, 1},
    {"ThirdRead", FaultVfs::Op::Read, 3},
    {"FirstWrite", FaultVfs::Op::Write, 1},
    {"FifthWrite", FaultVfs::Op::Write, 5},
    {"TwentiethWrite", FaultVfs::Op::Write, 20},
    {"FirstSync", FaultVfs::Op::Sync, 1},
    {"SecondSync", FaultVfs::Op::Sync, 2},
    {"FirstTruncate", FaultVfs::Op::Truncate, 1},
    {"ShortFirstWrite", FaultVfs::Op::Write, 1, true},
    {"ShortSixthWrite", FaultVfs::Op::Write, 6, true},
};
INSTANTIATE_TEST_SUITE_P(Prefs, PrefsInjectedFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Power cuts

struct PowerCutCase {
    const char* name;
    std::uint32_t seed;
    int keepPercent; // of the writes made since the last sync
};

void PrintTo(const PowerCutCase& c, std::ostream* os) { *os << c.name; }

class PrefsPowerCutTest : public PrefsFaultTest, public ::testing::WithParamInterface<PowerCutCase> {};

// Frames of commits, a checkpoint or not, then the power goes. The store opens afterwards with
// the state of one of the commits (each frame's changes land together or not at all: "a" and
// "b" always agree), never with a value that was not written, and if the file was damaged the
// log says what was recovered.
TEST_P(PrefsPowerCutTest, OpensWithTheStateOfACommitAfterThePowerGoes) {
    const PowerCutCase& c = GetParam();
    FaultVfs vfs;
    {
        PrefsStore first;
        ASSERT_TRUE(first.open(dir.path()));
        first.setInt("a", 0);
        first.setInt("b", 0);
        first.close(); // checkpointed and synced: the durable start
    }
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(dir.path()));
        for (int frame = 1; frame <= 40; ++frame) {
            store.setInt("a", frame);
            store.setInt("b", -frame);
            store.setString("s" + std::to_string(frame % 7), std::string(3000, static_cast<char>('a' + frame % 26)));
            store.commit();
            // A checkpoint half way (as a long session makes), with its syncs.
            if (frame == 20)
                sqlite3_wal_checkpoint_v2(store.nativeHandle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        vfs.cutPower();
    } // closing writes nothing: the machine is off
    vfs.restoreAfterPowerCut(c.seed, c.keepPercent);

    Log::clear();
    PrefsStore after;
    ASSERT_TRUE(after.open(dir.path()));
    const int a = after.getInt("a", -999);
    EXPECT_GE(a, 0);
    EXPECT_LE(a, 40);
    EXPECT_EQ(after.getInt("b", -999), -a) << "a frame's changes land together";
    if (c.keepPercent == 100) {
        EXPECT_EQ(a, 40) << "nothing dropped: the last commit is there";
    }
    if (c.keepPercent == 0) {
        EXPECT_EQ(a, 20) << "everything after the checkpoint's syncs dropped";
    }
    for (int i = 0; i < 7; ++i) {
        const std::string s = after.getString("s" + std::to_string(i));
        if (s.empty()) continue;
        EXPECT_EQ(s.size(), 3000u);
        EXPECT_EQ(s.find_first_not_of(s[0]), std::string::npos) << "a torn value";
    }
    if (Log::contains("was damaged")) {
        EXPECT_TRUE(Log::contains("recovered"));
    }
}

const PowerCutCase kPowerCuts[] = {
    {"EverythingUnsyncedDropped", 1, 0}, {"NothingDropped", 2, 100}, {"HalfDroppedSeed3", 3, 50},
    {"HalfDroppedSeed4", 4, 50},         {"MostKeptSeed5", 5, 90},   {"FewKeptSeed6", 6, 10},
};
INSTANTIATE_TEST_SUITE_P(Prefs, PrefsPowerCutTest, ::testing::ValuesIn(kPowerCuts),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A store that can only be read

void writeStore(const fs::path& dir, const std::map<std::string, int>& values) {
    PrefsStore s;
    ASSERT_TRUE(s.open(dir));
    for (const auto& [k, v] : values) s.setInt(k, v);
    s.close();
}

// Exit codes of the child processes below.
constexpr int kOk = 0;
enum ChildFailure { NotReadOnly = 10, ProgressNotLoaded, NotPending, NotSaidOnce, NotLost, Written };

TEST_F(PrefsFaultTest, AReadOnlyDataDirStillLoadsProgressAndReportsWhatItCouldNotWrite) {
    writeStore(dir.path(), {{"ToatlMoney", 500}});
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    ASSERT_EQ(chmod(file().c_str(), 0444), 0);
    const int rc = asUnprivileged([&] {
        PrefsStore store;
        store.open(dir.path());
        if (!store.isReadOnly()) return int(NotReadOnly);
        if (store.getInt("ToatlMoney") != 500) return int(ProgressNotLoaded);
        store.setInt("ToatlMoney", 600);
        for (int frame = 0; frame < 200; ++frame) store.commit(); // tries to write now and then
        if (!store.hasPendingChanges()) return int(NotPending);
        if (store.getInt("ToatlMoney") != 600) return int(ProgressNotLoaded);
        if (Log::count("can only be read") != 1) return int(NotSaidOnce);
        if (store.close() != 1 || !Log::contains("lost")) return int(NotLost);
        return kOk;
    });
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(rc, kOk);
    PrefsStore check;
    ASSERT_TRUE(check.open(dir.path()));
    EXPECT_EQ(check.getInt("ToatlMoney"), 500) << "the file is left as it was";
}

TEST_F(PrefsFaultTest, AStoreThatBecomesWritableGetsTheChangesMadeMeanwhile) {
    writeStore(dir.path(), {{"ToatlMoney", 500}, {"WhichLevel", 3}});
    // The player owns the folder, and so may make it writable again.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(file().c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    const int rc = asUnprivileged([&] {
        PrefsStore store;
        store.open(dir.path());
        if (!store.isReadOnly()) return int(NotReadOnly);
        store.setInt("ToatlMoney", 650);
        store.commit();
        // The player (or the machine) makes the folder writable again mid-session.
        if (chmod(dir.path().c_str(), 0755) != 0) return 91;
        for (int frame = 0; frame < 200 && store.hasPendingChanges(); ++frame) store.commit();
        if (store.hasPendingChanges() || store.isReadOnly()) return int(NotPending);
        if (!Log::contains("can be written again")) return int(NotSaidOnce);
        return static_cast<int>(store.close());
    });
    EXPECT_EQ(rc, kOk);
    chmod(dir.path().c_str(), 0755);
    PrefsStore check;
    ASSERT_TRUE(check.open(dir.path()));
    EXPECT_EQ(check.getInt("ToatlMoney"), 650);
    EXPECT_EQ(check.getInt("WhichLevel"), 3);
}

// Another process holds the store in exclusive locking mode (it cannot even be read through
// the lock protocol): its committed progress is still loaded, and nothing is written over it.
TEST_F(PrefsFaultTest, AStoreLockedByAnotherProcessStillLoadsReadOnly) {
    writeStore(dir.path(), {{"ToatlMoney", 700}});
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    std::fflush(nullptr);
    const pid_t holder = fork();
    if (holder == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file().c_str(), &db);
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(1);
        if (read(release[0], &c, 1) != 1) _exit(1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    {
        PrefsStore store;
        store.open(dir.path());
        EXPECT_TRUE(store.isReadOnly());
        EXPECT_EQ(store.getInt("ToatlMoney"), 700);
        EXPECT_EQ(Log::count("can only be read"), 1u);
        store.setInt("ToatlMoney", 800);
        store.commit();
        EXPECT_TRUE(store.hasPendingChanges());
        // The other process lets go: the change is written at the next try.
        ASSERT_EQ(write(release[1], &c, 1), 1);
        waitpid(holder, nullptr, 0);
        EXPECT_EQ(store.close(), 0u);
    }
    PrefsStore check;
    ASSERT_TRUE(check.open(dir.path()));
    EXPECT_EQ(check.getInt("ToatlMoney"), 800);
}

// ---------------------------------------------------------------------------------------------
// Links out of the data dir

TEST_F(PrefsFaultTest, AStoreLinkedOutsideTheDataDirIsNotFollowed) {
    TempDir elsewhere;
    const fs::path victim = elsewhere.path() / "victim.sqlite";
    const fs::path victimText = elsewhere.path() / "notes.txt";
    writeStore(elsewhere.path(), {{"theirs", 1}});
    fs::rename(elsewhere.path() / "prefs.sqlite", victim);
    { std::ofstream(victimText) << "keep me"; }
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
    };
    const Case cases[] = {
        {"the store itself", [&](const fs::path& d) { fs::create_symlink(victim, d / "prefs.sqlite"); }},
        {"its -wal",
         [&](const fs::path& d) {
             writeStore(d, {{"mine", 2}});
             fs::create_symlink(victimText, d / "prefs.sqlite-wal");
         }},
        {"a link through a link",
         [&](const fs::path& d) {
             fs::create_symlink(victim, d / "hop");
             fs::create_symlink(d / "hop", d / "prefs.sqlite");
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TempDir data;
        k.plant(data.path());
        Log::clear();
        const auto before = fs::last_write_time(victim);
        {
            PrefsStore store;
            EXPECT_FALSE(store.open(data.path()));
            EXPECT_TRUE(Log::contains("outside the data dir; not followed"));
            EXPECT_FALSE(store.hasKey("theirs"));
            store.setInt("x", 1);
            EXPECT_EQ(store.close(), 1u) << "a change with nowhere to go is lost, and said";
        }
        EXPECT_EQ(fs::last_write_time(victim), before);
        std::ifstream in(victimText);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "keep me");
    }
}

TEST_F(PrefsFaultTest, AStoreLinkedInsideTheDataDirIsUsed) {
    writeStore(dir.path() / "real", {{"ToatlMoney", 42}});
    fs::create_symlink(dir.path() / "real" / "prefs.sqlite", dir.path() / "prefs.sqlite");
    PrefsStore store;
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_EQ(store.getInt("ToatlMoney"), 42);
}

// ---------------------------------------------------------------------------------------------
// A full disk that one value fills

TEST_F(PrefsFaultTest, OneValueThatDoesNotFitDoesNotHoldBackTheOthers) {
    PrefsStore store;
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("ToatlMoney", 1);
    store.commit();
    sqlite3_exec(store.nativeHandle(), "PRAGMA max_page_count=1", nullptr, nullptr, nullptr); // no more pages
    Log::clear();
    store.setString("huge", std::string(500000, 'h'));
    store.setInt("ToatlMoney", 2);
    store.commit();
    EXPECT_EQ(store.pendingChanges(), 1u) << "only the value that cannot fit waits";
    EXPECT_TRUE(Log::contains("Could not write saved progress"));
    EXPECT_TRUE(Log::contains("1 change kept in memory"));
    store.setInt("WhichLevel", 4); // a later save lands too
    store.commit();
    EXPECT_EQ(store.pendingChanges(), 1u);
    EXPECT_EQ(Log::count("Could not write saved progress"), 1u) << "one line per streak";
    EXPECT_EQ(store.close(), 1u);
    EXPECT_TRUE(Log::contains("lost"));
    PrefsStore check;
    ASSERT_TRUE(check.open(dir.path()));
    EXPECT_EQ(check.getInt("ToatlMoney"), 2);
    EXPECT_EQ(check.getInt("WhichLevel"), 4);
    EXPECT_FALSE(check.hasKey("huge"));
}

// The cap that benchmarks use for a full disk: a value it leaves no room for waits while the
// others land, and lands once the cap is lifted.
TEST_F(PrefsFaultTest, TheFileCapIsAFullDiskUntilLifted) {
    PrefsStore store;
    EXPECT_FALSE(store.capFileSize(0)) << "no file open";
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("ToatlMoney", 1);
    store.commit();
    ASSERT_TRUE(store.capFileSize(0));
    Log::clear();
    store.setString("huge", std::string(500000, 'h'));
    store.setInt("ToatlMoney", 2);
    store.commit();
    EXPECT_EQ(store.pendingChanges(), 1u) << "only the value that cannot fit waits";
    EXPECT_TRUE(Log::contains("database or disk is full"));
    ASSERT_TRUE(store.capFileSize(std::uint64_t{1} << 40));
    store.commit();
    EXPECT_EQ(store.pendingChanges(), 0u);
    EXPECT_EQ(store.close(), 0u);
    PrefsStore check;
    ASSERT_TRUE(check.open(dir.path()));
    EXPECT_EQ(check.getInt("ToatlMoney"), 2);
    EXPECT_EQ(check.getString("huge").size(), 500000u);
}

// ---------------------------------------------------------------------------------------------
// The file-size limit

TEST_F(PrefsFaultTest, TheFileSizeLimitIsReportedNotASilentKill) {
    const int rc = inChild([&] {
        PrefsStore store;
        if (!store.open(dir.path())) return 20;
        store.setInt("ToatlMoney", 5);
        store.commit();
        rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 21;
        store.setString("big", std::string(200000, 'b'));
        store.setInt("ToatlMoney", 6);
        store.commit(); // without care SIGXFSZ kills the process here
        if (!Log::contains("files of at most 65536 bytes")) return 22;
        if (store.pendingChanges() != 1) return 23;
        return store.close() == 1 ? 0 : 24;
    });
    EXPECT_EQ(rc, 0) << (rc == 128 + SIGXFSZ ? "killed by SIGXFSZ" : "");
}

} // namespace
} // namespace citydrive
