#pragma once
// A shared library the game loads when it first needs it instead of linking it, so that a run
// that never needs it (a headless one, `--version`) neither maps it nor the libraries it brings,
// and the functions taken from it. The library stays loaded for the rest of the process.
#include <dlfcn.h>

#include <cstring>
#include <string>

namespace citydrive {

class RuntimeLibrary {
public:
    explicit RuntimeLibrary(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
        if (handle_) return;
        const char* why = dlerror();
        loadError_ = why ? why : std::string(soname) + " not found";
    }
    bool loaded() const { return handle_ != nullptr; }
    // Why it could not be loaded ("" when it was).
    const std::string& loadError() const { return loadError_; }
    // Points `fn` at the library's function `name`; false (and `fn` null) when it has none.
    template <class F> bool find(F& fn, const char* name) const {
        void* symbol = handle_ ? dlsym(handle_, name) : nullptr;
        std::memcpy(&fn, &symbol, sizeof fn);
        return symbol != nullptr;
    }

private:
    void* handle_;
    std::string loadError_;
};

} // namespace citydrive
