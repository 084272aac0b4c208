#pragma once
// The repository's reference leaderboard service (tools/leaderboard/server.py) run for a test:
// started on a free local port with its test routes, stopped when the object goes (or by
// stop(), to test a server that is gone). Its entries live in an SQLite file of the test's own.
#include <filesystem>
#include <string>

namespace citydrive::test {

class LeaderboardServer {
public:
    // Starts the service on `db` (created when missing). Throws when it does not come up.
    explicit LeaderboardServer(std::filesystem::path db);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    // "http://127.0.0.1:PORT/leaderboard", and the same address with another path.
    const std::string& url() const { return url_; }
    std::string at(const std::string& path) const;
    void stop();
    bool running() const { return pid_ > 0; }

    // Adds an entry to the board (through the service's own command line).
    void add(const std::string& name, int score, int seconds) const;

private:
    std::filesystem::path db_;
    std::string url_;
    int pid_ = -1;
};

} // namespace citydrive::test
