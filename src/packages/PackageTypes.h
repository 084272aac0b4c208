#pragma once
namespace citydrive {
// Registers the component types of the stand-in packages (car, bike, input, ...) and declares
// their settings (the leaderboard address).
void registerPackageTypes();
} // namespace citydrive
