/*
 * Synthesises short mono sound effects from sine waves, noise and low-pass filters, and packs
 * samples into WAV bytes. SoundEffects calls a generator for each named entry. The generators fill
 * buffers of doubles at kRate, mix freely without watching the level, and end in Finish, which
 * fades, scales and converts to 16-bit. EncodeWav is a separate step that takes such finished
 * samples. Nothing is shared between effects: each has its own buffers, and its noise depends only
 * on the seed passed in.
 */
#include "tools/screen_sounds.h"

#include <algorithm>
#include <cmath>

namespace tools::snd {

namespace {

constexpr double kTau = 6.283185307179586;

// Linear congruential generator that relies on unsigned wrap-around. Next drops the weak low bits
// and uses bits 8 to 23, so 0 maps to -1 and 65535 to just under 1. The same seed repeats the same
// sequence.
struct Noise {
    std::uint32_t s;
    explicit Noise(std::uint32_t seed) : s(seed) {}
    double Next() {
        s = s * 1664525u + 1013904223u;
        return ((s >> 8) & 0xFFFF) / 32768.0 - 1.0;
    }
};

// One-pole low-pass over a buffer; cutoff in Hz.
void LowPass(std::vector<double>& x, double cutoff) {
    // A higher cutoff brings a nearer 1, so the output follows the input more closely. The state y
    // starts from silence and carries over from sample to sample, so the buffer must be filtered
    // in time order.
    double a = 1.0 - std::exp(-kTau * cutoff / kRate), y = 0;
    for (double& v : x) {
        y += a * (v - y);
        v = y;
    }
}

std::vector<double> Buffer(double seconds) { return std::vector<double>(static_cast<std::size_t>(seconds * kRate), 0.0); }

// Takes its own copy, fades it, then scales it so the loudest sample lands on peak; 0.85 gives
// about 27852. Peak must stay at or below 1 to fit 16 bits. Fades are capped at a quarter of the
// length so they can't overlap, and an empty buffer stays empty.
std::vector<std::int16_t> Finish(std::vector<double> x, double peak = 0.85) {
    // short fades at both ends so nothing clicks
    std::size_t fade = std::min<std::size_t>(x.size() / 4, 220);
    for (std::size_t i = 0; i < fade; ++i) {
        x[i] *= static_cast<double>(i) / fade;
        x[x.size() - 1 - i] *= static_cast<double>(i) / fade;
    }
    // The tiny floor keeps an all-zero buffer from dividing by zero.
    double m = 1e-9;
    for (double v : x) m = std::max(m, std::fabs(v));
    std::vector<std::int16_t> out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) out[i] = static_cast<std::int16_t>(std::lround(x[i] / m * peak * 32767));
    return out;
}

// A ship's siren: a horn tone with harmonics, a slow swell and a fall at the end.
std::vector<std::int16_t> Siren(double freq, double seconds, double bright, std::uint32_t seed) {
    auto x = Buffer(seconds);
    Noise n(seed);
    double ph = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / 0.08) * std::min(1.0, (seconds - t) / 0.25);
        // A slight vibrato, then a drop of up to 6% over the last quarter second: 420 Hz ends near
        // 395.
        double f = freq * (1.0 + 0.004 * std::sin(kTau * 5.5 * t)) * (t > seconds - 0.25 ? 1.0 - 0.06 * (t - seconds + 0.25) / 0.25 : 1.0);
        // Phase is summed step by step because the pitch changes; computing it as f * t would make
        // the wave jump.
        ph += kTau * f / kRate;
        double v = std::sin(ph) + bright * 0.6 * std::sin(2 * ph) + bright * 0.35 * std::sin(3 * ph) + bright * 0.2 * std::sin(5 * ph);
        x[i] = v * env + 0.03 * n.Next() * env;
    }
    LowPass(x, freq * 8);
    return Finish(x, 0.7);
}

