#pragma once
// stb_image as a system header, so that its own warnings do not fail the warning-clean build.
#pragma GCC system_header
#include <stb/stb_image.h>
