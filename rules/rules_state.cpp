/*
 * Holds the shared rule variables and registers two resets: the message code is cleared at battle
 * scope, the mission result at game-progress scope. GMissionOver and the two id lists are in
 * neither.
 */
#include "data/game_state.h"
#include "data/state_reset.h"
#include "rules/contacts.h"
#include "rules/message_state.h"
#include "rules/mission_state.h"

plat::CheckedArray<std::uint16_t, 0, 20> AODSTREL;
plat::CheckedArray<std::uint16_t, 0, 30> AGONIC;
std::uint8_t GMissionOver = 0;
std::uint8_t GMissionResult = 0;
std::uint16_t GMessageCode = 0;

namespace {

void ResetRulesBattleState() { GMessageCode = 0; }

void ResetRulesGameProgress() { GMissionResult = mrDefeat; }

const state_reset::Registration kBattleReset{state_reset::Scope::Battle, &ResetRulesBattleState};
const state_reset::Registration kProgressReset{state_reset::Scope::GameProgress, &ResetRulesGameProgress};

}  // namespace
