#pragma once
namespace citydrive {
// Registers the road graph, autopilot, speed label and mode switch components.
void registerDriveTypes();
} // namespace citydrive
