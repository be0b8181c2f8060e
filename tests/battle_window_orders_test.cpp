// Orders given on the battle window the way a player gives them: mouse events
// posted to the application's queue, headless, with a test clock. The
// battle's records are checked after every event.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_window.h"
#include "battle/calls_to_screens.h"
#include "battle/ship_overlay.h"
#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/ports_zones.h"
#include "data/purchase_rows.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "data/air_placement_list.h"
#include "data/unit_creation.h"
#include "data/unit_types.h"
#include "platform/binary_io.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "battle_window_fixture.h"
#include "platform_ui_fixture.h"
#include "unit_placement.h"
#include "rules/battle_start.h"
#include "rules/combat.h"
#include "rules/contacts.h"
#include "rules/message_state.h"
#include "rules/mission_state.h"
#include "rules/objectives.h"
#include "rules/turn.h"
#include "scripted_player.h"
#include "support/recording_display.h"
#include "support/recording_modals.h"
#include "unit_slots.h"

using plat::App;

namespace {

constexpr std::uint16_t kSea = 100;
constexpr std::uint16_t kLand = 37000;

// Stands in for the message window: it notes the code set at the moment of the call and returns at
// once, so a test can go on without anyone closing a window.
struct RecordingLinks : TBattleWindowLinks {
    std::vector<std::uint16_t> messageCodes;
    void ShowMessageWindowModal() override { messageCodes.push_back(GMessageCode); }
};

// The records of the battle agree with the map, and the window's selection state is whole.
std::vector<std::string> Problems() {
    std::vector<std::string> out;
    auto bad = [&](const std::string& what) {
        if (out.size() < 10) out.push_back(what);
    };
    ForEachUnitSlot([&](int, int i, std::uint16_t id) {
        const TUnitRec& u = GUnits[id];
        const std::string name = "unit " + std::to_string(id);
        if (u.Alive == 0) {
            if (u.X != 0 && OnMap(u.X, u.Y) && GMap(u.X, u.Y) == id) bad(name + " is dead but on the map");
            return;
        }
        if (u.X == 0 && IsAircraftType(u.TIP)) return;  // waits to be placed
        if (!OnMap(u.X, u.Y)) return bad(name + " alive off the map");
        if (GMap(u.X, u.Y) != id) bad(name + "'s cell holds " + std::to_string(GMap(u.X, u.Y)));
        if (IsUnitId(u.POZADINA)) bad(name + " stands on another unit");
        if (u.oklop == 0 || u.oklop > GUnitTypes[u.TIP].Armour) bad(name + " armour " + std::to_string(u.oklop));
        if (IsTwoCellType(u.TIP) && i <= 100) {
            const TUnitRec& s = GUnits[id + 100];
            if (!OnMap(s.X, s.Y) || GMap(s.X, s.Y) != id + 100) bad(name + "'s stern is not on its cell");
        }
    });
    std::set<std::uint16_t> seen;
    for (int x = 1; x <= GMapSizeX; ++x)
        for (int y = 1; y <= GMapSizeY; ++y) {
            const std::uint16_t v = GMap(x, y);
            if (!IsUnitId(v)) continue;
            if (!seen.insert(v).second) bad("unit " + std::to_string(v) + " on two cells");
            const bool stern = (v > PlayerUnitBase + 100 && v <= ComputerUnitBase) || v > ComputerUnitBase + 100;
            if (GUnits[v].X != x || GUnits[v].Y != y || GUnits[stern ? v - 100 : v].Alive != 1)
                bad("cell " + std::to_string(x) + "," + std::to_string(y) + " holds stale " + std::to_string(v));
        }
    if (GInputMode > 2) bad("input mode " + std::to_string(GInputMode));
    if (GGroupList[0] > 49) bad("group of " + std::to_string(GGroupList[0]));
    if (GGroupMode == 0 && GGroupList[0] != 0) bad("a group list without a group");
    if (GMARKobj != 0 && !IsUnitId(GMARKobj)) bad("selected " + std::to_string(GMARKobj));
    if (GRubberBand > 1) bad("band " + std::to_string(GRubberBand));
    return out;
}

// An empty list gives an empty string, which the callers take to mean that no problem was found.
std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& l : v) s += l + "\n";
    return s;
}

class OrdersTest : public BattleWindowFixture<RecordingLinks> {
protected:
    void SetUp() override {
        BattleWindowFixture::SetUp();
        BuildRangeMasks();
        // The blink and the prompt timers tick for ever: without them an idle
        // loop asks the test for more, as a player would be asked.
        form->Tblink.SetEnabled(false);
        form->TMavion.SetEnabled(false);
    }

    void TearDown() override {
        App().onHeadlessIdle = nullptr;
        BattleWindowFixture::TearDown();
        GGameMode = 0;
    }

    // The screen point at the middle of map cell (x, y) of the tactical view.
    plat::Point CellPoint(int x, int y) const {
        // With the view's origin at 0 and tiles of 42 pixels, cell 1 has its middle at 21 and cell
        // 3 at 2 * 42 + 21 = 105. The current scroll is used, so set the scroll before asking for
        // a point.
        const plat::Point o = form->EKR.ScreenOrigin();
        return {o.x + (x - GScrollX - 1) * TileSize + TileSize / 2, o.y + (y - GScrollY - 1) * TileSize + TileSize / 2};
    }

    // Posts one event and, right behind it, the check of the battle's records.
    void Checked(const std::function<void()>& post) {
        post();
        // The check goes through the same queue, so it runs after the event has been handled and
        // before the next one.
        App().PostCall([this] {
            const std::string p = Joined(Problems());
            // The first problem is kept, since later ones are mostly its consequences. It is not
            // cleared during a test, so each later Run reports it again.
            if (!p.empty() && firstProblem.empty()) firstProblem = p;
        });
    }
    void Click(int x, int y, plat::MouseButton b = plat::MouseButton::Left) {
        // The cell becomes a pixel now, not when the event is handled. If an event still waiting
        // in the queue scrolls the view, the click lands on another cell.
        const plat::Point p = CellPoint(x, y);
        Checked([&] { App().PostMouseMove(p.x, p.y); });
        Checked([&] { App().PostMouseDown(p.x, p.y, b); });
        Checked([&] { App().PostMouseUp(p.x, p.y, b); });
    }
    void Drag(plat::Point from, plat::Point to) {
        Checked([&] { App().PostMouseMove(from.x, from.y); });
        Checked([&] { App().PostMouseDown(from.x, from.y); });
        // A stop half way gives the band an intermediate size, so that redrawing it while it grows
        // is exercised too.
        Checked([&] { App().PostMouseMove((from.x + to.x) / 2, (from.y + to.y) / 2); });
        Checked([&] { App().PostMouseMove(to.x, to.y); });
        Checked([&] { App().PostMouseUp(to.x, to.y); });
    }
    void Run() {
        // The request to stop stands behind everything posted so far, so the loop handles all of
        // that first and then ends. The flag is cleared afterwards, or the next Run would stop at
        // once.
        App().PostCall([] { App().Terminate(); });
        App().Run();
        App().ClearTerminated();
        App().ProcessMessages();
        EXPECT_EQ(firstProblem, "");
    }

