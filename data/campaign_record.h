#pragma once
// The running campaign: which it is, where the player stands in its mission
// list, and what carries from mission to mission.
#include <cstdint>

#include "platform/checked_array.h"
#include "platform/short_string.h"

struct TCampaignMission {
    std::uint8_t Result = 0;  // TMissionResult, 0 = not won or not played
    std::uint16_t Score = 0;
    std::uint16_t MaxScore = 0;
};

struct TCampaignRec {
    std::uint8_t RecordNo = 0;
    std::uint16_t Code = 0;
    plat::ShortString<15> Name;
    std::uint16_t CarriedPP = 0;
    std::uint16_t Score = 0;
    std::uint8_t MissionNo = 0;
    std::uint16_t Spare = 0;
    plat::CheckedArray<TCampaignMission, 1, 16> Missions;
    std::uint8_t Finished = 0;
};

extern TCampaignRec GCampaign;

// Every field := 0, the name emptied, all 16 missions cleared.
void ClearCampaignRecord();
