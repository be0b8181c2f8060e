// Sprite sheets: which cell of which sheet lands at which index.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/bitmap.h"
#include "platform/error.h"
#include "tests/game_dir_fixture.h"

namespace {

struct SheetSpec {
    const char* file;
    int width;
    int height;
};

// Each sheet just large enough for the cells that are cut from it.
constexpr SheetSpec kSheets[] = {
    {"0.BMP", 42, 42},          {"BRUSH2.BMP", 8, 8},         {"MR_POZ.BMP", 300, 42},
    {"MR_SIM.BMP", 515, 42},    {"MR_COSAK.BMP", 171, 171},   {"MR_ZEM.BMP", 214, 429},
    {"ZASTAVE.BMP", 211, 33},   {"MR_OZN.BMP", 44, 164},      {"MR_OZN2.BMP", 44, 164},
    {"MR_OZNpc.BMP", 44, 164},  {"MR_OBJ.BMP", 343, 687},     {"MR_OBJ2.BMP", 343, 730},
    {"MR_OBJ3.BMP", 343, 343},  {"MR_OBJpc.BMP", 343, 687},   {"MR_OBJ2pc.BMP", 343, 730},
    {"MR_OBJ3pc.BMP", 343, 343}, {"MR_new.BMP", 509, 1529},   {"MR_newPC.BMP", 509, 1529},
    {"MR_SARA.BMP", 128, 42},   {"VELIKA.BMP", 967, 203},     {"MR_BUM.BMP", 171, 128},
    {"jungleMEGA.BMP", 252, 252}, {"MR_STETA.BMP", 71, 17},   {"MR_TEX.BMP", 1444, 343},
};

// A colour that differs from pixel to pixel and sheet to sheet, never pure
// white (which a masked list would drop).
plat::Color Noise(int sheet, int x, int y) {
    // Mixes the sheet number and the position, so a cell cut one pixel off, or from another sheet
    // of the same size, does not match over its whole area. The result is fixed for given inputs,
    // which keeps failures repeatable.
    std::uint32_t h = static_cast<std::uint32_t>(sheet) * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 13;
    h &= 0xFFFFFFu;
    // White is moved to the nearest value, 0xFFFFFE, so a masked list keeps the pixel and the
    // comparison in IsCell holds.
    return h == 0xFFFFFFu ? 0xFFFFFEu : h;
}

// Writes the made-up sheets into a temporary game folder for the loader and keeps the same bitmaps
// in memory, so the expected pixels do not depend on reading the files back.
class SpriteSheets {
public:
    SpriteSheets() : root_(std::filesystem::temp_directory_path() / ("tallorn_sprites_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_ / "BMP");
        // The running number goes into the noise: MR_OBJ.BMP and MR_OBJpc.BMP have one size but
        // different pixels, so swapping the two sides' sheets is noticed.
        int index = 1;
        for (const SheetSpec& s : kSheets) {
            plat::Bitmap b(s.width, s.height);
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x) b.SetPixel(x, y, Noise(index, x, y));
            // The file must be written before the next line moves the bitmap into the map.
            b.SaveToFile((root_ / "BMP" / s.file).string());
            sheets_[s.file] = std::move(b);
            ++index;
        }
    }
    ~SpriteSheets() {
        // The error_code form reports a failed removal without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const plat::Bitmap& Sheet(const std::string& file) const { return sheets_.at(file); }
    std::string Root() const { return root_.string(); }
    std::filesystem::path File(const std::string& file) const { return root_ / "BMP" / file; }

private:
    std::filesystem::path root_;
    std::map<std::string, plat::Bitmap> sheets_;
};

// Moves a file away for one test and puts it back after.
class Hidden {
public:
    Hidden(std::filesystem::path path) : path_(std::move(path)) {
        std::filesystem::rename(path_, path_.string() + ".away");
    }
    // Runs at the end of the scope even when an assertion leaves the test early, so the shared
    // folder is whole again for the next test.
    ~Hidden() { std::filesystem::rename(path_.string() + ".away", path_); }

private:
    std::filesystem::path path_;
};

// The folder of sheets is costly to make and is shared by the suite, so a test that changes a file
// has to restore it. The image lists are globals that outlive a test; each test therefore loads
// what it wants to look at.
class SpritesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitUnitTypes();
        sheets = new SpriteSheets();
    }
    static void TearDownTestSuite() {
        delete sheets;
        sheets = nullptr;
    }
    void SetUp() override {
        savedDir = GGameDir;
        GGameDir = sheets->Root();
    }
    void TearDown() override { GGameDir = savedDir; }

