// The purchase window driven by input events: buying and giving back every
// kind of unit, the refusals, the bought-unit pictures and FINISH.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "data/air_placement_list.h"
#include "data/unit_creation.h"
#include "game_dir_fixture.h"
#include "rules/combat.h"
#include "rules/contacts.h"
#include "screens/briefing.h"
#include "screens_purchase_fixture.h"

namespace {

// Drives the purchase window with posted clicks and keys over the first shipped mission and
// compares points, counts, pictures, live units and refusals with what a player should get. A test
// sets the globals it depends on, opens the window, buys or removes by unit type, and usually
// presses FINISH. Points are taken at the moment of buying, but the units come into being only at
// FINISH, so many tests note the live units beforehand and compare differences. Refusals arrive in
// two ways, as numbered messages in ModalHooks and as texts in boxes. Aircraft wait off the map
// after FINISH and are placed by further presses in the battle window.
class PurchaseWindowTest : public BattleScreensTest {
protected:
    void SetUp() override {
        BattleScreensTest::SetUp();
        StartMission();
    }
    // Returns once the posted click and the work it caused are done, so a test can check the
    // outcome on its next line.
    void Finish() {
        ClickOn(F6_KUPI->BTfinish);
        RunPosted();
    }
    // FINISH with the pictures there and the ship-name files not.
    void FinishWithoutNameFiles() {
        // The folder lives only as long as this method, so a later Finish finds the name files
        // again.
        TempGameDir noNames;
        std::filesystem::create_directory_symlink(std::string(TALLORN_GAME_DIR) + "/BMP", noNames.Root() / "BMP");
        Finish();
    }

    // X is 0 for a unit that is not on the map, so these are the bought aircraft still to be
    // placed.
    static int WaitingAircraft() {
        int n = 0;
        for (int i = 1; i <= 100; ++i) {
            const TUnitRec& u = GUnits[PlayerUnitBase + i];
            if (u.Alive != 0 && u.X == 0 && IsAircraftType(u.TIP)) ++n;
        }
        return n;
    }

    // Clear land by the first port, where aircraft may be put.
    static std::vector<std::pair<int, int>> LandByThePort() {
        std::vector<std::pair<int, int>> cells;
        for (int y = 1; y <= GMapSizeY; ++y)
            for (int x = 1; x <= GMapSizeX; ++x) {
                // Cells from PlayerUnitBase up hold a unit's number and are taken. The rest must
                // lie within 3 cells of port 1 both ways, a square of 7 by 7.
                if (GMap(x, y) >= PlayerUnitBase || std::abs(x - GPorts[1].X) > 3 || std::abs(y - GPorts[1].Y) > 3)
                    continue;
                // DecodeMapCell leaves its answer in the shared GCellInfo, so it has to run for
                // this very cell before Land is read.
                DecodeMapCell(x, y);
                if (GCellInfo.Land != 0) cells.emplace_back(x, y);
            }
        return cells;
    }

