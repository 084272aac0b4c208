#include "packages/car/CarTypes.h"

namespace citydrive {
void registerCarTypes() {}
} // namespace citydrive
