/*
 * Composes a map into one bitmap, cell by cell. Each cell is built at 42 x 42 in one scratch tile:
 * the background, then at most one picture chosen by the cell's code, then jungle in place of pure
 * green. The tile is then shrunk into its square of the output. Zone frames are drawn last, so
 * they lie over the finished cells.
 */
#include "tools/map_render.h"

#include <algorithm>

#include "platform/color.h"

namespace tools::battle {

namespace {

using plat::Bitmap;
using plat::Color;

Bitmap Sheet(const std::string& dir, const char* name) {
    Bitmap b;
    b.LoadFromFile(dir + "/BMP/" + name);
    return b;
}

// A 42 x 42 picture at (sx, sy) of a sheet over the tile; masked sheets keep white clear.
void Put(Bitmap& tile, const Bitmap& src, int sx, int sy, bool masked) {
    for (int y = 0; y < 42; ++y)
        for (int x = 0; x < 42; ++x) {
            const Color c = src.Pixel(sx + x, sy + y);
            if (masked && c == plat::clWhite) continue;
            tile.SetPixel(x, y, c);
        }
}

}  // namespace

Bitmap RenderMapTiles(const std::string& dataDir, const MapFile& map, int theatre, int s, bool zones) {
    const Bitmap poz = Sheet(dataDir, "MR_POZ.BMP"), zem = Sheet(dataDir, "MR_ZEM.BMP"),
                 sim = Sheet(dataDir, "MR_SIM.BMP"), tex = Sheet(dataDir, "MR_TEX.BMP"),
                 jungle = Sheet(dataDir, "jungleMEGA.BMP");
    Bitmap out(map.sx * s, map.sy * s, plat::clBlack);
    Bitmap tile(42, 42);
    for (int x = 1; x <= map.sx; ++x) {
        for (int y = 1; y <= map.sy; ++y) {
            int z = map.Cell(x, y) / 100;
            // The sector grid lies under whatever the map file places.
            if (z == 0 && (x % 8 == 0 || y % 8 == 0)) z = x % 8 == 0 && y % 8 == 0 ? 43 : x % 8 == 0 ? 41 : 42;
            Put(tile, poz, 0, 0, true);
            if (z >= 1 && z <= 36) {
                // Texture tiles lie in touching pairs, with one pixel between pairs: z = 1, 2, 3
                // start at x = 0, 42, 85. The row follows the theatre, counted from 1.
                const int k = (z - 1) / 2;
                Put(tile, tex, 85 * k + 42 * ((z - 1) % 2), 43 * (theatre - 1), true);
            } else if (z >= 37 && z <= 43) {
                Put(tile, sim, 43 * (z - 37), 0, true);
            } else if (z / 37 >= 10 && z / 37 <= 14 && z % 37 == 0) {
                // The multiples 370, 407, 444, 481 and 518 give land images 0..4, which fill the
                // first row of five.
                const int img = z / 37 - 10;
                Put(tile, zem, 43 * (img % 5), 43 * (img / 5), true);
            } else if (z >= 555 && z <= 599) {
                // Land images 5..49 continue on the same sheet: z = 557 is image 7, at x = 86, y =
                // 43.
                const int img = z - 550;
                Put(tile, zem, 43 * (img % 5), 43 * (img / 5), true);
            }
            // The jungle picture repeats every six cells, so cells 1 and 7 both start at offset 0
            // and neighbouring jungle cells join.
            const int jx = 42 * ((x + 5) % 6), jy = 42 * ((y + 5) % 6);
            for (int py = 0; py < 42; ++py)
                for (int px = 0; px < 42; ++px)
                    if (tile.Pixel(px, py) == plat::clGreen) tile.SetPixel(px, py, jungle.Pixel(jx + px, jy + py));
            // Box filter down to s x s.
            for (int oy = 0; oy < s; ++oy)
                for (int ox = 0; ox < s; ++ox) {
                    // At s = 12 the first output pixel averages source columns 0..2 and the second
                    // 3..6. The max keeps at least one source pixel when s exceeds 42, so n is
                    // never zero below.
                    const int x0 = ox * 42 / s, x1 = std::max(x0 + 1, (ox + 1) * 42 / s);
                    const int y0 = oy * 42 / s, y1 = std::max(y0 + 1, (oy + 1) * 42 / s);
                    int r = 0, g = 0, b = 0, n = 0;
                    for (int py = y0; py < y1; ++py)
                        for (int px = x0; px < x1; ++px, ++n) {
                            const Color c = tile.Pixel(px, py);
                            r += plat::RedOf(c), g += plat::GreenOf(c), b += plat::BlueOf(c);
                        }
                    out.SetPixel((x - 1) * s + ox, (y - 1) * s + oy, plat::MakeColor(r / n, g / n, b / n));
                }
        }
    }
    if (zones) {
        for (int zi = 1; zi <= 4 + map.zoneCount && zi <= 26; ++zi) {
            const MapZone& z = map.zones[static_cast<std::size_t>(zi - 1)];
            // The first four zones are always 6 cells wide; later ones carry their own size, and
            // there size 6 selects the port colour.
            const int side = zi <= 4 ? 6 : z.size;
            const Color c = zi <= 4 ? 0xFFFFFF : z.size == 6 ? 0xFF9000 : 0xFFFF00;
            const int x0 = (z.x - 1) * s, y0 = (z.y - 1) * s;
            // The last row and column are inclusive and clipped to the picture, so a zone reaching
            // past the map still gets a closed frame. With s = 12, x = 3 and side 6 it spans
            // pixels 24..95.
            const int x1 = std::min((z.x - 1 + side) * s, out.Width()) - 1, y1 = std::min((z.y - 1 + side) * s, out.Height()) - 1;
            for (int t = 0; t < 2; ++t) {
                for (int x = x0; x <= x1; ++x) out.SetPixel(x, y0 + t, c), out.SetPixel(x, y1 - t, c);
                for (int y = y0; y <= y1; ++y) out.SetPixel(x0 + t, y, c), out.SetPixel(x1 - t, y, c);
            }
        }
    }
    return out;
}

}  // namespace tools::battle
