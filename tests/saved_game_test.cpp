// Saved games: a battle with everything a file has to carry is saved, loaded
// and saved again byte for byte; damaged files are refused and change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/ship_overlay.h"
#include "data/battle_window_state.h"
#include "data/last_seen_marks.h"
#include "data/losses.h"
#include "data/map_model.h"
#include "data/ports_zones.h"
#include "data/purchase_rows.h"
#include "data/saved_game.h"
#include "data/scenario.h"
#include "data/unit_creation.h"
#include "platform/binary_io.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "rules/battle_start.h"
#include "rules/combat.h"
#include "rules/contacts.h"
#include "rules/move_range.h"
#include "rules/sensors.h"
#include "setup_fixture.h"
#include "support/load_fingerprint.h"
#include "support/recording_display.h"
#include "support/turn_after_load.h"

namespace {

namespace fs = std::filesystem;

// Saved games are rows of slots of this size, so a field's place is slot number * kSlot + offset
// within the slot. The first unit slot starts at 79 * kSlot, and byte 38 of a unit slot holds the
// unit's type.
constexpr int kSlot = kSaveSlotBytes;

// Reads the low byte first. The caller must make sure that at + 1 is still inside the buffer,
// since operator[] does not check.
std::uint16_t Get16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// The inverse of Get16: 37000 is 0x9088, so 0x88 goes to `at` and 0x90 to at + 1.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// A hash of it, so that a failure prints a number.
std::size_t StateFingerprint() {
    // The view is built with an explicit length, so zero bytes inside the data count towards the
    // hash and do not end it. The value is only compared with another one taken in the same run.
    const std::vector<std::uint8_t> f = LoadFingerprint();
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(f.data()), f.size()));
}

// Each test starts in a freshly started battle with its own data folder. BuildRichBattle adds the
// awkward cases to that battle, SaveAndReload sends it through a file, and PlayCheckedTurn shows
// whether a loaded battle can be played on.
class SavedGames : public setup_test::SetupFixture {
protected:
    std::string savePath;

    // The base fixture must go first, because `dir`, under which the scenario, map and save files
    // are written, belongs to it.
    void SetUp() override {
        SetupFixture::SetUp();
        BattleView() = BattleViewState{};
        BattleView().terminated = [] { return true; };  // no fire-target wait ever blocks
        TScenarioRec rec;
        rec.RecordNo = 1;
        rec.Code = 10;
        rec.Mode = gmMission;
        rec.Name = "Fixture Strait";
        rec.PlayerNation = naUSA;
        rec.EnemyNation = naGermany;
        rec.MapNo = 1;
        rec.Theatre = 1;
        rec.StartPP = 300;
        rec.SpreadClass1 = 140;
        rec.GarrisonPorts = 1;
        fs::create_directories(dir / "BAZE" / "SCEN");
        // A campaign's heading, a battle of a theatre without sea textures, and
        // a battle on another map: files naming them must be refused.
        TScenarioRec heading;
        // The record numbers and codes given here are the ones the damaged headers name later: 2
        // with 201, 3 with 30 and 4 with 40.
        heading.RecordNo = 2;
        heading.Code = 201;
        heading.Mode = gmCampaign;
        heading.Name = "Fixture Campaign";
        heading.PlayerNation = naUSA;
        heading.CampaignMissions[0] = 10;
        // A copy of the good record, so that apart from its number and code only the theatre sets
        // it apart, and the refusal of a file naming it has to come from there.
        TScenarioRec noTextures = rec;
        noTextures.RecordNo = 3;
        noTextures.Code = 30;
        noTextures.Theatre = 2;
        TScenarioRec otherMap = rec;
        otherMap.RecordNo = 4;
        otherMap.Code = 40;
        otherMap.MapNo = 2;
        WriteScenarioFile((dir / "BAZE" / "SCEN" / "SCENARIO.FLS").string(), {rec, heading, noTextures, otherMap});
        std::string land = setup_test::FixtureMap();
        // Lines for 24 columns by 22 rows, 528 cells in all. The block covers the cells where
        // BuildRichBattle puts its ships by hand, so those units stand on changed ground when a
        // file names map 2 instead of their own map.
        std::string block;
        for (int x = 5; x <= 28; ++x)
            for (int y = 5; y <= 26; ++y) block += "1 13 " + std::to_string(x) + " " + std::to_string(y) + " land\n";
        // The lines have to stand before the end line. If that line were not found, insert would
        // throw std::out_of_range instead of writing a map without the block.
        land.insert(land.find("0 0 0 0 end"), block);
        setup_test::WriteText(dir / "BAZE" / "ZEM" / "F2_OST.TXT", land);
        fs::create_directories(dir / "SAVE");
        savePath = (dir / "SAVE" / "game.sav").string();
        GDifficulty = dfCaptain;
        // A fatal failure in SetUp keeps the test body from running, so no test works on a battle
        // that did not start.
        ASSERT_TRUE(StartChosenBattle(1, gmMission));
    }
    // The dialog hook is static and may hold references to locals of the test that set it, so it
    // must be gone before the next test. Resetting BattleView drops the callbacks kept there in
    // the same way.
    void TearDown() override {
        BattleView() = BattleViewState{};
        plat::FileDialog::hook = nullptr;
        SetupFixture::TearDown();
    }