    // Picture `index` of `list` is the cell of `file` whose top-left corner is (x, y).
    static ::testing::AssertionResult IsCell(const plat::ImageList& list, int index, const std::string& file, int x,
                                             int y) {
        // Takes the picture out of the list and compares it with the sheet in memory, pixel by
        // pixel, stopping at the first difference. The list's own width and height set the area,
        // and the caller must give a corner whose cell fits inside the sheet.
        plat::Bitmap got;
        if (!list.GetBitmap(index, got)) return ::testing::AssertionFailure() << "no picture " << index;
        const plat::Bitmap& sheet = sheets->Sheet(file);
        for (int j = 0; j < list.Height(); ++j)
            for (int i = 0; i < list.Width(); ++i)
                if (got.Pixel(i, j) != sheet.Pixel(x + i, y + j))
                    return ::testing::AssertionFailure()
                           << "picture " << index << " differs from " << file << " at " << x << "," << y
                           << " (pixel " << i << "," << j << ")";
        return ::testing::AssertionSuccess();
    }

    static SpriteSheets* sheets;
    std::string savedDir;
};
SpriteSheets* SpritesTest::sheets = nullptr;

}  // namespace

TEST_F(SpritesTest, EveryListHasItsCountAndTheProgressRunsSeventeenSteps) {
    std::vector<int> steps;
    LoadGameBitmaps([&](int s) { steps.push_back(s); });
    std::vector<int> want;
    for (int i = 1; i <= 17; ++i) want.push_back(i);
    // The steps must come once each and in rising order, from 1 to 17.
    EXPECT_EQ(steps, want);
    struct Count {
        const char* name;
        const plat::ImageList& list;
        int count, width, height;
        bool masked;
    } counts[] = {
        {"background", GBackgroundSheet, 7, 42, 42, true},   {"cell backgrounds", GCellBackgrounds, 0, 42, 42, true},
        {"symbols", GSymbolImages, 12, 42, 42, true},       {"corners", GCornerPieces, 16, 42, 42, true},
        {"land", GLandTiles, 50, 42, 42, true},             {"flags", GNavyFlags, 4, 52, 33, false},
        {"badges", GClassBadges, 45, 14, 10, false},        {"acted", GClassBadgesActed, 45, 14, 10, false},
        {"computer badges", GComputerClassBadges, 45, 14, 10, false},
        {"player", GPlayerSprites, 424, 42, 42, true},      {"computer", GComputerSprites, 424, 42, 42, true},
        {"player parts", GPlayerShipParts, 144, 42, 42, true},
        {"computer parts", GComputerShipParts, 144, 42, 42, true},
        {"hatching", GLandHatching, 3, 42, 42, true},       {"side views", GUnitPictures, 39, 120, 33, false},
        {"explosions", GExplosionImages, 12, 42, 42, true}, {"jungle", GJungleTiles, 36, 42, 42, false},
        {"hits", GHitBadges, 4, 17, 17, false},
    };
    for (const Count& c : counts) {
        EXPECT_EQ(c.list.Count(), c.count) << c.name;
        EXPECT_EQ(c.list.Width(), c.width) << c.name;
        EXPECT_EQ(c.list.Height(), c.height) << c.name;
        EXPECT_EQ(c.list.Masked(), c.masked) << c.name;
    }
    EXPECT_EQ(GBrushBitmap.Width(), 8);
    EXPECT_EQ(GCompositeBitmap.Width(), 42);
    EXPECT_EQ(GCompositeBitmap.Height(), 42);
}