    // Picks the first waiting aircraft the list shows and presses a cell of
    // clear land by the port, as a player would.
    void PlaceOneAircraft() {
        // Works in two presses, one on the list and one on the map, with the loop run after each,
        // since the second press depends on the aircraft the first one picked.
        const plat::Point list = battle->PBAVION.ScreenOrigin();
        int shown = 0;
        for (int r = 1; r <= TAirPlacementList::kRowsPerPage && shown == 0; ++r)
            if (GAirList.WaitingAt(r) != 0) shown = r;
        ASSERT_GT(shown, 0) << "no waiting aircraft on the list";
        // List rows are 23 pixels high: row 1 is pressed 10 pixels down, row 3 at 56.
        plat::App().PostClick(list.x + 60, list.y + 23 * (shown - 1) + 10);
        RunAll();
        ASSERT_NE(GAirPicked, 0) << "the list took no press";
        // Kept now, because the checks after the second press need to know which unit was put
        // down.
        const std::uint16_t picked = GAirPicked;
        const std::vector<std::pair<int, int>> cells = LandByThePort();
        ASSERT_FALSE(cells.empty()) << "no clear land by the port";
        const auto [x, y] = cells.front();
        // Scrolls so the cell is well inside the view, held to the map's limits. For x = 20 and
        // enough map to the right the origin is 13; for x = 3 it would be -4 and becomes 0.
        GScrollX = std::clamp(x - 7, 0, MaxViewOrigin(GMapSizeX, ViewCellsX));
        GScrollY = std::clamp(y - 7, 0, MaxViewOrigin(GMapSizeY, ViewCellsY));
        const plat::Point o = battle->EKR.ScreenOrigin();
        // Map cells count from 1 and the view starts after the scroll origin, hence the - 1; half
        // a tile more hits the cell's middle.
        plat::App().PostClick(o.x + (x - GScrollX - 1) * TileSize + TileSize / 2,
                              o.y + (y - GScrollY - 1) * TileSize + TileSize / 2);
        RunAll();
        EXPECT_EQ(GMap(x, y), picked) << x << "," << y;
        EXPECT_EQ(GUnits[picked].X, x);
    }
};

TEST_F(PurchaseWindowTest, EveryKindOfUnitCostsItsPriceShowsItsPicturesAndComesBackOnRemove) {
    GPlayerPP = 5000;
    OwnPort(true);
    OpenPurchase();
    EXPECT_EQ(F6_KUPI->LbLOVA.Caption(), "5000");
    const int kinds[] = {20, 40, 10, 50, 90, 60, 80, 70};
    for (int t : kinds) {
        SCOPED_TRACE(t);
        const int before = GPlayerPP;
        Buy(t);
        EXPECT_EQ(F6_KUPI->DG1.Row(), UnitTypeToPurchaseRow(static_cast<std::uint8_t>(t)));
        EXPECT_EQ(GPlayerPP, before - GUnitTypes[t].Price);
        EXPECT_EQ(F6_KUPI->LbLOVA.Caption(), std::to_string(GPlayerPP));
        EXPECT_EQ(Count(t), 1);
        const int row = GUnitTypes[t].SpriteRow;
        if (IsTwoCellType(t)) {
            EXPECT_EQ(Icon(1, t), 8 * (row + 1));  // the stern first
            EXPECT_EQ(Icon(2, t), 8 * row);
        } else {
            // A one-cell unit uses a single picture slot, so the second must still be empty.
            EXPECT_EQ(Icon(1, t), 8 * row);
            EXPECT_EQ(Icon(2, t), kNoIcon);
        }
    }
    EXPECT_TRUE(ModalHooks().messages.empty());
    EXPECT_TRUE(boxes.empty());

    // REMOVE gives the points back; with nothing left in the row it does nothing.
    for (int t : {40, 50}) {
        const int before = GPlayerPP;
        // Two presses for one bought unit: the second finds nothing and may not pay out again.
        PostRemove(t, 2);
        RunPosted();
        EXPECT_EQ(GPlayerPP, before + GUnitTypes[t].Price);
        EXPECT_EQ(Count(t), 0);
        EXPECT_EQ(Icon(1, t), kNoIcon);
        EXPECT_EQ(Icon(2, t), kNoIcon);
    }

    // The mission's own fleet may hold the same types, so the counts before FINISH are the base
    // for the comparison.
    int live[110] = {};
    for (int t : kinds) live[t] = LivePlayerUnits(t);
    const int pp = GPlayerPP;
    // Switched off so that the check below proves that FINISH turned it on.
    Form1->TMavion.SetEnabled(false);
    Finish();
    EXPECT_FALSE(F6_KUPI->Visible());
    // The price was paid at each purchase; FINISH takes nothing more.
    EXPECT_EQ(GPlayerPP, pp);
    for (int t : kinds) {
        SCOPED_TRACE(t);
        // Types 40 and 50 were given back above, so FINISH must not create them.
        const int bought = (t == 40 || t == 50) ? 0 : 1;
        EXPECT_EQ(LivePlayerUnits(t), live[t] + bought);
    }
    // The aircraft waits off the map for the placement list; the ships stand in the home zone.
    bool sawAircraft = false;
    for (int i = 1; i <= GNOBROD; ++i) {
        const TUnitRec& u = GUnits[PlayerUnitBase + i];
        if (u.Alive == 0) continue;
        if (IsAircraftType(u.TIP)) {
            sawAircraft = sawAircraft || u.X == 0;
        } else {
            ASSERT_NE(u.X, 0) << "slot " << i;
            // The map and the unit must agree: the cell at the ship's position holds that ship's
            // number.
            EXPECT_EQ(GMap(u.X, u.Y), PlayerUnitBase + i);
        }
    }
    EXPECT_TRUE(sawAircraft);
    EXPECT_EQ(GAirPlacement, 1);
    EXPECT_TRUE(Form1->TMavion.Enabled());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PurchaseWindowTest, TheBriefingsPurchaseButtonOpensTheWindowAndFinishGoesBack) {
    ASSERT_EQ(GVREME, 0);
    GPlayerPP = 400;
    F08_UVOD->Show();
    plat::App().ProcessMessages();
    ASSERT_TRUE(F08_UVOD->SBTproduct.Visible());
    // The purchase button opens a modal window with its own loop. RunSteps posts each step into
    // whichever loop is running, so the later steps still run while the window is open.
    RunSteps({
        [&] { ClickOn(F08_UVOD->SBTproduct); },
        [&] {
            EXPECT_FALSE(F08_UVOD->Visible());
            EXPECT_TRUE(F6_KUPI->Visible());
            EXPECT_EQ(plat::App().TopForm(), F6_KUPI);
            PostBuy(40, 2);
        },
        [&] { ClickOn(F6_KUPI->BTfinish); },
    });
    EXPECT_FALSE(F6_KUPI->Visible());
    EXPECT_TRUE(F08_UVOD->Visible());
    EXPECT_EQ(plat::App().TopForm(), F08_UVOD);
    // Two units of type 40 stay paid for after the return to the briefing.
    EXPECT_EQ(GPlayerPP, 400 - 2 * GUnitTypes[40].Price);
}

// The same purchase is abandoned three times, each time from another window and by another way of
// closing. Afterwards the points, the count, the tag and the live units have to be as they were,
// and the window it came from must be on top again.
TEST_F(PurchaseWindowTest, ClosingTheWindowGivesThePointsBackAndReturnsWhereItCameFrom) {
    ASSERT_EQ(GVREME, 0);
    GPlayerPP = 400;
    const int destroyers = LivePlayerUnits(40);
    auto buyTwo = [&] {
        ASSERT_TRUE(F6_KUPI->Visible());
        PostBuy(40, 2);
        // Posted behind the clicks, so it looks at the points after both purchases and before the
        // next step closes the window.
        plat::App().PostCall([] { EXPECT_EQ(GPlayerPP, 400 - 2 * GUnitTypes[40].Price); });
    };
    auto backIn = [&](plat::Form* from) {
        EXPECT_FALSE(F6_KUPI->Visible());
        EXPECT_TRUE(from->Visible());
        EXPECT_EQ(plat::App().TopForm(), from);
        EXPECT_EQ(F6_KUPI->tag, 0);
        EXPECT_EQ(GPlayerPP, 400);
        EXPECT_EQ(Count(40), 0);
        EXPECT_EQ(LivePlayerUnits(40), destroyers);
    };
    {
        SCOPED_TRACE("the briefing, the desktop's close request");
        F08_UVOD->Show();
        plat::App().ProcessMessages();
        RunSteps({
            [&] { ClickOn(F08_UVOD->SBTproduct); },
            buyTwo,
            [&] { plat::App().PostCloseRequest(); },
            [&] { backIn(F08_UVOD); },
        });
        F08_UVOD->Hide();
    }
    OpenBattleWindow();
    // Activating the battle window has started turn 1, so the two visits that follow happen during
    // the battle.
    ASSERT_EQ(GVREME, 1);
    {
        SCOPED_TRACE("the battle window, Alt+F4");
        RunSteps({
            [&] { ClickOn(battle->sbtBuy); },
            buyTwo,
            [&] { plat::App().PostKey(plat::key::F4, plat::ssAlt); },
            [&] { backIn(battle); },
        });
        // The keys closed only the purchase window; the battle goes on.
        EXPECT_EQ(GMissionOver, 0);
    }
    {
        SCOPED_TRACE("the headquarters, the window's close box");
        RunSteps({
            [&] { ClickOn(battle->btHQ); },
            [&] { ClickOn(F95_HQ->btBUY); },
            buyTwo,
            [&] { plat::App().PostCloseRequest(F6_KUPI); },
            [&] {
                backIn(F95_HQ);
                // The headquarters is still open at this point and has to be left for the battle
                // window to be checked below.
                ClickOn(F95_HQ->btRETURN);
            },
        });
        EXPECT_TRUE(battle->Visible());
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(plat::App().errorLog.empty());
}

TEST_F(PurchaseWindowTest, SeventyFivePointsBuyOneLightCruiserAndNoMore) {
    GPlayerPP = 75;
    OpenPurchase();
    Buy(50, 2);
    EXPECT_EQ(GPlayerPP, 0);
    EXPECT_EQ(Count(50), 1);
    // The first cruiser costs the full 75 points; the second press is refused with one message,
    // and the points stay at 0.
    EXPECT_EQ(ModalHooks().messages, std::vector<std::uint16_t>{57});
    EXPECT_EQ(F6_KUPI->LbLOVA.Caption(), "0");
}

TEST_F(PurchaseWindowTest, RestrictionsRefuseTheirClassesOnly) {
    struct Case {
        int restriction;
        int type;
        std::uint16_t message;  // 0: accepted
    };
    // Code 1 refuses both types tried, 2 refuses type 10, 3 refuses type 80, and 4 refuses 70 and
    // 84 but not 60. Codes 0 and 7 refuse nothing here.
    const Case cases[] = {
        {1, 40, 251}, {1, 80, 251}, {2, 10, 252}, {2, 40, 0},   {3, 80, 253}, {3, 70, 0},
        {3, 10, 0},   {4, 70, 254}, {4, 84, 254}, {4, 60, 0},   {0, 80, 0},   {7, 10, 0},
    };
    // Without a port of the player's, aircraft would be refused for that reason, and the cases
    // would not show the restriction.
    OwnPort(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.restriction) + " / " + std::to_string(c.type));
        // The window is hidden first so that OpenPurchase shows it anew under this case's
        // restriction.
        F6_KUPI->Hide();
        GPlayerPP = 1000;
        GScenario.PurchaseRestriction = static_cast<std::uint8_t>(c.restriction);
        ModalHooks().messages.clear();
        OpenPurchase();
        Buy(c.type);
        if (c.message == 0) {
            EXPECT_TRUE(ModalHooks().messages.empty());
            EXPECT_EQ(Count(c.type), 1);
            EXPECT_EQ(GPlayerPP, 1000 - GUnitTypes[c.type].Price);
        } else {
            EXPECT_EQ(ModalHooks().messages, std::vector<std::uint16_t>{c.message});
            EXPECT_EQ(Count(c.type), 0);
            EXPECT_EQ(GPlayerPP, 1000);
        }
    }
}

