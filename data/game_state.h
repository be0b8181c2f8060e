#pragma once
// The game's program-wide state: the unit records and the scalars that
// subsystem "game data" owns. Every other part of the game reads and writes
// them in place.
#include <cstdint>
#include <string>

#include "platform/checked_array.h"
#include "platform/short_string.h"

// Typed constants; only the played map size is ever changed.
extern std::int32_t GMapSizeX;  // 96 until a map file sets it
extern std::int32_t GMapSizeY;
constexpr std::uint16_t TileSize = 42;
constexpr std::uint16_t ViewCellsX = 14;
constexpr std::uint16_t ViewCellsY = 14;
constexpr std::uint16_t PlayerUnitBase = 60000;
constexpr std::uint16_t ComputerUnitBase = 60200;
constexpr std::uint8_t MaxUnitTypeId = 109;
constexpr std::uint8_t PurchaseRows = 41;
extern std::int32_t GPanelBarPitch;   // 7; the info panel sets 5 or 7
extern std::int32_t GBitmapBarPitch;  // 7
constexpr std::uint8_t StripLeft = 9;
constexpr std::uint8_t StripBoxWidth = 9;
constexpr std::uint8_t StripGap = 3;

// TGameMode
enum : std::uint8_t { gmDeathMatch = 1, gmMission = 2, gmCampaign = 3 };
// TNation
enum : std::uint8_t { naUSA = 1, naGermany = 2, naBritain = 3, naJapan = 4 };
// TDifficulty
enum : std::uint8_t { dfCadet = 1, dfCaptain = 2, dfAdmiral = 3 };
// TMissionResult
enum : std::uint8_t { mrDefeat = 0, mrMinorVictory = 1, mrVictory = 2, mrMajorVictory = 3, mrAborted = 100 };
// TObjectiveKind
enum : std::uint8_t {
    okNone = 0,
    okConquerPorts = 1,
    okDefendPorts = 2,
    okEliminateType = 3,
    okEscort = 4,
    okDestroyAll = 5,
    okDestroyTransporters = 6
};

// One unit, or the stern cell of a two-cell ship (record id + 100). The field
// order is the order of the 56-byte record in saved games.
struct TUnitRec {
    std::uint16_t Id = 0;
    std::uint8_t X = 0;
    std::uint8_t Y = 0;
    std::uint8_t Heading = 0;
    std::uint8_t PieceSet = 0;
    plat::ShortString<15> IME;
    std::uint8_t STANJE = 0;
    std::uint8_t X2 = 0;
    std::uint8_t Y2 = 0;
    std::uint8_t VID = 0;
    std::uint16_t Reserved26 = 0;
    std::uint8_t X3 = 0;
    std::uint8_t Y3 = 0;
    std::uint8_t ZONA = 0;
    std::uint8_t SEKTOR = 0;
    std::uint8_t SINA = 0;
    std::uint8_t GRUPA = 0;
    std::uint8_t Speed = 0;
    std::uint8_t Range = 0;
    std::uint8_t oklop = 0;
    std::uint8_t PALJBA = 0;
    std::uint8_t TIP = 0;
    std::uint8_t Spare39 = 0;
    std::uint16_t POZADINA = 0;
    std::uint16_t BMP = 0;
    std::uint16_t Reserved44 = 0;
    std::uint8_t Marked = 0;
    std::uint8_t Acted = 0;
    std::uint8_t SweepCount = 0;
    std::uint8_t Spare49 = 0;
    std::uint16_t ISPOD = 0;
    std::uint8_t Alive = 0;
    std::uint8_t HitKinds = 0;
    std::uint8_t PortHit = 0;
    std::uint8_t Spare55 = 0;
};
constexpr int kUnitRecBytes = 56;

// Unit ids 60001..60400; the id is also the value of the map cell the unit stands on.
extern plat::CheckedArray<TUnitRec, 60001, 60400> GUnits;

// Game-state scalars.
extern std::uint8_t GGameMode;
extern std::uint16_t GVREME;
extern std::int32_t GPlayerPP;
extern std::uint16_t GComputerPP;
extern std::uint16_t GComputerSpentPP;
extern std::uint16_t GBOD;
extern std::uint8_t GPlayerNation;
extern std::uint8_t GComputerNation;
extern std::uint8_t GDifficulty;
extern std::uint8_t GScenarioRecNo;
extern std::uint8_t GScenarioCode;
extern std::uint16_t GMapNumber;
extern std::uint8_t GNOBROD;
extern std::uint8_t GComputerUnitCount;
extern std::uint8_t GGroupCount;
extern std::uint8_t GNOAVION;
extern std::uint8_t GZoneCount;
extern std::uint8_t GMapObjectCount;
extern std::uint8_t GFileMapSizeX;
extern std::uint8_t GFileMapSizeY;
extern std::uint8_t GSetUpDone;
extern std::uint8_t GGameLoaded;
// The game folder. Unlike the original 40-character field it is kept whole:
// cut short, every data path below a long folder name would be wrong.
extern std::string GGameDir;
extern std::uint8_t GFINALE;
// The factor for the font sizes the windows compute: 1, or 96 / the screen's
// pixels per inch on screens of 97 to 120; set by the loading window.
extern double GFontScale;
// A font size n of the windows: GFontScale x n, rounded halves to even.
int ScaledFontSize(int n);

// Clears everything a battle leaves behind.
void ResetBattleState();
// Clears what a game carries from battle to battle.
void ResetGameProgress();
// One of the player's own units in the sense of the rules: 60001..60089 and 60101..60199.
bool IsPlayerUnitId(std::uint16_t id);

// The side of an id: up to ComputerUnitBase it is the player's.
constexpr bool IsPlayerSideId(std::uint16_t id) { return id <= ComputerUnitBase; }
// A map-cell value that names a unit (the rest are map-cell codes).
constexpr bool IsUnitId(std::uint32_t v) { return v > PlayerUnitBase && v <= PlayerUnitBase + 400; }
