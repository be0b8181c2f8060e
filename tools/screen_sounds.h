#pragma once
// The game's sound effects, synthesised: 16-bit PCM mono WAV files.
#include <cstdint>
#include <string>
#include <vector>

namespace tools::snd {

constexpr int kRate = 22050;

struct Effect {
    std::string file;  // name in "\EFF\"
    std::vector<std::int16_t> samples;
};

std::vector<Effect> SoundEffects();
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples);

}  // namespace tools::snd
