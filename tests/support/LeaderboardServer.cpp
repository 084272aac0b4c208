/*
 * Runs the Python leaderboard service as a child process and talks to it through a pipe, signals
 * and its command line. The constructor forks, then blocks until the child's first output line
 * gives the address that `url_` keeps and `at` rewrites. `pid_` above zero marks a child still to
 * be stopped and reaped.
 */
#include "support/LeaderboardServer.h"

#include <chrono>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/Process.h"

namespace citydrive::test {
namespace {
const std::string kScript = std::string(CITYDRIVE_SOURCE_DIR) + "/tools/leaderboard/server.py";
constexpr std::string_view kListening = "listening on ";
} // namespace

LeaderboardServer::LeaderboardServer(std::filesystem::path db) : db_(std::move(db)) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        // Port 0 makes the system pick a free port, so the real one is known only from the line
        // the child prints.
        std::vector<std::string> args = {CITYDRIVE_PYTHON, kScript,  "serve", "--db",
                                         db_.string(),     "--port", "0",     "--test-routes"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. `_exit` skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    // With the parent's write end open, a child that died early would never show as end of file,
    // and the loop would wait out its 20 seconds.
    close(out[1]);
    pid_ = pid;
    // The first line says where it listens.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[256];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    const auto at = line.find(kListening);
    const auto end = line.find('\n');
    if (at == std::string::npos || end == std::string::npos) {
        // A constructor that throws gets no destructor call, so the child has to be ended here.
        stop();
        throw std::runtime_error("the reference leaderboard did not start: \"" + line + "\"");
    }
    url_ = line.substr(at + kListening.size(), end - at - kListening.size());
}

LeaderboardServer::~LeaderboardServer() { stop(); }

void LeaderboardServer::stop() {
    // Lets the destructor follow an explicit stop(), and keeps -1 from reaching kill(), where it
    // means every process that may be signalled.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string LeaderboardServer::at(const std::string& path) const {
    const auto slash = url_.find('/', url_.find("://") + 3);
    return url_.substr(0, slash) + path;
}

void LeaderboardServer::add(const std::string& name, int score, int seconds) const {
    const RunResult r = runProgram(
        CITYDRIVE_PYTHON, {kScript, "add", "--db", db_.string(), name, std::to_string(score), std::to_string(seconds)});
    if (r.exitCode != 0) throw std::runtime_error("adding an entry failed: " + r.err);
}

} // namespace citydrive::test
