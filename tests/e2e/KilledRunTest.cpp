// A headless run killed outright (SIGKILL: no clean exit, no last flush) in the middle of its
// output keeps what it saved while it ran: every frame's writes reach the store file when the
// frame ends, so the kill loses at most the frame it lands in.
#include "engine/prefs/PrefsStore.h"
#include "support/Process.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace citydrive;
using namespace citydrive::test;

namespace {

// The game started with its standard output on a pipe that the test reads line by line. While
// the test does not read, the game blocks on a full pipe: it cannot run far ahead of the reader.
class RunningGame {
public:
    explicit RunningGame(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            std::vector<std::string> copy = args;
            std::string bin = gameBinary();
            std::vector<char*> argv{bin.data()};
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(bin.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        out_ = fdopen(fds[0], "r");
    }
    ~RunningGame() {
        if (pid_ > 0 && !reaped_) kill(SIGKILL);
        if (out_) std::fclose(out_);
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    bool started() const { return pid_ > 0 && out_; }
    // The next line of output; false at the end of the output.
    bool readLine(std::string& line) {
        char buf[4096];
        if (!std::fgets(buf, sizeof buf, out_)) return false;
        line = buf;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return true;
    }
    // Sends the signal and waits for the game to end; returns its wait status.
    int kill(int signal) {
        ::kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return status;
    }

private:
    pid_t pid_ = -1;
    std::FILE* out_ = nullptr;
    bool reaped_ = false;
};

TEST(KilledRun, AKilledRunKeepsWhatItSavedUpToItsLastWholeFrame) {
    TempDir dir, data;
    // The scene flow saves the chosen mode; then, in the city, a new value every frame, each
    // frame followed by a dump of the screen. A dump is printed only after the frame before it
    // has ended, so once the k-th dump shows, "Step" k has been committed.
    constexpr int kSteps = 600, kKillAfter = 20;
    std::string text = "frames 1\n"
                       "click /Canvas/MainPage/StartButton\n"
                       "click /Canvas/FirstPanel/CityButton\n"
                       "click /Canvas/ModePanel/StoryButton\n"
                       "wait 2\n"
                       "expect-scene City\n";
    for (int k = 1; k <= kSteps; ++k) text += "set-pref Step int " + std::to_string(k) + "\nframes 1\ndump\n";
    const auto script = dir.path() / "steps.txt";
    std::ofstream(script) << text;

    RunningGame game({"--headless", "--data-dir", data.path().string(), "--script", script.string()});
    ASSERT_TRUE(game.started());
    int dumps = 0;
    for (std::string line; dumps < kKillAfter && game.readLine(line);)
        if (line == "/Canvas") ++dumps; // the city's interface: once in every dump
    ASSERT_EQ(dumps, kKillAfter) << "the run ended before it was killed";
    const int status = game.kill(SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run was not killed but ended itself";

    // The store opens as it is (nothing set aside as damaged) and holds the run's writes.
    PrefsStore store;
    ASSERT_TRUE(store.open(data.path()));
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    EXPECT_EQ(store.getInt("Mode", -1), 1) << "the mode saved by the scene flow was lost";
    const int step = store.getInt("Step", -1);
    EXPECT_GE(step, kKillAfter) << "values saved in frames that had ended were lost";
    EXPECT_LT(step, kSteps) << "the run got to its end before the kill";
    std::printf("killed after dump %d; the store holds step %d\n", dumps, step);
}

} // namespace