TEST_F(PurchaseWindowTest, RestrictionLinesFollowTheScenario) {
    GScenario.PurchaseRestriction = 3;
    OpenPurchase();
    EXPECT_EQ(F6_KUPI->lbREST1.Caption(), "No airfields on islands:");
    EXPECT_EQ(F6_KUPI->lbREST2.Caption(), "Planes can not operate.");
    F6_KUPI->Hide();
    // Restriction 3 is still set; the name alone switches the lines.
    GScenario.Name = "FREE HUNT 1";
    OpenPurchase();
    EXPECT_EQ(F6_KUPI->lbREST1.Caption(), "");
    EXPECT_EQ(F6_KUPI->lbREST2.Caption(), "MAJOR VICTORY DISABLED IN FREE HUNT MISSIONS");
}

TEST_F(PurchaseWindowTest, AircraftNeedAPortThePlayerHoldsNow) {
    GPlayerPP = 1000;
    ASSERT_GE(PortCount(), 1);
    OwnPort(false);
    OpenPurchase();
    Buy(80);
    EXPECT_EQ(ModalHooks().messages, std::vector<std::uint16_t>{255});
    EXPECT_EQ(Count(80), 0);
    // The last port rather than the first, and with the window still open: the owner is looked up
    // at the purchase, not when the window opens.
    GPorts[PortCount()].Owner = 1;  // a port taken in the battle counts
    Buy(80);
    EXPECT_EQ(Count(80), 1);
    // Still the one message of the first try.
    EXPECT_EQ(ModalHooks().messages.size(), 1u);
}

