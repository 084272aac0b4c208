/*
 * Carries out requests to change scene, either in one go or built over several frames. Both kinds
 * of request wait in one static Loads record, and a new request first ends whatever is waiting
 * there. activatePendingLoad then does the work when it is called: it builds a slice of the
 * background load, swaps in a finished one that may activate, and otherwise runs the waiting
 * one-go load. A SceneError is caught and logged before the active scene is touched, so a failed
 * load leaves the old scene running.
 */
#include "engine/SceneManager.h"

#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"

namespace citydrive {
namespace {
struct Loads {
    std::string pendingName;
    bool pending = false;
    std::vector<std::shared_ptr<AsyncOperation>> async;
    std::size_t budget = 48;
};
Loads& loads() {
    static Loads l;
    return l;
}
} // namespace

void SceneManager::endEarlierLoads() {
    // A newer load was asked for: the loads before it will never be wanted.
    loads().pending = false;
    // The caller may still hold the operation, so it is marked cancelled and done before the list
    // lets go of it.
    for (auto& op : loads().async) {
        Log::info("Scene load \"" + op->name_ + "\" ended: another scene was asked for");
        op->build_.reset();
        op->cancelled_ = true;
        op->done_ = true;
    }
    loads().async.clear();
}

void SceneManager::loadScene(const std::string& name) {
    endEarlierLoads();
    loads().pendingName = name;
    loads().pending = true;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
    endEarlierLoads();
    auto op = std::make_shared<AsyncOperation>();
    op->name_ = name;
    const auto path = Assets::scenePath(name);
    const auto text = Assets::readText(path);
    // A missing or malformed file gives back an operation already done and failed, which does not
    // join the list; the earlier loads have ended all the same.
    try {
        if (!text) throw SceneError("scene \"" + name + "\": no scene file " + (path.empty() ? name : path.string()));
        op->build_ = std::make_unique<SceneBuild>(name, path.string(), *text);
    } catch (const SceneError& e) {
        Log::error(std::string("Scene load failed: ") + e.what());
        op->failed_ = true;
        op->error_ = e.what();
        op->done_ = true;
        return op;
    }
    loads().async.push_back(op);
    return op;
}

const std::string& SceneManager::activeSceneName() { return World::activeScene().name(); }

bool SceneManager::sceneExists(const std::string& name) {
    const auto p = Assets::scenePath(name);
    return !p.empty() && std::filesystem::exists(p);
}

void SceneManager::setBackgroundBudget(std::size_t n) { loads().budget = n == 0 ? 1 : n; }

std::size_t SceneManager::backgroundLoads() { return loads().async.size(); }

bool SceneManager::loadSceneNow(const std::string& name) {
    try {
        auto scene = SceneLoader::loadFile(name);
        // Waking the new scene may call loadScene and overwrite pendingName, which `name` can
        // refer to, so don't read `name` after this call.
        World::replaceActiveScene(std::move(scene));
        return true;
    } catch (const SceneError& e) {
        Log::error(std::string("Scene load failed: ") + e.what());
        return false;
    }
}

bool SceneManager::activatePendingLoad() {
    auto& L = loads();
    bool replaced = false;
    // Background loads: build a slice, then wait at 0.9 for activation.
    std::vector<std::shared_ptr<AsyncOperation>> keep;
    std::shared_ptr<AsyncOperation> ready;
    for (auto& op : L.async) {
        if (op->done_) continue;
        try {
            // A load held back at 0.9 stays listed and is stepped again on each call, so step()
            // must go on returning true once finished.
            if (op->build_->step(L.budget)) {
                op->progress_ = 0.9f;
                if (op->allowSceneActivation && !ready) {
                    ready = op;
                    continue;
                }
            } else {
                op->progress_ = 0.9f * op->build_->fraction();
                // Keeps 0.9 for a finished build: a fraction of 1 while step() still returns false
                // would otherwise show 0.9 too early.
                if (op->progress_ >= 0.9f) op->progress_ = 0.89f;
            }
        } catch (const SceneError& e) {
            Log::error(std::string("Scene load failed: ") + e.what());
            op->failed_ = true;
            op->error_ = e.what();
            op->done_ = true;
            op->build_.reset();
            continue;
        }
        keep.push_back(op);
    }
    // The list is put back before the swap because the waking scene may start or end loads, which
    // changes this same list. The ready operation is no longer in it, so such a request can't
    // cancel it halfway.
    L.async = std::move(keep);
    if (ready) {
        World::replaceActiveScene(ready->build_->take());
        ready->build_.reset();
        ready->progress_ = 1.0f;
        ready->done_ = true;
        replaced = true;
    }
    // A request ends the earlier ones, so both kinds meet here only when the scene that just
    // came asked for another as it woke: that one comes at the end of the next frame.
    if (L.pending && !replaced) {
        // Cleared before loading, so that a request made by the waking scene survives until the
        // next call.
        L.pending = false;
        replaced = loadSceneNow(L.pendingName);
    }
    return replaced;
}

void SceneManager::reset() { loads() = Loads{}; }

} // namespace citydrive
