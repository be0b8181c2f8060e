// Pictures for looking at the art, written on request (not part of the tests):
//   pictures sprites DATA_DIR OUT_DIR   contact sheets of the built sprite sheets and a demo map
//   pictures maps DATA_DIR OUT_DIR      every shipped map with its tiles and zones, and its first port
//   pictures showcase OUT_DIR           everything the window layer draws
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/scenario.h"
#include "platform/binary_io.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/image_list.h"
#include "tools/battle_content.h"
#include "tools/map_render.h"
#include "tools/sprite_preview.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

// The whole map at 12 pixels a cell with its zones, and a full-size look at its first port.
void WriteMapPictures(const std::string& dataDir, const std::string& outDir) {
    using namespace tools::battle;
    const auto bytes = ReadFileBytes(dataDir + "/BAZE/SCEN/SCENARIO.FLS");
    std::map<int, int> theatreOf;
    for (std::size_t off = 0; off + kScenarioRecBytes <= bytes.size(); off += kScenarioRecBytes) {
        const TScenarioRec r = DecodeScenarioRecord(bytes.data() + off, kScenarioRecBytes);
        if (r.MapNo != 0 && r.Mode != 3 && !theatreOf.count(r.MapNo)) theatreOf[r.MapNo] = r.Theatre;
    }
    for (const auto& [mapNo, theatre] : theatreOf) {
        const std::string name = "F" + std::to_string(mapNo) + "_OST.TXT";
        const auto text = ReadFileBytes(dataDir + "/BAZE/ZEM/" + name);
        const MapFile m = ReadMapFileText(std::string(text.begin(), text.end()), name, true);
        const std::string base = outDir + "/F" + std::to_string(mapNo);
        RenderMapTiles(dataDir, m, theatre, 12, true).SavePng(base + ".png");
        if (m.ports.empty()) continue;
        const Bitmap full = RenderMapTiles(dataDir, m, theatre, 42, false);
        const int cx = std::clamp(m.ports[0].x - 8, 0, std::max(0, m.sx - 16));
        const int cy = std::clamp(m.ports[0].y - 6, 0, std::max(0, m.sy - 12));
        Bitmap crop(16 * 42, 12 * 42);
        for (int y = 0; y < crop.Height(); ++y)
            for (int x = 0; x < crop.Width(); ++x) crop.SetPixel(x, y, full.Pixel(cx * 42 + x, cy * 42 + y));
        crop.SavePng(base + "_port.png");
    }
}

