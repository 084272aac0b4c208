#pragma once
// Scenes loaded by name. loadScene replaces the active scene at the end of the frame;
// loadSceneAsync builds the scene over several frames, reporting progress in [0, 0.9) while
// it builds and exactly 0.9 while activation is held back; once allowed, the new scene
// replaces the active one at the end of that frame (progress 1, done). A scene that fails to
// load leaves the game on the scene it was on, with one error line in the log.
//
// Only the scene asked for last comes next: a new load, at once or in the background, ends
// the loads asked for before it (a background one is done and cancelled, what it had built
// thrown away), so a load held back at 0.9 that nobody will allow never outlives the next one.
#include <memory>
#include <string>

namespace citydrive {

class SceneBuild;

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    // Ended by a newer load before its scene came.
    bool cancelled() const { return cancelled_; }
    // Why a failed load failed (the log line's text, without "Scene load failed: ").
    const std::string& error() const { return error_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool cancelled_ = false;
    std::string error_;
    std::unique_ptr<SceneBuild> build_;
};

class SceneManager {
public:
    static void loadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    static const std::string& activeSceneName();
    static bool sceneExists(const std::string& name);

    // Objects built per frame by a background load.
    static void setBackgroundBudget(std::size_t objectsPerFrame);
    // Background loads under way (building, or held back at 0.9).
    static std::size_t backgroundLoads();

    // End of frame: advances background loads, replaces the scene when one is ready.
    // Returns true when the active scene was replaced.
    static bool activatePendingLoad();
    // Loads and activates a scene now (start-up, tests). Returns false on failure (logged).
    static bool loadSceneNow(const std::string& name);
    static void reset();

private:
    static void endEarlierLoads();
};

} // namespace citydrive
