/*
 * Puts a layer between SQLite and its default VFS that can make a chosen file call fail, cut a
 * write short, or act out a power cut. SQLite's calls arrive at free functions, which consult the
 * single live FaultVfs through a global pointer and then forward to the real file. Writes and
 * truncations of databases, WALs and main journals are also logged as pending until a sync folds
 * them into an in-memory image of what is durable. After a cut, restoreAfterPowerCut rebuilds the
 * files from that image plus a random share of the pending writes. Connections must be opened
 * after the FaultVfs is constructed and closed before it is destroyed.
 */
#include "support/FaultVfs.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sqlite3.h>
#include <stdexcept>

namespace citydrive::test {
namespace {

constexpr const char* kName = "citydrive-fault";
// SQLite calls plain functions that carry no FaultVfs argument, so they find the instance here.
// The constructor sets it and the destructor clears it.
FaultVfs* current = nullptr;

// SQLite allocates this block and passes it around as a sqlite3_file*, so base has to stay the
// first member for the casts below to hold. The real file handle lives in a separate allocation,
// and the log belongs to the FaultVfs.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real;
    FaultVfs::FileLog* log; // nullptr: a file whose contents the power cut does not concern
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }
FaultVfs::FileLog* logOf(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->log; }
const sqlite3_io_methods* m(sqlite3_file* f) { return realOf(f)->pMethods; }

// Replays one logged operation on an image. A truncate can only shrink it. A write past the end
// grows it and fills the gap with zeros: 50 bytes at offset 200 of a 100-byte image give 250
// bytes, with 100 to 199 zero. Such gaps arise when an earlier write was lost in the power cut.
void apply(std::string& image, const FaultVfs::Write& w) {
    const auto at = static_cast<std::size_t>(w.offset);
    if (w.truncate) {
        if (image.size() > at) image.resize(at);
        return;
    }
    if (image.size() < at + w.bytes.size()) image.resize(at + w.bytes.size(), '\0');
    std::memcpy(image.data() + at, w.bytes.data(), w.bytes.size());
}

// There is no power check, so handles can be released after a cut. Closing does not touch the log:
// writes that were never synced stay pending and can still be lost.
int xClose(sqlite3_file* f) {
    const int rc = m(f)->xClose(realOf(f));
    sqlite3_free(realOf(f));
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    // The power check comes before fire, so calls refused during a cut do not advance the
    // counters.
    if (current->powerIsCut()) return SQLITE_IOERR_READ;
    if (current->fire(FaultVfs::Op::Read)) return SQLITE_IOERR_READ;
    return m(f)->xRead(realOf(f), buf, n, off);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (current->powerIsCut()) return SQLITE_IOERR_WRITE;
    if (current->fire(FaultVfs::Op::Write)) return SQLITE_IOERR_WRITE;
    int amount = n;
    // This must follow fire, which has just counted the write that shortWriteNow compares with its
    // target.
    const bool shortWrite = current->shortWriteNow();
    // Half of a 4096-byte write, 2048 bytes, reaches the file. A one-byte write is halved to 0 and
    // skips the real call.
    if (shortWrite) amount = n / 2;
    const int rc = amount > 0 ? m(f)->xWrite(realOf(f), buf, amount, off) : SQLITE_OK;
    // Only the bytes that really reached the file are logged, so a short write leaves its first
    // half pending.
    if (rc == SQLITE_OK && amount > 0)
        if (FaultVfs::FileLog* log = logOf(f))
            log->sinceSync.push_back(
                {off, std::string(static_cast<const char*>(buf), static_cast<std::size_t>(amount)), false});
    return shortWrite ? SQLITE_FULL : rc;
}
// The new size is logged in the offset field with the truncate flag set, in the same list as the
// writes, so that replay keeps their order.
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (current->powerIsCut()) return SQLITE_IOERR_TRUNCATE;
    if (current->fire(FaultVfs::Op::Truncate)) return SQLITE_IOERR_TRUNCATE;
    const int rc = m(f)->xTruncate(realOf(f), size);
    if (rc == SQLITE_OK)
        if (FaultVfs::FileLog* log = logOf(f)) log->sinceSync.push_back({size, {}, true});
    return rc;
}
int xSync(sqlite3_file* f, int flags) {
    if (current->powerIsCut()) return SQLITE_IOERR_FSYNC;
    if (current->fire(FaultVfs::Op::Sync)) return SQLITE_IOERR_FSYNC;
    const int rc = m(f)->xSync(realOf(f), flags);
    // Pending operations become durable only once the real sync has succeeded. After an injected
    // or real failure they stay in the list and a power cut may still drop them.
    if (rc == SQLITE_OK)
        if (FaultVfs::FileLog* log = logOf(f)) {
            for (const auto& w : log->sinceSync) apply(log->synced, w);
            log->sinceSync.clear();
        }
    return rc;
}
// This call and the locking calls below are neither counted nor refused after a cut, so a
// connection can still unlock and close.
int xFileSize(sqlite3_file* f, sqlite3_int64* out) { return m(f)->xFileSize(realOf(f), out); }
int xLock(sqlite3_file* f, int level) { return m(f)->xLock(realOf(f), level); }
int xUnlock(sqlite3_file* f, int level) { return m(f)->xUnlock(realOf(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return m(f)->xCheckReservedLock(realOf(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return m(f)->xFileControl(realOf(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return m(f)->xSectorSize(realOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return m(f)->xDeviceCharacteristics(realOf(f)); }
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    if (current->powerIsCut()) return SQLITE_IOERR_SHMMAP;
    return m(f)->xShmMap(realOf(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return m(f)->xShmLock(realOf(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { m(f)->xShmBarrier(realOf(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return m(f)->xShmUnmap(realOf(f), deleteFlag); }

// Version 2: no memory-mapped reads or writes, so every page goes through xRead and xWrite.
const sqlite3_io_methods kMethods = {2,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     xShmMap,
                                     xShmLock,
                                     xShmBarrier,
                                     xShmUnmap,
                                     nullptr,
                                     nullptr};

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<FaultFile*>(file);
    // SQLite calls xClose on a file whose pMethods is set, even if the open failed. Null here
    // means the early returns below need no close.
    f->base.pMethods = nullptr;
    f->log = nullptr;
    if (current->powerIsCut()) return SQLITE_CANTOPEN;
    sqlite3_vfs* real = current->real();
    f->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
    if (f->real == nullptr) return SQLITE_NOMEM;
    // Zeroing lets the check after xOpen tell whether the real VFS installed its methods.
    std::memset(f->real, 0, static_cast<std::size_t>(real->szOsFile));
    const int rc = real->xOpen(real, name, f->real, flags, outFlags);
    // Without methods there will be no xClose to free the handle, so it is freed here. If methods
    // are set, ours are installed even on an error, and xClose does the freeing.
    if (f->real->pMethods == nullptr) {
        sqlite3_free(f->real);
        return rc;
    }
    f->base.pMethods = &kMethods;
    const int durable = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL;
    // Temporary files and other kinds are left without a log, and their writes pass through
    // unrecorded.
    if (rc == SQLITE_OK && name != nullptr && (flags & durable) != 0) f->log = current->logFor(name, real);
    return rc;
}
// A deletion is never pending: it goes to the real file system at once, and forget is told the
// name even if the delete then fails.
int vDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (current->powerIsCut()) return SQLITE_IOERR_DELETE;
    current->forget(name);
    return current->real()->xDelete(current->real(), name, syncDir);
}
// The forwarding functions pass the real VFS as the first argument instead of ours, because its
// functions may read their own fields from it.
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return current->real()->xAccess(current->real(), name, flags, out);
}
int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return current->real()->xFullPathname(current->real(), name, n, out);
}
void* vDlOpen(sqlite3_vfs*, const char* name) { return current->real()->xDlOpen(current->real(), name); }
void vDlError(sqlite3_vfs*, int n, char* out) { current->real()->xDlError(current->real(), n, out); }
void (*vDlSym(sqlite3_vfs*, void* lib, const char* sym))(void) {
    return current->real()->xDlSym(current->real(), lib, sym);
}
void vDlClose(sqlite3_vfs*, void* lib) { current->real()->xDlClose(current->real(), lib); }
int vRandomness(sqlite3_vfs*, int n, char* out) { return current->real()->xRandomness(current->real(), n, out); }
int vSleep(sqlite3_vfs*, int us) { return current->real()->xSleep(current->real(), us); }
int vCurrentTime(sqlite3_vfs*, double* out) { return current->real()->xCurrentTime(current->real(), out); }
int vGetLastError(sqlite3_vfs*, int n, char* out) {
    return current->real()->xGetLastError ? current->real()->xGetLastError(current->real(), n, out) : 0;
}
int vCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return current->real()->xCurrentTimeInt64(current->real(), out);
}

// A file that cannot be opened reads as empty.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

FaultVfs::FaultVfs() {
    // A second instance would take over the global pointer while files of the first were still
    // using it.
    if (current != nullptr) throw std::logic_error("one FaultVfs at a time");
    // The default VFS must be looked up before ours is registered as the default, or the calls
    // would forward to themselves.
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = std::make_unique<sqlite3_vfs>();
    sqlite3_vfs& v = *vfs_;
    v.iVersion = 2;
    v.szOsFile = static_cast<int>(sizeof(FaultFile));
    v.mxPathname = real_->mxPathname;
    v.zName = kName;
    v.xOpen = vOpen;
    v.xDelete = vDelete;
    v.xAccess = vAccess;
    v.xFullPathname = vFullPathname;
    v.xDlOpen = vDlOpen;
    v.xDlError = vDlError;
    v.xDlSym = vDlSym;
    v.xDlClose = vDlClose;
    v.xRandomness = vRandomness;
    v.xSleep = vSleep;
    v.xCurrentTime = vCurrentTime;
    v.xGetLastError = vGetLastError;
    v.xCurrentTimeInt64 = vCurrentTimeInt64;
    // Set before registration, so no callback can run while the pointer is null.
    current = this;
    // The 1 makes this the default, so databases opened without naming a VFS go through it.
    sqlite3_vfs_register(vfs_.get(), 1);
}

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(vfs_.get());
    sqlite3_vfs_register(real_, 1); // the one replaced is the default again
    current = nullptr;
}

// Counting starts afresh at each arming, and one fault is armed at a time. With Op::Sync and 2,
// the next sync passes, the one after fails, and later ones pass again.
void FaultVfs::failNth(Op op, int n) {
    disarm();
    failAt_[static_cast<int>(op)] = n;
}

void FaultVfs::shortWriteNth(int n) {
    disarm();
    shortWriteAt_ = n;
}

// Clears the counters and targets only; the tally of injected faults and the power cut state are
// kept.
void FaultVfs::disarm() {
    for (int i = 0; i < 4; ++i) calls_[i] = failAt_[i] = 0;
    shortWriteAt_ = 0;
}

bool FaultVfs::fire(Op op) {
    const int i = static_cast<int>(op);
    ++calls_[i];
    // The test is for equality, so a fault fires once and not on every later call. A target of 0
    // means nothing is armed.
    if (failAt_[i] == 0 || calls_[i] != failAt_[i]) return false;
    ++injected_;
    return true;
}

bool FaultVfs::shortWriteNow() {
    if (shortWriteAt_ == 0 || calls_[static_cast<int>(Op::Write)] != shortWriteAt_) return false;
    ++injected_;
    return true;
}

// The first open takes the file's present contents as durable. Later opens of the same path share
// that log, so pending writes of an earlier connection are not mistaken for synced ones.
FaultVfs::FileLog* FaultVfs::logFor(const std::string& path, sqlite3_vfs*) {
    auto it = logs_.find(path);
    if (it == logs_.end()) it = logs_.emplace(path, FileLog{readWhole(path), {}}).first;
    return &it->second;
}

// Each pending operation is kept or dropped whole, by its own draw from 0 to 99: 0 percent leaves
// just the synced image, 100 keeps everything, and 30 keeps draws 0 to 29. The seed makes a
// failing case repeatable. Connections should be closed first, since the files are rewritten
// underneath them.
void FaultVfs::restoreAfterPowerCut(std::uint32_t seed, int keepPercent) {
    std::mt19937 random(seed);
    for (auto& [path, log] : logs_) {
        std::string image = log.synced;
        for (const Write& w : log.sinceSync)
            if (static_cast<int>(random() % 100) < keepPercent) apply(image, w);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(image.data(), static_cast<std::streamsize>(image.size()));
        // What survived is now on disk for good, so it becomes the durable image for the next cut.
        log.synced = image;
        log.sinceSync.clear();
        // The shared-memory index does not outlive a power cut; SQLite rebuilds it from the WAL.
        // The result is ignored because the file may not exist.
        std::remove((path + "-shm").c_str());
    }
    powerCut_ = false;
}

} // namespace citydrive::test
