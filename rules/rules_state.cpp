#include "rules/contacts.h"
#include "rules/losses.h"
#include "rules/mission_state.h"

plat::CheckedArray<TLossRec, 0, 101> GLosses;
plat::CheckedArray<std::uint16_t, 0, 20> AODSTREL;
plat::CheckedArray<std::uint16_t, 0, 30> AGONIC;
plat::CheckedArray<TLastSeenMark, 0, 29> GLastSeenMarks;
std::uint8_t GMissionOver = 0;
std::uint8_t GMissionResult = 0;

void ResetLosses() { GLosses.Fill(TLossRec{}); }
void ResetLastSeenMarks() { GLastSeenMarks.Fill(TLastSeenMark{}); }
