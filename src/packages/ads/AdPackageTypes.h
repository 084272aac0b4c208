#pragma once
namespace citydrive {
// Registers the ad services' components: the house ads' view and their server's clock.
void registerAdPackageTypes();
} // namespace citydrive
