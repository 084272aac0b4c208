#pragma once
namespace citydrive {
// Registers the progress, economy and gameplay-screen components (garage, speed label, the
// stored mode's objects).
void registerProgressTypes();
} // namespace citydrive
