#pragma once
// A list of actions set in a scene file (button clicks, checkpoint actions, animation events):
// each one calls a named operation of a component, or switches an object on or off, with an
// optional argument. Code may add listeners too (not copied when an object is instantiated).
//   "onClick": [ {"target": "/Canvas#ManiMenuManager", "op": "LevelChange", "arg": "Garage"},
//                {"target": "/Canvas/Window", "op": "SetActive", "arg": false} ]
#include <functional>
#include <string>
#include <vector>

#include "engine/FieldCodec.h"
#include "engine/TypeRegistry.h"

namespace citydrive {

struct EventBinding {
    Ref<Component> component;   // target of an operation
    Ref<GameObject> object;     // target of "SetActive"
    const OpInfo* op = nullptr; // nullptr for "SetActive"
    OpArg arg;
    std::string description;    // "/Canvas#ManiMenuManager.LevelChange" for logs
};

class EventList {
public:
    void invoke() const;
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    std::vector<EventBinding>& bindings() { return bindings_; }
    const std::vector<EventBinding>& bindings() const { return bindings_; }
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<EventBinding> bindings_;
    std::vector<std::function<void()>> listeners_;
};

template <>
struct FieldCodec<EventList> {
    static void read(EventList& v, const Json& j, LoadContext& ctx);
    static void copy(EventList& d, const EventList& s, const CloneContext& ctx);
    static void write(const EventList& v, JsonWriter& out);
    static void kind(JsonWriter& out);
};

} // namespace citydrive