    // The panel's pixels as the screen shows them.
    static std::vector<plat::Color> PanelPixels() {
        std::vector<plat::Color> out;
        App().Present();
        // Every third pixel in both directions, 86 rows of 69, is enough to tell two panels apart
        // and keeps the comparison quick. The panel's corner is at (590, 200) on the screen.
        for (int y = 0; y < 257; y += 3)
            for (int x = 0; x < 205; x += 3) out.push_back(App().ScreenPixel(590 + x, 200 + y));
        return out;
    }
    // Does not call Present itself: a test that draws by hand has to do that first, or it reads
    // the old screen.
    static plat::Color PanelPixel(int x, int y) { return App().ScreenPixel(590 + x, 200 + y); }
    // Boxes are 12 pixels apart from x 9, and the sample is taken 4 pixels in: box 1 is read at
    // 13, box 2 at 25. This holds up to 49 units; with more the boxes move closer together.
    static plat::Color StripPixel(int box) { return App().ScreenPixel(9 + 12 * (box - 1) + 4, 594); }

    std::string firstProblem;
};

// A paint box shows what its owner draws: pressing it paints nothing again,
// so a band drawn on it survives the press; a speed button is painted pressed.
class PaintBoxPress : public UiTest {};

TEST_F(PaintBoxPress, DoesNotRepaintItsForm) {
    plat::Form f;
    f.borderStyle = plat::BorderStyle::None;
    f.SetBounds(0, 0, 300, 200);
    auto& box = f.Make<plat::PaintBox>();
    box.SetBounds(0, 0, 100, 100);
    auto& button = f.Make<plat::SpeedButton>("B");
    button.SetBounds(150, 10, 60, 20);
    int paints = 0;
    f.onPaint = [&] { ++paints; };
    f.Show();
    App().ProcessMessages();
    // The count after the first showing is the baseline; how many paints that took does not
    // matter.
    const int shown = paints;
    App().PostMouseMove(50, 50);
    App().PostMouseDown(50, 50);
    App().PostMouseMove(250, 150);  // captured, out of the box and back
    App().PostMouseMove(60, 60);
    App().PostMouseUp(60, 60);
    App().ProcessMessages();
    EXPECT_EQ(paints, shown);
    // The counterpart: (170, 20) lies on the speed button, and this press must cause a paint.
    // Without it the test would also pass if nothing were painted at all.
    App().PostClick(170, 20);
    App().ProcessMessages();
    EXPECT_GT(paints, shown);
    f.Hide();
}

// The cell is the pixel divided by the cell size, rounded up: 42 / 42 is cell 1, 43 / 42 is cell
// 2, and 588 / 42 is cell 14. Pixel 0 gives 0, which is before the first cell, so callers must be
// ready for it.
TEST(PointerToCell, RoundsUpAndGivesColumnZeroForPixelZero) {
    const struct {
        int p, size, cell;
    } cases[] = {{0, 42, 0}, {1, 42, 1}, {42, 42, 1}, {43, 42, 2}, {588, 42, 14}, {21, 21, 1}, {22, 21, 2}, {30, 30, 1}, {31, 30, 2}};
    for (const auto& c : cases) EXPECT_EQ(PointerToCell(c.p, c.size), c.cell) << c.p << "/" << c.size;
}

TEST_F(OrdersTest, SelectAUnitAndMoveIt) {
    Sea(20, 20);
    Place(P(1), 40, 10, 10);
    Place(P(2), 20, 5, 5, "Scout");
    ShowWindow();
    // Showing the window has already selected the first unit; the click below therefore has to
    // change the selection, not make one.
    ASSERT_EQ(GMARKobj, P(1));
    const auto panelBefore = PanelPixels();
    Click(5, 5);
    Run();
    EXPECT_EQ(GMARKobj, P(2));
    EXPECT_EQ(GUnits[P(2)].Marked, 1);
    EXPECT_EQ(GUnits[P(1)].Marked, 0);
    EXPECT_NE(PanelPixels(), panelBefore) << "the panel shows the unit picked";
    DecodeMapCell(7, 5);
    ASSERT_EQ(GCellInfo.Marker, 1) << "its move range is shown";
    EXPECT_EQ(StripPixel(1), plat::clNavy);
    const auto panelOfScout = PanelPixels();
    // The left button selects and the right button orders. The target is two columns east of the
    // Scout, inside the range checked above.
    Click(7, 5, plat::MouseButton::Right);
    Run();
    EXPECT_EQ(GUnits[P(2)].X, 7);
    EXPECT_EQ(GUnits[P(2)].Y, 5);
    EXPECT_EQ(GUnits[P(2)].Acted, 1);
    EXPECT_EQ(GMap(7, 5), P(2));
    // Its range is gone; the next unit's range is shown around it alone.
    const int speed = GUnits[P(1)].Speed;
    for (int x = 1; x <= 20; ++x)
        for (int y = 1; y <= 20; ++y) {
            DecodeMapCell(x, y);
            // The distance is the larger of the two axis distances, so a diagonal step counts as
            // one. A mark further from (10, 10) than the speed would be left over from the Scout.
            if (GCellInfo.Marker == 1) { ASSERT_LE(std::max(std::abs(x - 10), std::abs(y - 10)), speed) << x << "," << y; }
        }
    EXPECT_EQ(GMARKobj, P(1));
    // P(2) is the unit that acted, yet box 1 is the silver one: the strip counts finished units
    // from the left and does not give each slot its own box.
    EXPECT_EQ(StripPixel(1), plat::clSilver) << "one of two has acted";
    EXPECT_EQ(StripPixel(2), plat::clNavy);
    EXPECT_NE(PanelPixels(), panelOfScout);
    // A press on the first pixel column of the view (x 1 of the map view) is column 1.
    const plat::Point o = form->EKR.ScreenOrigin();
    // The click below is at pixel (42, 43) of the view: 42 / 42 is column 1 and 43 / 42 rounds up
    // to row 2, which is where this unit is put.
    Place(P(3), 20, GScrollX + 1, GScrollY + 2);
    Checked([&] { App().PostClick(o.x + 42, o.y + 43); });
    Run();
    EXPECT_EQ(GMARKobj, P(3));
    EXPECT_TRUE(App().errorLog.empty());
}