TEST_F(PurchaseWindowTest, PerTypeLimitsCountLiveUnitsAndTheList) {
    KillAllPlayerUnits();
    GNOBROD = 0;
    FillSlots(1, 13, 63);
    GPlayerPP = 10000;
    OpenPurchase();
    Buy(63, 2);
    // 13 live units and one on the list make 14, and there the second press is refused.
    EXPECT_EQ(Count(63), 1);
    EXPECT_EQ(boxes, std::vector<std::string>{"YOU CANT HAVE MORE UNITS OF THIS TYPE."});
    boxes.clear();
    Buy(40, 21);
    // No unit of type 40 is alive, so the list alone reaches the limit: 20 are taken and the 21st
    // press is refused.
    EXPECT_EQ(Count(40), 20);
    EXPECT_EQ(boxes, std::vector<std::string>{"YOU CANT HAVE MORE UNITS OF THIS TYPE."});
    EXPECT_EQ(GPlayerPP, 10000 - GUnitTypes[63].Price - 20 * GUnitTypes[40].Price);
    for (int s = 1; s <= 20; ++s) EXPECT_EQ(Icon(s, 40), 8 * GUnitTypes[40].SpriteRow) << s;
}

TEST_F(PurchaseWindowTest, FourteenTwoCellShipsKeepTwentyEightPictures) {
    KillAllPlayerUnits();
    GNOBROD = 0;
    GPlayerPP = 10000;
    OpenPurchase();
    Buy(50, 15);
    EXPECT_EQ(Count(50), 14);
    EXPECT_EQ(boxes, std::vector<std::string>{"YOU CANT HAVE MORE UNITS OF THIS TYPE."});
    EXPECT_TRUE(plat::App().errorLog.empty());
    const int row = GUnitTypes[50].SpriteRow;
    // Ship k fills two slots in a row, stern first: k = 0 takes slots 1 and 2, k = 13 takes 27 and
    // 28.
    for (int k = 0; k < 14; ++k) {
        EXPECT_EQ(Icon(2 * k + 1, 50), 8 * (row + 1));
        EXPECT_EQ(Icon(2 * k + 2, 50), 8 * row);
    }
    // Every picture has its column, and giving them all back empties them again.
    EXPECT_EQ(F6_KUPI->DG1.ColCount(), 8 + kBoughtIconSlots);
    PostRemove(50, 14);
    RunPosted();
    EXPECT_EQ(GPlayerPP, 10000);
    for (int s = 1; s <= kBoughtIconSlots; ++s) EXPECT_EQ(Icon(s, 50), kNoIcon);
    EXPECT_TRUE(plat::App().errorLog.empty());
}

