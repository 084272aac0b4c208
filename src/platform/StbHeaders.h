#pragma once
// The stb headers, treated as system headers so that their own warnings do not fail our
// warning-clean build. Include this instead of <stb_*.h>.
#pragma GCC system_header
#include <stb_image_write.h>
#include <stb_truetype.h>