TEST_F(OrdersTest, FireAtASpottedEnemyDuringTheWait) {
    Sea(20, 20);
    Place(P(1), 40, 10, 10);
    Place(P(2), 40, 4, 4);
    Place(C(1), 43, 12, 10);
    // VID 0 means that the player has not spotted this enemy. With an armour of 1, a single hit
    // sinks it.
    GUnits[C(1)].VID = 0;
    GUnits[C(1)].oklop = 1;
    // A land corner with an own port, for a placement tried during the wait.
    for (int x = 16; x <= 20; ++x)
        for (int y = 16; y <= 20; ++y) GMap(x, y) = kLand;
    GPorts[0].X = 1;
    GPorts[1] = TPortRec{18, 18, 1, 1, 0, 2, 0};
    ShowWindow();
    ASSERT_EQ(GMARKobj, P(1));
    const int attacks = GUnits[P(1)].PALJBA;
    // A visible enemy outside the wait is no target.
    GUnits[C(1)].VID = 1;
    Click(12, 10, plat::MouseButton::Right);
    Run();
    EXPECT_EQ(GUnits[C(1)].oklop, 1);
    // Hidden again, so that the scan after the coming move has something to find. The record is
    // written directly, so the cell must be redrawn by hand.
    GUnits[C(1)].VID = 0;
    form->RedrawUnit(C(1));
    bool waited = false;
    Click(11, 10, plat::MouseButton::Right);  // the move; its scan spots the enemy
    // Posted calls run in their place among the events, so this one sees the battle while the
    // order is still waiting for a target. The flag is checked after Run, to prove that the wait
    // took place.
    App().PostCall([&] {
        waited = GInputMode == 2 && IsFireTargetWaitActive();
        EXPECT_FALSE(form->btHQ.Enabled());
        EXPECT_EQ(GUnits[C(1)].VID, 1);
    });
    // The left button does nothing meanwhile: no selection, no placement.
    Click(4, 4);
    // Prepares the case most likely to slip through: placement is on, an aircraft is picked, and
    // the next click is on land beside the own port at (18, 18).
    App().PostCall([] {
        GAirPlacement = 1;
        GUnits[P(5)] = TUnitRec{};
        GUnits[P(5)].TIP = 80;
        GUnits[P(5)].Alive = 1;
        GUnits[P(5)].oklop = 1;
        GAirPicked = P(5);
    });
    Click(17, 17);
    App().PostCall([] {
        EXPECT_EQ(GUnits[P(5)].X, 0);
        EXPECT_EQ(GMARKobj, P(1));
        // The made-up aircraft is removed before the fire click, or the battle would go on with a
        // placement phase and a unit that do not belong to it.
        GAirPlacement = 0;
        GAirPicked = 0;
        GUnits[P(5)] = TUnitRec{};
    });
    Click(12, 10, plat::MouseButton::Right);  // the fire click
    Run();
    EXPECT_TRUE(waited);
    EXPECT_EQ(GUnits[C(1)].Alive, 0);
    // The sunk ship's cell must go back to terrain, not keep its id.
    EXPECT_LT(GMap(12, 10), PlayerUnitBase);
    // One attack is spent on the shot; the earlier right click on the visible enemy cost nothing.
    EXPECT_EQ(GUnits[P(1)].PALJBA, attacks - 1);
    EXPECT_EQ(GUnits[P(1)].X, 11);
    EXPECT_EQ(GInputMode, 1);
    EXPECT_FALSE(IsFireTargetWaitActive());
    EXPECT_TRUE(form->btHQ.Enabled());
    // Once the shot is done the order is complete, and the selection goes to the unit that has not
    // acted yet.
    EXPECT_EQ(GMARKobj, P(2));
}

TEST_F(OrdersTest, ABandOverThreeShipsMovesThemInFormation) {
    Sea(30, 30);
    Place(P(1), 40, 5, 5, "Alpha");
    Place(P(2), 40, 6, 5, "Bravo");
    Place(P(3), 40, 5, 6, "Charlie");
    Place(P(4), 40, 20, 20);
    Place(P(5), 80, 6, 6);  // aircraft never join a band
    ShowWindow();
    // The scroll is set by hand, so the view must be redrawn to match. With the origin at 0, the
    // ships and the target are in view.
    GScrollX = GScrollY = 0;
    form->DrawTacticalView();
    const auto panelBefore = PanelPixels();
    Drag(CellPoint(4, 4), CellPoint(7, 7));
    Run();
    ASSERT_EQ(GGroupMode, 1);
    ASSERT_EQ(GGroupList[0], 3);
    EXPECT_EQ(GGroupList[1], P(1));
    EXPECT_EQ(GGroupList[2], P(2));
    EXPECT_EQ(GGroupList[3], P(3));
    EXPECT_EQ(GUnits[P(5)].Marked, 0);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(GUnits[P(k)].Marked, 1);
    EXPECT_NE(PanelPixels(), panelBefore) << "the group list takes the panel";
    // The ships fill columns 5 to 6 and rows 5 to 6; 11 / 2 cut to a whole number gives the centre
    // (5, 5). The target (8, 8) shifts every member by (3, 3), so Bravo goes from (6, 5) to (9,
    // 8).
    Click(8, 8, plat::MouseButton::Right);
    Run();
    // The box's centre (5, 5) goes to the target; each keeps its place around it.
    EXPECT_EQ(GUnits[P(1)].X, 8);
    EXPECT_EQ(GUnits[P(1)].Y, 8);
    EXPECT_EQ(GUnits[P(2)].X, 9);
    EXPECT_EQ(GUnits[P(2)].Y, 8);
    EXPECT_EQ(GUnits[P(3)].X, 8);
    EXPECT_EQ(GUnits[P(3)].Y, 9);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(GUnits[P(k)].Acted, 1);
    EXPECT_EQ(GGroupMode, 0);
    EXPECT_EQ(GGroupList[0], 0);
    // Either of the two units that have not acted may be next; the test does not depend on which.
    EXPECT_TRUE(GMARKobj == P(4) || GMARKobj == P(5));
}