TEST_F(PurchaseWindowTest, TheGridsBarScrollsRightToThePicturesBeyondItsEdge) {
    KillAllPlayerUnits();
    GNOBROD = 0;
    GPlayerPP = 10000;
    OpenPurchase();
    Buy(40, 8);
    ASSERT_EQ(Count(40), 8);
    plat::DrawGrid& g = F6_KUPI->DG1;
    const int row = UnitTypeToPurchaseRow(40);
    ASSERT_TRUE(g.HasHorzScrollBar());
    EXPECT_EQ(g.LeftCol(), 0);
    // A point of the eighth picture that stands out from the picked row.
    plat::Bitmap pic(42, 42, plat::clFuchsia);
    // Drawn on a fuchsia ground, so that pixels the sprite leaves alone can be told from its own.
    GPlayerSprites.Draw(pic.Canvas(), 0, 0, Icon(8, 40));
    int dx = -1, dy = -1;
    for (int y = 0; y < 42 && dx < 0; ++y)
        for (int x = 20; x < 42 && dx < 0; ++x) {
            // Looks for a pixel that is neither ground nor one of the two colours ruled out here.
            // The search starts at x = 20, towards the right of the picture, because the point
            // must first lie behind the bar.
            const plat::Color p = pic.Pixel(x, y);
            if (y != 32 && p != plat::clFuchsia && p != plat::clHighlight && p != plat::clGray) dx = x, dy = y;
        }
    ASSERT_GE(dx, 0);
    const int inner = g.Width() - 2 - 16;  // beside the vertical bar
    const plat::Point o = g.ScreenOrigin();
    // Slot 1 is in column 8, so slot s is in column 7 + s and the eighth in column 15.
    const int eighth = 8 + 7;  // the column of the eighth slot
    const plat::Rect cut = g.CellRect(eighth, row);
    ASSERT_FALSE(cut.Empty());
    EXPECT_GT(cut.left + dx, inner);  // hidden under the bar
    // One click on the bar's right arrow brings it in whole, and the row stays picked.
    plat::App().PostClick(o.x + g.Width() - 2 - 16 - 8, o.y + g.Height() - 10);
    RunPosted();
    EXPECT_EQ(g.LeftCol(), 1);
    EXPECT_EQ(g.Row(), row);
    const plat::Rect shown = g.CellRect(eighth, row);
    ASSERT_FALSE(shown.Empty());
    // Scrolling by one column moves the rest left by 120 pixels, the width of the column that went
    // out of view.
    EXPECT_EQ(shown.left, cut.left - 120);
    EXPECT_LE(shown.right, inner);
    EXPECT_EQ(plat::App().ScreenPixel(o.x + shown.left + dx, o.y + shown.top + dy), pic.Pixel(dx, dy));
    // The track takes it to the last slots; a new visit shows the types again.
    for (int k = 0; k < 4; ++k) plat::App().PostClick(o.x + g.Width() - 2 - 16 - 30, o.y + g.Height() - 10);
    RunPosted();
    // The scroll stops with the last 18 columns in view, even if a click is left over.
    EXPECT_EQ(g.LeftCol(), g.ColCount() - 18);
    EXPECT_FALSE(g.CellRect(g.ColCount() - 1, row).Empty());
    EXPECT_LE(g.CellRect(g.ColCount() - 1, row).right, inner);
    Finish();
    OpenPurchase();
    // Leaving and opening again puts the grid back to its first column.
    EXPECT_EQ(g.LeftCol(), 0);
    EXPECT_EQ(g.CellRect(0, 1).left, 2);
}

TEST_F(PurchaseWindowTest, TheTypePanelShowsNoFigureForAZeroValue) {
    // The light auxiliary has no fire, four armour and four speed.
    ASSERT_EQ(GUnitTypes[90].Fire, 0);
    ASSERT_GT(GUnitTypes[90].Armour, 0);
    OpenPurchase();
    PostSelectRow(UnitTypeToPurchaseRow(90));
    RunPosted();
    // The checks read pixels from the screen, so the new panel has to be painted first.
    plat::App().Present();
    const plat::Point o = F6_KUPI->pbISPIS.ScreenOrigin();
    // The figure's place left of each row's squares: yellow and black only where a figure is.
    auto figurePixels = [&](int row) {
        // The rows are 15 pixels apart: row 1 is centred on 75, row 2 on 90, row 3 on 105.
        const int y = 75 + 15 * (row - 1);
        int n = 0;
        for (int py = y - 7; py <= y + 8; ++py)
            for (int px = 56; px <= 73; ++px) {
                const plat::Color c = plat::App().ScreenPixel(o.x + px, o.y + py);
                if (c == plat::clYellow || c == plat::clBlack) ++n;
            }
        return n;
    };
    EXPECT_EQ(figurePixels(1), 0) << "FIRE 0";
    EXPECT_GT(figurePixels(2), 0) << "ARMOR";
    EXPECT_GT(figurePixels(3), 0) << "SPEED";
    // The ten empty squares of the FIRE row are there.
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(plat::App().ScreenPixel(o.x + 70 + 7 * k, o.y + 77), plat::clSilver) << k;
}

TEST_F(PurchaseWindowTest, RemoveGivesBackOnlyWhatThisVisitBought) {
    GPlayerPP = 500;
    ASSERT_GT(LivePlayerUnits(), 0);
    // A type taken from the mission's own fleet: such units count as live but were not bought in
    // this visit, so REMOVE leaves them and the points alone.
    const int type = GUnits[PlayerUnitBase + 1].TIP;
    OpenPurchase();
    PostRemove(type);
    RunPosted();
    EXPECT_EQ(GPlayerPP, 500);
    EXPECT_EQ(Count(type), 0);
}

TEST_F(PurchaseWindowTest, NoSlotLeftRefusesBeforeAnyPointIsSpent) {
    KillAllPlayerUnits();
    GNOBROD = 0;
    // Leaves a single slot free. The first purchase takes it and the second is refused, with only
    // one price paid.
    FillSlots(1, kPlayerBowSlots - 1, 40);
    GPlayerPP = 1000;
    OpenPurchase();
    Buy(20, 2);
    EXPECT_EQ(Count(20), 1);
    EXPECT_EQ(GPlayerPP, 1000 - GUnitTypes[20].Price);
    EXPECT_EQ(boxes, std::vector<std::string>{"YOU CANT HAVE MORE UNITS."});
}

