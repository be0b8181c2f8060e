#pragma once
// The turn sequence: opening the player phase, handing the selection on,
// closing the phase and playing the rest of the turn, repairs.
#include <cstdint>

#include "rules/delay.h"

// Banner colours as 0xRRGGBB.
constexpr std::uint32_t kBannerNavy = 0x000080;
constexpr std::uint32_t kBannerYellow = 0xFFFF00;
constexpr std::uint32_t kBannerAqua = 0x00FFFF;
constexpr std::uint32_t kBannerRed = 0xFF0000;
constexpr std::uint32_t kBannerBlack = 0x000000;

void StartTurn();
void SelectNextUnit();
void FinishTurn();
void DeselectCurrentUnit();
void ReselectCurrentUnit(int x, int y);
void CenterViewOnUnit(std::uint16_t id);
std::uint8_t GetRepairRate(std::uint16_t id);
void UpdateRepairButton(std::uint16_t id);

// A turn that could not start because the battle window was not the active
// window waits here; the window's next activation starts it.
extern std::uint8_t GStartTurnPending;
// Called by the battle window's activation: starts a deferred turn, if any.
void StartPendingTurn();
