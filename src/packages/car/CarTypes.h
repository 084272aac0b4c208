#pragma once
namespace citydrive {
void registerCarTypes();
} // namespace citydrive