TEST_F(PurchaseWindowTest, NoSeaCellLeftRefusesShipsButNotAircraft) {
    for (int x = 1; x <= GMapSizeX; ++x)
        for (int y = 1; y <= GMapSizeY; ++y)
            if (GMap(x, y) < PlayerUnitBase) GMap(x, y) = 37000;
    DecodeMapCell(1, 1);
    // Confirms that the value written into the free cells really reads as land; otherwise the test
    // would prove nothing.
    ASSERT_NE(GCellInfo.Land, 0);
    OwnPort(true);
    GPlayerPP = 1000;
    OpenPurchase();
    Buy(40);
    Buy(80);
    EXPECT_EQ(Count(40), 0);
    // An aircraft waits off the map, so it needs no sea cell.
    EXPECT_EQ(Count(80), 1);
    EXPECT_EQ(GPlayerPP, 1000 - GUnitTypes[80].Price);
    EXPECT_EQ(boxes, std::vector<std::string>{"NO ROOM AT SEA FOR MORE SHIPS."});
}

TEST_F(PurchaseWindowTest, ATwoCellShipIsNotSoldWhereNoTwoFreeCellsLieSideBySide) {
    // Every other free sea cell becomes land: room for many one-cell ships, none for a cruiser.
    for (int x = 1; x <= GMapSizeX; ++x)
        for (int y = 1; y <= GMapSizeY; ++y)
            if (GMap(x, y) < PlayerUnitBase && (x + y) % 2 == 1) GMap(x, y) = 37000;
    GPlayerPP = 1000;
    const int cruisers = LivePlayerUnits(50);
    OpenPurchase();
    for (int t : {50, 63, 70}) {
        SCOPED_TRACE(t);
        boxes.clear();
        Buy(t);
        EXPECT_EQ(Count(t), 0);
        EXPECT_EQ(GPlayerPP, 1000);
        EXPECT_EQ(boxes, std::vector<std::string>{"NO ROOM AT SEA FOR MORE SHIPS."});
    }
    boxes.clear();
    Buy(40, 2);
    EXPECT_EQ(Count(40), 2);
    EXPECT_TRUE(boxes.empty());
    Finish();
    EXPECT_FALSE(F6_KUPI->Visible());
    EXPECT_EQ(GPlayerPP, 1000 - 2 * GUnitTypes[40].Price);
    // FINISH must not bring out a cruiser that was refused.
    EXPECT_EQ(LivePlayerUnits(50), cruisers);
}

TEST_F(PurchaseWindowTest, NothingIsSoldWhileAUnitWaitsForItsFireTargets) {
    // A player unit that has spotted a visible enemy waits for the player's fire.
    std::uint16_t scanner = 0;
    // Needs a unit with fire left, because a unit without any would not make the player wait.
    for (int i = 1; i <= GNOBROD && scanner == 0; ++i)
        if (GUnits[PlayerUnitBase + i].Alive != 0 && GUnits[PlayerUnitBase + i].PALJBA > 0)
            scanner = static_cast<std::uint16_t>(PlayerUnitBase + i);
    ASSERT_NE(scanner, 0);
    const std::uint16_t enemy = ComputerUnitBase + 1;
    ASSERT_NE(GUnits[enemy].X, 0);
    GUnits[enemy].VID = 1;
    // Entry 0 holds the number of targets, and the targets follow from entry 1.
    AODSTREL[0] = 1;
    AODSTREL[1] = enemy;
    GPlayerPP = 1000;
    OpenPurchase();
    bool waited = false;
    // The battle window's wait runs the loop: the clicks come while it waits.
    plat::App().PostCall([&] { ResolveContacts(scanner); });
    // ResolveContacts doesn't return while it waits but runs the loop itself. This call and the
    // clicks posted after it are therefore handled in the middle of the wait.
    plat::App().PostCall([&] { waited = IsFireTargetWaitActive(); });
    PostBuy(40);
    // With no fire left the wait ends; without this step RunAll would not come to its end.
    plat::App().PostCall([&] { GUnits[scanner].PALJBA = 0; });
    RunAll();
    EXPECT_TRUE(waited);
    EXPECT_FALSE(IsFireTargetWaitActive());
    EXPECT_EQ(Count(40), 0);
    EXPECT_EQ(GPlayerPP, 1000);
    EXPECT_EQ(boxes, std::vector<std::string>{"FIRE AT THE SPOTTED ENEMY FIRST."});
    // The same purchase goes through once the wait is over.
    Buy(40);
    EXPECT_EQ(Count(40), 1);
}

