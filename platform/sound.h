#pragma once
// One voice of WAV playback: a new sound cuts off the one playing. No audio
// device or no file means silence; every request is recorded either way, so
// tests (and the headless backend) can see what was played.
#include <string>
#include <vector>

namespace plat {

// Starts the file playing and returns at once; the result is whether it plays.
bool PlaySoundFile(const std::string& path);
void StopSound();

// Paths passed to PlaySoundFile, oldest first.
const std::vector<std::string>& PlayedSounds();
void ClearPlayedSounds();

// Off: record only, never open an audio device (the headless backend's way).
void SetSoundOutputEnabled(bool enabled);
// Releases the audio device; the next sound opens it again.
void ShutdownSound();

}  // namespace plat
