// The one word wrap of labels and memos.
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform_ui_fixture.h"

using namespace plat;

namespace {

// Ten pixels a character: widths read as character counts.
int TenPerChar(std::string_view s) { return static_cast<int>(s.size()) * 10; }

}  // namespace

// Covers the wrapping rules without any font: the measuring function is passed in, so every
// expected break follows from character counts alone. "ab cd ef" at width 50 breaks after "ab cd",
// which is exactly 50 wide; the blank at the break goes to neither line.
TEST(TextWrap, BreaksAtBlanksThenByCharactersAndKeepsLineEnds) {
    struct Case {
        const char* name;
        std::string text;
        // In pixels, so 50 holds five characters. At 5 not even one fits, yet each line still
        // takes one character; 0 turns wrapping off and leaves just the explicit line ends.
        int width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"empty text is one empty line", "", 50, {""}},
        {"a line that fits stays whole", "abcde", 50, {"abcde"}},
        {"a fitting line keeps its blanks", "abc ", 50, {"abc "}},
        {"broken between words", "abc def", 50, {"abc", "def"}},
        {"as many words as fit", "ab cd ef", 50, {"ab cd", "ef"}},
        {"trailing blanks make no extra line", "abc def ", 50, {"abc", "def"}},
        {"trailing blanks past the edge", "abcd def    ", 50, {"abcd", "def"}},
        {"the blanks at a break are dropped", "ab    cd", 50, {"ab", "cd"}},
        {"blanks inside a line are kept", "a  b cd", 50, {"a  b", "cd"}},
        {"leading blanks are kept", "  ab cdef", 50, {"  ab", "cdef"}},
        {"a long word is broken by characters", "abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
        {"a long word starts a line of its own", "ab abcdefghij x", 50, {"ab", "abcde", "fghij", "x"}},
        {"a long word exactly filling lines", "abcdefghij", 50, {"abcde", "fghij"}},
        {"explicit line breaks of every kind", "one\ntwo three\r\n\r\nfour\rfive", 50,
         {"one", "two", "three", "", "four", "five"}},
        {"only blanks", "        ", 50, {""}},
        {"narrower than a character", "ab c", 5, {"a", "b", "c"}},
        {"no width: line ends only", "abc def\nghi", 0, {"abc def", "ghi"}},
    };
    for (const auto& c : cases) EXPECT_EQ(look::WrapText(c.text, c.width, TenPerChar), c.lines) << c.name;
}

TEST_F(UiTest, LabelsAndMemosWrapAlike) {
    if (!FontsAvailable()) GTEST_SKIP() << "no fonts";
    Form f;
    // Exactly four w's wide. The expected lines hold only if memo and label measure with the same
    // font as the form.
    const int room = TextWidth(f.GetFont(), "wwww");
    // A memo's text area is its width less the border and the padding.
    auto& memo = f.Make<Memo>();
    memo.SetBounds(0, 0, room + 8, 200);
    auto& label = f.Make<Label>();
    label.wordWrap = true;
    // The height of 13 is only a start: with wordWrap set, the label's height must follow its
    // wrapped lines.
    label.SetBounds(0, 0, room, 13);
    const int lh = TextHeight(label.GetFont());
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"a trailing blank past the edge", "wwww wwww ", {"wwww", "wwww"}},
        {"a word longer than the line", "wwwwwwwww", {"wwww", "wwww", "w"}},
        {"short words share a line", "i i wwww", {"i i", "wwww"}},
    };
    for (const auto& c : cases) {
        memo.SetText(c.text);
        EXPECT_EQ(memo.DisplayLines(), c.lines) << c.name;
        label.SetCaption(c.text);
        // The label's lines are checked only through their number: nine w's wrap as 4 + 4 + 1, so
        // the height must be 3 * lh.
        EXPECT_EQ(label.Height(), lh * static_cast<int>(c.lines.size())) << c.name;
        // The width must stay put, as the same label wraps the next case's caption to it.
        EXPECT_EQ(label.Width(), room) << c.name;
    }
}