    // Returns the lowest matching id, or 0 if there is none, which callers check before using it
    // as an index. The test on X leaves out units that are alive but have no cell yet, such as an
    // aircraft waiting for placement.
    static std::uint16_t FirstOfType(std::uint16_t base, int lo, int hi) {
        for (int k = 1; k <= 100; ++k) {
            const TUnitRec& u = GUnits[base + k];
            if (u.Alive == 1 && u.TIP >= lo && u.TIP <= hi && u.X != 0) return static_cast<std::uint16_t>(base + k);
        }
        return 0;
    }

    // Lifts a two-cell ship off the map and puts it down at (x, y) with `heading`, its stern behind it.
    static void PutShip(std::uint16_t id, int x, int y, int heading) {
        // The step from stern to bow for each heading, so the stern lies at bow minus step.
        // Heading 1 with the bow on (12, 14) puts the stern on (11, 13); heading 3 with the bow on
        // (22, 18) puts it on (23, 17).
        static constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
        static constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        TUnitRec& bow = GUnits[id];
        TUnitRec& stern = GUnits[id + 100];
        // The corner pieces of the old position have to go while the record still holds the old
        // cells and heading. Odd headings are the diagonal ones, and only these have corner
        // pieces.
        if (bow.Heading % 2 == 1) UpdateShipOverlay(id, 1);
        // Both old cells get back what the ship covered before anything new is read, so the new
        // position may overlap the old one without the ship picking up its own id as background.
        GMap(stern.X, stern.Y) = stern.POZADINA;
        GMap(bow.X, bow.Y) = bow.POZADINA;
        bow.X = static_cast<std::uint8_t>(x);
        bow.Y = static_cast<std::uint8_t>(y);
        bow.Heading = static_cast<std::uint8_t>(heading);
        // The covered code must be read before the id overwrites it, or the tile under the ship
        // would be lost.
        bow.POZADINA = GMap(x, y);
        GMap(x, y) = id;
        stern.X = static_cast<std::uint8_t>(x - kDx[heading]);
        stern.Y = static_cast<std::uint8_t>(y - kDy[heading]);
        stern.Heading = bow.Heading;
        stern.POZADINA = GMap(stern.X, stern.Y);
        // A stern has the id of its bow plus 100, in the map as well as in GUnits.
        GMap(stern.X, stern.Y) = static_cast<std::uint16_t>(id + 100);
        if (heading % 2 == 1) UpdateShipOverlay(id, 0);
    }

