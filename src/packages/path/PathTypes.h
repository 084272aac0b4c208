#pragma once
namespace citydrive {
// Registers the bezier path package's component (a path placed in a scene).
void registerPathTypes();
} // namespace citydrive