TEST_F(SpritesTest, PicturesComeFromTheirCells) {
    LoadGameBitmaps();
    struct Case {
        const char* what;
        const plat::ImageList& list;
        int index;
        const char* file;
        int x, y;
    } cases[] = {
        {"type 76 bow, heading 0", GPlayerSprites, 0, "MR_new.BMP", 127, 1020},
        {"type 76 stern, heading 0", GPlayerSprites, 8, "MR_new.BMP", 85, 1020},
        {"type 76 bow, heading 1", GPlayerSprites, 1, "MR_new.BMP", 7 * 42 + 3, 1020 + 42},
        {"destroyers, heading 3", GPlayerSprites, 4 * 8 + 3, "MR_OBJ.BMP", 129, 172},
        {"computer destroyers", GComputerSprites, 4 * 8 + 3, "MR_OBJpc.BMP", 129, 172},
        {"row 16 is type 50's bow", GPlayerSprites, 16 * 8, "MR_new.BMP", 127, 8 * 85},
        {"row 20 keeps its sheet row", GPlayerSprites, 20 * 8 + 5, "MR_OBJ2.BMP", 215, 172},
        {"row 33 is MR_OBJ3's first", GPlayerSprites, 33 * 8 + 1, "MR_OBJ3.BMP", 43, 0},
        {"row 40 is MR_OBJ3's last", GComputerSprites, 40 * 8 + 7, "MR_OBJ3pc.BMP", 301, 301},
        {"type 58 bow", GPlayerSprites, 41 * 8, "MR_new.BMP", 127, 5 * 85},
        {"computer type 58 bow", GComputerSprites, 41 * 8, "MR_newPC.BMP", 127, 5 * 85},
        {"type 71 stern, heading 7", GPlayerSprites, 52 * 8 + 7, "MR_new.BMP", 4 * 42 + 2, 17 * 85 + 42},
        {"group 0 part 0", GPlayerShipParts, 0, "MR_new.BMP", 9 * 42 + 4, 42},
        {"group 17 part 7", GComputerShipParts, 17 * 8 + 7, "MR_newPC.BMP", 11 * 42 + 5, 17 * 85},
        {"symbol 11", GSymbolImages, 11, "MR_SIM.BMP", 473, 0},
        {"background 6", GBackgroundSheet, 6, "MR_POZ.BMP", 258, 0},
        {"corner row 3 column 2", GCornerPieces, 14, "MR_COSAK.BMP", 86, 129},
        {"land row 9 column 4", GLandTiles, 49, "MR_ZEM.BMP", 172, 387},
        {"flag 4", GNavyFlags, 3, "ZASTAVE.BMP", 159, 0},
        {"badge row 14 column 2", GClassBadges, 44, "MR_OZN.BMP", 30, 154},
        {"acted badge row 1 column 0", GClassBadgesActed, 3, "MR_OZN2.BMP", 0, 11},
        {"computer badge row 14 column 2", GComputerClassBadges, 44, "MR_OZNpc.BMP", 30, 154},
        {"hatching 2", GLandHatching, 2, "MR_SARA.BMP", 86, 0},
        {"side view 0", GUnitPictures, 0, "VELIKA.BMP", 0, 0},
        {"side view 1: next row", GUnitPictures, 1, "VELIKA.BMP", 0, 34},
        {"side view 3: next column", GUnitPictures, 3, "VELIKA.BMP", 121, 0},
        {"side view 23", GUnitPictures, 23, "VELIKA.BMP", 847, 68},
        {"side view 24: band 1", GUnitPictures, 24, "VELIKA.BMP", 0, 102},
        {"side view 38", GUnitPictures, 38, "VELIKA.BMP", 484, 170},
        {"explosion 11", GExplosionImages, 11, "MR_BUM.BMP", 129, 86},
        {"jungle row 5 column 5", GJungleTiles, 35, "jungleMEGA.BMP", 210, 210},
        {"jungle row 1 column 0", GJungleTiles, 6, "jungleMEGA.BMP", 0, 42},
        {"hit badge 3", GHitBadges, 3, "MR_STETA.BMP", 54, 0},
    };
    for (const Case& c : cases) EXPECT_TRUE(IsCell(c.list, c.index, c.file, c.x, c.y)) << c.what;
}