    // What the battle window's set-up does after a load: the corner pieces of
    // diagonal two-cell ships, which files do not keep, are drawn again.
    static void RebuildOverlay() {
        // Walks the bows of one side only; the sterns, 100 ids higher, are reached through them.
        auto side = [](std::uint16_t base, int count) {
            for (int k = 1; k <= count; ++k) {
                const TUnitRec& u = GUnits[base + k];
                // Types 50 to 79 are the two-cell ships. A sunk one is left out, as it has no
                // cells on the map to draw corner pieces around.
                if (u.Alive == 1 && u.Heading % 2 == 1 && u.TIP >= 50 && u.TIP <= 79) UpdateShipOverlay(static_cast<std::uint16_t>(base + k), 0);
            }
        };
        side(PlayerUnitBase, GNOBROD);
        side(ComputerUnitBase, GComputerUnitCount);
    }

    // Everything a file must carry: a diagonal two-cell ship with its corner
    // pieces, a hidden enemy's last-seen mark under it, negative points, a
    // captured port, a sunk cruiser and an aircraft waiting for placement.
    void BuildRichBattle() {
        const std::uint16_t cruiser = FirstOfType(PlayerUnitBase, 50, 79);
        // The ASSERT macros return from the function they stand in, so this helper must return
        // void, and a failure here ends the helper and not the test that called it.
        ASSERT_NE(cruiser, 0);
        PutShip(cruiser, 12, 14, 1);
        const std::uint16_t enemyCruiser = FirstOfType(ComputerUnitBase, 50, 59);
        ASSERT_NE(enemyCruiser, 0);
        PutShip(enemyCruiser, 22, 18, 3);
        const std::uint16_t destroyer = FirstOfType(ComputerUnitBase, 40, 49);
        ASSERT_NE(destroyer, 0);
        // Hidden two cells off the cruiser's bow, where the next turn finds it.
        TUnitRec& d = GUnits[destroyer];
        // Map cells hold either a tile code or a unit id, and ids lie above PlayerUnitBase. The
        // check makes sure that the cell is free before the destroyer is moved there.
        ASSERT_LT(GMap(14, 14), PlayerUnitBase);
        GMap(d.X, d.Y) = d.POZADINA;
        d.X = 14;
        d.Y = 14;
        d.POZADINA = GMap(14, 14);
        GMap(14, 14) = destroyer;
        // The mark's code takes the place of the real tile as the destroyer's background. That is
        // why the tile is stored first and the mark made afterwards, with the unit already on its
        // new cell.
        GUnits[destroyer].POZADINA = MakeLastSeenMark(destroyer);
        GUnits[destroyer].VID = 0;
        // Element 0 of the marks is no mark: its X holds the count, which is 1 after the call
        // above.
        ASSERT_EQ(GLastSeenMarks[0].X, 1);
        DestroyUnit(enemyCruiser);
        ASSERT_EQ(GUnits[enemyCruiser].Alive, 0);
        // A negative balance comes back right only if the sign survives the file, and the 333
        // below needs more than one byte.
        GPlayerPP = -120;
        GBOD = 333;
        GComputerSpentPP = 17;
        // Hands the first enemy port to the player and stops there. The map code has to change
        // with the owner, so that record and map agree when the file is loaded.
        for (int k = 1; k <= PortCount(); ++k) {
            TPortRec& p = GPorts[k];
            if (p.Owner != 2) continue;
            p.Owner = 1;
            p.TakenBySide1 = 1;
            GMap(p.X, p.Y) = p.Class == 1 ? 3700 : 3900;
            break;
        }
        // Cleared before, so that exactly one aircraft of type 80 is bought, and again after, so
        // that the order does not stay in the table.
        GPurchaseCounts.Fill(0);
        GPurchaseCounts[UnitTypeToPurchaseRow(80)] = 1;
        CreatePurchasedUnits();
        GPurchaseCounts.Fill(0);
        ASSERT_EQ(GAirPlacement, 1);
    }

    // Saves, clears the battle as the menu finds it, and loads again.
    void SaveAndReload() {
        WriteSavedGame(savePath);
        // The difficulty is carried across the reset by hand, so the load starts with the setting
        // the battle was played at.
        const std::uint8_t difficulty = GDifficulty;
        ResetBattleState();
        GDifficulty = difficulty;
        LoadGameFile(savePath);
        // Must follow the load, since it works from the units just read. Without it a map
        // comparison would fail around the diagonal cruiser.
        RebuildOverlay();
    }