TEST_F(PurchaseWindowTest, FinishLetsThePlayerLeaveUnlessABuyIsPossibleAndNeeded) {
    struct Case {
        const char* what;
        int liveSlot;  // 0: none alive
        int points;
        int restriction;
        bool stays;
    };
    // The window stays open in just one case: no unit alive, points to spend, and purchases
    // allowed. The slots 60 and 89 show that a live unit counts wherever it stands in the list.
    const Case cases[] = {
        {"no units, no points", 0, 0, 0, false},
        {"no units, points", 0, 500, 0, true},
        {"no units, purchases forbidden", 0, 500, 1, false},
        {"a unit in slot 60", 60, 500, 0, false},
        {"a unit in slot 89", 89, 500, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        F6_KUPI->Hide();
        KillAllPlayerUnits();
        GNOBROD = 0;
        if (c.liveSlot != 0) FillSlots(c.liveSlot, c.liveSlot, 40);
        GPlayerPP = c.points;
        GScenario.PurchaseRestriction = static_cast<std::uint8_t>(c.restriction);
        boxes.clear();
        OpenPurchase();
        Finish();
        EXPECT_EQ(F6_KUPI->Visible(), c.stays);
        EXPECT_EQ(boxes.size(), c.stays ? 1u : 0u);
        if (c.stays) {
            EXPECT_EQ(boxes[0], "YOU MUST BUY SOMETHING.");
        }
    }
}

TEST_F(PurchaseWindowTest, AircraftBoughtInTheBattleWaitOffTheMapForThePlacementPrompt) {
    OpenBattleWindow();
    ASSERT_EQ(GVREME, 1);
    // Opening the battle may have recorded messages already; cleared, the list shows only what the
    // purchase brings.
    ModalHooks().messages.clear();
    OwnPort(true);
    GPlayerPP = 2000;
    const int aircraft = LivePlayerUnits(81);
    ClickOn(battle->sbtBuy);
    RunPosted();
    ASSERT_TRUE(F6_KUPI->Visible());
    // The tag tells the window where it was opened from, and FINISH must set it back to 0.
    EXPECT_EQ(F6_KUPI->tag, kPurchaseFromBattle);
    Buy(81, 2);
    Finish();
    EXPECT_FALSE(F6_KUPI->Visible());
    EXPECT_EQ(F6_KUPI->tag, 0);
    EXPECT_TRUE(battle->Visible());
    EXPECT_EQ(plat::App().ActiveForm(), battle);
    EXPECT_EQ(LivePlayerUnits(81), aircraft + 2);
    EXPECT_EQ(GAirPlacement, 1);
    int offMap = 0;
    for (int i = 1; i <= GNOBROD; ++i) {
        const TUnitRec& u = GUnits[PlayerUnitBase + i];
        if (u.Alive != 0 && u.TIP == 81 && u.X == 0) ++offMap;
    }
    EXPECT_EQ(offMap, 2);
    int air = 0;
    for (int t = 80; t <= 89; ++t) air += LivePlayerUnits(t);
    // The shared aircraft count has to match the live units of types 80 to 89, the new ones
    // included.
    EXPECT_EQ(GNOAVION, air);
    // Back in the battle, the placement prompt comes once the window is active.
    clock.Advance(50);
    plat::App().ProcessMessages();
    // Message 52 asks for the placement; 51 comes after the last aircraft is down.
    EXPECT_EQ(ModalHooks().messages, std::vector<std::uint16_t>{52});

    // Each is picked in the placement list and put on clear land by the port.
    for (int k = 0; k < 2 && !HasFatalFailure(); ++k) PlaceOneAircraft();
    EXPECT_EQ(GAirPlacement, 0);
    EXPECT_EQ(ModalHooks().messages.back(), 51);
    EXPECT_TRUE(plat::App().errorLog.empty());
}

TEST_F(PurchaseWindowTest, APurchaseDuringTheAirPlacementKeepsThePhaseOn) {
    OpenBattleWindow();
    ASSERT_EQ(GVREME, 1);
    OwnPort(true);
    struct Case {
        const char* what;
        int type;  // bought in the second visit; 0: nothing
        int waiting;
    };
    // The first visit leaves two aircraft waiting. A second visit with nothing or a ship keeps it
    // at two, one more aircraft makes three.
    const Case cases[] = {
        {"nothing bought", 0, 2},
        {"a ship", 40, 2},
        {"one more aircraft", 81, 3},
    };
    // A case ends with its aircraft all placed, so the next one starts with none waiting.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GPlayerPP = 2000;
        ModalHooks().messages.clear();
        ClickOn(battle->sbtBuy);
        RunPosted();
        Buy(81, 2);
        Finish();
        clock.Advance(50);
        plat::App().ProcessMessages();
        ASSERT_EQ(ModalHooks().messages, std::vector<std::uint16_t>{52});
        // Back to the production button while the two wait to be placed.
        ClickOn(battle->sbtBuy);
        RunPosted();
        ASSERT_TRUE(F6_KUPI->Visible());
        if (c.type != 0) Buy(c.type);
        Finish();
        clock.Advance(50);
        RunAll();
        EXPECT_FALSE(F6_KUPI->Visible());
        EXPECT_EQ(plat::App().ActiveForm(), battle);
        EXPECT_EQ(GAirPlacement, 1);
        EXPECT_EQ(WaitingAircraft(), c.waiting);
        // The look of the placement phase: its list replaces the normal panel and the headquarters
        // button is off. The last checks of the loop expect the reverse.
        EXPECT_TRUE(battle->PBAVION.Visible());
        EXPECT_FALSE(battle->ISPIS.Visible());
        EXPECT_FALSE(battle->btHQ.Enabled());
        // A failed ASSERT inside the helper only leaves the helper, so the loop has to test for it
        // itself.
        for (int k = 0; k < c.waiting && !HasFatalFailure(); ++k) PlaceOneAircraft();
        EXPECT_EQ(WaitingAircraft(), 0);
        EXPECT_EQ(GAirPlacement, 0);
        EXPECT_EQ(ModalHooks().messages.back(), 51);
        EXPECT_TRUE(battle->ISPIS.Visible());
        EXPECT_FALSE(battle->PBAVION.Visible());
        EXPECT_TRUE(battle->btHQ.Enabled());
    }
    EXPECT_TRUE(plat::App().errorLog.empty());
}

