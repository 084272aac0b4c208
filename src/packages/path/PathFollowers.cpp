/*
 * Keeps one list of live followers and moves each once a frame. The list holds plain pointers and
 * owns nothing, so a follower must leave before it is destroyed.
 */
#include "packages/path/PathFollowers.h"

#include <algorithm>
#include <vector>

namespace citydrive {
namespace {
std::vector<PathFollowing*>& followers() {
    static std::vector<PathFollowing*> list;
    return list;
}
PathFollowers& system() {
    static PathFollowers s;
    return s;
}
} // namespace

void PathFollowing::join(PathFollowing& f) {
    FrameLoop::addSystem(&system());
    auto& l = followers();
    if (std::find(l.begin(), l.end(), &f) == l.end()) l.push_back(&f);
}

void PathFollowing::leave(PathFollowing& f) { std::erase(followers(), &f); }

void PathFollowers::afterLateUpdate(float dt) {
    // A copy: a follower may switch another off (leave) while moving.
    const auto list = followers();
    // The live list is checked again before each call; a follower that joins during the pass first
    // moves next frame.
    for (PathFollowing* f : list)
        if (std::find(followers().begin(), followers().end(), f) != followers().end()) f->followPath(dt);
}

} // namespace citydrive