    // Returned by value: the tests need the map as it stood before a reload, to hold against GMap
    // afterwards.
    static TMapLayer Map() { return GMap; }

    // A turn after a load; a fire-target wait with nothing to click fails
    // the test and is given up. Returns the waits.
    static int PlayCheckedTurn() {
        // SetUp's `terminated` ends each wait at once. Here it is replaced so that a wait really
        // runs, and processMessages plays the player by clicking a target. With nothing to click,
        // `stuck` makes `terminated` true, and the turn ends instead of hanging.
        int waits = 0;
        bool stuck = false;
        BattleView().terminated = [&stuck] { return stuck; };
        BattleView().processMessages = [&] {
            ++waits;
            if (ClickAFireTarget()) return;
            ADD_FAILURE() << "a fire-target wait with nothing the player can click";
            stuck = true;
        };
        PlayTurnAfterLoad();
        // Both callbacks refer to locals of this function, so they have to be replaced before it
        // returns.
        BattleView().processMessages = nullptr;
        BattleView().terminated = [] { return true; };
        return waits;
    }
};

TEST_F(SavedGames, SaveLoadSaveIsByteIdenticalAndTheMapStaysAsItWas) {
    BuildRichBattle();
    const std::vector<std::uint8_t> first = EncodeSavedGame();
    const TMapLayer map = Map();
    // 79 fixed slots, the units, and a stern slot for each two-cell ship.
    std::size_t units = 0;
    // Counts slots and not ships: three one-cell and two two-cell units take 3 + 2 * 2 = 7. Alive
    // is not looked at, because a sunk ship keeps its slots, stern included.
    for (int k = 1; k <= GNOBROD; ++k) units += GUnits[PlayerUnitBase + k].TIP >= 50 && GUnits[PlayerUnitBase + k].TIP <= 79 ? 2 : 1;
    for (int k = 1; k <= GComputerUnitCount; ++k) units += GUnits[ComputerUnitBase + k].TIP >= 50 && GUnits[ComputerUnitBase + k].TIP <= 79 ? 2 : 1;
    EXPECT_EQ(first.size(), (79 + units) * kSlot);

    // Each cycle saves what the one before loaded, but is compared with the very first encoding,
    // so a small drift cannot build up unnoticed.
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        SaveAndReload();
        EXPECT_EQ(EncodeSavedGame(), first);
        // Compares all 100 x 100 cells, also those beyond the edge of the battle's map, where a
        // load must not leave anything either.
        for (int x = 1; x <= 100; ++x)
            for (int y = 1; y <= 100; ++y) ASSERT_EQ(GMap(x, y), map(x, y)) << x << "," << y;
    }
    EXPECT_EQ(GPlayerPP, -120);
    EXPECT_EQ(GBOD, 333);
    EXPECT_EQ(GAirPlacement, 1) << "the bought aircraft still waits for its cell";
    EXPECT_EQ(LossCount(), 1);
}

TEST_F(SavedGames, MarksCornerPiecesAndStraysBehaveOnLoad) {
    BuildRichBattle();
    const std::uint16_t destroyer = FirstOfType(ComputerUnitBase, 40, 49);
    const std::uint16_t markedCode = GUnits[destroyer].POZADINA;
    // A stray byte in mark element 0 and a stale mark past the count.
    GLastSeenMarks[0].Y = 7;
    GLastSeenMarks[0].SavedTile = 12;
    // The count is 1, so element 5 is past the end. A load that restored it would write its tile
    // into cell (3, 3).
    GLastSeenMarks[5] = TLastSeenMark{3, 3, 9};
    const TMapLayer map = Map();
    SaveAndReload();
    // The hidden destroyer has not moved: it still stands on its mark.
    EXPECT_EQ(GUnits[destroyer].POZADINA, markedCode);
    EXPECT_EQ(GMap(3, 3), map(3, 3)) << "a stale mark writes nothing into the map";
    // Read as a mark, element 0 would have its count 1 as column and the stray 7 as row, so cell
    // (1, 7) is where the mistake would show.
    EXPECT_EQ(GMap(1, 7), map(1, 7)) << "element 0 is a count, not a mark";
    // Only the aircraft waiting for placement is without a cell.
    for (int k = 1; k <= GNOBROD; ++k) {
        const TUnitRec& u = GUnits[PlayerUnitBase + k];
        if (u.Alive == 1 && u.X == 0) {
            EXPECT_TRUE(u.TIP >= 80 && u.TIP <= 89);
        }
    }
}