TEST_F(PurchaseWindowTest, AFailedNamingGivesBackWhatWasNotCreatedAndIsNotRepeated) {
    GPlayerPP = 1000;
    OpenPurchase();
    Buy(40, 3);
    const int live = LivePlayerUnits(40);
    const int pp = GPlayerPP;
    FinishWithoutNameFiles();
    ASSERT_EQ(plat::App().errorLog.size(), 1u);
    EXPECT_TRUE(F6_KUPI->Visible());
    EXPECT_EQ(F6_KUPI->BTfinish.Caption(), "FINISH");
    // How many units came into being before the naming failed is measured, not assumed. With one
    // made, two prices come back.
    const int made = LivePlayerUnits(40) - live;
    EXPECT_EQ(GPlayerPP, pp + (3 - made) * GUnitTypes[40].Price);
    EXPECT_EQ(Count(40), 0);
    // The list was emptied by the failed try, so pressing FINISH again creates nothing and closes
    // the window.
    Finish();
    EXPECT_EQ(LivePlayerUnits(40), live + made);
    EXPECT_FALSE(F6_KUPI->Visible());
}

TEST_F(PurchaseWindowTest, AFailedFinishGivesEachUnitNotCreatedBackOnce) {
    GPlayerPP = 1000;
    OpenPurchase();
    Buy(50);  // a light cruiser
    Buy(93);  // an auxiliary
    ASSERT_EQ(GPlayerPP, 1000 - GUnitTypes[50].Price - GUnitTypes[93].Price);
    EXPECT_EQ(GPlayerPP, 835);
    // Since the purchase the sea has kept one free cell: no room for the
    // cruiser, which is given back, and room for the auxiliary, whose name
    // file cannot be read.
    int fx = 0, fy = 0;
    for (int y = 1; y <= GMapSizeY; ++y)
        for (int x = 1; x <= GMapSizeX; ++x) {
            if (GMap(x, y) >= PlayerUnitBase) continue;
            DecodeMapCell(x, y);
            // The first sea cell found is kept and the other cells without a unit become land.
            if (GCellInfo.Land == 0 && fx == 0) fx = x, fy = y;
            else GMap(x, y) = 37000;
        }
    ASSERT_NE(fx, 0);
    const int cruisers = LivePlayerUnits(50);
    FinishWithoutNameFiles();
    ASSERT_EQ(plat::App().errorLog.size(), 1u);
    EXPECT_TRUE(F6_KUPI->Visible());
    EXPECT_EQ(LivePlayerUnits(50), cruisers);
    // The cell now holds a unit number: the auxiliary was created although its name could not be
    // read.
    ASSERT_GT(GMap(fx, fy), PlayerUnitBase);
    EXPECT_EQ(GUnits[GMap(fx, fy)].TIP, 93);
    EXPECT_EQ(GPlayerPP, 835 + GUnitTypes[50].Price);
    // Only the cruiser's 75 points return, 835 + 75 = 910. The auxiliary's 90 stay spent, because
    // the unit exists.
    EXPECT_EQ(GPlayerPP, 910);
    EXPECT_EQ(F6_KUPI->LbLOVA.Caption(), "910");
}

TEST_F(PurchaseWindowTest, AMissingPictureShowsOneErrorAndTheWindowGoesOn) {
    TempGameDir empty;
    GPlayerPP = 500;
    OpenPurchase();
    F6_KUPI->Invalidate();
    plat::App().ProcessMessages();
    // The window has been painted more than once by now, yet the missing picture is reported a
    // single time.
    EXPECT_EQ(plat::App().errorLog.size(), 1u);
    Buy(20);
    EXPECT_EQ(Count(20), 1);
    EXPECT_EQ(plat::App().errorLog.size(), 1u);
}

TEST_F(PurchaseWindowTest, EveryRowHasASideViewAndTheRowsMapBothWays) {
    for (int r = 1; r <= PurchaseRows; ++r) {
        const std::uint8_t t = PurchaseRowToUnitType(static_cast<std::uint8_t>(r));
        // Going from row to type and back must end at the same row, or a purchase would be booked
        // under another type.
        EXPECT_EQ(UnitTypeToPurchaseRow(t), r);
        const int pic = GetUnitTypePictureIndex(t);
        EXPECT_GE(pic, 0) << int(t);
        EXPECT_LT(pic, GUnitPictures.Count()) << int(t);
    }
    EXPECT_EQ(GetUnitTypePictureIndex(100), 26);
    // A type without a side view gives -1, which must not be used as a picture index.
    EXPECT_EQ(GetUnitTypePictureIndex(5), -1);
}

}  // namespace