std::vector<std::int16_t> Sonar(std::uint32_t seed) {
    auto x = Buffer(1.0);
    Noise n(seed);
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double ping = std::sin(kTau * 1250 * t) * std::exp(-t * 7.0) * std::min(1.0, t / 0.005);
        // The echo's sine starts from its own zero at 0.45 s, so it enters without a step.
        double echo = t > 0.45 ? 0.35 * std::sin(kTau * 1240 * (t - 0.45)) * std::exp(-(t - 0.45) * 9.0) : 0.0;
        x[i] = ping + echo + 0.02 * n.Next();
    }
    return Finish(x, 0.6);
}

std::vector<std::int16_t> Engine(std::uint32_t seed) {
    const double seconds = 1.0;
    auto x = Buffer(seconds);
    Noise n(seed);
    double ph = 0, prop = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Runs from about 106 Hz down to 85.5 Hz.
        double f = 95 * (1.12 - 0.22 * t / seconds);  // passing by: the pitch falls
        // Counted in cycles, not radians, so the fractional part gives the sawtooth directly. prop
        // runs four times as fast and swings the loudness between 0.4 and 1.
        ph += f / kRate;
        prop += 4 * f / kRate;
        double saw = 2 * (ph - std::floor(ph)) - 1;
        double env = std::sin(std::min(1.0, t / seconds) * 3.14159);
        x[i] = (0.7 * saw * (0.7 + 0.3 * std::sin(kTau * prop)) + 0.4 * n.Next()) * env;
    }
    LowPass(x, 900);
    return Finish(x, 0.75);
}

// A gun or explosion: a sharp crack, then filtered noise with a rumble; size 0 small .. 1 heavy.
std::vector<double> Boom(double seconds, double size, std::uint32_t seed) {
    auto x = Buffer(seconds);
    Noise n(seed);
    std::vector<double> body(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Larger sizes ring longer: the decay rate falls from 9 per second at size 0 to 3 at size
        // 1.
        double env = std::exp(-t * (9.0 - 6.0 * size)) * std::min(1.0, t / 0.002);
        body[i] = n.Next() * env;
    }
    // Copied before filtering, so crack and body come from the same noise and start together.
    auto crack = body;
    LowPass(crack, 4000 - 2500 * size);
    LowPass(body, 260 - 180 * size);
    // A second pass steepens the cut; the large body gain below makes up for the level lost.
    LowPass(body, 300 - 180 * size);
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double thump = std::sin(kTau * (60 - 25 * size) * t) * std::exp(-t * (12 - 8 * size));
        x[i] = crack[i] * std::exp(-t * 40) * 0.6 + body[i] * (3.0 + 4 * size) + thump * (0.4 + 0.6 * size);
    }
    return x;
}

// Mixes y into x from `at` seconds, which must not be negative. Whatever runs past the end of x is
// dropped; x never grows.
void AddAt(std::vector<double>& x, const std::vector<double>& y, double at, double gain) {
    std::size_t o = static_cast<std::size_t>(at * kRate);
    for (std::size_t i = 0; i < y.size() && o + i < x.size(); ++i) x[o + i] += y[i] * gain;
}

std::vector<std::int16_t> Gun(double seconds, double size, std::uint32_t seed) { return Finish(Boom(seconds, size, seed)); }

std::vector<std::int16_t> Torpedo(std::uint32_t seed) {
    auto x = Buffer(0.95);
    Noise n(seed);
    std::vector<double> hiss(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        hiss[i] = t < 0.22 ? n.Next() * 0.25 * (t / 0.22) : 0.0;
    }
    LowPass(hiss, 1800);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = hiss[i];
    // Starts where the hiss stops, and 0.22 + 0.73 fills the 0.95 s buffer.
    auto hit = Boom(0.73, 0.8, seed + 1);
    LowPass(hit, 500);  // under water: dull
    AddAt(x, hit, 0.22, 1.0);
    return Finish(x);
}

std::vector<std::int16_t> Bomb(std::uint32_t seed) {
    auto x = Buffer(1.05);
    double ph = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The rest stays zero for the explosion added at 0.48 s, by when the whistle has fallen
        // from 1400 to 500 Hz.
        if (t >= 0.48) break;
        double f = 1400 - 900 * t / 0.48;  // the falling whistle
        ph += kTau * f / kRate;
        x[i] = std::sin(ph) * 0.22 * std::min(1.0, t / 0.1);
    }
    AddAt(x, Boom(0.57, 0.7, seed), 0.48, 1.0);
    return Finish(x);
}