TEST_F(SavedGames, TheSelectedUnitsMoveRangeIsNotSaved) {
    BuildRichBattle();
    // Encoded before anything is selected. ShowMoveRange then writes into the map, and neither
    // that nor the selection in GMARKobj may change a byte.
    const std::vector<std::uint8_t> plain = EncodeSavedGame();
    const std::uint16_t ship = FirstOfType(PlayerUnitBase, 40, 79);
    GMARKobj = ship;
    ShowMoveRange(ship, true);
    EXPECT_EQ(EncodeSavedGame(), plain);
    ShowMoveRange(ship, false);
}

TEST_F(SavedGames, ASunkTwoCellShipsSternLoadsDeadAndOffTheMap) {
    BuildRichBattle();
    SaveAndReload();
    // FirstOfType returns only living units, so the sunk cruiser needs a search of its own.
    const std::uint16_t sunk = [] {
        for (int k = 1; k <= GComputerUnitCount; ++k) {
            const TUnitRec& u = GUnits[ComputerUnitBase + k];
            if (u.Alive == 0 && u.TIP >= 50 && u.TIP <= 59) return static_cast<std::uint16_t>(ComputerUnitBase + k);
        }
        return std::uint16_t{0};
    }();
    ASSERT_NE(sunk, 0);
    const TUnitRec& stern = GUnits[sunk + 100];
    EXPECT_EQ(stern.Alive, 0);
    EXPECT_EQ(stern.X, 0);
    EXPECT_EQ(stern.Y, 0);
    // A live two-cell ship's stern lives with its bow.
    const std::uint16_t cruiser = FirstOfType(PlayerUnitBase, 50, 79);
    // The counterpart to the checks above: a load that marked all sterns dead would pass those but
    // fail here.
    EXPECT_EQ(GUnits[cruiser + 100].Alive, 1);
}

