// Progress figures: the gameplay screen's per-frame cost (its readouts, the distance, the
// leaderboard rows from a hundred entries, and the minimap) on the real City, and the frame
// time of the City while the leaderboard waits on a slow reply against one with no request
// under way (the reply is real HTTP from the repository's reference service on a local port).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "app/Boot.h"
#include "driver/Autopilot.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/settings/Settings.h"
#include "game/missions/WaypointController.h"
#include "game/progress/GamePlayScreen.h"
#include "game/progress/Minimap.h"
#include "packages/leaderboard/HostedLeaderboard.h"

using namespace citydrive;

namespace {

const std::filesystem::path& dataDir() {
    static const std::filesystem::path d = [] {
        auto p = std::filesystem::temp_directory_path() / "citydrive-bench-progress";
        std::filesystem::create_directories(p);
        return p;
    }();
    return d;
}

void freshCity(int mode) {
    registerAllTypes();
    Prefs::store().close();
    Engine::resetAll();
    Prefs::store().open(dataDir());
    Prefs::setInt("Mode", mode);
    Prefs::setString("PlayerName", "P50");
    SceneManager::loadSceneNow("City");
    FrameLoop::runFrame(1.0f / 60);
}

// A board of a hundred entries, as a good reply brings it.
void fillBoard() {
    LeaderboardReply r;
    r.ok = true;
    for (int i = 0; i < 100; ++i) r.entries.push_back({"P" + std::to_string(i), 1000 - i * 7, i % 60});
    World::findObjectOfType<HostedLeaderboard>()->takeReply(std::move(r));
}

// Every component of the City left enabled only if it is one of these (the screen and what it
// reads, and the race's checkpoint chain the minimap marks), so that a frame's steps are theirs.
void keepOnly(bool screen) {
    World::forEachObject([&](GameObject& o) {
        for (const auto& c : o.components()) {
            const bool ours = dynamic_cast<GamePlayScreen*>(c.get()) || dynamic_cast<Minimap*>(c.get());
            const bool read = dynamic_cast<HostedLeaderboard*>(c.get()) || dynamic_cast<VehicleTelemetry*>(c.get()) ||
                              (dynamic_cast<WaypointController*>(c.get()) && o.name() == "Checkpoints");
            if (ours)
                c->setEnabled(screen);
            else if (!read && c->typeInfo() && (c->typeInfo()->steps & (Component::kFrameStep | Component::kLateStep)))
                c->setEnabled(false);
        }
    });
}

// The frame and late steps of the City with the gameplay screen and its minimap (argument 1)
// or without them (0): the difference is the screen's cost per frame. The car moves at 60 km/h
// so that the map scrolls and the distance counts.
void BM_GamePlayScreenSteps(benchmark::State& state) {
    freshCity(2);
    fillBoard();
    GameObject* car = World::findWithTag("car");
    car->getComponent<Rigidbody>()->setVelocity(Vec3(60 / 3.6f, 0, 0));
    FrameLoop::runFrame(1.0f / 60);
    keepOnly(state.range(0) == 1);
    Vec3 p = car->transform().position();
    for (auto _ : state) {
        p.x += 60 / 3.6f / 60;
        car->transform().setPosition(p);
        World::runUpdates();
        World::runLateUpdates();
    }
    state.counters["live_components"] = static_cast<double>(World::liveComponentCount());
    Engine::resetAll();
}
BENCHMARK(BM_GamePlayScreenSteps)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The reference leaderboard service on a free local port, for as long as it lives.
class Service {
public:
    Service() {
        const std::string db = (dataDir() / "board.sqlite").string();
        const std::string cmd = "exec python3 " CITYDRIVE_SOURCE_DIR "/tools/leaderboard/server.py serve --db '" + db +
                                "' --port 0 --test-routes";
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        char line[256] = {};
        FILE* f = fdopen(out[0], "r");
        if (f && std::fgets(line, sizeof line, f)) {
            std::string s(line);
            const auto at = s.find("http://");
            if (at != std::string::npos) url_ = s.substr(at, s.find_last_not_of("\r\n") + 1 - at);
        }
        if (f) std::fclose(f);
    }
    ~Service() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // The address of `path` on the service ("" when it did not start).
    std::string at(const std::string& path) const {
        if (url_.empty()) return "";
        return url_.substr(0, url_.find('/', url_.find("://") + 3)) + path;
    }

private:
    pid_t pid_ = -1;
    std::string url_;
};

// A frame of the City, the autopilot driving, while the leaderboard client waits on a reply
// that takes 60 s (argument 1), or with no request under way (0); real time per frame, and the
// longest frame (the one that starts the request among them): a frame that waited for the
// network would show as a minute.
void BM_CityFrameWhileTheLeaderboardWaits(benchmark::State& state) {
    static Service service;
    const std::string slow = service.at("/test/slow?seconds=60");
    if (slow.empty()) {
        state.SkipWithError("the reference leaderboard service did not start (python3?)");
        return;
    }
    freshCity(1);
    auto* pilot = World::createObject("Autopilot")->addComponent<Autopilot>();
    pilot->driveTo(Vec3(200, 0, -200));
    for (int i = 0; i < 60; ++i) FrameLoop::runFrame(1.0f / 60);
    GameObject* holder = nullptr;
    HostedLeaderboard* board = nullptr;
    if (state.range(0) == 1) {
        // The address is read when a client starts: a client of its own on the slow reply, which
        // starts (and asks) in the first measured frame.
        Settings::overrideForRun("leaderboard.url", slow);
        holder = World::createObject("SlowLeaderboard");
        board = holder->addComponent<HostedLeaderboard>();
        board->timeoutSeconds = 120;
        board->connectTimeoutSeconds = 120;
    }
    double longest = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        FrameLoop::runFrame(1.0f / 60);
        longest =
            std::max(longest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["longest_frame_us"] = longest;
    if (board) {
        state.counters["still_waiting"] = board->requestInFlight() ? 1 : 0;
        // Gone, the client cancels its request; its worker's reply is dropped before we leave.
        const std::size_t dropped = MainThreadQueue::dropped();
        World::destroyImmediate(holder);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (MainThreadQueue::dropped() == dropped && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            FrameLoop::runFrame(1.0f / 60);
        }
    }
    Settings::overrideForRun("leaderboard.url", "");
    Engine::resetAll();
}
BENCHMARK(BM_CityFrameWhileTheLeaderboardWaits)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
