#pragma once
// The sprite sheets as a whole: their names and sizes, rendering all of them,
// and the content checks of the validator.
#include <string>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "tools/sprite_raster.h"

namespace tools {

struct SheetSpec {
    std::string name;  // file name in BMP/, exactly as the game spells it
    int width;
    int height;
    bool masked;       // cut into a list where pure white is transparent
};

const std::vector<SheetSpec>& SpriteSheetSpecs();
// Every sheet, in the order of SpriteSheetSpecs().
std::vector<std::pair<std::string, spr::Sheet>> RenderSpriteSheets();
// Problems with the pictures of one loaded sheet (empty cells, stray keys).
std::vector<std::string> CheckSheetContent(const std::string& name, const plat::Bitmap& b);

}  // namespace tools
