#pragma once
namespace citydrive {
// Registers the game's own vehicle components: entry and exit, the car input gate, the bike's
// camera, input, rider lean and crash, skid marks and gauges, each added here with its class.
void registerVehicleTypes();
} // namespace citydrive