TEST_F(OrdersTest, MembersMoveNearestFirstAndLineUpAtTheMapsEdge) {
    Sea(30, 30);
    Place(P(1), 40, 12, 11);  // A: 1 + 4 = 5 from (11, 9)... see below
    Place(P(2), 40, 13, 10);
    Place(P(3), 40, 11, 10);
    GGroupList[0] = 3;
    GGroupList[1] = P(1);
    GGroupList[2] = P(2);
    GGroupList[3] = P(3);
    // Squared distances from (11, 9): A 1 + 4 = 5, B 4 + 1 = 5, C 0 + 1 = 1.
    SortGroupByDistance(11, 9);
    // A and B tie at 5, and B comes out first although A stood before it. The sort does not keep
    // the order of equals, and this pins the result because it decides who moves first.
    EXPECT_EQ(GGroupList[1], P(3));
    EXPECT_EQ(GGroupList[2], P(2));
    EXPECT_EQ(GGroupList[3], P(1));
    // Ordered to column 1: the member left of the centre lines up in the target's column.
    Place(P(1), 40, 3, 10);
    Place(P(2), 40, 4, 10);
    Place(P(3), 40, 2, 11);
    // The ships were placed a second time, and their old cells still hold their ids. Without this,
    // Problems would report units on two cells.
    GMap(12, 11) = GMap(13, 10) = GMap(11, 10) = kSea;
    Place(P(4), 40, 20, 20);
    ShowWindow();
    GScrollX = GScrollY = 0;
    form->DrawTacticalView();
    Drag(CellPoint(1, 9), CellPoint(5, 11));
    Run();
    ASSERT_EQ(GGroupList[0], 3);
    // The box spans columns 2 to 4 and rows 10 to 11, so its centre is (3, 10) and the shift is
    // (-2, 2). P(3) would go from (2, 11) to column 0; it is held at column 1 and ends on (1, 13).
    Click(1, 12, plat::MouseButton::Right);
    Run();
    EXPECT_EQ(GUnits[P(1)].X, 1);
    EXPECT_EQ(GUnits[P(1)].Y, 12);
    EXPECT_EQ(GUnits[P(2)].X, 2);
    EXPECT_EQ(GUnits[P(2)].Y, 12);
    EXPECT_EQ(GUnits[P(3)].X, 1);
    EXPECT_EQ(GUnits[P(3)].Y, 13);
    EXPECT_EQ(GGroupMode, 0);
}

TEST_F(OrdersTest, AGroupMoveStopsWhenTheMissionEnds) {
    Sea(20, 20);
    Place(P(1), 40, 5, 5);
    Place(P(2), 40, 6, 5);
    Place(P(3), 40, 15, 15);
    GObjectives[1].Kind = okConquerPorts;  // no enemy port left: the first move ends it
    ShowWindow();
    GScrollX = GScrollY = 0;
    form->DrawTacticalView();
    Drag(CellPoint(4, 4), CellPoint(7, 6));
    Run();
    ASSERT_EQ(GGroupList[0], 2);
    Click(8, 8, plat::MouseButton::Right);
    Run();
    EXPECT_TRUE(MissionHasEnded());
    EXPECT_EQ(ModalHooks().endOfMissionShows, 1);
    // The sum is used because either member may be the one that goes first. The second must not
    // move once the battle is over.
    EXPECT_EQ(GUnits[P(1)].Acted + GUnits[P(2)].Acted, 1) << "one member moved";
    EXPECT_EQ(GUnits[GMARKobj].Acted, 1) << "the selection stays with the member that moved";
    EXPECT_EQ(GGroupMode, 0);
    EXPECT_FALSE(form->Visible());
}

TEST_F(OrdersTest, HoverOverAnEnemyShowsItsPanel) {
    Sea(20, 20);
    Place(P(1), 40, 5, 5);
    Place(C(1), 50, 12, 10, "Raider");  // a cruiser: its stern stands on (11, 10)
    Place(C(2), 43, 14, 14);
    GUnits[C(2)].VID = 0;
    ShowWindow();
    const auto before = PanelPixels();
    // The pointer is on the stern, whose cell holds the id of the bow plus 100. The panel must
    // show the ship itself, while the raw cell value below shows the stern's id.
    const plat::Point stern = CellPoint(11, 10);
    Checked([&] { App().PostMouseMove(stern.x, stern.y); });
    Run();
    EXPECT_EQ(GInfoUnit, C(1));
    // The enemy's part of the panel starts 130 pixels down and has the same layout as the
    // player's, whose pattern is centred on (173, 99).
    EXPECT_EQ(PanelPixel(173, 130 + 99), plat::clNavy) << "the enemy's pattern in the lower part";
    EXPECT_EQ(form->lbX.Caption(), "11");
    EXPECT_EQ(form->lbY.Caption(), "10");
    EXPECT_EQ(form->lbT.Caption(), "1. turn");
    EXPECT_EQ(form->EDGM.Text(), std::to_string(C(1) + 100));
    const auto enemy = PanelPixels();
    EXPECT_NE(enemy, before);
    // A hidden enemy changes nothing; water clears the enemy's part again.
    const plat::Point hidden = CellPoint(14, 14);
    Checked([&] { App().PostMouseMove(hidden.x, hidden.y); });
    Run();
    EXPECT_EQ(GInfoUnit, C(1));
    EXPECT_EQ(PanelPixels(), enemy);
    const plat::Point water = CellPoint(8, 8);
    Checked([&] { App().PostMouseMove(water.x, water.y); });
    Run();
    EXPECT_EQ(GInfoUnit, 0);
    // The background picture shows again at the point where the pattern's centre was.
    EXPECT_EQ(PanelPixel(173, 130 + 99), GPanelMask2.Pixel(173, 99));
}

