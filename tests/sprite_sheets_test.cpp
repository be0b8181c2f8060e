/*
 * Checks the drawn sprite sheets pixel by pixel and the validator that reads sheets from a folder.
 * The drawing tests share one set of sheets, rendered at the first request, and look at sizes, at
 * the seam between bow and stern, and at the use of the key colour. The folder test works on a
 * temporary copy of the game's own sheets: it first shows that the copy passes, then spoils four
 * sheets and expects five messages, one for each fault.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/color.h"
#include "tools/builders.h"
#include "tools/sprite_sheets.h"

namespace {

namespace fs = std::filesystem;

// The sheets are drawn once for the whole suite.
const std::map<std::string, tools::spr::Sheet>& Sheets() {
    // The lambda runs once, at the first call, and the later calls return the same map. Should two
    // sheets come with one name, emplace would keep the first, and the count check against the
    // specs would then fail.
    static const std::map<std::string, tools::spr::Sheet> sheets = [] {
        std::map<std::string, tools::spr::Sheet> m;
        for (auto& [name, s] : tools::RenderSpriteSheets()) m.emplace(name, std::move(s));
        return m;
    }();
    return sheets;
}

// White is the transparent colour of a sheet, so a pixel of any other colour counts as drawn.
bool Opaque(const tools::spr::Sheet& s, int x, int y) { return s.At(x, y) != plat::clWhite; }

TEST(SpriteSheets, EverySheetIsDrawnAtItsSize) {
    for (const tools::SheetSpec& spec : tools::SpriteSheetSpecs()) {
        auto it = Sheets().find(spec.name);
        ASSERT_NE(it, Sheets().end()) << spec.name;
        EXPECT_EQ(it->second.w, spec.width) << spec.name;
        EXPECT_EQ(it->second.h, spec.height) << spec.name;
    }
    // The loop finds specs without a sheet; equal counts also rule out a sheet that has no spec.
    EXPECT_EQ(Sheets().size(), tools::SpriteSheetSpecs().size());
}

// A two-cell ship on a straight heading is cut from one drawing, so the bow
// and stern pictures meet without a gap along the ship's axis.
TEST(SpriteSheets, TwoCellShipsJoinAcrossTheirCells) {
    struct Case {
        int heading, bowCol, bowRow, sternCol, sternRow;
    };
    // Columns and rows count cells inside one ship group. At heading 0 the bow is in column 3 and
    // the stern in column 2 of the same row; at heading 2 the bow lies directly below the stern.
    const Case cases[] = {{0, 3, 0, 2, 0}, {2, 1, 1, 1, 0}, {4, 2, 1, 3, 1}, {6, 0, 0, 0, 1}};
    // Cells are 42 wide with one spare pixel after every second column. Column 2 starts at 85 and
    // column 3 at 127, so the pair 2 and 3 touches, while column 1 ends at 83 and leaves 84 free.
    auto cellX = [](int c) { return 42 * c + c / 2; };
    for (const char* name : {"MR_new.BMP", "MR_newPC.BMP"}) {
        const auto& s = Sheets().at(name);
        for (int g = 0; g < 18; ++g)
            for (const Case& c : cases) {
                // A group takes 85 pixel rows, two cells of 42 and one spare, so group 17 starts
                // at 1445.
                int bx = cellX(c.bowCol), by = 85 * g + 42 * c.bowRow;
                int sx = cellX(c.sternCol), sy = 85 * g + 42 * c.sternRow;
                bool horizontal = c.heading == 0 || c.heading == 4;
                // the edge pixels of each picture that touch the other one
                int bEdgeX = horizontal ? (c.heading == 0 ? bx : bx + 41) : bx + 21;
                // The probes sit on the ship's middle line, 21 pixels into the cell. For heading 0
                // in group 0 they are (127, 21) on the bow and (126, 21) on the stern, which are
                // neighbours; for heading 2 they are (63, 42) and (63, 41).
                int bEdgeY = horizontal ? by + 21 : (c.heading == 2 ? by : by + 41);
                int sEdgeX = horizontal ? (c.heading == 0 ? sx + 41 : sx) : sx + 21;
                int sEdgeY = horizontal ? sy + 21 : (c.heading == 2 ? sy + 41 : sy);
                EXPECT_TRUE(Opaque(s, bEdgeX, bEdgeY)) << name << " group " << g << " heading " << c.heading;
                EXPECT_TRUE(Opaque(s, sEdgeX, sEdgeY)) << name << " group " << g << " heading " << c.heading;
            }
    }
}

// Pure green shows the jungle through a tile: only jungle land may hold it.
TEST(SpriteSheets, OnlyJungleLandUsesTheJungleKey) {
    for (const auto& [name, s] : Sheets()) {
        if (name == "MR_ZEM.BMP" || name == "jungleMEGA.BMP") continue;
        if (name.rfind("MR_OBJ", 0) == 0) continue;  // unit pictures are drawn after the jungle step
        int n = 0;
        for (auto c : s.px) n += c == plat::clGreen;
        EXPECT_EQ(n, 0) << name;
    }
}

class SpriteFolder : public ::testing::Test {
protected:
    // The process id keeps parallel runs apart. copy_file refuses to overwrite by default, so the
    // folder must not hold sheets already; TearDown removes the whole tree.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("sprites_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "BMP");
        // a copy of the shipped sheets, to spoil one by one
        for (const tools::SheetSpec& spec : tools::SpriteSheetSpecs())
            fs::copy_file(fs::path(TALLORN_GAME_DIR) / "BMP" / spec.name, dir_ / "BMP" / spec.name);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::vector<std::string> Problems() {
        std::vector<std::string> p;
        tools::ValidateSpriteContent(dir_.string(), p);
        return p;
    }
    fs::path dir_;
};

TEST_F(SpriteFolder, ValidatorAcceptsTheBuiltSheetsAndNamesEachFault) {
    // The untouched copy must pass first, or the messages below could not be put down to the
    // changes made here.
    EXPECT_TRUE(Problems().empty());

    fs::remove(dir_ / "BMP" / "MR_STETA.BMP");
    // a wrongly spelt name does not count on a case-sensitive file system
    plat::Bitmap(71, 17).SaveToFile((dir_ / "BMP" / "mr_steta.bmp").string());
    plat::Bitmap(10, 10).SaveToFile((dir_ / "BMP" / "MR_SIM.BMP").string());
    plat::Bitmap poz;
    poz.LoadFromFile((dir_ / "BMP" / "MR_POZ.BMP").string());
    // Pictures here are 43 pixels apart, so x = 5 is in picture 0 and x = 50 in picture 1, which
    // covers 43 to 84. One sheet thus earns two messages.
    poz.SetPixel(5, 5, plat::clGreen);
    poz.SetPixel(50, 5, plat::clWhite);
    poz.SaveToFile((dir_ / "BMP" / "MR_POZ.BMP").string());
    plat::Bitmap obj;
    obj.LoadFromFile((dir_ / "BMP" / "MR_OBJ.BMP").string());
    // Blanks the cell in column 3 of row 4. With eight pictures to a row that is 4 * 8 + 3 = 35,
    // the number the message must name.
    for (int y = 0; y < 42; ++y)
        for (int x = 0; x < 42; ++x) obj.SetPixel(43 * 3 + x, 43 * 4 + y, plat::clWhite);
    obj.SaveToFile((dir_ / "BMP" / "MR_OBJ.BMP").string());

    std::vector<std::string> p = Problems();
    auto has = [&](const std::string& what) {
        for (const auto& s : p)
            if (s.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("MR_STETA.BMP: missing"));
    EXPECT_TRUE(has("MR_SIM.BMP: is 10 x 10"));
    EXPECT_TRUE(has("MR_POZ.BMP: holds pure green"));
    EXPECT_TRUE(has("MR_POZ.BMP: picture 1 has transparent pixels"));
    EXPECT_TRUE(has("MR_OBJ.BMP: picture 35 is empty"));
    // The exact count shows that the faults bring no extra messages, and that the lower-case file
    // adds none of its own.
    EXPECT_EQ(p.size(), 5u) << ::testing::PrintToString(p);
}

}  // namespace

