#pragma once
// Small pictures: class badges, navy flags, hit badges, explosion frames and
// the range brush.
#include <string>

#include "tools/sprite_raster.h"

namespace tools::spr {

enum class BadgeKind { Ready, Acted, Computer };
// 45 badges of 14 x 10 (3 columns, 15 rows); codes[i] is the text of badge i.
Sheet BuildBadgeSheet(BadgeKind kind, const std::string (&codes)[45]);
Sheet BuildFlagSheet();       // 4 flags of 52 x 33
Sheet BuildHitBadgeSheet();   // 4 badges of 17 x 17
Sheet BuildExplosionSheet();  // 12 frames of 42 x 42
Sheet BuildBrush();           // 7 x 7

}  // namespace tools::spr