TEST_F(OrdersTest, CapturedDragsAndReadOutsStayOnThePlayedMap) {
    // One map is larger than the view of 14 cells, the other smaller. On the smaller one, part of
    // the view lies beyond the map.
    for (int size : {20, 10}) {
        Sea(size, size);
        Place(P(1), 40, 3, 3);
        Place(P(2), 40, size, size);
        ShowWindow();
        // Scrolled as far as it goes, so that the map's last cell is in view.
        GScrollX = GScrollY = MaxViewOrigin(size, 14);
        form->DrawTacticalView();
        // A band from inside the view to far outside the window's map view.
        const plat::Point o = form->EKR.ScreenOrigin();
        Drag({o.x + 5, o.y + 5}, {o.x + 760, o.y + 590});
        Run();
        EXPECT_LE(std::stoi(form->lbX.Caption()), size);
        EXPECT_LE(std::stoi(form->lbY.Caption()), size);
        EXPECT_GE(GBandX2, 1);
        // The band ends at the view's edge or the map's edge, whichever comes first. With the
        // origin at 0, the 10-cell map stops it at 10 * 42 = 420; on the 20-cell map, with the
        // origin at 6, it may reach 14 * 42 = 588.
        EXPECT_LE(GBandX2, std::min(588, (size - GScrollX) * 42));
        // The unit in the map's last cell is caught.
        EXPECT_EQ(GUnits[P(2)].Marked, 1) << size;
        // The pointer beyond the map's last cell (a map smaller than the view) reads no unit.
        form->EKRMouseMove(0, 587, 587);
        // Pixel 587 is in the 14th cell of the view. On the 10-cell map that is beyond the edge,
        // and the read-out stays at 10.
        EXPECT_EQ(form->lbX.Caption(), std::to_string(size));
        if (size < 14) { EXPECT_EQ(form->EDGM.Text(), "0"); }
        if (size < 14) {
            EXPECT_EQ(form->eKOO.Text().find("GMpoz"), std::string::npos);
        }
        // Presses beyond the map do nothing.
        form->EKRMouseDown(plat::MouseButton::Right, 0, 587, 587);
        form->EKRMouseDown(plat::MouseButton::Left, 0, 587, 587);
        // On the larger map the same pixel is a real cell, so the left press starts a band; on the
        // smaller map it must not.
        EXPECT_EQ(GRubberBand, size < 14 ? 0 : 1);
        // The handler was called directly and no release follows, so the band is ended by hand
        // before the next round.
        GRubberBand = 0;
        form->Hide();
    }
    // A cell value of 60000 is no unit: the read-out does not look one up.
    Sea(20, 20);
    Place(P(1), 40, 3, 3);
    ShowWindow();
    GMap(8, 8) = PlayerUnitBase;
    const plat::Point p = CellPoint(8, 8);
    App().PostMouseMove(p.x, p.y);
    App().ProcessMessages();
    EXPECT_EQ(form->EDGM.Text(), "60000");
    EXPECT_EQ(form->eKOO.Text().find("GMpoz"), std::string::npos) << form->eKOO.Text();
    GMap(8, 8) = kSea;
    EXPECT_TRUE(App().errorLog.empty());
}

TEST_F(OrdersTest, TheStrategicViewTakesNoPressAndReadsItsOwnCells) {
    Sea(96, 96);
    Place(P(1), 40, 40, 40);
    Place(P(2), 40, 60, 60);
    ShowWindow();
    form->sbtSTRClick();
    ASSERT_EQ(form->sbtSTR.Caption(), "TAC");
    const plat::Point o = form->EKR.ScreenOrigin();
    // Pixel 22 is the second 21-pixel cell.
    Checked([&] { App().PostMouseMove(o.x + 22, o.y + 43); });
    Checked([&] { App().PostClick(o.x + 22, o.y + 43); });
    Checked([&] { App().PostClick(o.x + 22, o.y + 43, plat::MouseButton::Right); });
    Run();
    // At 21 pixels a cell, 22 is column 2 and 43 is row 3. Read with the tactical view's 42
    // pixels, the same point would be column 1, row 2, so a mix-up of the two sizes shows here.
    EXPECT_EQ(form->lbX.Caption(), std::to_string(GScrollX + 2));
    EXPECT_EQ(form->lbY.Caption(), std::to_string(GScrollY + 3));
    EXPECT_EQ(GRubberBand, 0);
    // Neither press had an effect: the left one did not change the selection and the right one
    // gave no order.
    EXPECT_EQ(GMARKobj, P(1));
    EXPECT_EQ(GUnits[P(1)].Acted, 0);
}

// The land around an own port at (6, 6), for the aircraft.
void AirBase() {
    // Land reaches four cells from the port on each side, which leaves more than enough cells for
    // the fourteen aircraft of the test below.
    for (int x = 2; x <= 10; ++x)
        for (int y = 2; y <= 10; ++y) GMap(x, y) = kLand;
    GPorts[0].X = 1;
    GPorts[1] = TPortRec{6, 6, 1, 1, 0, 1, 0};
}

// Looks up the first purchase row that yields an aircraft, so the test does not rely on the order
// of the rows. Zero means that there is none; rows count from 1.
int AircraftRow() {
    for (int r = 1; r <= PurchaseRows; ++r)
        if (IsAircraftType(PurchaseRowToUnitType(static_cast<std::uint8_t>(r)))) return r;
    return 0;
}

