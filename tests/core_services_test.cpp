#include <gtest/gtest.h>

#include "platform/random.h"
#include "platform/rounding.h"

TEST(Random, FollowsTheGeneratorFromAKnownSeed) {
    plat::RandSeed = 0;
    EXPECT_EQ(plat::Random(100), 0u);  // seed 1
    EXPECT_EQ(plat::RandSeed, 1u);
    plat::RandSeed = 1;
    plat::Random(0);  // Random(0) still advances
    EXPECT_EQ(plat::RandSeed, 134775814u);
}

TEST(Rounding, HalvesGoToEven) {
    EXPECT_EQ(plat::RoundDiv(75 * 14, 100), 10);
    EXPECT_EQ(plat::RoundDiv(115, 10), 12);
    EXPECT_EQ(plat::RoundDiv(-15, 10), -2);
}
