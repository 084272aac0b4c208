#pragma once

namespace citydrive {
// Registers the riding layer's components: lean, crash and ragdoll, recovery keys, skid marks,
// bike selection, gauges and the key boost, and the City's bike HUD link and motorbike
// model switch.
void registerRidingTypes();
} // namespace citydrive