TEST_F(SpritesTest, TwoCellRowsComeFromTheTwoCellSheetOnly) {
    LoadGameBitmaps();
    // Every special type's bow and stern rows, at every heading.
    for (int t = 50; t <= 79; ++t) {
        // The loop covers the whole range of numbers, but types outside the special set have no
        // two-cell drawing to compare with.
        if (!GSpecialShipTypes.test(static_cast<std::size_t>(t))) continue;
        const TUnitType& type = GUnitTypes[t];
        // SpecialGroup carries an offset of 100; without it, the number is the ship's group on the
        // sheet, counted from 0.
        const int g = type.SpecialGroup - 100;
        // Each entry is the column and row of the cell for one heading. The half column added
        // below is the spare pixel after every second cell: column 3 starts at 42 * 3 + 1 = 127.
        static constexpr int bow[8][2] = {{3, 0}, {7, 1}, {1, 1}, {8, 1}, {2, 1}, {10, 0}, {0, 0}, {5, 0}};
        static constexpr int stern[8][2] = {{2, 0}, {6, 0}, {1, 0}, {9, 0}, {3, 1}, {11, 1}, {0, 1}, {4, 1}};
        for (int h = 0; h < 8; ++h) {
            SCOPED_TRACE(::testing::Message() << "type " << t << " heading " << h);
            // The bow takes the type's own sprite row and the stern the row after it. For group 12
            // and sprite row 0, heading 0 puts the bow at index 0 from (127, 1020) and the stern
            // at index 8 from (85, 1020). The bow is compared in the player's list and the stern
            // in the computer's, so both sheets are covered.
            EXPECT_TRUE(IsCell(GPlayerSprites, type.SpriteRow * 8 + h, "MR_new.BMP",
                               42 * bow[h][0] + bow[h][0] / 2, 85 * g + 42 * bow[h][1]));
            EXPECT_TRUE(IsCell(GComputerSprites, (type.SpriteRow + 1) * 8 + h, "MR_newPC.BMP",
                               42 * stern[h][0] + stern[h][0] / 2, 85 * g + 42 * stern[h][1]));
        }
    }
}

TEST_F(SpritesTest, TheatreTextures) {
    // Theatres count from 1 and each has one row of 43 pixels, so theatre 3 is at y = 86 and
    // theatre 8 at y = 301. Textures stand in pairs 85 pixels apart: index 5 is the second of pair
    // 2, at 85 * 2 + 42 = 212, and 33 is the last, at 1402.
    LoadTheatreTextures(3);
    ASSERT_EQ(GSeaTextures.Count(), 34);
    EXPECT_TRUE(GSeaTextures.Masked());
    EXPECT_TRUE(IsCell(GSeaTextures, 0, "MR_TEX.BMP", 0, 86));
    EXPECT_TRUE(IsCell(GSeaTextures, 5, "MR_TEX.BMP", 212, 86));
    EXPECT_TRUE(IsCell(GSeaTextures, 33, "MR_TEX.BMP", 85 * 16 + 42, 86));
    LoadTheatreTextures(8);
    EXPECT_TRUE(IsCell(GSeaTextures, 4, "MR_TEX.BMP", 170, 301));
}

TEST_F(SpritesTest, ATheatreWithoutARowIsAnErrorAndLeavesNoTextures) {
    // The sheet has rows for theatres 1 to 8; the values tried are the two just outside and the
    // largest a byte can hold.
    for (int t : {0, 9, 255}) {
        // Fills the list first, so the count of 0 afterwards proves that the failed load emptied
        // it and did not leave the former theatre's textures in use.
        LoadTheatreTextures(1);
        EXPECT_THROW(LoadTheatreTextures(static_cast<std::uint8_t>(t)), plat::FileError) << t;
        EXPECT_EQ(GSeaTextures.Count(), 0) << t;
        plat::Bitmap out;
        EXPECT_FALSE(GSeaTextures.GetBitmap(34, out));
    }
}

