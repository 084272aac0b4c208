#pragma once
// Pictures the game draws without image files: interface sprites by name and the textures
// of 3D materials by name (engine/render/ResourceNames.h lists the texture names).
#include <string>
#include <string_view>
#include <vector>

#include "platform/Image2D.h"

namespace citydrive {

// Sprites drawn as textures: "gradient", "star", "arrow", "coin", "white", the location
// markers' "pointer" (an arrowhead pointing up), "pointer_far" (a small one at the top of the
// square) and "car" icon, and the icons of IconImages.h
// (the markers' "home" among them). ("rounded" and
// "circle" are drawn as exact shapes by the interface shader, at any size.)
const std::vector<std::string>& spriteImageNames();
bool isShapeSprite(std::string_view name);
Image2D makeSprite(std::string_view name, int size);

// 3D textures; RGB multiplies the material colour, alpha marks where emission shows (a
// building's windows glow, its walls do not). Unknown names give the plain white texture.
Image2D makeTexture(std::string_view name, int size);
// The size a texture is made at (sheets of cells are made larger, so each cell stays sharp).
int textureSize(std::string_view name);

} // namespace citydrive
