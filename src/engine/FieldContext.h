#pragma once
// What field readers get while a scene or template file is read, and while an object tree
// is copied. Headers see the JSON value type only by name (the library's forward
// declarations); the .cpp files that look inside values include engine/Json.h.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Object.h"

namespace citydrive {

class GameObject;

using Json = nlohmann::json;

// A scene or template file that cannot be loaded: names the file, object, component, field.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where in a file a value is being read; every error message is built from it.
struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string component;
    std::string field;
    // Resolves an object path ("/Canvas/Phone", relative "Panel/Button" from the current
    // object) to an object; nullptr when there is none.
    std::function<GameObject*(std::string_view path)> resolveObject;
    // References are resolved after every object of the file exists.
    std::vector<std::function<void()>>* deferred = nullptr;

    [[noreturn]] void fail(std::string_view problem) const;
    std::string where() const;
};

// Maps originals to their copies while an object tree is instantiated, so that references
// inside the copied tree point at the copies.
struct CloneContext {
    std::unordered_map<const Object*, Object*> map;
    template <class T>
    T* remap(T* original) const {
        if (!original) return nullptr;
        auto it = map.find(static_cast<const Object*>(original));
        return it == map.end() ? original : static_cast<T*>(it->second);
    }
};

} // namespace citydrive