std::vector<std::int16_t> Artillery(std::uint32_t seed) {
    auto x = Buffer(0.85);
    AddAt(x, Boom(0.85, 0.6, seed), 0.0, 1.0);
    auto echo = Boom(0.5, 0.7, seed + 3);
    LowPass(echo, 400);
    AddAt(x, echo, 0.32, 0.35);  // the echo from the hills behind the port
    return Finish(x);
}

std::vector<std::int16_t> Sinking(std::uint32_t seed) {
    const double seconds = 1.6;
    auto x = Buffer(seconds);
    Noise n(seed);
    std::vector<double> rumble(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        rumble[i] = n.Next() * std::min(1.0, t / 0.1) * std::exp(-t * 1.2);
    }
    LowPass(rumble, 150);
    LowPass(rumble, 150);
    double ph = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // the hull groans, falling in pitch
        double f = 70 - 25 * t / seconds + 6 * std::sin(kTau * 1.3 * t);
        ph += kTau * f / kRate;
        // The overtone is slightly off twice the pitch, so the two drift against each other and
        // the groan wavers.
        double groan = (std::sin(ph) + 0.5 * std::sin(2.02 * ph)) * 0.25 * std::sin(3.14159 * t / seconds);
        x[i] = rumble[i] * 9 + groan;
    }
    // bubbles: short rising chirps
    Noise b(seed + 7);
    for (int k = 0; k < 26; ++k) {
        // Maps noise from -1..1 to 0..1, placing bubbles between 0.25 and 1.4 s. Start and pitch
        // draw from the same generator, so reordering these lines changes the sound.
        double at = 0.25 + (b.Next() * 0.5 + 0.5) * (seconds - 0.45);
        double f0 = 300 + 500 * (b.Next() * 0.5 + 0.5);
        std::size_t o = static_cast<std::size_t>(at * kRate);
        for (std::size_t i = 0; i < 700 && o + i < x.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // With t squared in the phase, the pitch climbs as f0 * (1 + 16t), for example 16% up
            // after 10 ms.
            x[o + i] += 0.12 * std::sin(kTau * f0 * (1 + 8 * t) * t) * std::exp(-t * 90);
        }
    }
    return Finish(x, 0.8);
}

std::vector<std::int16_t> Click() {
    auto x = Buffer(0.035);
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        x[i] = (std::sin(kTau * 2200 * t) + 0.5 * std::sin(kTau * 5100 * t)) * std::exp(-t * 260);
    }
    auto out = Finish(x, 0.5);
    return out;
}

}  // namespace

std::vector<Effect> SoundEffects() {
    return {
        {"SIR10.WAV", Siren(420, 0.8, 0.6, 1)},   {"SIR20.WAV", Siren(290, 1.0, 0.8, 2)},
        {"SIR30.WAV", Siren(175, 1.25, 1.0, 3)},  {"SIR_SON.WAV", Sonar(4)},
        {"SIR_AV.WAV", Engine(5)},                 {"BUM_FRCO.WAV", Gun(0.38, 0.1, 6)},
        {"BUM_SUB.WAV", Torpedo(7)},               {"BUM_DE.WAV", Gun(0.5, 0.3, 8)},
        {"BUM_CR.WAV", Gun(0.7, 0.55, 9)},         {"BUM_BB.WAV", Gun(1.1, 0.95, 10)},
        {"BUM_AV.WAV", Bomb(11)},                  {"BUM_ART.WAV", Artillery(12)},
        {"POTOP.WAV", Sinking(13)},                {"1CLICK.wav", Click()},
    };
}

// Writes a 44-byte header followed by the samples. Bytes are pushed low end first by shifting, so
// the result doesn't depend on the host's byte order. No samples gives just the header.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> b;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second, then bytes per frame and bits per sample; all three must change together
    // if the sample format does.
    u32(kRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(data);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return b;
}

}  // namespace tools::snd
