// In the sanitizer build: libraries opened at run time (the GL driver, which SDL and the GLX
// vendor library dlopen) are never unloaded, so that the leak check at exit still knows which
// library an allocation came from and tests/lsan.supp can name the GL driver, fontconfig and
// D-Bus. Without it their frames show as an unknown module, which no suppression matches.
// SDL and libGLX resolve dlclose to this definition in the test binary.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int dlclose(void*) { return 0; }
#endif
