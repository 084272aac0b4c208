// Preloaded into the game binary by the windowed start benchmark: writes the monotonic time of
// the first frame handed to the display ("first-swap SECONDS" on stderr), then lets the swap
// through. The benchmark reads it to time exec -> first main-menu frame on screen exactly.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <ctime>

extern "C" void SDL_GL_SwapWindow(void* window) {
    using Swap = void (*)(void*);
    static Swap real = [] {
        Swap f = nullptr;
        void* sym = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
        // The game loads its window layer (and SDL with it) only when it opens a window, out
        // of the global lookup: ask the loaded SDL itself.
        if (!sym)
            if (void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD)) sym = dlsym(sdl, "SDL_GL_SwapWindow");
        std::memcpy(&f, &sym, sizeof f);
        return f;
    }();
    static bool stamped = false;
    if (real) real(window);
    if (stamped) return;
    stamped = true;
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::fprintf(stderr, "first-swap %.6f\n", static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9);
    std::fflush(stderr);
}