// Text in every face, lines, rectangles, ellipses, not-XOR figures, image
// lists and transparent stretched pictures on one canvas.
void WriteShowcase(const std::string& outDir) {
    Bitmap b(640, 400, clSilver);
    Canvas& c = b.Canvas();
    struct Face {
        const char* name;
        int px;
        bool bold;
    };
    const Face faces[] = {{"Arial", 13, true},        {"ARIAL", 15, false},       {"Courier New", 13, true},
                          {"CURIER NEW", 12, false},  {"Times New Roman", 16, false}, {"MS Sans Serif", 11, false},
                          {"Small Fonts", 9, true}};
    c.brush.style = BrushStyle::Clear;
    int y = 4;
    for (const Face& f : faces) {
        c.font.name = f.name;
        c.font.SetHeight(f.px);
        c.font.bold = f.bold;
        c.font.color = clNavy;
        c.TextOut(8, y, std::string(f.name) + (f.bold ? " bold " : " ") + std::to_string(f.px) + "px: 1.turn PP:250");
        y += f.px + 6;
    }
    // Shadowed text: yellow one pixel lower right, then black.
    c.font.name = "ARIAL";
    c.font.SetSize(9);
    c.font.bold = true;
    c.font.color = clYellow;
    c.TextOut(9, y + 1, "FIRE  ARMOR  SPEED  SONAR");
    c.font.color = clBlack;
    c.TextOut(8, y, "FIRE  ARMOR  SPEED  SONAR");
    // Opaque text on a solid brush.
    c.brush.style = BrushStyle::Solid;
    c.brush.color = clYellow;
    c.font.color = clRed;
    c.TextOut(8, y + 20, " END OF PLAYER PHASE ");

    // Lines in a fan, rectangles, ellipses.
    c.pen.color = clBlack;
    for (int k = 0; k <= 8; ++k) {
        c.MoveTo(400, 100);
        c.LineTo(400 + (k - 4) * 25, 10);
    }
    c.pen.color = clRed;
    c.pen.width = 3;
    c.MoveTo(300, 120);
    c.LineTo(500, 160);
    c.pen.width = 1;
    c.pen.color = clNavy;
    c.brush.color = clNavy;
    c.Rectangle(520, 10, 630, 60);
    c.brush.color = clAqua;
    c.pen.color = clBlack;
    c.Rectangle(530, 70, 630, 110);
    c.brush.style = BrushStyle::Clear;
    c.pen.color = clGreen;
    c.Rectangle(540, 80, 620, 100);
    c.brush.style = BrushStyle::Solid;
    c.brush.color = clYellow;
    c.pen.color = clRed;
    c.Ellipse(300, 180, 400, 240);
    c.brush.style = BrushStyle::Clear;
    c.pen.color = clBlue;
    c.pen.width = 2;
    c.Ellipse(410, 170, 480, 240);
    c.pen.width = 1;

    // Map-like area: image-list tiles, a not-XOR range circle and view frame.
    Bitmap sea(42, 42, clBlue);
    for (int i = 0; i < 42; i += 6) {
        sea.Canvas().pen.color = 0x0000C0;
        sea.Canvas().MoveTo(0, i);
        sea.Canvas().LineTo(42, i);
    }
    Bitmap ship(42, 42, clWhite);  // pure white is the mask
    ship.Canvas().pen.color = clBlack;
    ship.Canvas().brush.color = clGray;
    ship.Canvas().Ellipse(6, 16, 36, 26);
    ship.Canvas().brush.color = clRed;
    ship.Canvas().Rectangle(18, 12, 24, 18);
    ImageList tiles(42, 42, false), sprites(42, 42, true);
    tiles.Add(sea);
    sprites.Add(ship, ship);
    const int ox = 20, oy = 250;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 6; ++i) {
            tiles.Draw(c, ox + 42 * i, oy + 42 * j, 0);
            if ((i + j) % 2 == 0) sprites.Draw(c, ox + 42 * i, oy + 42 * j, 0);
        }
    c.pen.mode = PenMode::NotXor;
    c.pen.color = clBlack;
    c.brush.style = BrushStyle::Clear;
    c.Ellipse(ox + 42 - 30, oy + 42 - 30, ox + 84 + 30, oy + 84 + 30);
    c.pen.color = clRed;
    c.Rectangle(ox + 84, oy + 10, ox + 230, oy + 110);
    c.MoveTo(ox + 21, oy + 21);
    c.LineTo(ox + 230, oy + 120);
    c.pen.mode = PenMode::Copy;

    // Transparent and stretched drawing.
    ship.transparent = true;
    c.StretchDraw({300, 260, 384, 302}, sea);
    c.StretchDraw({300, 260, 384, 302}, ship);
    c.StretchDraw({400, 260, 421, 281}, sea);
    c.StretchDraw({400, 260, 421, 281}, ship);
    b.SavePng(outDir + "/showcase.png");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    const bool showcase = what == "showcase" && argc == 3;
    if (!showcase && !((what == "sprites" || what == "maps") && argc == 4)) {
        std::fprintf(stderr, "usage: pictures sprites|maps DATA_DIR OUT_DIR, or pictures showcase OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[argc - 1];
    try {
        fs::create_directories(out);
        if (showcase) WriteShowcase(out);
        else if (what == "sprites") tools::WriteSpritePreviews(argv[2], out);
        else WriteMapPictures(argv[2], out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pictures: %s\n", e.what());
        return 1;
    }
    std::printf("pictures in %s\n", out.c_str());
    return 0;
}