TEST_F(SpritesTest, AMissingSheetStopsTheLoadWithNoListHalfFilled) {
    {
        // The sheet is away just for this block; the checks after it read what the failed load
        // left in the lists.
        Hidden away(sheets->File("MR_OBJ2.BMP"));
        std::vector<int> steps;
        EXPECT_THROW(LoadGameBitmaps([&](int s) { steps.push_back(s); }), plat::FileError);
        // The progress calls made before the error stay as they were, and no step is reported
        // after it.
        EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    }
    EXPECT_EQ(GComputerClassBadges.Count(), 45);  // done before the failure
    EXPECT_EQ(GPlayerSprites.Count(), 0);         // being filled: emptied again
    EXPECT_EQ(GComputerSprites.Count(), 0);       // not reached
    // Earlier tests in the same run may have filled these lists, so a count of 0 also asks the
    // load to drop old pictures from lists it never gets to.
    EXPECT_EQ(GUnitPictures.Count(), 0);
    EXPECT_EQ(GPlayerShipParts.Count(), 0);
}

TEST_F(SpritesTest, ASheetTooSmallForItsCellsIsAnError) {
    const std::filesystem::path file = sheets->File("MR_BUM.BMP");
    {
        Hidden away(file);
        // The width is right, but three rows of explosions reach down to y = 127, so the third
        // row, starting at 86, does not fit in 100.
        plat::Bitmap(171, 100).SaveToFile(file.string());
        EXPECT_THROW(LoadGameBitmaps(), plat::FileError);
        // Clears the short sheet away before the end of the block moves the real one back to this
        // name.
        std::filesystem::remove(file);
    }
    // The side views are complete, the explosions are emptied again and the jungle, which comes
    // later, is not begun. The full load below shows that a failure does not hinder the next try.
    EXPECT_EQ(GUnitPictures.Count(), 39);
    EXPECT_EQ(GExplosionImages.Count(), 0);
    EXPECT_EQ(GJungleTiles.Count(), 0);
    LoadGameBitmaps();
    EXPECT_EQ(GExplosionImages.Count(), 12);
}

// The texture sheet stays decoded between set-ups, but a changed or removed
// file is never served from memory.
TEST_F(SpritesTest, TheatreTexturesFollowAChangedSheet) {
    const std::filesystem::path file = sheets->File("MR_TEX.BMP");
    LoadTheatreTextures(2);
    // The second call asks for the same theatre from an unchanged file and must give the same
    // textures as the first.
    LoadTheatreTextures(2);
    ASSERT_EQ(GSeaTextures.Count(), 34);
    // Index 7 is the second of pair 3, at 85 * 3 + 42 = 297, and theatre 2 is the row at y = 43.
    // The changed sheet below marks this very pixel.
    EXPECT_TRUE(IsCell(GSeaTextures, 7, "MR_TEX.BMP", 85 * 3 + 42, 43));

    const auto stamp = std::filesystem::last_write_time(file);
    {
        Hidden away(file);
        plat::Bitmap other(1444, 343, 0x123456u);
        other.SetPixel(85 * 3 + 42, 43, 0x654321u);
        other.SaveToFile(file.string());
        // The new sheet has the same dimensions and is written within moments of the old one, so
        // the time is set five seconds on to make the change visible whatever the file system's
        // time resolution.
        std::filesystem::last_write_time(file, stamp + std::chrono::seconds(5));
        LoadTheatreTextures(2);
        plat::Bitmap got;
        ASSERT_TRUE(GSeaTextures.GetBitmap(7, got));
        // The marked pixel is the corner of the cell and its neighbour has the fill colour, so
        // this shows both that the new file was read and that it was cut at the right place.
        EXPECT_EQ(got.Pixel(0, 0), 0x654321u);
        EXPECT_EQ(got.Pixel(1, 0), 0x123456u);
        std::filesystem::remove(file);
        // A sheet that was decoded a moment ago must not hide the missing file: the load fails and
        // empties the list.
        EXPECT_THROW(LoadTheatreTextures(2), plat::FileError);
        EXPECT_EQ(GSeaTextures.Count(), 0);
    }
    // The original is back with its old modification time, and its pixels must return in place of
    // the replacement's.
    LoadTheatreTextures(2);
    EXPECT_TRUE(IsCell(GSeaTextures, 7, "MR_TEX.BMP", 85 * 3 + 42, 43));
}