TEST_F(OrdersTest, BoughtAircraftArePlacedFromTheListAndThePhaseEnds) {
    Sea(20, 20);
    AirBase();
    Place(P(1), 40, 15, 15);
    GGameMode = gmDeathMatch;
    ShowWindow();
    GScrollX = GScrollY = 0;
    const int row = AircraftRow();
    ASSERT_GT(row, 0);
    // Twelve aircraft: more than one page of the list.
    GPurchaseCounts.Fill(0);
    GPurchaseCounts[row] = 12;
    CreatePurchasedUnits();
    GPurchaseCounts.Fill(0);
    ASSERT_EQ(GAirPlacement, 1);
    form->SetAirPlacementTimer(true);
    form->Invalidate();
    App().ProcessMessages();
    clock.Advance(10);
    App().ProcessMessages();
    EXPECT_EQ(links.messageCodes, std::vector<std::uint16_t>{52});
    EXPECT_TRUE(form->PBAVION.Visible());
    EXPECT_EQ(GAirToPlace, 12);
    EXPECT_EQ(GAirList.Pages(), 2);
    const plat::Point list = form->PBAVION.ScreenOrigin();
    // The bar turns to the second page and back.
    Checked([&] { App().PostClick(list.x + 50, list.y + 235); });
    Run();
    EXPECT_EQ(GAirList.Page(), 1);
    Checked([&] { App().PostClick(list.x + 50, list.y + 235); });
    Run();
    EXPECT_EQ(GAirList.Page(), 0);
    std::vector<std::pair<int, int>> cells;
    for (int y = 3; y <= 9; ++y)
        for (int x = 3; x <= 9; ++x)
            if (x != 6 || y != 6) cells.emplace_back(x, y);
    std::size_t next = 0;
    auto placeOne = [&] {
        // The first row shown that holds a waiting aircraft.
        int shown = 0;
        for (int r = 1; r <= TAirPlacementList::kRowsPerPage && shown == 0; ++r)
            for (int k = 1; k <= GNOBROD; ++k)
                if (GUnits[P(k)].X == 0 && IsAircraftType(GUnits[P(k)].TIP) && GUnits[P(k)].Y2 == GAirList.Page() * 10 + r)
                    shown = r;
        ASSERT_GT(shown, 0);
        Checked([&] { App().PostClick(list.x + 60, list.y + 23 * (shown - 1) + 10); });
        Run();
        ASSERT_NE(GAirPicked, 0);
        const auto [x, y] = cells[next++];
        Click(x, y);
        Run();
        EXPECT_EQ(GMap(x, y) > PlayerUnitBase, true) << x << "," << y;
    };
    // A press on the map with no aircraft picked places nothing.
    Click(4, 4);
    Run();
    EXPECT_EQ(GMap(4, 4), kLand);
    // A refused cell (the sea) shows its notice and keeps the pick.
    Checked([&] { App().PostClick(list.x + 60, list.y + 10); });
    Run();
    const std::uint16_t picked = GAirPicked;
    App().Present();
    EXPECT_EQ(App().ScreenPixel(list.x + 180, list.y + 245), plat::clGray) << "the bar of the picked aircraft";
    Click(14, 14);
    Run();
    EXPECT_EQ(links.messageCodes.back(), 54);
    EXPECT_EQ(GAirPicked, picked);
    for (int k = 0; k < 10; ++k) placeOne();
    EXPECT_EQ(GAirList.Page(), 1) << "the emptied page gives way to the next";
    // Two more bought during the phase join the list.
    GPurchaseCounts[row] = 2;
    CreatePurchasedUnits();
    GPurchaseCounts.Fill(0);
    form->Invalidate();
    App().ProcessMessages();
    EXPECT_EQ(GAirToPlace, 4);
    for (int k = 0; k < 4; ++k) placeOne();
    EXPECT_EQ(GAirPlacement, 0);
    EXPECT_EQ(links.messageCodes.back(), 51);
    EXPECT_FALSE(form->PBAVION.Visible());
    EXPECT_TRUE(form->ISPIS.Visible());
    EXPECT_TRUE(form->btHQ.Enabled());
    int placed = 0;
    for (int k = 1; k <= GNOBROD; ++k)
        if (IsAircraftType(GUnits[P(k)].TIP)) {
            ++placed;
            EXPECT_NE(GUnits[P(k)].X, 0);
            EXPECT_EQ(GUnits[P(k)].Y2, 0);
        }
    EXPECT_EQ(placed, 14);
    EXPECT_TRUE(App().errorLog.empty());
}

TEST_F(OrdersTest, ThePlacedRowsOfTheAirListAreGreyOnOnePageAndOnTwo) {
    const int row = AircraftRow();
    ASSERT_GT(row, 0);
    for (int bought : {3, 12}) {
        SCOPED_TRACE(bought);
        Sea(20, 20);
        AirBase();
        Place(P(1), 40, 15, 15);
        GGameMode = gmDeathMatch;
        GAirList.Reset();
        ShowWindow();
        GScrollX = GScrollY = 0;
        GPurchaseCounts.Fill(0);
        GPurchaseCounts[row] = static_cast<std::uint8_t>(bought);
        CreatePurchasedUnits();
        GPurchaseCounts.Fill(0);
        form->TMavion.SetEnabled(false);
        form->Invalidate();
        App().ProcessMessages();
        ASSERT_EQ(GAirList.Pages(), bought > 10 ? 2 : 1);
        const plat::Point list = form->PBAVION.ScreenOrigin();
        // The first two rows are placed, the third waits.
        const std::pair<int, int> cells[2] = {{4, 4}, {5, 4}};
        for (const auto& cell : cells) {
            const int x = cell.first, y = cell.second;
            Checked([&] { App().PostClick(list.x + 60, list.y + 23 * (x - 4) + 10); });
            Run();
            ASSERT_NE(GAirPicked, 0);
            Click(x, y);
            Run();
            ASSERT_GT(GMap(x, y), PlayerUnitBase);
        }
        form->Invalidate();
        App().ProcessMessages();
        App().Present();
        for (int r = 1; r <= 2; ++r) EXPECT_EQ(App().ScreenPixel(list.x + 100, list.y + 23 * (r - 1) + 10), plat::clGray) << r;
        EXPECT_EQ(App().ScreenPixel(list.x + 100, list.y + 23 * 2 + 10), plat::clSilver) << "a waiting row";
        // Below the last row given: the list's own navy.
        if (bought < 10) {
            EXPECT_EQ(App().ScreenPixel(list.x + 100, list.y + 23 * bought + 10), plat::clNavy);
        }
        form->Hide();
    }
}

