#pragma once
namespace citydrive {
// Registers the component types of the stand-in packages (car, bike, input, ...).
void registerPackageTypes();
} // namespace citydrive
