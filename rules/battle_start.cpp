#include "rules/battle_start.h"

#include <vector>

#include "data/battle_window_state.h"
#include "data/campaign_record.h"
#include "data/force_setup.h"
#include "data/game_state.h"
#include "data/map_file.h"
#include "data/map_model.h"
#include "data/placement.h"
#include "data/unit_types.h"
#include "platform/binary_io.h"
#include "rules/objectives.h"
#include "rules/zones.h"

void TakeScenarioRow(const TScenarioRec& rec, std::uint8_t recordNo) {
    // A battle set up for an earlier pick or loaded that never went on (its
    // briefing was closed by the desktop) would otherwise stay on the new map.
    if (GVREME != 0 || GSetUpDone != 0 || GNOBROD != 0 || GComputerUnitCount != 0) ResetBattleState();
    if (GGameMode == gmCampaign) {
        // A new campaign: nothing of one left unfinished (its briefing closed,
        // its set-up failed) carries into it.
        ClearCampaignRecord();
        GScenarioCode = rec.CampaignMissions[0];
        GPlayerNation = rec.PlayerNation;
        GCampaign.Name = rec.Name.View().substr(0, 15);
        GCampaign.MissionNo = 1;
        GCampaign.RecordNo = recordNo;
        GCampaign.Code = rec.Code;
        return;
    }
    GScenarioCode = rec.Code;
    GScenarioRecNo = recordNo;
    GMapNumber = rec.MapNo;
    GPlayerNation = rec.PlayerNation;
    GComputerNation = rec.EnemyNation;
    GPlayerPP = rec.StartPP;
}

bool LoadPickedScenario() {
    LoadScenarioRecord(GScenarioRecNo);
    InitMapLayers();
    return LoadMapFile(GMapNumber);
}

bool SetUpNewBattle() {
    if (GGameMode == gmCampaign) {
        const std::uint16_t n = FindScenarioRecord(GScenarioCode);
        // Record numbers start at 1 and are kept in one byte, so 0 and anything above 255 are
        // refused before the cast.
        if (n == 0 || n > 255) {
            ResetBattleState();
            return false;
        }
        GScenarioRecNo = static_cast<std::uint8_t>(n);
    }
    LoadScenarioRecord(GScenarioRecNo);
    if (GGameMode == gmCampaign) {
        GMapNumber = GScenario.MapNo;
        GPlayerNation = GScenario.PlayerNation;
        GComputerNation = GScenario.EnemyNation;
        // CarriedPP is the points balance that RecordCampaignMission stores.
        GPlayerPP = GScenario.StartPP + GCampaign.CarriedPP;
        InitMapLayers();
        if (!LoadMapFile(GMapNumber)) {
            ResetBattleState();
            return false;
        }
    }
    // Port artillery belongs to a set-up that ran: a battle already on the map has its own.
    if (GUnits[PlayerUnitBase + 1].X == 0) {
        if (!SetUpMission()) return false;
        CreatePortArtillery(GScenario.PortDefence, GScenario.PortDefenceKinds);
    }
    // Also set when the player's first unit already stood on the map and nothing was created.
    GSetUpDone = 1;
    return true;
}

void PrepareBattleRules() {
    GGroupList.Fill(0);
    SetUpZoneSectors();
    GEnemyPhase = 0;
    GMARKobj = 0;
    GInputMode = 1;
    GGroupMode = 0;
    GBlinkAllowed = 1;
    BuildRangeMasks();
}

bool StartChosenBattle(std::uint8_t recordNo, std::uint8_t mode) {
    ResetBattleState();
    GGameMode = mode;
    const std::optional<TScenarioRec> rec = ReadScenarioRecord(recordNo);
    if (!rec) return false;
    TakeScenarioRow(*rec, recordNo);
    if (mode != gmCampaign && !LoadPickedScenario()) {
        ResetBattleState();
        return false;
    }
    BeginMission();
    if (!SetUpNewBattle()) return false;
    PrepareBattleRules();
    return true;
}
