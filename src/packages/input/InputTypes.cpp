#include "packages/input/InputTypes.h"

namespace citydrive {
void registerInputTypes() {}
} // namespace citydrive