TEST_F(SavedGames, DamagedFilesAreRefusedAndChangeNothing) {
    BuildRichBattle();
    WriteSavedGame(savePath);
    const std::vector<std::uint8_t> good = plat::ReadFileBytes(savePath);
    const std::size_t firstUnit = 79 * kSlot;
    // The number of unit slots, with the sterns counted separately.
    const std::size_t units = good.size() / kSlot - 79;
    ASSERT_GT(units, 3u);
    // The last unit slot that is a bow of a one-cell unit.
    std::size_t oneCell = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint8_t type = good[firstUnit + i * kSlot + 38];
        const std::uint16_t id = Get16(good, firstUnit + i * kSlot);
        // Each match overwrites the one before, so the last one remains. The limit on the type
        // also keeps out the aircraft without a cell, which is of type 80.
        if (type < 50 && id < 60100) oneCell = firstUnit + i * kSlot;
    }
    ASSERT_NE(oneCell, 0u);
    // The hidden destroyer by the cruiser, a player's ship of one cell and the cruiser's stern.
    std::size_t enemy = 0, stern = 0, ship = 0;
    // Here the first match is kept. An offset of 0 can stand for "not found" because unit slots
    // begin only after the fixed ones.
    for (std::size_t i = 0; i < units; ++i) {
        const std::size_t at = firstUnit + i * kSlot;
        const std::uint16_t id = Get16(good, at);
        const std::uint8_t type = good[at + 38];
        if (id > 60200 && id <= 60300 && type >= 40 && type < 50 && good[at + 52] == 1 && enemy == 0) enemy = at;
        if (id > 60100 && id <= 60200 && stern == 0) stern = at;
        if (id <= 60100 && type >= 20 && type < 50 && good[at + 2] != 0 && ship == 0) ship = at;
    }
    ASSERT_NE(ship, 0u);
    ASSERT_NE(enemy, 0u);
    ASSERT_NE(stern, 0u);

    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    // Each entry breaks one rule in a fresh copy of the good file and leaves the rest alone as far
    // as it can. A missing slot, for example, still leaves a whole number of slots, so the size
    // has to be checked against the unit counts in the header.
    const Case cases[] = {
        {"not a whole number of slots", [](auto& b) { b.pop_back(); }},
        {"shorter than the fixed slots", [](auto& b) { b.resize(40 * kSlot); }},
        {"a unit slot missing", [](auto& b) { b.resize(b.size() - kSlot); }},
        {"a slot too many", [](auto& b) { b.insert(b.end(), kSlot, 0); }},
        {"player count too high", [](auto& b) { b[53] = static_cast<std::uint8_t>(b[53] + 1); }},
        {"computer count above 100", [](auto& b) { b[54] = 150; }},
        {"game mode", [](auto& b) { b[2] = 7; }},
        {"difficulty", [](auto& b) { b[28] = 0; }},
        {"navy", [](auto& b) { b[37] = 9; }},
        {"scenario record missing", [](auto& b) { b[23] = 40; }},
        {"scenario code of another battle", [](auto& b) { b[29] = 99; }},
        {"map of another battle", [](auto& b) { Put16(b, 50, 7); }},
        {"unit ids out of sequence", [=](auto& b) { Put16(b, firstUnit, 60005); }},
        {"type undefined", [=](auto& b) { b[oneCell + 38] = 0; }},
        {"type past the table", [=](auto& b) { b[oneCell + 38] = 240; }},
        {"heading", [=](auto& b) { b[oneCell + 4] = 9; }},
        {"sensor class", [=](auto& b) { b[oneCell + 35] = 6; }},
        {"armour above the type's", [=](auto& b) { b[oneCell + 36] = 99; }},
        {"column off the map", [=](auto& b) { b[oneCell + 2] = 41; }},
        {"two units on one cell",
         [=](auto& b) {
             // Bytes 2 and 3 of a unit slot are its column and row. The id stays as it is, so the
             // sequence of ids gives no reason to refuse the file.
             b[oneCell + 2] = b[firstUnit + 2];
             b[oneCell + 3] = b[firstUnit + 3];
         }},
        {"losses count", [](auto& b) { b[2 * kSlot + 2] = 120; }},
        {"loss side", [](auto& b) { b[2 * kSlot + 23] = 5; }},
        {"mark count", [](auto& b) { b[49 * kSlot + 2] = 31; }},
        {"mark off the map", [](auto& b) { b[50 * kSlot + 2] = 90; }},
        {"port the map does not have", [](auto& b) { b[48 * kSlot + 38] = 1; b[48 * kSlot + 2] = 1; }},
        {"port owner", [](auto& b) { b[36 * kSlot + 38] = 3; }},
        {"campaign mission number", [](auto& b) { b[19 * kSlot + 3] = 17; }},
        {"an enemy seen as 2", [=](auto& b) { b[enemy + 25] = 2; }},
        {"a player's unit he does not see", [=](auto& b) { b[oneCell + 25] = 0; }},
        {"acted flag", [=](auto& b) { b[ship + 47] = 2; }},
        {"selection flag", [=](auto& b) { b[ship + 46] = 7; }},
        {"alive flag", [=](auto& b) { b[enemy + 52] = 3; }},
        {"a stern seen apart from its bow", [=](auto& b) { b[stern + 25] = 0; }},
        {"a stern beside its bow, not behind it",
         [=](auto& b) {
             const std::uint16_t code = Get16(b, stern + 40);
             // With the cruiser's bow on (12, 14) and its stern on (11, 13), the stern moves to
             // (13, 13). That cell still touches the bow but does not lie behind it for heading 1,
             // so a test for mere neighbourhood would let it pass.
             b[stern + 2] = static_cast<std::uint8_t>(b[stern + 2] + 2);
             Put16(b, stern + 40, code);
         }},
        {"a ship on land", [=](auto& b) { Put16(b, ship + 40, 37000); }},
        {"a cell code the map does not have there",
         [=](auto& b) { Put16(b, ship + 40, static_cast<std::uint16_t>((Get16(b, ship + 40) / 100 % 34 + 1) * 100)); }},
        {"a game mode other than the record's", [](auto& b) { b[2] = 1; }},
        {"navies other than the record's", [](auto& b) { b[36] = 3; }},
        {"both sides one navy", [](auto& b) { b[36] = 2; }},
        {"a campaign's heading record",
         [](auto& b) {
             // Mode, record number and code all fit the heading record from SetUp, and the map
             // number is cleared as well. The file has to be refused because a heading is no
             // battle.
             b[2] = 3;
             b[23] = 2;
             b[29] = 201;
             Put16(b, 50, 0);
         }},
        {"a campaign's heading record with the battle's map",
         [](auto& b) {
             // The same header with the battle's own map number left in place, so the refusal may
             // not depend on the map number being 0.
             b[2] = 3;
             b[23] = 2;
             b[29] = 201;
         }},
        {"a theatre without sea textures",
         [](auto& b) {
             b[23] = 3;
             b[29] = 30;
         }},
        {"another battle's header over these units",
         [](auto& b) {
             // Record, code and map number agree with each other here. Only the units, saved on
             // another map, can give the file away.
             b[23] = 4;
             b[29] = 40;
             Put16(b, 50, 2);
         }},
    };
    // Taken with the rich battle still in memory, so a refused load that touched any part of what
    // the fingerprint covers shows up.
    const std::size_t before = StateFingerprint();
    const std::string damaged = (dir / "SAVE" / "damaged.sav").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        plat::WriteFileBytes(damaged, bytes);
        // Only a GameError counts as a refusal; any other exception leaves the loop and fails the
        // test.
        bool loaded = false;
        try {
            LoadGameFile(damaged);
            loaded = true;
        } catch (const plat::GameError&) {
        }
        if (loaded) {
            ADD_FAILURE() << "loaded";
            // An accepted file has already replaced the battle, so comparing fingerprints would
            // say nothing. Playing a turn shows what the damage leads to instead.
            PlayCheckedTurn();
            continue;
        }
        EXPECT_EQ(StateFingerprint(), before);
    }
    // The undamaged file must still load, which shows that the refusals above came from the
    // damage. The hidden destroyer two cells from the cruiser gives the turn its fire-target wait.
    ASSERT_NO_THROW(LoadGameFile(savePath));
    EXPECT_GT(PlayCheckedTurn(), 0) << "the turn after the load had no fire-target wait";
}

