// The purchase rules without the window: why a type cannot be bought, on a
// small sea with the units, ports and list each case needs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/purchase_rows.h"
#include "rules/purchase_rules.h"
#include "rules_fixture.h"

namespace {

constexpr std::uint16_t kSea = 100;

// Puts the globals the rules read into a known state. Both table tests call SetUp again for each
// row, so it must reset whatever a row may change, not merely fill in what is missing.
class PurchaseRules : public RulesFixture {
protected:
    void SetUp() override {
        RulesFixture::SetUp();
        // The sea is only the 16 by 16 corner; the rest of the 100 by 100 cells are 0. The helpers
        // below redraw just that corner.
        for (int x = 1; x <= 100; ++x)
            for (int y = 1; y <= 100; ++y) GMap(x, y) = (x <= 16 && y <= 16) ? kSea : 0;
        for (int z = 1; z <= kMaxZones; ++z) GZones[z] = TZoneRec{};
        GPorts[0].X = 1;
        GPorts[1] = TPortRec{};
        // Port 1 and the player share nation 1, so an own port exists by default; a case takes it
        // away by setting the owner to 2.
        GPorts[1].Owner = 1;
        GScenario.PurchaseRestriction = 0;
        GPurchaseCounts.Fill(0);
        GPlayerNation = 1;
        GPlayerPP = 10000;
    }
    void TearDown() override {
        // The list is emptied here so that it does not leak into a later test.
        GPurchaseCounts.Fill(0);
        RulesFixture::TearDown();
    }

    // Live own units of `type` in slots from..to, off the map (the rules only count them).
    static void Live(int from, int to, int type) {
        for (int i = from; i <= to; ++i) {
            TUnitRec& u = GUnits[P(i)];
            u = TUnitRec{};
            u.Alive = 1;
            u.TIP = static_cast<std::uint8_t>(type);
        }
        // The count is only ever raised, so a later call for lower slots does not hide units
        // placed higher up.
        GNOBROD = std::max<std::uint8_t>(GNOBROD, static_cast<std::uint8_t>(to));
    }
    // Land everywhere but these sea cells.
    static void SeaOnly(std::initializer_list<std::pair<int, int>> cells) {
        for (int x = 1; x <= 16; ++x)
            for (int y = 1; y <= 16; ++y) GMap(x, y) = kLand;
        for (const auto& [x, y] : cells) GMap(x, y) = kSea;
    }
    // Sets the count rather than adding to it: a second call for the same type replaces the first.
    static void List(int type, int n) { GPurchaseCounts[UnitTypeToPurchaseRow(static_cast<std::uint8_t>(type))] = static_cast<std::uint8_t>(n); }
};

TEST_F(PurchaseRules, SayWhyATypeCannotBeBought) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int type;
        std::uint16_t message;  // the message window's code
        std::string text;       // or the message box's; neither: accepted
    };
    // Live and listed units count together towards a limit. Thirteen battleships leave room for
    // one more, but thirteen live and one listed do not; nineteen listed destroyers pass and
    // twenty do not. For all units, 88 live and one listed fill the slots, while 89 with one dead
    // leave one free.
    const char* const kType = "YOU CANT HAVE MORE UNITS OF THIS TYPE.";
    const char* const kRoom = "NO ROOM AT SEA FOR MORE SHIPS.";
    // No two free sea cells side by side: room for one-cell units only.
    auto checkerboard = [] {
        // (1,1) has an even sum and is sea, (1,2) and (2,1) are land. Every free cell is thus
        // alone, which refuses the cruiser and the carrier but not the destroyer.
        for (int x = 1; x <= 16; ++x)
            for (int y = 1; y <= 16; ++y) GMap(x, y) = (x + y) % 2 == 0 ? kSea : kLand;
    };
    // One pair for a two-cell ship (its stern west of its bow) and a lone
    // cell by the map's centre, where placement looks first.
    auto onePair = [] { SeaOnly({{2, 2}, {3, 2}, {8, 8}}); };
    // The pair at the centre, the lone cell far off.
    auto pairInTheMiddle = [] { SeaOnly({{7, 8}, {8, 8}, {15, 15}}); };
    // The room cases turn on which cells the listed units would take. With onePair, a listed
    // cruiser takes (2,2) and (3,2), leaving (8,8) for a destroyer; list a destroyer as well and
    // nothing is left. With pairInTheMiddle, a destroyer goes to the centre and breaks the only
    // pair, so a cruiser is refused whichever of the two was listed first.
    const Case cases[] = {
        {"points for it", [] { GPlayerPP = GUnitTypes[50].Price; }, 50, 0, ""},
        {"a point short", [] { GPlayerPP = GUnitTypes[50].Price - 1; }, 50, 57, ""},
        {"restriction 1", [] { GScenario.PurchaseRestriction = 1; }, 40, 251, ""},
        {"restriction 2, a submarine", [] { GScenario.PurchaseRestriction = 2; }, 10, 252, ""},
        {"restriction 2, a destroyer", [] { GScenario.PurchaseRestriction = 2; }, 40, 0, ""},
        {"restriction 3, an aircraft", [] { GScenario.PurchaseRestriction = 3; }, 80, 253, ""},
        {"restriction 3, a carrier", [] { GScenario.PurchaseRestriction = 3; }, 70, 0, ""},
        {"restriction 4, a carrier", [] { GScenario.PurchaseRestriction = 4; }, 70, 254, ""},
        {"restriction 4, an aircraft", [] { GScenario.PurchaseRestriction = 4; }, 84, 254, ""},
        {"an aircraft without an own port", [] { GPorts[1].Owner = 2; }, 80, 255, ""},
        {"a ship without an own port", [] { GPorts[1].Owner = 2; }, 40, 0, ""},
        {"thirteen battleships live", [] { Live(1, 13, 63); }, 63, 0, ""},
        {"thirteen live and one listed", [] { Live(1, 13, 63); List(63, 1); }, 63, 0, kType},
        {"nineteen destroyers listed", [] { List(40, 19); }, 40, 0, ""},
        {"twenty destroyers listed", [] { List(40, 20); }, 40, 0, kType},
        {"a dead unit's slot is free", [] { Live(1, 89, 40); GUnits[P(30)].Alive = 0; }, 20, 0, ""},
        {"every slot taken", [] { Live(1, 88, 40); List(20, 1); }, 20, 0, "YOU CANT HAVE MORE UNITS."},
        {"a checkerboard sea, a destroyer", checkerboard, 40, 0, ""},
        {"a checkerboard sea, a cruiser", checkerboard, 50, 0, kRoom},
        {"a checkerboard sea, a carrier", checkerboard, 70, 0, kRoom},
        {"a checkerboard sea, an aircraft", checkerboard, 80, 0, ""},
        {"one pair, a cruiser", onePair, 50, 0, ""},
        {"one pair taken by a listed cruiser", [&] { onePair(); List(50, 1); }, 52, 0, kRoom},
        {"one pair and a listed cruiser, a destroyer", [&] { onePair(); List(50, 1); }, 40, 0, ""},
        {"the lone cell listed too", [&] { onePair(); List(50, 1); List(40, 1); }, 20, 0, kRoom},
        {"a listed destroyer leaves the pair", [&] { onePair(); List(40, 1); }, 50, 0, ""},
        // Destroyers are made before cruisers, on the nearest free cell.
        {"a listed destroyer would take half the pair", [&] { pairInTheMiddle(); List(40, 1); }, 50, 0, kRoom},
        {"a destroyer made first would split a listed cruiser's pair", [&] { pairInTheMiddle(); List(50, 1); }, 40, 0,
         kRoom},
        {"no sea at all, an aircraft", [] { SeaOnly({}); }, 88, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework runs SetUp once per test, not per row; without this call one row's map,
        // list or restriction would carry into the next.
        SetUp();
        c.arrange();
        // Taken after arrange, so only the question itself can alter them. Both cells are sea in
        // onePair, where a trial placement left on the map would show.
        const std::uint16_t before[2] = {GMap(2, 2), GMap(8, 8)};
        const int pp = GPlayerPP;
        const TPurchaseRefusal r = PurchaseRefusal(static_cast<std::uint8_t>(c.type));
        EXPECT_EQ(r.messageCode, c.message);
        // A null text becomes an empty string first, as building a std::string from null is
        // undefined.
        EXPECT_EQ(r.text ? std::string(r.text) : std::string(), c.text);
        EXPECT_EQ(static_cast<bool>(r), c.message != 0 || !c.text.empty());
        // Asking changes nothing.
        EXPECT_EQ(GMap(2, 2), before[0]);
        EXPECT_EQ(GMap(8, 8), before[1]);
        EXPECT_EQ(GPlayerPP, pp);
    }
}

