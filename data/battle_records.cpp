/*
 * Holds the loss and last-seen tables and empties them by overwriting every entry with a default
 * record.
 */
#include "data/last_seen_marks.h"
#include "data/losses.h"

plat::CheckedArray<TLossRec, 0, 101> GLosses;
plat::CheckedArray<TLastSeenMark, 0, 29> GLastSeenMarks;

void ResetLosses() { GLosses.Fill(TLossRec{}); }
void ResetLastSeenMarks() { GLastSeenMarks.Fill(TLastSeenMark{}); }
