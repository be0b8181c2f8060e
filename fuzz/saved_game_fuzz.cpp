// The saved-game reader over damaged files, loaded over a battle in progress:
// a file is refused or loaded, never a crash; a refused file changes nothing
// a load may change (the sea textures included), and a loaded one plays a turn
// in which every fire-target wait has a target the player can click, and
// saves back to a file that loads again.
//
// An input of at least the fixed slots is a whole file. A shorter one edits a
// valid file of a small battle: each three bytes are an offset (two bytes, in
// slots) and a value, and a last odd byte cuts or grows the file by slots.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "data/map_file.h"
#include "data/map_model.h"
#include "data/message_box.h"
#include "data/saved_game.h"
#include "data/scenario.h"
#include "data/unit_types.h"
#include "fuzz/fuzz_scratch.h"
#include "platform/binary_io.h"
#include "platform/bitmap.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "rules/battle_display.h"
#include "tests/support/load_fingerprint.h"
#include "tests/support/turn_after_load.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

void Place(std::uint16_t id, int type, int x, int y) {
    const TUnitType& t = GUnitTypes[type];
    TUnitRec& u = GUnits[id];
    u = TUnitRec{};
    u.Id = id;
    u.TIP = static_cast<std::uint8_t>(type);
    u.Speed = t.Speed;
    u.Range = t.RangeClass;
    u.oklop = t.Armour;
    u.PALJBA = t.Fire;
    u.Alive = 1;
    u.VID = IsPlayerSideId(id) ? 1 : 0;
    u.X = static_cast<std::uint8_t>(x);
    u.Y = static_cast<std::uint8_t>(y);
    u.POZADINA = GMap(x, y);
    GMap(x, y) = id;
    if (type >= 50 && type <= 79) {
        TUnitRec& s = GUnits[id + 100];
        s = TUnitRec{};
        s.TIP = u.TIP;
        s.Alive = 1;
        s.VID = u.VID;
        s.X = static_cast<std::uint8_t>(x - 1);
        s.Y = static_cast<std::uint8_t>(y);
        s.POZADINA = GMap(x - 1, y);
        GMap(x - 1, y) = static_cast<std::uint16_t>(id + 100);
    }
}

// A 30 x 30 battle with a port on each side, a few ships and a sunk one; a
// hidden enemy lies in the player's sensor range, so a turn has a fire-target wait.
std::vector<std::uint8_t> MakeValidFile(const std::string& dir) {
    std::string map = "30 30 size\n1 3 3 20 p\n1 13 2 20 l\n1 2 27 10 p\n1 13 28 10 l\n0 0 0 0 end\n1 zones\n2\n3\n";
    map += "1 0 1 5 0 0 0 0 0 1 0\n2 4 25 5 0 0 0 0 0 2 0\n0\n";
    Write(fs::path(dir) / "BAZE" / "ZEM" / "F1_OST.TXT", map);
    TScenarioRec rec;
    rec.RecordNo = 1;
    rec.Code = 10;
    rec.Mode = gmMission;
    rec.Name = "Fuzz Sound";
    rec.PlayerNation = naUSA;
    rec.EnemyNation = naGermany;
    rec.MapNo = 1;
    rec.Theatre = 1;
    fs::create_directories(fs::path(dir) / "BAZE" / "SCEN");
    WriteScenarioFile((fs::path(dir) / "BAZE" / "SCEN" / "SCENARIO.FLS").string(), {rec});
    fs::create_directories(fs::path(dir) / "BMP");
    plat::Bitmap(1445, 43).SaveToFile((fs::path(dir) / "BMP" / "MR_TEX.BMP").string());
    plat::Bitmap(42, 42).SaveToFile((fs::path(dir) / "BMP" / "0.BMP").string());

    GGameMode = gmMission;
    ResetBattleState();
    GGameMode = gmMission;
    GDifficulty = dfCaptain;
    GScenarioRecNo = 1;
    GScenarioCode = 10;
    GMapNumber = 1;
    GPlayerNation = naUSA;
    GComputerNation = naGermany;
    LoadScenarioRecord(1);
    InitMapLayers();
    LoadMapFile(1);
    Place(PlayerUnitBase + 1, 40, 10, 10);
    Place(PlayerUnitBase + 2, 56, 12, 12);
    Place(ComputerUnitBase + 1, 40, 12, 10);  // hidden, close enough to be found and fired at
    Place(ComputerUnitBase + 2, 56, 22, 14);
    GUnits[ComputerUnitBase + 2].Alive = 0;
    GMap(22, 14) = GUnits[ComputerUnitBase + 2].POZADINA;
    GMap(21, 14) = GUnits[ComputerUnitBase + 102].POZADINA;
    GNOBROD = 2;
    GComputerUnitCount = 2;
    GVREME = 3;
    GPlayerPP = -40;
    return EncodeSavedGame();
}

// The player during the turn after a load. A fire-target wait that offers
// nothing to click could never be left.
class FuzzPlayer final : public TBattleDisplay {
public:
    void BattleProcessMessages() override {
        if (!ClickAFireTarget()) __builtin_trap();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::string dir;
    static std::vector<std::uint8_t> valid;
    static bool ready = [] {
        SetDataMessageHook([](const std::string&) {});
        InitUnitTypes();
        static plat::TestClock clock{1000, 1};
        plat::SetClock(&clock);
        static FuzzPlayer player;
        SetBattleDisplay(&player);
        dir = FuzzScratchPath("saved_game");
        GGameDir = dir;
        valid = MakeValidFile(dir);
        return true;
    }();
    (void)ready;

    std::vector<std::uint8_t> file;
    if (size >= static_cast<std::size_t>(kSaveFixedSlots) * kSaveSlotBytes) {
        file.assign(data, data + size);
    } else {
        file = valid;
        std::size_t i = 0;
        for (; i + 3 <= size; i += 3) {
            const std::size_t at = static_cast<std::size_t>(data[i] | (data[i + 1] << 8)) % file.size();
            file[at] = data[i + 2];
        }
        if (i < size) {
            const int slots = static_cast<std::int8_t>(data[i]);
            if (slots < 0) {
                file.resize(file.size() - std::min<std::size_t>(file.size(), static_cast<std::size_t>(-slots) * kSaveSlotBytes));
            } else {
                file.insert(file.end(), static_cast<std::size_t>(slots) * kSaveSlotBytes, 0);
            }
        }
    }

    const std::string path = dir + "/SAVE/in.sav";
    const std::string again = dir + "/SAVE/again.sav";
    fs::create_directories(dir + "/SAVE");
    plat::WriteFileBytes(path, file);

    // A battle in progress: the valid file loaded.
    const std::string start = dir + "/SAVE/start.sav";
    plat::WriteFileBytes(start, valid);
    GGameMode = gmMission;
    ResetBattleState();
    GDifficulty = dfCaptain;
    LoadGameFile(start);
    const std::vector<std::uint8_t> before = LoadFingerprint();
    try {
        LoadGameFile(path);
    } catch (const plat::GameError&) {
        if (LoadFingerprint() != before) __builtin_trap();  // a refused file changed the game
        return 0;
    }
    WriteSavedGame(again);
    const std::vector<std::uint8_t> first = EncodeSavedGame();
    ResetBattleState();
    try {
        LoadGameFile(again);
    } catch (const plat::GameError&) {
        __builtin_trap();  // what a load accepted must save to a file that loads
    }
    if (EncodeSavedGame() != first) __builtin_trap();
    PlayTurnAfterLoad();
    return 0;
}