TEST_F(OrdersTest, ThePanelAndStripOfAFixtureUnit) {
    Sea(20, 20);
    Place(P(1), 40, 10, 10, "Fixture");
    ShowWindow();
    TUnitRec& u = GUnits[P(1)];
    u.oklop = 14;  // above the ten pips: capped
    u.PALJBA = 2;
    u.HitKinds = 20;
    form->DrawUnitInfoPanel(P(1), 1);
    App().Present();
    // Pip k is at x 68 + 7 * k, so the ten run from 75 to 138. An armour of 14 must not draw an
    // eleventh at 145, where the hit icons begin.
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(PanelPixel(68 + 7 * k, 90), plat::clBlack) << k;
    EXPECT_NE(PanelPixel(68 + 7 * 11, 90), plat::clBlack) << "nothing past the tenth";
    // Two attacks left: the first pip is red and the third already silver.
    EXPECT_EQ(PanelPixel(68 + 7, 75), plat::clRed);
    EXPECT_EQ(PanelPixel(68 + 7 * 3, 75), plat::clSilver);
    plat::Bitmap icon;
    ASSERT_TRUE(GHitBadges.GetBitmap(1, icon));
    EXPECT_EQ(PanelPixel(145 + 8, 2 + 8), icon.Pixel(8, 8)) << "the artillery icon in the first slot";
    // The pattern: a destroyer is anti-submarine, so its range is aqua around a navy centre.
    EXPECT_EQ(PanelPixel(173, 99), plat::clNavy);
    const TRangeMask& mask = GRangeMasks[u.Range];
    // The pattern has 7 by 7 squares, 8 pixels apart. Its centre is the unit itself and was
    // checked above, so it is left out here.
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const plat::Color c = PanelPixel(173 + 8 * dx, 99 + 8 * dy);
            EXPECT_EQ(c, mask.At(dx, dy) ? plat::clAqua : plat::clBlue) << dx << "," << dy;
        }
    // The panel of no unit is the empty panel.
    form->DrawUnitInfoPanel(0, 1);
    App().Present();
    for (int y = 0; y < 130; y += 5)
        for (int x = 0; x < 205; x += 5) ASSERT_EQ(PanelPixel(x, y), GPanelMask.Pixel(x, y)) << x << "," << y;
    // The group list's bars stop where the next begins.
    u.PALJBA = 12;
    GGroupList[0] = 1;
    GGroupList[1] = P(1);
    form->DrawGroupList();
    App().Present();
    for (int x = 33; x < 35; ++x) EXPECT_NE(PanelPixel(x, 22), plat::clRed) << x;
    // The list was filled without a group mode, a state that Problems counts as broken, so it is
    // emptied again.
    GGroupList[0] = 0;
}

TEST_F(OrdersTest, TheStripFitsEveryUnitCount) {
    for (int units : {12, 48, 49, 50, 89, 100}) {
        Sea(100, 100);
        for (int k = 1; k <= units; ++k) Place(P(k), 43, k, 50);
        GUnits[P(1)].Acted = 1;
        GVREME = 2;
        ShowWindow();
        form->DrawUnitStatusStrip();
        App().Present();
        const StripLayout l = StatusStripLayout(units);
        // Every box shows whole left of the side panel: the first silver, the
        // last navy with its yellow frame on both sides.
        const int last = StripLeft + (units - 1) * l.pitch;
        EXPECT_LE(last + l.width, form->Panel1.Left()) << units;
        EXPECT_EQ(App().ScreenPixel(StripLeft + l.width / 2, 594), plat::clSilver) << units;
        EXPECT_EQ(App().ScreenPixel(last, 592), plat::clYellow) << units;
        EXPECT_EQ(App().ScreenPixel(last + l.width - 1, 594), plat::clYellow) << units;
        if (units <= 48) { EXPECT_EQ(l.pitch, 12); }
        form->Hide();
    }
}

}  // namespace

namespace {

// A player who decides from the game state, as the scripted player of the
// whole battles does, but acts only by mouse events: right clicks on the map
// for moves and fire targets, the mini-map to bring a cell into view, Stand.
class EventPlayer {
public:
    // The second argument posts an event and the record check behind it. The player sends every
    // event through it, so the battle is checked after each step.
    EventPlayer(TForm1& form, std::function<void(const std::function<void()>&)> checked)
        : form_(form), checked_(std::move(checked)) {}

    std::string problem;
    int orders = 0;
    int shots = 0;
    int stands = 0;

    // Called whenever the game waits for input; false ends the play.
    bool Act() {
        if (problem.empty()) {
            const std::string p = Joined(Problems());
            if (!p.empty()) problem = "turn " + std::to_string(GVREME) + ":\n" + p;
        }
        // Stops at the first problem, at the end of the mission, or after turn 60. The caller
        // tells these apart by the problem text and MissionHasEnded.
        if (!problem.empty() || MissionHasEnded() || GVREME > 60) return false;
        // Ends a play that makes no progress, for example one where the mini-map click fails to
        // bring the wanted cell into view and Centre is repeated for ever.
        if (++actions_ > 20000) {
            problem = "too many actions";
            return false;
        }
        // The wait comes before everything else, since the unit's order is not finished until a
        // target is chosen. A wait with nothing to shoot at would hang, so it is reported.
        if (IsFireTargetWaitActive() && GInputMode == 2) {
            const std::uint16_t target = whole_battle::ChooseFireTarget(GMARKobj);
            if (target == 0) {
                problem = "turn " + std::to_string(GVREME) + ": a fire wait without a target";
                return false;
            }
            const TUnitRec& t = GUnits[target];
            // Bringing the cell into view uses up this call. The next call finds the wait still
            // on, chooses again and then clicks.
            if (!InView(t.X, t.Y)) return Centre(t.X, t.Y);
            ++shots;
            RightClick(t.X, t.Y);
            return true;
        }
        const std::uint16_t id = GMARKobj;
        // Outside a fire wait the game must offer a living unit that has not acted, in an active
        // window. Anything else means that the selection was not handed on properly.
        if (!IsUnitId(id) || GUnits[id].Alive != 1 || GUnits[id].Acted != 0 || !form_.Active()) {
            problem = "turn " + std::to_string(GVREME) + ": no unit selected to order";
            return false;
        }
        TUnitRec& u = GUnits[id];
        // A target out of view takes more than one call. The decision is kept for this unit and
        // turn, so the second call does not ask the scripted player again.
        if (pendingId_ != id || pendingTurn_ != GVREME) {
            // The decision once per order; the unit's fields are left as they were.
            const std::uint8_t x2 = u.X2, y2 = u.Y2;
            // Order leaves its choice in X2 and Y2. It is copied out and the old values are put
            // back, so the move itself comes from the mouse click alone.
            player_.Order(id);
            pendingX_ = u.X2;
            pendingY_ = u.Y2;
            u.X2 = x2;
            u.Y2 = y2;
            pendingId_ = id;
            pendingTurn_ = GVREME;
        }
        // Counts passes, not units: a move whose target first has to be brought into view is
        // counted twice.
        ++orders;
        if (pendingX_ == u.X && pendingY_ == u.Y) return Stand();
        if (!InView(pendingX_, pendingY_)) return Centre(pendingX_, pendingY_);
        // DecodeMapCell fills GCellInfo, so it has to come before the marker is read. A target
        // without the move marker cannot be reached by a click, and the unit stands instead.
        DecodeMapCell(pendingX_, pendingY_);
        if (GCellInfo.Marker != 1) return Stand();
        RightClick(pendingX_, pendingY_);
        return true;
    }

