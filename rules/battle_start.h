#pragma once
// How a chosen scenario becomes a running battle. The screens call these steps
// from their handlers (the scenario list's pick, the briefing's new game, the
// battle window's activation); StartChosenBattle runs them all in the game's
// order, for the program's start-up check, the tests and the benchmarks.
#include <cstdint>

#include "data/scenario.h"

// The scenario list's pick of record `recordNo` in the list of GGameMode: in a
// death match or mission its code, number, map, navies and starting points; in
// a campaign its first mission's code, the player's navy and a new campaign record.
void TakeScenarioRow(const TScenarioRec& rec, std::uint8_t recordNo);
// A death match or mission row's record and map (the record first, so the
// map's ports follow the record picked). False when the map cannot be read.
bool LoadPickedScenario();
// The briefing's new game: in a campaign the mission's record and map; both
// forces created and placed (unless the player's first unit already stands on
// the map) and the port artillery. GSetUpDone is set once it has all worked;
// a failure leaves the battle reset and returns false.
bool SetUpNewBattle();
// The rules' part of the battle window's set-up: the computer's sectors, the
// selection and input state, the range masks.
void PrepareBattleRules();

// Everything from the pick of record `recordNo` in the list of game mode `mode`
// to the moment the battle window starts the first turn, on a reset battle.
// False (with the battle reset) when the scenario cannot be set up.
bool StartChosenBattle(std::uint8_t recordNo, std::uint8_t mode);
