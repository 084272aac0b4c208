#include "packages/bike/BikeTypes.h"

namespace citydrive {
void registerBikeTypes() {}
} // namespace citydrive