TEST_F(SavedGames, AMapThatCannotBeReadIsAFailedLoad) {
    WriteSavedGame(savePath);
    const std::size_t before = StateFingerprint();
    // The saved game itself is sound; it is the map it relies on that names column 999 on a 40 x
    // 40 sea. The map therefore has to be read and checked before the load changes any state.
    setup_test::WriteText(dir / "BAZE" / "ZEM" / "F1_OST.TXT", "40 40 size\n1 13 999 5 broken\n");
    EXPECT_THROW(LoadGameFile(savePath), plat::GameError);
    EXPECT_EQ(StateFingerprint(), before);
}

TEST_F(SavedGames, FileNamesAndTheDefaultName) {
    struct Case {
        std::string chosen, written;
    };
    // Only the file name is put in lower case, the folders keep theirs, and both kinds of slash
    // separate folders. The ending is added even to a name that has one, which gives game.sav.sav.
    const Case cases[] = {
        {"/Games/My Folder/GAME.SAV", "/Games/My Folder/game.sav.sav"},
        {"C:\\Saves\\Turn\\Hood", "C:\\Saves\\Turn\\hood.sav"},
        {"Plain", "plain.sav"},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveFilePath(c.chosen), c.written);

    GVREME = 7;
    // Both slashes would be taken for folders in a file name, so the default name has underscores
    // instead. The 7 in GVREME becomes T7.
    GScenario.Name = "Java/Sea\\Raid";
    GGameMode = gmMission;
    EXPECT_EQ(DefaultSaveName(), "Java_Sea_Raid T7");
    GGameMode = gmCampaign;
    GPlayerNation = naGermany;
    EXPECT_EQ(DefaultSaveName(), "Cm_GER_Java_Sea_Raid T7");
    // The mode is still a campaign, yet Japan gets the name without a prefix, unlike Germany
    // above.
    GPlayerNation = naJapan;
    EXPECT_EQ(DefaultSaveName(), "Java_Sea_Raid T7");
}

