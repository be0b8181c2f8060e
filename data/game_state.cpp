/*
 * Holds the unit records and scalars that the whole game shares, and empties them at two levels.
 * ResetBattleState clears its own variables, then calls the resets of groups, window state,
 * losses, marks and ports, and ends with whatever is registered for the battle scope.
 * ResetGameProgress clears what is carried between battles. Game mode, difficulty and player
 * points are not assigned by the battle reset itself.
 */
#include "data/game_state.h"

#include "data/battle_window_state.h"
#include "data/campaign_record.h"
#include "data/groups.h"
#include "data/last_seen_marks.h"
#include "data/losses.h"
#include "data/map_model.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "data/state_reset.h"
#include "platform/rounding.h"

std::int32_t GMapSizeX = 96;
std::int32_t GMapSizeY = 96;
std::int32_t GPanelBarPitch = 7;
std::int32_t GBitmapBarPitch = 7;

plat::CheckedArray<TUnitRec, 60001, 60400> GUnits;

std::uint8_t GGameMode = 0;
std::uint16_t GVREME = 0;
std::int32_t GPlayerPP = 0;
std::uint16_t GComputerPP = 0;
std::uint16_t GComputerSpentPP = 0;
std::uint16_t GBOD = 0;
std::uint8_t GPlayerNation = 0;
std::uint8_t GComputerNation = 0;
std::uint8_t GDifficulty = 0;
std::uint8_t GScenarioRecNo = 0;
std::uint8_t GScenarioCode = 0;
std::uint16_t GMapNumber = 0;
std::uint8_t GNOBROD = 0;
std::uint8_t GComputerUnitCount = 0;
std::uint8_t GGroupCount = 0;
std::uint8_t GNOAVION = 0;
std::uint8_t GZoneCount = 0;
std::uint8_t GMapObjectCount = 0;
std::uint8_t GFileMapSizeX = 0;
std::uint8_t GFileMapSizeY = 0;
std::uint8_t GSetUpDone = 0;
std::uint8_t GGameLoaded = 0;
std::string GGameDir;
std::uint8_t GFINALE = 0;
double GFontScale = 1.0;

// With GFontScale 0.8, size 12 gives 9.6 and so 10.
int ScaledFontSize(int n) { return static_cast<int>(plat::RoundReal(GFontScale * n)); }

void ResetBattleState() {
    GMap.Fill(0);
    GpM.Fill(0);
    for (TUnitRec& u : GUnits) {
        // Only the name's length byte is cleared; its characters stay as they were.
        auto name = u.IME;
        u = TUnitRec{};
        u.IME = name;
        u.IME.length = 0;
    }
    ResetGroups();
    GMapSizeX = 96;
    GMapSizeY = 96;
    GFileMapSizeX = 0;
    GFileMapSizeY = 0;
    ResetBattleWindowState();
    GNOBROD = 0;
    GComputerUnitCount = 0;
    GGroupCount = 0;
    GNOAVION = 0;
    GVREME = 0;
    // A campaign carries the nation from battle to battle, so GGameMode must still hold the right
    // mode when this runs.
    if (GGameMode != gmCampaign) GPlayerNation = 0;
    GComputerNation = 0;
    GZoneCount = 0;
    GMapNumber = 0;
    GScenarioRecNo = 0;
    GScenarioCode = 0;
    GMapObjectCount = 0;
    GGameLoaded = 0;
    GSetUpDone = 0;
    GComputerSpentPP = 0;
    GBOD = 0;
    // The map reader consults these objectives to class ports, so they must be filled again before
    // a map is loaded.
    GObjectives[1] = TObjectiveRec{};
    GObjectives[2] = TObjectiveRec{};
    ResetLosses();
    ResetLastSeenMarks();
    ClearPorts();
    state_reset::RunRegistered(state_reset::Scope::Battle);
}

void ResetGameProgress() {
    GDifficulty = dfCaptain;
    GPlayerPP = 0;
    GBOD = 0;
    GComputerPP = 0;
    GPlayerNation = 0;
    ClearCampaignRecord();
    state_reset::RunRegistered(state_reset::Scope::GameProgress);
}

// Narrower than IsPlayerSideId: 60090 to 60100 and 60200 are false here but true there. The second
// range holds the stern records, at bow id + 100.
bool IsPlayerUnitId(std::uint16_t id) {
    return (id > PlayerUnitBase && id < PlayerUnitBase + 90) ||
           (id > PlayerUnitBase + 100 && id < PlayerUnitBase + 200);
}