    void Begin() { player_.Begin(); }

private:
    static bool InView(int x, int y) {
        // The origin is the number of cells hidden before the view, hence the strict lower bound:
        // with an origin of 6 and 14 cells, columns 7 to 20 are shown.
        return x > GScrollX && x <= GScrollX + ViewCellsX && y > GScrollY && y <= GScrollY + ViewCellsY;
    }
    plat::Point CellPoint(int x, int y) const {
        const plat::Point o = form_.EKR.ScreenOrigin();
        return {o.x + (x - GScrollX - 1) * TileSize + TileSize / 2, o.y + (y - GScrollY - 1) * TileSize + TileSize / 2};
    }
    void RightClick(int x, int y) {
        const plat::Point p = CellPoint(x, y);
        checked_([p] { App().PostMouseMove(p.x, p.y); });
        checked_([p] { App().PostMouseDown(p.x, p.y, plat::MouseButton::Right); });
        checked_([p] { App().PostMouseUp(p.x, p.y, plat::MouseButton::Right); });
    }
    bool Centre(int x, int y) {
        const int s = GMiniMapScale;
        const plat::Point o = form_.SMPBox.ScreenOrigin();
        // The middle of the cell on the mini-map: at 2 pixels a cell, column 10 is hit at 9 * 2 +
        // 1 = 19.
        const plat::Point p{o.x + (x - 1) * s + s / 2, o.y + (y - 1) * s + s / 2};
        checked_([p] { App().PostMouseMove(p.x, p.y); });
        checked_([p] { App().PostClick(p.x, p.y); });
        return true;
    }
    bool Stand() {
        ++stands;
        const plat::Point o = form_.btSTAND.ScreenOrigin();
        const plat::Point p{o.x + form_.btSTAND.Width() / 2, o.y + form_.btSTAND.Height() / 2};
        checked_([p] { App().PostMouseMove(p.x, p.y); });
        checked_([p] { App().PostClick(p.x, p.y); });
        return true;
    }

    // Held by reference, so the form must live longer than the player.
    TForm1& form_;
    std::function<void(const std::function<void()>&)> checked_;
    whole_battle::ScriptedPlayer player_;
    std::uint16_t pendingId_ = 0;
    // No turn has this number, so the first call always asks for a decision.
    int pendingTurn_ = -1;
    int pendingX_ = 0;
    int pendingY_ = 0;
    int actions_ = 0;
};

// Gives the record's number counted from 1, as StartChosenBattle takes it, or 0 if no record fits.
// A cut-off record at the end of the file is not read, and campaign records with the same code are
// passed over.
int RecordOfCode(int code) {
    const std::vector<std::uint8_t> bytes = plat::ReadFileBytes(ScenarioDatabasePath());
    for (std::size_t i = 0; i + kScenarioRecBytes <= bytes.size(); i += kScenarioRecBytes) {
        const TScenarioRec r = DecodeScenarioRecord(bytes.data() + i, kScenarioRecBytes);
        if (r.Code == code && r.Mode != gmCampaign) return static_cast<int>(i / kScenarioRecBytes) + 1;
    }
    return 0;
}

TEST_F(OrdersTest, AGoldenBattlePlayedByMouseEventsAlone) {
    if (!std::filesystem::exists(ScenarioDatabasePath())) GTEST_SKIP() << "no scenario database";
    // Surigao Strait: the ships the objective counts are hunted down.
    const int n = RecordOfCode(147);
    ASSERT_GT(n, 0);
    // Replaces the seed from SetUp. Seed, difficulty and battle together fix the outcome compared
    // below.
    plat::RandSeed = 20240601;
    GDifficulty = dfCaptain;
    GFINALE = 1;
    const std::vector<std::uint8_t> bytes = plat::ReadFileBytes(ScenarioDatabasePath());
    // The number counts from 1 and the file from 0, hence n - 1.
    const TScenarioRec rec = DecodeScenarioRecord(bytes.data() + (n - 1) * kScenarioRecBytes, kScenarioRecBytes);
    ASSERT_TRUE(StartChosenBattle(static_cast<std::uint8_t>(n), rec.Mode));
    EventPlayer player(*form, [this](const std::function<void()>& post) { Checked(post); });
    player.Begin();
    // The handler is called when the queue is empty. Each call posts the next order, and a false
    // result ends Run.
    App().onHeadlessIdle = [&player] { return player.Act(); };
    form->Show();
    App().Run();
    App().ClearTerminated();
    // The handler refers to the local player, so it is removed before that goes out of scope.
    App().onHeadlessIdle = nullptr;
    EXPECT_EQ(player.problem, "");
    EXPECT_EQ(firstProblem, "");
    ASSERT_TRUE(MissionHasEnded()) << "turn " << GVREME;
    EXPECT_EQ(ModalHooks().endOfMissionShows, 1);
    EXPECT_FALSE(form->Visible());
    int playerLosses = 0, computerLosses = 0;
    // The list counts from 1. Side 1 is the player's own; everything else is counted as the
    // enemy's.
    for (int k = 1; k <= LossCount(); ++k) ++(GLosses[k].Side == 1 ? playerLosses : computerLosses);
    std::ostringstream outcome;
    outcome << "turn " << GVREME << " result " << int(GMissionResult) << " score " << GBOD << " pp " << GPlayerPP
            << " losses " << playerLosses << " own " << computerLosses << " enemy";
    // A change here is a change of the game's behaviour: look at it before updating. (The
    // order of the units differs from the play by calls: the view the player scrolls
    // decides which unit the selection hands on to.)
    EXPECT_EQ(outcome.str(), "turn 5 result 3 score 557 pp 346 losses 0 own 4 enemy");
    // The counts pin the way to the result as well: the same score reached by other orders or more
    // shots would show here.
    EXPECT_EQ(player.orders, 56);
    EXPECT_EQ(player.shots, 32);
    EXPECT_TRUE(App().errorLog.empty());
}

}  // namespace
