#include "rules/campaign_bookkeeping.h"

#include <algorithm>
#include <vector>

#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "platform/binary_io.h"
#include "platform/rounding.h"
#include "rules/mission_state.h"

namespace {

// A 64-bit mantissa and a power of two: the value is m x 2^e.
struct Extended {
    std::uint64_t m = 0;
    int e = 0;
};

int BitLength(unsigned __int128 v) {
    int n = 0;
    while (v != 0) {
        v >>= 1;
        ++n;
    }
    return n;
}

// The exact product p x 2^e rounded to 64 significant bits, halves to even.
Extended RoundTo64Bits(unsigned __int128 p, int e) {
    const int len = BitLength(p);
    if (len <= 64) return {static_cast<std::uint64_t>(p), e};
    const int shift = len - 64;
    unsigned __int128 q = p >> shift;
    const unsigned __int128 rem = p & ((static_cast<unsigned __int128>(1) << shift) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rem > half || (rem == half && (q & 1) != 0)) ++q;
    int ex = e + shift;
    if (BitLength(q) > 64) {
        q >>= 1;
        ++ex;
    }
    return {static_cast<std::uint64_t>(q), ex};
}

// m x 2^e rounded to the nearest integer, halves to even.
std::int64_t RoundToInteger(Extended v) {
    if (v.e >= 0) return static_cast<std::int64_t>(v.m) << v.e;
    const int shift = -v.e;
    if (shift > 65) return 0;
    const unsigned __int128 m = v.m;
    const unsigned __int128 q = m >> shift;
    const unsigned __int128 rem = m & ((static_cast<unsigned __int128>(1) << shift) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    std::int64_t r = static_cast<std::int64_t>(q);
    if (rem > half || (rem == half && (q & 1) != 0)) ++r;
    return r;
}

// 1/28 in the 80-bit extended format: 2^66 / 7 rounded to 64 bits, times 2^-68.
// 2^66 leaves 1 over a multiple of 7, so the nearest mantissa lies just below.
constexpr std::uint64_t kOneTwentyEighthMantissa =
    static_cast<std::uint64_t>(((static_cast<unsigned __int128>(1) << 66) - 1) / 7);
constexpr int kOneTwentyEighthExponent = -68;

}  // namespace

std::uint16_t ComputeMissionMaxScore() {
    int n = 0;
    const int ports = std::min(PortCount(), kMaxPorts);
    for (int p = 1; p <= ports; ++p)
        if (GPorts[p].StartOwner == 2 && GPorts[p].Class == 2) ++n;
    if (GObjectives[1].Kind == okDestroyAll) GComputerSpentPP = 0;
    // With 1250 points spent and 2 such ports, 87.5 rounds to the even 88, and 88 + 16 + 550 =
    // 654.
    return static_cast<std::uint16_t>(plat::RoundDiv(GComputerSpentPP * 7, 100) + 8 * n + 550);
}

void RecordCampaignMission() {
    // Points past what the record holds are kept at its ceiling, not cut to their low bits.
    GCampaign.CarriedPP = static_cast<std::uint16_t>(std::clamp<std::int32_t>(GPlayerPP, 0, 65535));
    GCampaign.Score = static_cast<std::uint16_t>(GCampaign.Score + GBOD);
    // A mission number past the list has no entry to fill.
    if (GCampaign.MissionNo < 1 || GCampaign.MissionNo > 16) return;
    TCampaignMission& m = GCampaign.Missions[GCampaign.MissionNo];
    m.Result = GMissionResult;
    m.MaxScore = ComputeMissionMaxScore();
    m.Score = GBOD;
}

std::uint8_t GetCampaignMissionScenario(std::uint8_t code, std::uint8_t position) {
    const std::vector<std::uint8_t> bytes = plat::ReadFileBytes(ScenarioDatabasePath());
    const std::size_t count = bytes.size() / kScenarioRecBytes;
    std::uint8_t result = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const TScenarioRec rec = DecodeScenarioRecord(bytes.data() + i * kScenarioRecBytes, kScenarioRecBytes);
        if (rec.Mode != gmCampaign || rec.Code != code) continue;
        // The scan goes on after a match, so the last matching record decides; positions outside
        // 1..16 give 0.
        result = (position >= 1 && position <= 16) ? rec.CampaignMissions[position - 1] : 0;
    }
    // No matching record, a position out of range and an empty slot all mark the campaign
    // finished.
    if (result == 0) GCampaign.Finished = 1;
    return result;
}

std::uint8_t MissionRankFor(std::uint16_t maxScore, std::uint16_t score) {
    int c0 = 13;
    for (int c = 1; c <= 12; ++c) {
        if (score < plat::RoundDiv(static_cast<std::int64_t>(maxScore) * c, 13)) {
            c0 = c;
            break;
        }
    }
    return static_cast<std::uint8_t>(29 - c0);
}

std::uint8_t ComputeMissionRank() { return MissionRankFor(ComputeMissionMaxScore(), GBOD); }

std::int64_t CampaignRankThreshold(std::uint32_t s, int i) {
    if (s == 0 || i <= 0) return 0;
    const Extended part = RoundTo64Bits(static_cast<unsigned __int128>(s) * kOneTwentyEighthMantissa,
                                        kOneTwentyEighthExponent);
    const Extended t = RoundTo64Bits(static_cast<unsigned __int128>(part.m) * static_cast<unsigned>(i), part.e);
    return RoundToInteger(t);
}

std::uint8_t CampaignRankFor(std::uint32_t s, std::uint32_t total) {
    // Every mission lost: no maximum to measure against, and nothing earned.
    if (s == 0) return 28;
    int i0 = 28;
    for (int i = 1; i <= 27; ++i) {
        if (static_cast<std::int64_t>(total) < CampaignRankThreshold(s, i)) {
            i0 = i;
            break;
        }
    }
    return static_cast<std::uint8_t>(29 - i0);
}

std::uint8_t ComputeCampaignRank() {
    std::uint32_t s = 0;
    for (int k = 1; k <= 16; ++k)
        if (GCampaign.Missions[k].Result > 0) s += GCampaign.Missions[k].MaxScore;
    return CampaignRankFor(s, GCampaign.Score);
}
