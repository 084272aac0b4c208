// The one translation unit that holds the stb implementations.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "platform/StbHeaders.h"
