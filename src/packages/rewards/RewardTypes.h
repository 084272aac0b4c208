#pragma once
namespace citydrive {
// Registers the daily-rewards package's components.
void registerRewardTypes();
} // namespace citydrive
