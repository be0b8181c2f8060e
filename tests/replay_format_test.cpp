// The replay format: what each line reads as, and the faults it refuses.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/replay/replay.h"

namespace {

using K = replay::Event::Kind;

TEST(ReplayFormat, EachLineReadsAsOneEvent) {
    const std::string text =
        "# a comment line\n"
        "\n"
        "click 10 20\n"
        "click 30 40 right shift   # a trailing comment\n"
        "click \"DEATH MATCH\"\n"
        "dblclick 5 6\n"
        "press 1 2 right\n"
        "release 3 4\n"
        "move 7 8\n"
        "drag 1 2 300 400\n"
        "key F4 alt\n"
        "key a\n"
        "key Enter\n"
        "text \"JOHN # SMITH\"\n"
        "wait 1500\n"
        "close\n"
        "answer yes\n"
        "dialog game1\n"
        "dialog cancel\n"
        "expect F2_MENI\n"
        "expect box \"YOU MUST BUY SOMETHING.\"\n"
        "expect turn 3\n"
        "expect input 2\n"
        "clock 90000\n"
        "snapshot\n"
        "expect result 2\n";
    const std::vector<replay::Event> ev = replay::Parse(text);
    // 26 lines less the comment and the blank one. Event i therefore stands on line i + 3, which
    // helps when adding a line in the middle.
    ASSERT_EQ(ev.size(), 24u);
    EXPECT_EQ(ev[0].kind, K::Click);
    // Lines count from 1 and include skipped ones, so the number matches what an editor shows.
    EXPECT_EQ(ev[0].line, 3);
    EXPECT_EQ(ev[0].x, 10);
    EXPECT_EQ(ev[0].y, 20);
    // No button word was given, so left is the default.
    EXPECT_EQ(ev[0].button, plat::MouseButton::Left);
    EXPECT_EQ(ev[1].button, plat::MouseButton::Right);
    EXPECT_EQ(ev[1].shift, plat::ssShift);
    // A quoted argument makes the click aim at a caption instead of a position.
    EXPECT_EQ(ev[2].text, "DEATH MATCH");
    EXPECT_EQ(ev[3].kind, K::DoubleClick);
    EXPECT_EQ(ev[4].kind, K::Press);
    EXPECT_EQ(ev[4].button, plat::MouseButton::Right);
    EXPECT_EQ(ev[5].kind, K::Release);
    EXPECT_EQ(ev[6].kind, K::Move);
    EXPECT_EQ(ev[7].kind, K::Drag);
    EXPECT_EQ(ev[7].x2, 300);
    EXPECT_EQ(ev[7].y2, 400);
    EXPECT_EQ(ev[8].key, plat::key::F4);
    EXPECT_EQ(ev[8].shift, plat::ssAlt);
    // Letters are stored in upper case, whichever way the file spells them.
    EXPECT_EQ(ev[9].key, 'A');
    EXPECT_EQ(ev[10].key, plat::key::Return);
    EXPECT_EQ(ev[11].text, "JOHN # SMITH") << "a quoted # is no comment";
    EXPECT_EQ(ev[12].ms, 1500);
    EXPECT_EQ(ev[13].kind, K::Close);
    EXPECT_EQ(ev[14].answer, plat::mrYes);
    EXPECT_EQ(ev[15].text, "game1");
    // "dialog" takes a file name, but the word cancel sets the flag instead.
    EXPECT_FALSE(ev[15].cancel);
    EXPECT_TRUE(ev[16].cancel);
    EXPECT_EQ(ev[17].kind, K::Expect);
    EXPECT_EQ(ev[17].text, "F2_MENI");
    EXPECT_EQ(ev[18].kind, K::ExpectBox);
    EXPECT_EQ(ev[18].text, "YOU MUST BUY SOMETHING.");
    EXPECT_EQ(ev[19].kind, K::ExpectTurn);
    // ms is the event's general number: it holds the turn, input mode, result or clock value as
    // well as a wait's length.
    EXPECT_EQ(ev[19].ms, 3);
    EXPECT_EQ(ev[20].kind, K::ExpectInput);
    EXPECT_EQ(ev[20].ms, 2);
    EXPECT_EQ(ev[21].kind, K::Clock);
    EXPECT_EQ(ev[21].ms, 90000);
    EXPECT_EQ(ev[22].kind, K::Snapshot);
    EXPECT_EQ(ev[23].kind, K::ExpectResult);
    EXPECT_EQ(ev[23].ms, 2);
}

TEST(ReplayFormat, RepeatCopiesItsEvent) {
    const std::vector<replay::Event> ev = replay::Parse("repeat 3 click \"Stand\" right\nkey A\n");
    // Three copies of the click and one key event; the repeat leaves no event of its own.
    ASSERT_EQ(ev.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ev[i].text, "Stand");
        EXPECT_EQ(ev[i].button, plat::MouseButton::Right);
        EXPECT_EQ(ev[i].line, 1);
    }
    EXPECT_EQ(ev[3].line, 2);
}

TEST(ReplayFormat, FaultsNameTheirLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"jump 1 2", "replay line 1: unknown event: jump"},
        {"\nclick 10", "replay line 2: click needs 2 arguments"},
        {"click 10 x", "replay line 1: not a number: x"},
        {"click 1 2 sideways", "replay line 1: unexpected word: sideways"},
        {"key Hyper", "replay line 1: unknown key: Hyper"},
        {"key F13", "replay line 1: unknown key: F13"},
        {"text \"open", "replay line 1: unterminated quote"},
        {"text \"A\" \"B\"", "replay line 1: text takes one quoted argument"},
        {"wait -5", "replay line 1: a wait cannot be negative"},
        {"answer maybe", "replay line 1: unknown answer: maybe"},
        {"move 1 2 right", "replay line 1: unexpected word: right"},
        {"expect box", "replay line 1: expect needs 2 arguments"},
        {"clock -1", "replay line 1: a clock time cannot be negative"},
        {"repeat 3", "replay line 1: repeat needs a count and an event"},
        {"repeat 0 key A", "replay line 1: a repeat count must be 1 to 10000"},
    };
    for (const auto& c : cases) {
        try {
            replay::Parse(c.text);
            // Reached only when Parse accepts the bad text. It records a failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << c.text << " was read";
        } catch (const std::runtime_error& e) {
            // The whole message is compared, as a std::string so that contents and not pointers
            // are matched; any change of wording in the parser must be made here too.
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

}  // namespace
