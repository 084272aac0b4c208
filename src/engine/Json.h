#pragma once
// The JSON library itself, for the .cpp files that read or write file values (the scene
// loader, the field codecs, the type dump). Headers name Json only (engine/FieldContext.h),
// so that the library is compiled where it is used and not in every component's source.
#include <nlohmann/json.hpp>

#include "engine/FieldContext.h"
