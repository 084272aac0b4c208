#pragma once
namespace citydrive {
// Registers the ad services' components (the house ads' view and their server's clock) and
// declares their settings.
void registerAdPackageTypes();
} // namespace citydrive
