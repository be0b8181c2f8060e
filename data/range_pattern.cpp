/*
 * Paints the pattern in layers: a blue field, then the squares set in the range class's mask, then
 * the navy centre.
 */
#include "data/range_pattern.h"

#include "data/sprites.h"
#include "data/unit_types.h"

void DrawRangePattern(plat::Canvas& c, std::uint8_t type, int rangeClass) {
    // Squares lie eight pixels apart: dx = -3 starts at 170 - 24 = 146 and dx = 3 at 194.
    auto square = [](int dx, int dy) { return plat::Rect{170 + 8 * dx, 96 + 8 * dy, 177 + 8 * dx, 103 + 8 * dy}; };
    c.brush.style = plat::BrushStyle::Solid;
    c.brush.color = plat::clBlue;
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy) c.FillRect(square(dx, dy));
    // A range class outside the masks shows no pattern.
    if (!IsTransportType(type) && !IsAuxiliaryType(type) && GRangeMasks.InRange(rangeClass)) {
        const TRangeMask& mask = GRangeMasks[rangeClass];
        const bool antiSub = GAntiSubTypes.test(type);
        c.brush.color = plat::clAqua;
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy) {
                if (!mask.At(dx, dy)) continue;
                const plat::Rect r = square(dx, dy);
                if (antiSub) {
                    c.FillRect(r);
                } else if (!GBrushBitmap.Empty()) {
                    c.Draw(r.left, r.top, GBrushBitmap);
                }
            }
    }
    // The centre comes last, so a mask that covers the unit's own square cannot hide it.
    c.brush.color = plat::clNavy;
    c.FillRect(square(0, 0));
}
