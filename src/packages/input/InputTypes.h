#pragma once
namespace citydrive {
// Registers the touch-input package's components (on-screen buttons and sticks).
void registerInputTypes();
} // namespace citydrive
