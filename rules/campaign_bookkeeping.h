#pragma once
// The campaign's bookkeeping at the end of a mission: the maximum score of the
// mission, the record of a won mission, and the campaign's next mission.
#include <cstdint>

// Round(GComputerSpentPP x 0.07) + 8 per computer port (class 2) at load + 550;
// a destroy-all mission counts no spent points (and clears them).
std::uint16_t ComputeMissionMaxScore();
// Carries the points and the score of a won mission into GCampaign.
void RecordCampaignMission();
// The scenario code at `position` (1..16) of the campaign with code `code` in
// the scenario database, the last campaign record of that code counting; 0
// (and GCampaign.Finished := 1) when there is none. A missing or damaged
// database raises FileError.
std::uint8_t GetCampaignMissionScenario(std::uint8_t code, std::uint8_t position);
