// The two ranks of a mission's end: a mission's score against its maximum,
// and a campaign's total against the maxima of its won missions.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/scenario.h"
#include "data/unit_types.h"
#include "rules/campaign_bookkeeping.h"
#include "rules/mission_state.h"

namespace {

TEST(MissionRank, ThresholdsAreThirteenthsOfTheMaximum) {
    // MAX 650: T[c] = Round(50 c), so 49 is below T[1] and 600 reaches T[12].
    struct Case {
        std::uint16_t max, score;
        int rank;
    };
    const Case cases[] = {
        {650, 0, 28},   {650, 49, 28},  {650, 50, 27},  {650, 99, 27},  {650, 100, 26}, {650, 349, 22},
        {650, 350, 21}, {650, 599, 17}, {650, 600, 16}, {650, 65535, 16},
        // MAX 558: T[1] = Round(42.92) = 43, T[6] = Round(257.54) = 258, T[12] = Round(515.08) = 515.
        {558, 42, 28},  {558, 43, 27},  {558, 257, 23}, {558, 258, 22}, {558, 514, 17}, {558, 515, 16},
        // A maximum of 0 puts every score at the top.
        {0, 0, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissionRankFor(c.max, c.score), c.rank) << "max " << c.max << " score " << c.score;
}

TEST(MissionRank, ComesFromTheMissionsMaximumScore) {
    InitUnitTypes();
    ResetBattleState();
    GComputerSpentPP = 1000;  // Round(70) + 550 = 620
    GObjectives[1].Kind = okConquerPorts;
    GBOD = 572;               // T[12] = Round(572.3) = 572
    EXPECT_EQ(ComputeMissionRank(), 16);
    GBOD = 571;
    EXPECT_EQ(ComputeMissionRank(), 17);
    // A destroy-all mission's maximum counts no spent points: 550, T[12] = 508.
    GObjectives[1].Kind = okDestroyAll;
    GComputerSpentPP = 1000;
    GBOD = 508;
    EXPECT_EQ(ComputeMissionRank(), 16);
    ResetBattleState();
}

TEST(CampaignRank, ThresholdsFollowTheExtendedOneTwentyEighth) {
    // 1114 x 21 / 28 is exactly 835.5; the stored 1/28 lies below 1/28, so the
    // threshold rounds to 835, and a total of 835 reaches it.
    EXPECT_EQ(CampaignRankThreshold(1114, 21), 835);
    EXPECT_EQ(CampaignRankThreshold(1114, 22), 875);
    struct Case {
        std::uint32_t s, total;
        int rank;
    };
    const Case cases[] = {
        {1114, 835, 7},
        {1114, 834, 8},
        {0, 0, 28},       // every mission lost: the lowest rank, not the best
        {0, 5000, 28},
        {1114, 0, 28},
        {1114, 39, 28},   // T[1] = Round(39.79) = 40
        {1114, 40, 27},
        {1114, 1074, 1},  // T[27] = Round(1074.21) = 1074, reached
        {1114, 1073, 2},
        {2800, 2700, 1},  // T[27] = 2700 exactly
        {2800, 2699, 2},
        {1114, 65535, 1},
        // Sixteen missions of a high maximum: the sum runs past 16 bits.
        {16u * 65535u, 16u * 65535u, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CampaignRankFor(c.s, c.total), c.rank) << "S " << c.s << " total " << c.total;
}

TEST(CampaignRank, AgreesWithTheMachinesExtendedArithmetic) {
    if (LDBL_MANT_DIG != 64) GTEST_SKIP() << "long double has " << LDBL_MANT_DIG << " mantissa bits here";
    volatile long double one = 1.0L;
    const long double c = one / 28.0L;
    int checked = 0;
    for (std::uint32_t s = 0; s <= 20000; s += (s < 3000 ? 1 : 7)) {
        for (int i = 1; i <= 27; ++i) {
            volatile long double t = static_cast<long double>(s) * c;
            t = t * static_cast<long double>(i);
            const auto expected = static_cast<std::int64_t>(std::nearbyint(static_cast<long double>(t)));
            ASSERT_EQ(CampaignRankThreshold(s, i), expected) << "S " << s << " i " << i;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100000);
}

TEST(CampaignRank, SumsTheMaximaOfWonMissionsInThirtyTwoBits) {
    ClearCampaignRecord();
    for (int k = 1; k <= 16; ++k) GCampaign.Missions[k] = {mrVictory, 0, 60000};
    GCampaign.Missions[16].Result = 0;  // not won: not counted
    GCampaign.Score = 65535;
    // S = 15 x 60000 = 900000: 65535 lies between T[2] = 64286 and T[3] = 96429.
    // A 16-bit sum (48928) would put it above T[27], at rank 1.
    EXPECT_EQ(ComputeCampaignRank(), 26);
    ClearCampaignRecord();
    GCampaign.Score = 0;
    EXPECT_EQ(ComputeCampaignRank(), 28);
}

}  // namespace
