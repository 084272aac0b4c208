#pragma once
// A fault-injecting SQLite file system for the saved-progress tests. While one exists it is
// SQLite's default file system, passing every call to the one it replaced, except that it can:
// - fail the Nth read, write, sync or truncate from the moment it is armed (once);
// - make the Nth write a short one: the first half of its bytes land, then it fails;
// - cut the power: from then on every file operation fails (so closing a connection writes
//   nothing), and afterwards `restoreAfterPowerCut` puts every file back as a disk would hold
//   it after the cut: what was synced, plus only some of the writes made since (chosen by a
//   seed), and no shared-memory index (it lives in memory, which the cut empties).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_vfs;

namespace citydrive::test {

class FaultVfs {
public:
    enum class Op { Read, Write, Sync, Truncate };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Counts operations from zero again and fails the nth (1-based) of `op`.
    void failNth(Op op, int n);
    // Counts from zero again; the nth write writes half its bytes and fails as a full disk.
    void shortWriteNth(int n);
    void disarm();
    int calls(Op op) const { return calls_[static_cast<int>(op)]; }
    // Faults actually injected since construction.
    int injected() const { return injected_; }

    void cutPower() { powerCut_ = true; }
    // After every connection is closed: rewrites each file as the cut left it. Each write made
    // since that file's last sync survives with probability keepPercent/100.
    void restoreAfterPowerCut(std::uint32_t seed, int keepPercent);

    // Shared state reached from SQLite's C callbacks.
    struct Write {
        std::int64_t offset;
        std::string bytes;
        bool truncate; // a truncate to `offset` instead of a write
    };
    struct FileLog {
        std::string synced;           // the contents at the last sync (or at open)
        std::vector<Write> sinceSync; // in order
    };
    bool fire(Op op);
    bool shortWriteNow();
    bool powerIsCut() const { return powerCut_; }
    FileLog* logFor(const std::string& path, sqlite3_vfs* real);
    void forget(const std::string& path) { logs_.erase(path); }
    sqlite3_vfs* real() const { return real_; }

private:
    sqlite3_vfs* real_ = nullptr;
    std::unique_ptr<sqlite3_vfs> vfs_;
    int calls_[4] = {};
    int failAt_[4] = {};
    int shortWriteAt_ = 0;
    int injected_ = 0;
    bool powerCut_ = false;
    std::map<std::string, FileLog> logs_;
};

} // namespace citydrive::test
