#pragma once
// Every sound of the game: a code names a WAV file in "\EFF\", played
// asynchronously; a new sound cuts off the one playing.
#include <cstdint>

#include "rules/battle_display.h"  // TSoundCode

// The file name in "\EFF\" for a code, or nullptr when the code plays nothing.
const char* SoundFileForCode(TSoundCode code);
// Plays the code's file. In normal play (GFINALE on) a carrier's or aircraft's
// attack then blocks 500 ms and a submarine's 220 ms, so the explosion frames
// come after the sound.
void PlaySoundEffect(TSoundCode code);
