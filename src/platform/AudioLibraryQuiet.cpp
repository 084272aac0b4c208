#include "platform/AudioLibraryQuiet.h"

#include <dlfcn.h>

namespace citydrive {
namespace {
// ALSA's error handler type (alsa/error.h), declared here so that the game needs neither the
// ALSA headers nor the library itself: SDL loads ALSA at run time, and so does this.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void saySomethingElse(const char*, int, const char*, int, const char*, ...) {}

SetAlsaErrorHandler setter(void* alsa) {
    return alsa ? reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")) : nullptr;
}
} // namespace

AudioLibraryQuiet::AudioLibraryQuiet() {
    // The same library SDL opens next: one copy in the process, so the handler is the one SDL's
    // ALSA calls report through.
    alsa_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (SetAlsaErrorHandler set = setter(alsa_)) set(saySomethingElse);
}

AudioLibraryQuiet::~AudioLibraryQuiet() {
    if (SetAlsaErrorHandler set = setter(alsa_)) set(nullptr); // ALSA's own handler again
    if (alsa_) dlclose(alsa_);
}

} // namespace citydrive
