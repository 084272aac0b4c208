#pragma once
namespace citydrive {
void registerBikeTypes();
} // namespace citydrive