TEST_F(PurchaseRules, TheListMustHoldSomethingOnlyWhileNothingLivesAndABuyIsPossible) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool must;
    };
    // True needs both halves: no live unit, and at least one type that can be bought. Without sea,
    // an own port still allows aircraft, so the list must hold something; without either, nothing
    // can be asked of the player.
    const Case cases[] = {
        {"no units, points", [] {}, true},
        {"no units, no points", [] { GPlayerPP = 0; }, false},
        {"no units, purchases forbidden", [] { GScenario.PurchaseRestriction = 1; }, false},
        {"no units, no sea and no own port", [] { SeaOnly({}); GPorts[1].Owner = 2; }, false},
        {"no units, no sea, an own port for aircraft", [] { SeaOnly({}); }, true},
        {"a unit in slot 60", [] { Live(60, 60, 40); }, false},
        {"a unit in slot 100", [] { Live(100, 100, 40); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Slots and count are cleared before arrange, because Live raises the count again for the
        // rows that need a unit.
        for (int i = 1; i <= 200; ++i) GUnits[P(i)].Alive = 0;
        GNOBROD = 0;
        c.arrange();
        EXPECT_EQ(MustBuySomething(), c.must);
    }
}

TEST_F(PurchaseRules, GivingTheListBackReturnsEveryPriceAndEmptiesIt) {
    // List takes no points, so the refund shows as a plain gain. Starting from 100 instead of 0
    // proves that it is added to the balance and does not replace it.
    GPlayerPP = 100;
    List(40, 3);
    List(50, 1);
    List(80, 2);
    GiveBackPurchaseList();
    EXPECT_EQ(GPlayerPP, 100 + 3 * GUnitTypes[40].Price + GUnitTypes[50].Price + 2 * GUnitTypes[80].Price);
    // Goes through all rows, not just the three filled, and includes row 0.
    for (int r = 0; r <= PurchaseRows; ++r) EXPECT_EQ(GPurchaseCounts[r], 0) << r;
}

}  // namespace
