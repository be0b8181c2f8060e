/*
 * A mission's results move from the battle's globals into the campaign record, and a campaign's
 * missions are looked up in the scenario database. RecordCampaignMission calls
 * ComputeMissionMaxScore, which can itself change GComputerSpentPP. GMissionResult, GBOD and
 * GPlayerPP must be final before the recording, and each call adds GBOD to the campaign total
 * again.
 */
#include "rules/campaign_bookkeeping.h"

#include <algorithm>
#include <vector>

#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "platform/binary_io.h"
#include "platform/rounding.h"
#include "rules/mission_state.h"

std::uint16_t ComputeMissionMaxScore() {
    int n = 0;
    const int ports = std::min(PortCount(), kMaxPorts);
    for (int p = 1; p <= ports; ++p)
        if (GPorts[p].StartOwner == 2 && GPorts[p].Class == 2) ++n;
    if (GObjectives[1].Kind == okDestroyAll) GComputerSpentPP = 0;
    // With 1250 points spent and 2 such ports, 87.5 rounds to the even 88, and 88 + 16 + 550 =
    // 654.
    return static_cast<std::uint16_t>(plat::RoundDiv(GComputerSpentPP * 7, 100) + 8 * n + 550);
}

void RecordCampaignMission() {
    // Points past what the record holds are kept at its ceiling, not cut to their low bits.
    GCampaign.CarriedPP = static_cast<std::uint16_t>(std::clamp<std::int32_t>(GPlayerPP, 0, 65535));
    GCampaign.Score = static_cast<std::uint16_t>(GCampaign.Score + GBOD);
    // A mission number past the list has no entry to fill.
    if (GCampaign.MissionNo < 1 || GCampaign.MissionNo > 16) return;
    TCampaignMission& m = GCampaign.Missions[GCampaign.MissionNo];
    m.Result = GMissionResult;
    m.MaxScore = ComputeMissionMaxScore();
    m.Score = GBOD;
}

std::uint8_t GetCampaignMissionScenario(std::uint8_t code, std::uint8_t position) {
    const std::vector<std::uint8_t> bytes = plat::ReadFileBytes(ScenarioDatabasePath());
    const std::size_t count = bytes.size() / kScenarioRecBytes;
    std::uint8_t result = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const TScenarioRec rec = DecodeScenarioRecord(bytes.data() + i * kScenarioRecBytes, kScenarioRecBytes);
        if (rec.Mode != gmCampaign || rec.Code != code) continue;
        // The scan goes on after a match, so the last matching record decides; positions outside
        // 1..16 give 0.
        result = (position >= 1 && position <= 16) ? rec.CampaignMissions[position - 1] : 0;
    }
    // No matching record, a position out of range and an empty slot all mark the campaign
    // finished.
    if (result == 0) GCampaign.Finished = 1;
    return result;
}
