// The fleet list's two pages read off the screen: the class boxes with their
// caps, the transporters' box that keeps every icon on the screen, and the
// destroyed units of both sides.
#include <gtest/gtest.h>

#include "screens_purchase_fixture.h"

namespace {

class FleetListTest : public BattleScreensTest {
protected:
    void SetUp() override {
        BattleScreensTest::SetUp();
        GPlayerNation = naUSA;
        GComputerNation = naJapan;
        KillAllPlayerUnits();
        GNOBROD = 0;
        ResetLosses();
    }
    plat::Bitmap Render(int page) {
        GFleetScreenMode = static_cast<std::uint8_t>(page);
        F90_FLOTA->Show();
        F90_FLOTA->Invalidate();
        plat::App().ProcessMessages();
        return plat::App().Screen();
    }
    // Every pixel where a and b differ lies inside r.
    static bool DiffersOnlyInside(const plat::Bitmap& a, const plat::Bitmap& b, const plat::Rect& r) {
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.Pixel(x, y) != b.Pixel(x, y) && !r.Contains(x, y)) return false;
        return true;
    }
    static bool Same(const plat::Bitmap& a, const plat::Bitmap& b) {
        return DiffersOnlyInside(a, b, plat::Rect{});
    }
};

TEST_F(FleetListTest, FullBoxesTakeNoMoreIcons) {
    struct Case {
        int type;
        int capacity;
    };
    for (const Case c : {Case{50, 15}, Case{63, 15}, Case{70, 15}, Case{40, 15}, Case{20, 15}, Case{10, 15},
                         Case{80, 8}}) {
        SCOPED_TRACE(c.type);
        KillAllPlayerUnits();
        GNOBROD = 0;
        FillSlots(1, c.capacity - 1, c.type);
        const plat::Bitmap short1 = Render(1);
        FillSlots(1, c.capacity, c.type);
        const plat::Bitmap full = Render(1);
        FillSlots(1, c.capacity + 1, c.type);
        const plat::Bitmap over = Render(1);
        EXPECT_FALSE(Same(short1, full));
        EXPECT_TRUE(Same(full, over));
    }
}

TEST_F(FleetListTest, EveryTransporterStaysInItsBoxOnTheScreen) {
    const plat::Rect box{420, 547, 420 + 8 * 42, 547 + 42};
    const plat::Bitmap empty = Render(1);
    FillSlots(1, 8, 93);
    const plat::Bitmap eight = Render(1);
    EXPECT_TRUE(DiffersOnlyInside(empty, eight, box));
    for (int n : {9, 17, 40, 89}) {
        SCOPED_TRACE(n);
        KillAllPlayerUnits();
        GNOBROD = 0;
        FillSlots(1, n, n % 2 ? 2 : 93);
        const plat::Bitmap more = Render(1);
        EXPECT_FALSE(Same(eight, more));
        EXPECT_TRUE(DiffersOnlyInside(empty, more, box));
    }
    // The last of 17 icons shows: the box's right part is drawn on.
    KillAllPlayerUnits();
    FillSlots(1, 16, 93);
    const plat::Bitmap sixteen = Render(1);
    FillSlots(1, 17, 93);
    EXPECT_FALSE(Same(sixteen, Render(1)));
}

TEST_F(FleetListTest, LossesOfBothSidesTakeTheirClassRows) {
    const plat::Bitmap none = Render(2);
    auto add = [](int type, int side) {
        const int n = LossCount() + 1;
        GLosses[n] = TLossRec{static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(side)};
        GLosses[0].UnitType = static_cast<std::uint8_t>(n);
    };
    add(40, 1);
    add(40, 1);
    add(53, 2);
    add(93, 2);
    const plat::Bitmap some = Render(2);
    EXPECT_FALSE(Same(none, some));
    // Icons on a blue tile: the player's two destroyers in row 7, the
    // computer's cruiser over two cells of row 5 and its auxiliary in row 12.
    auto blueAt = [&](int x, int y) { return some.Pixel(x, y) == plat::clBlue; };
    EXPECT_TRUE(blueAt(102, 310 + 22 * 6));
    EXPECT_TRUE(blueAt(123, 310 + 22 * 6));
    EXPECT_FALSE(blueAt(144, 310 + 22 * 6));
    EXPECT_TRUE(blueAt(500, 310 + 22 * 4));
    EXPECT_TRUE(blueAt(500, 310 + 22 * 4 + 21));
    EXPECT_TRUE(blueAt(500, 310 + 22 * 11));
    // The count boxes are black on both sides.
    EXPECT_EQ(some.Pixel(50, 570), plat::clBlack);
    EXPECT_EQ(some.Pixel(450, 570), plat::clBlack);
}

}  // namespace
