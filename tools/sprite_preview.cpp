/*
 * Reads the finished sheets back and writes two sorts of PNG: an enlarged copy of each listed
 * sheet, and a demo map for each of three theatres. A map is painted from back to front: sea and
 * land cell by cell, then ports, the jungle fill and finally the units. Later pictures overwrite
 * earlier ones, so these steps cannot change places. Map cells lie 42 pixels apart, while pictures
 * in many of the sheets lie 43 apart, so source and target positions use different factors. The
 * sheets must already be in dataDir/BMP.
 */
#include "tools/sprite_preview.h"

#include <filesystem>
#include <map>
#include <vector>

#include "platform/bitmap.h"
#include "platform/color.h"
#include "tools/land_tiles.h"
#include "tools/sprite_sheets.h"

namespace tools {

namespace {

using plat::Bitmap;
using plat::Color;

Bitmap Load(const std::string& dir, const std::string& name) {
    Bitmap b;
    b.LoadFromFile(dir + "/BMP/" + name);
    return b;
}

// Masked sheets over a two-tone sea checker so transparency shows.
Bitmap Contact(const Bitmap& b, bool masked, int scale) {
    // Integer division repeats each source pixel scale times in both directions: at scale 2,
    // output columns 6 and 7 both read column 3.
    Bitmap out(b.Width() * scale, b.Height() * scale);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            Color c = b.Pixel(x / scale, y / scale);
            // The checker is measured in output pixels, so its squares stay 8 wide at any scale.
            if (masked && c == plat::clWhite) c = ((x / 8 + y / 8) % 2) ? 0x1E4880 : 0x2A5E98;
            out.SetPixel(x, y, c);
        }
    return out;
}

// Draws a 42 x 42 picture of a sheet onto the map, keyed on white when masked.
void Blit(Bitmap& dst, const Bitmap& src, int sx, int sy, int dx, int dy, bool masked) {
    // Does no clipping of its own; callers choose positions that fit. Without masked, white pixels
    // are copied like the others, which the sea ground needs in order to fill its cell.
    for (int y = 0; y < 42; ++y)
        for (int x = 0; x < 42; ++x) {
            Color c = src.Pixel(sx + x, sy + y);
            if (masked && c == plat::clWhite) continue;
            dst.SetPixel(dx + x, dy + y, c);
        }
}

}  // namespace

