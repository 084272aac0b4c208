#pragma once
// Replacing a small file so that it is never seen half written: the new text goes to a temporary
// file beside it (`<name>.tmp.<pid>`), is flushed to the disk (fsync), and is renamed over the
// old file in one step; the folder is flushed too so that the rename itself survives a power
// cut. A crash before the rename leaves the old file as it was (and a stray temporary file,
// which removeStrayTemporaries() clears); a crash after it leaves the new one.
//
// A file reached through a symbolic link is replaced where the link points, so the link stays;
// the new file keeps the old one's permissions.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace citydrive {

class AtomicFile {
public:
    // Writes `text` as the new content of `path`. Returns "" or why it could not (the old
    // file is then untouched and no temporary file is left). `beforeRename` runs once the new
    // text is safely on the disk, just before the rename (tests stop the process there).
    static std::string write(const std::filesystem::path& path, std::string_view text,
                             const std::function<void()>& beforeRename = {});
    // Removes temporary files that an interrupted write() of `path` left behind.
    static void removeStrayTemporaries(const std::filesystem::path& path);
};

} // namespace citydrive
