/*
 * Replaces a file through a temporary one, and clears temporaries that ended processes left. Both
 * entry points first resolve the path with target() and use the same mark and process number in
 * the name, which is how the cleanup recognises what a write created. The name is the same for
 * each write of one path in a process, so such writes must not overlap.
 */
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace citydrive {
namespace {
constexpr std::string_view kTemporaryMark = ".tmp.";

std::string systemError(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// The file a write lands in: through a symbolic link, the file it points to.
std::filesystem::path target(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec) return resolved;
    }
    return path;
}

// write() may take only part of the text, so the loop drops what was taken and goes on: 4 of 10
// bytes leaves 6. EINTR means a signal came before any byte was written, so the call is repeated.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Failure is not reported, because the new file is already in place by then. A bare file name has
// an empty parent, which means the current folder.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

std::string AtomicFile::write(const std::filesystem::path& requested, std::string_view text,
                              const std::function<void()>& beforeRename) {
    const std::filesystem::path path = target(requested);
    // Beside the target, because rename() cannot cross file systems. Process 412 writing a.json
    // uses a.json.tmp.412.
    const std::filesystem::path temporary =
        path.parent_path() / (path.filename().string() + std::string(kTemporaryMark) + std::to_string(::getpid()));
    struct stat old {};
    const bool existed = ::stat(path.c_str(), &old) == 0;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return systemError("cannot create", temporary);
    // The mode given to open() is reduced by the umask, so the old file's bits are set explicitly.
    if (existed) ::fchmod(fd, old.st_mode & 07777);
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // incomplete content.
    if (!writeAll(fd, text) || ::fsync(fd) != 0) {
        // The message is built first, since close() and unlink() may change errno.
        std::string why = systemError("cannot write", temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return why;
    }
    // close() can still report a delayed write error, so the rename waits for its result.
    if (::close(fd) != 0) {
        std::string why = systemError("cannot write", temporary);
        ::unlink(temporary.c_str());
        return why;
    }
    if (beforeRename) beforeRename();
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        std::string why = systemError("cannot replace", path);
        ::unlink(temporary.c_str());
        return why;
    }
    syncFolder(path.parent_path());
    return "";
}

void AtomicFile::removeStrayTemporaries(const std::filesystem::path& requested) {
    const std::filesystem::path path = target(requested);
    const std::string prefix = path.filename().string() + std::string(kTemporaryMark);
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(path.parent_path().empty() ? "." : path.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        // Left by a process that is gone; a write still running elsewhere keeps its file.
        int pid = 0;
        const char* digits = name.data() + prefix.size();
        const auto [end, err] = std::from_chars(digits, name.data() + name.size(), pid);
        // The whole rest of the name must be a positive number, so "12x" is skipped. Zero or a
        // negative number would make kill() address process groups.
        if (err != std::errc() || end != name.data() + name.size() || pid <= 0) continue;
        // Signal 0 only tests whether the process exists; EPERM means it does, under another user.
        // This process's own number is not spared, so the cleanup must not run during a write of
        // the same file here.
        if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM)) continue;
        std::filesystem::remove(entry.path(), ec);
    }
}

} // namespace citydrive
