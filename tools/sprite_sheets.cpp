#include "tools/sprite_sheets.h"

#include <functional>

#include "platform/color.h"
#include "tools/land_tiles.h"

namespace tools {

namespace {

struct Cell {
    int x, y, w, h;
};

std::vector<Cell> Grid(int cols, int rows, int pitchX, int pitchY, int w, int h, int firstRow = 0) {
    std::vector<Cell> v;
    for (int r = firstRow; r < rows; ++r)
        for (int c = 0; c < cols; ++c) v.push_back({c * pitchX, r * pitchY, w, h});
    return v;
}

int Count(const plat::Bitmap& b, const Cell& c, const std::function<bool(plat::Color)>& f) {
    int n = 0;
    for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x)
            if (f(b.Pixel(x, y))) ++n;
    return n;
}

bool Opaque(plat::Color c) { return c != plat::clWhite; }
bool JungleKey(plat::Color c) { return c == plat::clGreen; }

}  // namespace

std::vector<std::string> CheckSheetContent(const std::string& name, const plat::Bitmap& b) {
    std::vector<std::string> out;
    std::vector<Cell> cells;       // each must show something
    bool fullCells = false;        // each must be wholly opaque
    bool noJungleKey = false;      // drawn before the jungle step: no pure green
    if (name == "MR_POZ.BMP") cells = Grid(7, 1, 43, 43, 42, 42), fullCells = true, noJungleKey = true;
    if (name == "MR_SIM.BMP") cells = Grid(12, 1, 43, 43, 42, 42), noJungleKey = true;
    if (name == "MR_COSAK.BMP") cells = Grid(4, 4, 43, 43, 42, 42, 1), noJungleKey = true;
    if (name == "MR_ZEM.BMP") cells = Grid(5, 10, 43, 43, 42, 42);
    if (name == "MR_SARA.BMP") cells = Grid(3, 1, 43, 43, 42, 42), noJungleKey = true;
    if (name == "MR_BUM.BMP") cells = Grid(4, 3, 43, 43, 42, 42);
    if (name == "MR_TEX.BMP") {
        for (int t = 0; t < 17; ++t)
            for (int k = 0; k < 34; ++k) cells.push_back({85 * (k / 2) + 42 * (k % 2), 43 * t, 42, 42});
        noJungleKey = true;
    }
    if (name == "MR_OBJ.BMP" || name == "MR_OBJpc.BMP") cells = Grid(8, 16, 43, 43, 42, 42);
    if (name == "MR_OBJ2.BMP" || name == "MR_OBJ2pc.BMP") cells = Grid(8, 17, 43, 43, 42, 42);
    if (name == "MR_OBJ3.BMP" || name == "MR_OBJ3pc.BMP") cells = Grid(8, 8, 43, 43, 42, 42);
    if (name == "MR_new.BMP" || name == "MR_newPC.BMP") {
        for (int g = 0; g < 18; ++g)
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 12; ++c) cells.push_back({42 * c + c / 2, 85 * g + 42 * r, 42, 42});
        noJungleKey = true;  // the neighbour-cell parts are drawn into terrain tiles
    }
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const Cell& c = cells[k];
        int opaque = Count(b, c, Opaque);
        if (opaque == 0) out.push_back("picture " + std::to_string(k) + " is empty");
        if (fullCells && opaque != c.w * c.h) out.push_back("picture " + std::to_string(k) + " has transparent pixels");
    }
    if (noJungleKey && Count(b, {0, 0, b.Width(), b.Height()}, JungleKey) > 0)
        out.push_back("holds pure green pixels, which would show the jungle mosaic");
    if (name == "MR_ZEM.BMP") {
        // the jungle's ground shows the mosaic; the other inland tiles cover their cell
        const int jungle = land::kJungle - 8;
        if (Count(b, {43 * jungle, 0, 42, 42}, JungleKey) < 42 * 42 / 2)
            out.push_back("jungle land tile does not show the jungle");
        // Pure green shows the jungle only in the jungle's own pieces (the jungle,
        // its shores and the atoll's palm grove); anywhere else on the land sheet it would show as a
        // bright green blot, so it must not be there.
        for (int k = 0; k < 50; ++k) {
            const int code = k + 8;
            const bool jungle = code == land::kJungle || code == land::kAtoll ||
                                (code >= land::CoastCode(1) + land::kJungleShore && code <= land::kCornerNW + land::kJungleShore);
            if (!jungle && Count(b, {43 * (k % 5), 43 * (k / 5), 42, 42}, JungleKey) > 0)
                out.push_back("land picture " + std::to_string(k) + " holds pure green, the jungle's key");
        }
        for (int k : {land::kLowland - 8, land::kHills - 8, land::kMountains - 8, land::kTown - 8})
            if (Count(b, {43 * k, 0, 42, 42}, Opaque) != 42 * 42)
                out.push_back("full land tile " + std::to_string(k) + " has transparent pixels");
    }
    return out;
}

}  // namespace tools
