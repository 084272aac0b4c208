#pragma once
// The live (enabled and active) components of one render type, kept by their onEnable /
// onDisable so that the renderer and the simulation never walk the whole scene.
#include <algorithm>
#include <vector>

namespace citydrive {

template <class T>
class LiveList {
public:
    static const std::vector<T*>& items() { return list(); }
    static void add(T* item) {
        auto& l = list();
        if (std::find(l.begin(), l.end(), item) == l.end()) l.push_back(item);
    }
    // Keeps the order of the others (draw order and simulation order stay as enabled).
    static void remove(T* item) { std::erase(list(), item); }

private:
    // Never destroyed: components still alive at exit (an object kept across scene loads) go
    // with the world's scenes, after statics made later than the world, and leave this list in
    // their destructors.
    static std::vector<T*>& list() {
        static auto* l = new std::vector<T*>;
        return *l;
    }
};

} // namespace citydrive
