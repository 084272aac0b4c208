// Saved-progress store: cost of the end-of-frame commit (10 changed keys, the same beside a
// value the full disk cannot take, and nothing changed), of reads, and of opening a store at
// start-up.
#include "engine/Log.h"
#include "engine/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using citydrive::PrefsStore;

// A temp data dir for one benchmark, removed afterwards.
class BenchDir {
public:
    BenchDir() {
        std::string tmpl = "/tmp/citydrive-bench-prefs-XXXXXX";
        if (mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A store shaped like the game's: a few hundred keys of every kind.
void fill(PrefsStore& store, int keys) {
    for (int i = 0; i < keys; ++i) {
        store.setInt("int." + std::to_string(i), i);
        store.setFloat("float." + std::to_string(i), static_cast<float>(i) * 0.5f);
        store.setString("string." + std::to_string(i), "value " + std::to_string(i));
    }
    store.commit();
}

// Opens a store in `dir` holding 100 keys; false (the benchmark skipped) when it cannot.
bool openWithHundredKeys(PrefsStore& store, const BenchDir& dir, benchmark::State& state) {
    if (!store.open(dir.path())) {
        state.SkipWithError("cannot open store");
        return false;
    }
    fill(store, 100);
    return true;
}

std::vector<std::string> keyNames(const char* prefix, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// The end-of-frame commit after a frame that changed 10 keys (goal: at most 0.2 ms).
void BM_CommitTenChangedKeys(benchmark::State& state) {
    BenchDir dir;
    PrefsStore store;
    if (!openWithHundredKeys(store, dir, state)) return;
    const auto keys = keyNames("int.", 10);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int k = 0; k < 10; ++k) store.setInt(keys[static_cast<std::size_t>(k)], frame * 10 + k);
        store.commit();
    }
    state.SetItemsProcessed(state.iterations() * 10);
    state.counters["wal_kib"] = static_cast<double>(fs::file_size(dir.path() / "prefs.sqlite-wal")) / 1024.0;
}
BENCHMARK(BM_CommitTenChangedKeys)->Unit(benchmark::kMicrosecond);

// The same with string values, as the game writes names and settings.
void BM_CommitTenChangedStrings(benchmark::State& state) {
    BenchDir dir;
    PrefsStore store;
    if (!openWithHundredKeys(store, dir, state)) return;
    const auto keys = keyNames("string.", 10);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int k = 0; k < 10; ++k)
            store.setString(keys[static_cast<std::size_t>(k)], "frame " + std::to_string(frame * 10 + k));
        store.commit();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_CommitTenChangedStrings)->Unit(benchmark::kMicrosecond);

// A full disk that one waiting value does not fit (the store's file capped where it is): every
// frame the 10 changed keys land in their batch and the big one, tried on its own after it,
// fails again and waits (goal: at most 0.2 ms, as without the full disk).
void BM_CommitTenKeysBesideOneThatDoesNotFit(benchmark::State& state) {
    BenchDir dir;
    PrefsStore store;
    if (!openWithHundredKeys(store, dir, state)) return;
    citydrive::Log::setEcho(nullptr);
    if (!store.capFileSize(0)) {
        state.SkipWithError("cannot cap the store's file");
        return;
    }
    store.setString("huge", std::string(1 << 20, 'h'));
    const auto keys = keyNames("int.", 10);
    store.commit(); // the first failure: the batch falls back to one key at a time
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int k = 0; k < 10; ++k) store.setInt(keys[static_cast<std::size_t>(k)], frame * 10 + k);
        store.commit();
    }
    if (store.pendingChanges() != 1) state.SkipWithError("the fallback did not write the small keys");
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_CommitTenKeysBesideOneThatDoesNotFit)->Unit(benchmark::kMicrosecond);

// The end-of-frame commit of a frame that changed nothing (goal: nothing at all).
void BM_CommitNothingChanged(benchmark::State& state) {
    BenchDir dir;
    PrefsStore store;
    if (!openWithHundredKeys(store, dir, state)) return;
    for (auto _ : state) {
        store.commit();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CommitNothingChanged);

// A frame that sets keys to the values they already have: no change, so no SQL either.
void BM_CommitSameValuesAgain(benchmark::State& state) {
    BenchDir dir;
    PrefsStore store;
    if (!openWithHundredKeys(store, dir, state)) return;
    const auto keys = keyNames("int.", 10);
    for (auto _ : state) {
        for (int k = 0; k < 10; ++k) store.setInt(keys[static_cast<std::size_t>(k)], k);
        store.commit();
    }
}
BENCHMARK(BM_CommitSameValuesAgain);

// Reads come from memory: each benchmark cycles through 300 keys of a filled store.
template <typename Read>
void readKeys(benchmark::State& state, const char* prefix, Read read) {
    BenchDir dir;
    PrefsStore store;
    store.open(dir.path());
    fill(store, 300);
    const auto keys = keyNames(prefix, 300);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(read(store, keys[i]));
        i = (i + 1) % keys.size();
    }
}

void BM_ReadInt(benchmark::State& state) {
    readKeys(state, "int.", [](PrefsStore& s, const std::string& k) { return s.getInt(k, -1); });
}
BENCHMARK(BM_ReadInt);

void BM_ReadFloat(benchmark::State& state) {
    readKeys(state, "float.", [](PrefsStore& s, const std::string& k) { return s.getFloat(k, -1.0f); });
}
BENCHMARK(BM_ReadFloat);

void BM_ReadString(benchmark::State& state) {
    readKeys(state, "string.", [](PrefsStore& s, const std::string& k) { return s.getString(k); });
}
BENCHMARK(BM_ReadString);

void BM_ReadAbsentKey(benchmark::State& state) {
    readKeys(state, "absent.", [](PrefsStore& s, const std::string& k) { return s.getInt(k, -1); });
}
BENCHMARK(BM_ReadAbsentKey);

// Opening at start-up: quick_check plus loading every row (keys per kind as the argument).
void BM_OpenStore(benchmark::State& state) {
    BenchDir dir;
    {
        PrefsStore store;
        store.open(dir.path());
        fill(store, static_cast<int>(state.range(0)));
    }
    for (auto _ : state) {
        PrefsStore store;
        benchmark::DoNotOptimize(store.open(dir.path()));
        store.close();
    }
    state.counters["keys"] = static_cast<double>(state.range(0) * 3);
}
BENCHMARK(BM_OpenStore)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
