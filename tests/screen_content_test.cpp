/*
 * Checks generated screen texts and sounds against exact layouts. The text tests feed small
 * made-up inputs to the formatters, cut the result with Split and compare fixed columns; the sound
 * tests check header bytes and clip lengths. No test depends on state left by another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/screen_sounds.h"
#include "tools/screen_texts.h"

namespace {

// Keeps empty lines but drops a tail without '\n', so the line counts below also require a final
// newline.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::size_t a = 0, b;
    while ((b = s.find('\n', a)) != std::string::npos) {
        out.push_back(s.substr(a, b - a));
        a = b + 1;
    }
    return out;
}

tools::txt::NameBlock Block(int cls, int n) {
    tools::txt::NameBlock b;
    b.nameClass = cls;
    b.title = "Test";
    for (int i = 0; i < n; ++i) b.names.push_back("Name " + std::to_string(i + 1));
    return b;
}

}  // namespace

// The reader counts lines 3 and 4 only when their field repeats the class.
TEST(ScreenContent, NameBlockFieldsFollowTheNameCount) {
    struct Case {
        int names;
        const char* line3;
        const char* line4;
    } cases[] = {{10, "   0", "   0"}, {15, "  43", "   0"}, {20, "  43", "  43"}};
    for (const Case& c : cases) {
        auto lines = Split(tools::txt::FormatNameFile({Block(43, c.names)}));
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0].substr(0, 4), "  43");
        EXPECT_EQ(lines[1].substr(0, 4), "   0") << "a name line must not look like the header";
        EXPECT_EQ(lines[3].substr(0, 4), c.line3) << c.names;
        EXPECT_EQ(lines[4].substr(0, 4), c.line4) << c.names;
        EXPECT_EQ(lines[1].size(), 4u + 5 * 16);
        EXPECT_EQ(lines[1].substr(4 + 16, 16), "Name 2          ");
    }
}

TEST(ScreenContent, RankLinesPutTheTitleAfterTheSixCharacterField) {
    std::vector<std::string> titles(28, "Seaman");
    titles[0] = "Fleet Admiral";
    auto lines = Split(tools::txt::FormatRankFile(titles));
    ASSERT_EQ(lines.size(), 28u);
    // Two characters of right-aligned number plus the six-character field put the title at column
    // 8.
    EXPECT_EQ(lines[0], " 1      Fleet Admiral");
    EXPECT_EQ(lines[27].substr(0, 2), "28");
    EXPECT_EQ(lines[27].substr(8), "Seaman");
}

TEST(ScreenContent, Latin1KeepsUmlautsAndReplacesTheRest) {
    EXPECT_EQ(tools::txt::ToLatin1("Kapit\xC3\xA4n"), "Kapit\xE4n");
    // The literal is split because "\x94b" would be read as one hex escape; the three-byte
    // character yields a single '?'.
    EXPECT_EQ(tools::txt::ToLatin1("a\xE2\x80\x94" "b"), "a?b");
}

TEST(ScreenContent, WavHeaderDescribesMonoPcm) {
    std::vector<std::int16_t> s(100, 7);
    auto b = tools::snd::EncodeWav(s);
    // 100 samples of two bytes follow the 44-byte header.
    ASSERT_EQ(b.size(), 44u + 200);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(b[22], 1);                          // channels
    EXPECT_EQ(b[24] | (b[25] << 8), 22050);       // rate
    EXPECT_EQ(b[34], 16);                         // bits
    EXPECT_EQ(b[40] | (b[41] << 8), 200);         // data bytes
}

TEST(ScreenContent, EverySoundFitsItsWait) {
    for (const auto& e : tools::snd::SoundEffects()) {
        double seconds = e.samples.size() / 22050.0;
        // At 22050 samples a second, the limits mean more than 441 and fewer than 37485 samples.
        EXPECT_GT(seconds, 0.02) << e.file;
        EXPECT_LT(seconds, 1.7) << e.file;
    }
}