void WriteSpritePreviews(const std::string& dataDir, const std::string& outDir) {
    std::filesystem::create_directories(outDir);
    for (const SheetSpec& s : SpriteSheetSpecs()) {
        Bitmap b = Load(dataDir, s.name);
        // Small sheets are enlarged more: a width of 299 gives 1196, 300 gives 600, and from 600
        // up the size is kept.
        int scale = b.Width() < 300 ? 4 : b.Width() < 600 ? 2 : 1;
        if (s.name == "MR_new.BMP" || s.name == "MR_newPC.BMP") scale = 2;
        // Cuts the last four characters, so each listed name must end in a dot and three letters.
        Contact(b, s.masked, scale).SavePng(outDir + "/" + s.name.substr(0, s.name.size() - 4) + ".png");
    }

    // A demo map: islands of each coast style, ports, the grid, sea textures,
    // ships at every heading, jungle shown through the key.
    const int W = 18, H = 14;
    Bitmap poz = Load(dataDir, "MR_POZ.BMP"), zem = Load(dataDir, "MR_ZEM.BMP"), sim = Load(dataDir, "MR_SIM.BMP"),
           tex = Load(dataDir, "MR_TEX.BMP"), jungle = Load(dataDir, "jungleMEGA.BMP"),
           obj = Load(dataDir, "MR_OBJ.BMP"), objpc = Load(dataDir, "MR_OBJpc.BMP"), nw = Load(dataDir, "MR_new.BMP"),
           nwpc = Load(dataDir, "MR_newPC.BMP"), obj2 = Load(dataDir, "MR_OBJ2.BMP"), obj3pc = Load(dataDir, "MR_OBJ3pc.BMP");
    // Theatres count from 1 and choose the texture row: 7 reads from y = 43 * 6 = 258.
    for (int theatre : {2, 7, 16}) {
        Bitmap map(W * 42, H * 42);
        // land cells where an island blob covers the cell centre
        struct Isl {
            double x, y, rx, ry;
            bool jungle;
        };
        // Centres and radii are in cells, not pixels.
        const Isl isl[3] = {{4, 4, 3.4, 2.6, false}, {13, 5, 3.0, 3.4, true}, {6, 11, 3.8, 1.9, false}};
        // Returns the island number plus one, leaving 0 for sea, so isl is indexed with the result
        // minus one. It only computes, so cells outside the map may be asked for too, as happens
        // for neighbours at the border.
        auto islandOf = [&](int x, int y) {
            for (int k = 0; k < 3; ++k) {
                double dx = (x + 0.5 - isl[k].x) / isl[k].rx, dy = (y + 0.5 - isl[k].y) / isl[k].ry;
                if (dx * dx + dy * dy <= 1.0) return k + 1;
            }
            if (x == 16 && y == 1) return 1;  // a one-cell islet
            return 0;
        };
        auto sea = [&](int x, int y) { return islandOf(x, y) == 0; };
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                int px = x * 42, py = y * 42;
                int cov = (x >= 8 && x <= 10) ? 1 : (y == 12 ? 2 : 0);
                Blit(map, poz, 43 * cov, 0, px, py, false);
                int code = 0;
                if (!sea(x, y)) {
                    // One bit for each side that touches sea: north 1, east 2, south 4, west 8.
                    // Sea to the north and west gives 9; the one-cell islet gives 15.
                    const int m = (sea(x, y - 1) ? 1 : 0) | (sea(x + 1, y) ? 2 : 0) | (sea(x, y + 1) ? 4 : 0) |
                                  (sea(x - 1, y) ? 8 : 0);
                    // Corners are tried only when no side touches sea, and the first match wins. A
                    // cell with land all around gets an inland picture.
                    if (m) code = land::CoastCode(m);
                    else if (sea(x + 1, y - 1)) code = land::kCornerNE;
                    else if (sea(x + 1, y + 1)) code = land::kCornerSE;
                    else if (sea(x - 1, y + 1)) code = land::kCornerSW;
                    else if (sea(x - 1, y - 1)) code = land::kCornerNW;
                    else if (isl[islandOf(x, y) - 1].jungle) code = land::kJungle;
                    else code = (x == 4 && y == 4) ? land::kMountains : (x == 3 && y == 4) ? land::kHills
                              : (x == 5 && y == 4) ? land::kTown : land::kLowland;
                    if (code >= land::kCoastBase && islandOf(x, y) > 0 && isl[islandOf(x, y) - 1].jungle) code += 19;
                }
                if (code) {
                    // Picture 0 belongs to code 8 and five stand in a row: code 20 is picture 12,
                    // at column 2, row 2.
                    int img = code - 8;
                    Blit(map, zem, 43 * (img % 5), 43 * (img / 5), px, py, true);
                } else if (x == 16 && y == 10) {
                    Blit(map, zem, 43 * (47 % 5), 43 * (47 / 5), px, py, true);
                } else if (x == 15 && y == 12) {
                    Blit(map, zem, 43 * (48 % 5), 43 * (48 / 5), px, py, true);
                } else if (x == 7) {
                    // The grid: column 7 and row 7 carry the lines, and picture 6 marks their
                    // crossing. Land was handled earlier in this chain, so lines appear on open
                    // sea only.
                    Blit(map, sim, 43 * (y == 7 ? 6 : 4), 0, px, py, true);
                } else if (y == 7) {
                    Blit(map, sim, 43 * 5, 0, px, py, true);
                } else if (x >= 0 && x <= 1 && y >= 6 && y <= 10) {
                    int z = x == 0 ? 4 : 1;  // pack ice and shallows areas
                    // Textures stand in pairs, two of 42 with one gap pixel, so pairs step by 85.
                    // z counts from 1: z = 4 is the right half of the second pair, at x = 85 + 42
                    // = 127.
                    Blit(map, tex, 85 * ((z - 1) / 2) + 42 * ((z - 1) % 2), 43 * (theatre - 1), px, py, true);
                } else if ((x * 7 + y * 3) % 5 == 0) {
                    int z = 1 + (x * 5 + y * 11) % 16;
                    // Kinds 1 and 4 already have their own areas at the left edge, so the
                    // scattered cells use 2 instead.
                    if (z == 1 || z == 4) z = 2;
                    Blit(map, tex, 85 * ((z - 1) / 2) + 42 * ((z - 1) % 2), 43 * (theatre - 1), px, py, true);
                }
                if (x == 1 && y == 12) {
                    Blit(map, tex, 85 * 8, 43 * (theatre - 1), px, py, true);
                    Blit(map, tex, 85 * 8 + 42, 43 * (theatre - 1), px + 42, py, true);
                }
            }
        // ports on the coasts
        Blit(map, sim, 0, 0, 7 * 42, 4 * 42, true);
        Blit(map, sim, 43, 0, 10 * 42, 5 * 42, true);
        Blit(map, sim, 86, 0, 2 * 42, 9 * 42, true);
        Blit(map, sim, 129, 0, 9 * 42, 11 * 42, true);
        // jungle through the key, before the units, as the game does
        for (int y = 0; y < map.Height(); ++y)
            for (int x = 0; x < map.Width(); ++x)
                if (map.Pixel(x, y) == plat::clGreen) map.SetPixel(x, y, jungle.Pixel(x % 252, y % 252));
        // a battleship (group 2) at every heading with its neighbour parts, and single units
        auto groupCell = [](int g, int c, int r) { return std::pair<int, int>{42 * c + c / 2, 85 * g + 42 * r}; };
        // Places a two-cell ship with its bow at (bx, by). Headings run clockwise in steps of 45
        // degrees from 0, pointing right. Odd ones are diagonal and need a 2 x 2 block; even ones
        // need just a bow and a stern cell.
        auto ship = [&](const Bitmap& sheet, int g, int h, int bx, int by) {
            static const int bowC[8][2] = {{3, 0}, {7, 1}, {1, 1}, {8, 1}, {2, 1}, {10, 0}, {0, 0}, {5, 0}};
            if (h % 2 == 1) {
                int base = h == 7 ? 4 : h == 1 ? 6 : h == 3 ? 8 : 10;
                // Where the bow sits inside the block. Subtracting it puts the bow on the wanted
                // cell: for heading 1 it is (1, 1), so a ship at (11, 9) starts its block at (10,
                // 8).
                int qx = bowC[h][0] - base, qy = bowC[h][1];
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i) {
                        auto [sx, sy] = groupCell(g, base + i, j);
                        Blit(map, sheet, sx, sy, (bx - qx + i) * 42, (by - qy + j) * 42, true);
                    }
            } else {
                static const int sternC[8][2] = {{2, 0}, {6, 0}, {1, 0}, {9, 0}, {3, 1}, {11, 1}, {0, 1}, {4, 1}};
                const int d[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
                auto [sx, sy] = groupCell(g, bowC[h][0], bowC[h][1]);
                Blit(map, sheet, sx, sy, bx * 42, by * 42, true);
                auto [tx, ty] = groupCell(g, sternC[h][0], sternC[h][1]);
                // The stern lies one step against the heading: heading 0 with its bow at (9, 1)
                // has it at (8, 1).
                Blit(map, sheet, tx, ty, (bx - d[h][0]) * 42, (by - d[h][1]) * 42, true);
            }
        };
        ship(nw, 2, 0, 9, 1);
        ship(nw, 2, 1, 11, 9);
        ship(nwpc, 7, 3, 15, 8);
        ship(nwpc, 13, 5, 15, 1);
        ship(nw, 13, 7, 9, 9);
        ship(nw, 4, 2, 17, 11);
        ship(nwpc, 1, 4, 3, 0);
        ship(nwpc, 16, 6, 1, 2);
        for (int h = 0; h < 8; ++h) {
            Blit(map, obj, 43 * h, 43 * 4, (h + 5) * 42, 13 * 42, true);        // destroyers
            // Two rows of four: heading 5 goes to column 2, row 7.
            Blit(map, objpc, 43 * h, 43 * 7, (h % 4 + 1) * 42, 6 * 42 + (h / 4) * 42, true);  // fighters
        }
        Blit(map, obj2, 43 * 2, 43 * (29 - 16), 12 * 42, 12 * 42, true);  // a transport
        Blit(map, obj3pc, 43 * 1, 43 * (37 - 33), 14 * 42, 12 * 42, true);  // a fleet submarine
        // Evaluated from left to right: 1075 % 688 = 387, which is row 9 of the sheet.
        Blit(map, objpc, 43 * 0, 43 * 25 % 688, 0, 0, true);
        map.SavePng(outDir + "/demo_map_" + std::to_string(theatre) + ".png");
    }
}

}  // namespace tools
