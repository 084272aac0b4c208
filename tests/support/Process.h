#pragma once
// Test helpers that need no game code: a fresh folder, and the built game binary run as a
// child process (end-to-end tests, and the platform tests that take screenshots).
#include <filesystem>
#include <string>
#include <vector>

namespace citydrive::test {

// A fresh folder under /tmp, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Path of the built game binary, and a helper that runs it.
std::string gameBinary();
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
RunResult runGame(const std::vector<std::string>& args, const std::string& workDir = "/tmp");
// Runs any program to its end (the test binaries run themselves this way).
RunResult runProgram(const std::string& binary, const std::vector<std::string>& args,
                     const std::string& workDir = "/tmp");

} // namespace citydrive::test
