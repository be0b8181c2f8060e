#pragma once
// The campaign's bookkeeping at the end of a mission: the maximum score of the
// mission, the record of a won mission, the campaign's next mission, and the
// ranks that a mission's and a campaign's scores give.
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

// 16..28 by the mission's score against its maximum score.
std::uint8_t ComputeMissionRank();
// 1..28 by the campaign's total against the summed maximum scores of its won missions.
std::uint8_t ComputeCampaignRank();
// The arithmetic of the two ranks, for given figures.
std::uint8_t MissionRankFor(std::uint16_t maxScore, std::uint16_t score);
std::uint8_t CampaignRankFor(std::uint32_t sumOfMaxScores, std::uint32_t total);
// Threshold i (1..27) of the campaign rank: S x (1/28 as an 80-bit extended
// value) x i, each product rounded to 64 significant bits, then rounded to an
// integer with halves to even; done in integers, so every machine agrees.
std::int64_t CampaignRankThreshold(std::uint32_t sumOfMaxScores, int i);
