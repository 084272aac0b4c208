/*
 * Hands out one static table of the version and both drivers, valid while the module stays loaded.
 */
#include "platform/WindowModule.h"

extern "C" const citydrive::WindowModule* citydrive_window_module() {
    static const citydrive::WindowModule module{citydrive::WindowModule::kVersion, &citydrive::runWindowed,
                                                &citydrive::renderScreenshot};
    return &module;
}
