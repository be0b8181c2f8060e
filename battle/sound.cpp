/*
 * Turns a sound code into a WAV name by range and starts that file from the game folder's "\EFF\"
 * directory, then may hold the caller for a moment. A code with no file skips playback but still
 * reaches the pause check, which looks at the code and GFINALE and not at whether anything played.
 */
#include "battle/sound.h"

#include <string>

#include "data/game_state.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "rules/delay.h"

// The ranges are inclusive and don't overlap, so the order of the tests is free. One file can
// serve several ranges: 105, 125 and 195 all give BUM_FRCO.WAV.
const char* SoundFileForCode(TSoundCode code) {
    const int c = code;
    if (c >= 2 && c <= 9) return "SIR10.WAV";
    if (c >= 10 && c <= 19) return "SIR_SON.WAV";
    if (c >= 20 && c <= 49) return "SIR10.WAV";
    if (c >= 50 && c <= 59) return "SIR20.WAV";
    if (c >= 60 && c <= 79) return "SIR30.WAV";
    if (c >= 80 && c <= 89) return "SIR_AV.WAV";
    if (c >= 90 && c <= 99) return "SIR10.WAV";
    if (c >= 102 && c <= 109) return "BUM_FRCO.WAV";
    if (c >= 110 && c <= 119) return "BUM_SUB.WAV";
    if (c >= 120 && c <= 130) return "BUM_FRCO.WAV";
    if (c >= 140 && c <= 149) return "BUM_DE.WAV";
    if (c >= 150 && c <= 159) return "BUM_CR.WAV";
    if (c >= 160 && c <= 169) return "BUM_BB.WAV";
    if (c >= 170 && c <= 189) return "BUM_AV.WAV";
    if (c >= 190 && c <= 199) return "BUM_FRCO.WAV";
    if (c >= 200 && c <= 209) return "BUM_ART.WAV";
    if (c == 250) return "POTOP.WAV";
    if (c == 253 || c == 254) return "1CLICK.wav";
    // 0, 1, 100, 101, 131..139, 210..249, 251, 252 and 255 play nothing.
    return nullptr;
}

void PlaySoundEffect(TSoundCode code) {
    if (code == 251 || code == 252) return;
    if (const char* file = SoundFileForCode(code)) {
        // A missing or unreadable file just stays silent.
        plat::PlaySoundFile(plat::GamePath(GGameDir, std::string("\\EFF\\") + file));
    }
    if (GFINALE != 0) {
        if (code >= 170 && code <= 189) Delay(500);
        else if (code >= 110 && code <= 119) Delay(220);
    }
}
