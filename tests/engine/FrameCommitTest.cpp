// Saved progress and the frame: whatever the game writes anywhere in a frame is in the database
// file when that frame ends, so a crash loses at most the frame it happens in.
#include "engine/Component.h"
#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <string>

using namespace citydrive;
using namespace citydrive::test;

namespace {

// The number of the frame being run, written under each phase's own key.
int frameNumber = 0;

void write(const char* phase) { Prefs::setInt(phase, frameNumber); }

struct Writer : Component {
    Routine everyFrame() {
        while (true) {
            co_await nextFrame();
            write("routine");
        }
    }
    void start() override {
        write("start");
        startRoutine(everyFrame());
    }
    void fixedUpdate() override { write("fixed step"); }
    void update() override { write("frame step"); }
    void lateUpdate() override { write("late frame step"); }
    void onGui() override { write("interface"); }
    void onDestroy() override { write("deferred destroy"); }
};

struct WritingSystem : FrameSystem {
    WritingSystem() : FrameSystem(SystemOrder::Animators) {}
    void fixedStep(float) override { write("physics step"); }
    void afterLateUpdate(float) override { write("animation step"); }
    void render() override { write("render"); }
    void endOfFrame() override { write("system end of frame"); }
};

// The value of a key as another connection to the file sees it: only what was committed.
std::optional<int> committedInt(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

class FrameCommit : public WorldTest {};

TEST_F(FrameCommit, WhatAFrameWritesAnywhereIsInTheFileWhenTheFrameEnds) {
    const auto file = Prefs::store().path();
    ASSERT_FALSE(file.empty()) << "the store is not open on a file";
    WritingSystem system;
    FrameLoop::addSystem(&system);
    GameObject* g = World::createObject("Writer");
    g->addComponent<Writer>();

    const char* const everyFrame[] = {"fixed step", "physics step",    "frame step",
                                      "routine",    "late frame step", "animation step",
                                      "interface",  "render",          "system end of frame"};
    for (frameNumber = 1; frameNumber <= 3; ++frameNumber) {
        SCOPED_TRACE("frame " + std::to_string(frameNumber));
        if (frameNumber == 3) World::destroy(g);
        // One fixed step's worth of time: every phase runs in every frame.
        FrameLoop::runFrame(Time::kFixedStep);
        EXPECT_FALSE(Prefs::store().hasPendingChanges());
        EXPECT_EQ(committedInt(file, "start"), 1);
        for (const char* phase : everyFrame) {
            // The routine waits for the next frame before its first write.
            const bool written = std::string(phase) != "routine" || frameNumber > 1;
            EXPECT_EQ(committedInt(file, phase), written ? std::optional<int>(frameNumber) : std::nullopt) << phase;
        }
    }
    EXPECT_EQ(committedInt(file, "deferred destroy"), 3);
    FrameLoop::removeSystem(&system);
}

} // namespace