TEST_F(SavedGames, AFailedSaveLeavesTheOldFileWhole) {
    WriteSavedGame(savePath);
    const std::vector<std::uint8_t> old = plat::ReadFileBytes(savePath);
    // Changes what a save would write, so an old file that had been overwritten would no longer
    // match the bytes read before.
    GPlayerPP = 5;
    EXPECT_THROW(WriteSavedGame((dir / "no such folder" / "x.sav").string()), plat::GameError);
    EXPECT_EQ(plat::ReadFileBytes(savePath), old);
    // A write that fails only as it reaches the disk: the temporary file is a
    // device that takes every byte and cannot be flushed.
    const fs::path temp = savePath + ".tmp";
    // Opening the temporary name follows the link, so the bytes go to the device. The old file may
    // be replaced only after the temporary one is complete, and this failure comes just before
    // that point.
    fs::create_symlink("/dev/null", temp);
    EXPECT_THROW(WriteSavedGame(savePath), plat::GameError);
    EXPECT_EQ(plat::ReadFileBytes(savePath), old);
    // symlink_status looks at the link itself and not at the device behind it: a failed save must
    // also remove its temporary file.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
}

TEST_F(SavedGames, AFileLargerThanAnySavedGameIsRefusedUnread) {
    const std::size_t before = StateFingerprint();
    const std::string big = (dir / "SAVE" / "big.sav").string();
    // The stream is a temporary object, closed at the end of the statement, so the file exists and
    // is no longer open when it is stretched to 64 MiB.
    std::ofstream(big, std::ios::binary).put('\0');
    fs::resize_file(big, std::uintmax_t{64} << 20);
    // The player is told what is wrong with the file, not given its byte count.
    const auto refusal = [](const std::string& path) {
        try {
            LoadGameFile(path);
        } catch (const plat::GameError& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    EXPECT_EQ(refusal(big), "This saved game cannot be loaded: it is larger than any saved game");
    // A file that never ends is read no further than a saved game can reach.
    EXPECT_EQ(refusal("/dev/zero"), "This saved game cannot be loaded: it is larger than any saved game");
    EXPECT_EQ(StateFingerprint(), before);
}

TEST_F(SavedGames, TheDialogsStartInTheSaveFolder) {
    std::string shownDir;
    // The hook stands in for the dialog: true means that a file was chosen, false that the player
    // cancelled. The chosen "Mine" is expected on disk as mine.sav, by the naming rule of
    // SaveFilePath.
    plat::FileDialog::hook = [&](plat::FileDialog& d) {
        shownDir = d.initialDir;
        d.fileName = (dir / "SAVE" / "Mine").string();
        return true;
    };
    ASSERT_TRUE(SaveGame());
    EXPECT_TRUE(fs::exists(dir / "SAVE" / "mine.sav"));
    EXPECT_EQ(fs::path(shownDir).filename(), "SAVE");
    plat::FileDialog::hook = [&](plat::FileDialog& d) {
        d.fileName = (dir / "SAVE" / "mine.sav").string();
        return true;
    };
    EXPECT_TRUE(LoadGame());
    // A cancelled dialog makes both calls return false.
    plat::FileDialog::hook = [](plat::FileDialog&) { return false; };
    EXPECT_FALSE(SaveGame());
    EXPECT_FALSE(LoadGame());
}

}  // namespace
