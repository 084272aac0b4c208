/*
 * Gives fuzz targets their shared state: one-time set-up and the scratch folder sit in
 * function-local statics, so later calls reuse the first result, while the engine reset runs in
 * full each time.
 */
#include "FuzzSupport.h"

#include "app/Boot.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <cstdlib>
#include <unistd.h>

namespace citydrive::fuzz {

void bringUp() {
    static const bool done = [] {
        registerAllTypes();
        Log::setEcho(nullptr);
        return true;
    }();
    static_cast<void>(done);
}

void freshEngine() {
    Engine::resetAll();
    Log::clear();
}

namespace {
std::filesystem::path makeScratch() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "citydrive-fuzz-XXXXXX").string();
    // mkdtemp overwrites the X's in place, hence the mutable string.
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    return tmpl;
}
void removeScratch() {
    // An exception leaving an exit handler would end in std::terminate, so a failed removal is
    // ignored.
    std::error_code ec;
    std::filesystem::remove_all(scratch(), ec);
}
} // namespace

const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = makeScratch();
    // Registered after the path exists, so it runs before the path is destroyed.
    static const bool cleanup = (std::atexit(removeScratch), true);
    static_cast<void>(cleanup);
    return dir;
}

std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace citydrive::fuzz
