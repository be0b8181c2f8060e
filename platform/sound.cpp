/*
 * PlaySoundFile records the path first, then opens the device on first need and plays the file on
 * the single mixer channel. gChunk owns the loaded sound and is released before the next one
 * loads, on stop and at shutdown. A failed open is remembered, and ShutdownSound does not clear
 * it.
 */
#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace plat {

namespace {
std::vector<std::string> gPlayed;
bool gOutput = false;
bool gOpen = false;
bool gOpenFailed = false;
Mix_Chunk* gChunk = nullptr;

bool OpenDevice() {
    if (gOpen) return true;
    if (gOpenFailed) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
        // No device: stay silent for the rest of the run instead of retrying each sound.
        gOpenFailed = true;
        return false;
    }
    Mix_AllocateChannels(1);
    gOpen = true;
    return true;
}

void FreeChunk() {
    if (!gChunk) return;
    // The channel may still be reading the samples, so it is stopped before they are freed.
    Mix_HaltChannel(0);
    Mix_FreeChunk(gChunk);
    gChunk = nullptr;
}
}  // namespace

bool PlaySoundFile(const std::string& path) {
    gPlayed.push_back(path);
    if (!gOutput || !OpenDevice()) return false;
    FreeChunk();
    gChunk = Mix_LoadWAV(path.c_str());
    if (!gChunk) return false;
    return Mix_PlayChannel(0, gChunk, 0) >= 0;
}

void StopSound() {
    if (gOpen) FreeChunk();
}

const std::vector<std::string>& PlayedSounds() { return gPlayed; }
void ClearPlayedSounds() { gPlayed.clear(); }
void SetSoundOutputEnabled(bool enabled) { gOutput = enabled; }

void ShutdownSound() {
    if (!gOpen) return;
    // Released in reverse order of opening: chunk, mixer, then SDL audio.
    FreeChunk();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

}  // namespace plat
