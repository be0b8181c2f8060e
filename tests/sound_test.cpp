// Sound codes, their files and the waits after attack sounds.
#include <gtest/gtest.h>

#include <string>

#include "battle/sound.h"
#include "data/game_state.h"
#include "platform/clock.h"
#include "platform/sound.h"

namespace {

// Sound output is switched off, so the tests read the list of requested files instead of hearing
// them, and the test clock counts waits without spending them. The game folder does not exist: the
// expected paths come from joining names, and no sound file has to be there.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetSoundOutputEnabled(false);
        plat::SetClock(&clock);
        plat::ClearPlayedSounds();
        savedDir = GGameDir;
        GGameDir = "/nonexistent/Long Folder Name/game";
        // With GFINALE at 1 the attack sounds wait; CodeTable sets it to 0 and expects no sleep at
        // all. TearDown puts it back to 0 for the tests that follow.
        GFINALE = 1;
    }
    void TearDown() override {
        plat::SetClock(nullptr);
        GGameDir = savedDir;
        GFINALE = 0;
    }
    // An index past the end gives an empty string, so a sound that was not requested shows as a
    // failed comparison and not as a read outside the list.
    std::string Played(std::size_t i) const {
        const auto& p = plat::PlayedSounds();
        return i < p.size() ? p[i] : std::string();
    }

    plat::TestClock clock{0, 0};
    std::string savedDir;
};

}  // namespace

// Most codes stand at the two ends of a range, so a limit moved by one shows: 130 still plays
// BUM_FRCO.WAV, 131 plays nothing and 140 starts BUM_DE.WAV.
TEST_F(SoundTest, CodeTable) {
    struct Case {
        int code;
        const char* file;  // nullptr: nothing plays
    } cases[] = {
        {0, nullptr},          {1, nullptr},          {2, "SIR10.WAV"},      {9, "SIR10.WAV"},
        {10, "SIR_SON.WAV"},   {19, "SIR_SON.WAV"},   {20, "SIR10.WAV"},     {49, "SIR10.WAV"},
        {50, "SIR20.WAV"},     {59, "SIR20.WAV"},     {60, "SIR30.WAV"},     {79, "SIR30.WAV"},
        {80, "SIR_AV.WAV"},    {89, "SIR_AV.WAV"},    {90, "SIR10.WAV"},     {99, "SIR10.WAV"},
        {100, nullptr},        {101, nullptr},        {102, "BUM_FRCO.WAV"}, {109, "BUM_FRCO.WAV"},
        {110, "BUM_SUB.WAV"},  {119, "BUM_SUB.WAV"},  {120, "BUM_FRCO.WAV"}, {130, "BUM_FRCO.WAV"},
        {131, nullptr},        {139, nullptr},        {140, "BUM_DE.WAV"},   {149, "BUM_DE.WAV"},
        {150, "BUM_CR.WAV"},   {159, "BUM_CR.WAV"},   {160, "BUM_BB.WAV"},   {169, "BUM_BB.WAV"},
        {170, "BUM_AV.WAV"},   {189, "BUM_AV.WAV"},   {190, "BUM_FRCO.WAV"}, {199, "BUM_FRCO.WAV"},
        {200, "BUM_ART.WAV"},  {203, "BUM_ART.WAV"},  {209, "BUM_ART.WAV"},  {210, nullptr},
        {249, nullptr},        {250, "POTOP.WAV"},    {251, nullptr},        {252, nullptr},
        {253, "1CLICK.wav"},   {254, "1CLICK.wav"},   {255, nullptr},
    };
    GFINALE = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        plat::ClearPlayedSounds();
        PlaySoundEffect(static_cast<TSoundCode>(c.code));
        const char* file = SoundFileForCode(static_cast<TSoundCode>(c.code));
        if (c.file == nullptr) {
            EXPECT_EQ(file, nullptr);
            EXPECT_TRUE(plat::PlayedSounds().empty());
        } else {
            ASSERT_NE(file, nullptr);
            EXPECT_STREQ(file, c.file);
            ASSERT_EQ(plat::PlayedSounds().size(), 1u);
            EXPECT_EQ(Played(0), "/nonexistent/Long Folder Name/game/EFF/" + std::string(c.file));
        }
    }
    EXPECT_EQ(clock.Slept(), 0u) << "no waits in developer mode";
}

TEST_F(SoundTest, AttackSoundsWaitInNormalPlay) {
    struct Case {
        int code;
        std::uint64_t slept;
    } cases[] = {
        {173, 485}, {170, 485}, {189, 485}, {113, 205}, {110, 205}, {119, 205},
        {203, 0},   {169, 0},   {190, 0},   {109, 0},   {250, 0},   {251, 0},  {252, 0}, {253, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a new clock because Slept adds up. The neighbours 169, 190 and 109 must
        // give 0, which fixes the edges of the waiting ranges 170 to 189 and 110.
        plat::TestClock local(0, 0);
        plat::SetClock(&local);
        PlaySoundEffect(static_cast<TSoundCode>(c.code));
        EXPECT_EQ(local.Slept(), c.slept) << c.code;
    }
    // The clock installed last was local to the loop and is gone by now, so the fixture's own
    // clock takes its place.
    plat::SetClock(&clock);
}

TEST_F(SoundTest, EachClickIsANewRequest) {
    PlaySoundEffect(253);
    PlaySoundEffect(253);
    ASSERT_EQ(plat::PlayedSounds().size(), 2u);
    EXPECT_EQ(Played(0), Played(1));
}
