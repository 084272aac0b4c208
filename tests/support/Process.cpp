/*
 * Runs a program as a child process and returns its exit code and captured output. runGame
 * forwards to runProgram, which sends the child's two streams to files in its own TempDir and
 * reads them back before that folder is removed.
 */
#include "support/Process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace citydrive::test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "citydrive-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string gameBinary() { return CITYDRIVE_BINARY; }

namespace {
std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
} // namespace

RunResult runGame(const std::vector<std::string>& args, const std::string& workDir) {
    return runProgram(gameBinary(), args, workDir);
}

RunResult runProgram(const std::string& binary, const std::vector<std::string>& args, const std::string& workDir) {
    TempDir io;
    const std::string outPath = (io.path() / "out").string(), errPath = (io.path() / "err").string();
    RunResult r;
    const pid_t pid = fork();
    if (pid == 0) {
        // Comes before execv, so a relative `binary` is looked up from workDir.
        if (chdir(workDir.c_str()) != 0) _exit(127);
        if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(127);
        std::vector<char*> argv;
        std::string bin = binary;
        argv.push_back(bin.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers inherited
        // from the parent.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by signal 11 gives 128 + 11 = 139.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = slurp(outPath);
    r.err = slurp(errPath);
    return r;
}

} // namespace citydrive::test
