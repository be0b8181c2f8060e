/*
 * Pins the text helpers on small literal inputs, mostly at the edges: empty text, blanks only,
 * separators side by side and mixed line ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_fields.h"

using Parts = std::vector<std::string>;

TEST(TextFields, TrimTakesBlanksOffBothEndsOnly) {
    struct Case {
        const char* in;
        const char* blanks;
        const char* both;
        const char* right;
    };
    const Case cases[] = {
        {"", " \t", "", ""},
        {"   ", " \t", "", ""},
        {" \t 12 \t", " \t", "12", " \t 12"},
        {"a b", " \t", "a b", "a b"},
        {"\tx", " ", "\tx", "\tx"},     // only the blanks asked for
        {" x\r", " \t", "x\r", " x\r"},  // a carriage return is no blank
    };
    for (const Case& c : cases) {
        // Trim and TrimView must agree on every case; TrimRightView leaves the front alone.
        EXPECT_EQ(plat::Trim(c.in, c.blanks), c.both) << '"' << c.in << '"';
        EXPECT_EQ(plat::TrimView(c.in, c.blanks), c.both) << '"' << c.in << '"';
        EXPECT_EQ(plat::TrimRightView(c.in, c.blanks), c.right) << '"' << c.in << '"';
    }
}

TEST(TextFields, SplitGivesOneMorePartThanSeparatorsEachTrimmed) {
    EXPECT_EQ(plat::Split("", '|'), (Parts{""}));
    EXPECT_EQ(plat::Split("a", '|'), (Parts{"a"}));
    EXPECT_EQ(plat::Split(" M | 12 |  Midway Island ", '|'), (Parts{"M", "12", "Midway Island"}));
    // Three separators give four parts, and the empty ones stay, so a field keeps its position.
    EXPECT_EQ(plat::Split("|x||", '|'), (Parts{"", "x", "", ""}));
    EXPECT_EQ(plat::Split("40x2+80x1", '+'), (Parts{"40x2", "80x1"}));
}

TEST(TextFields, TextLinesDropTheirLineEnds) {
    EXPECT_EQ(plat::TextLines(""), Parts{});
    // A line end closes a line and opens no new one: a lone "\n" is one empty line, while empty
    // text has none.
    EXPECT_EQ(plat::TextLines("\n"), (Parts{""}));
    EXPECT_EQ(plat::TextLines("a\nb"), (Parts{"a", "b"}));
    EXPECT_EQ(plat::TextLines("a\r\nb\r\n"), (Parts{"a", "b"}));
    // The last line loses its carriage return even without a newline after it.
    EXPECT_EQ(plat::TextLines("a\n\n\r\nb\r"), (Parts{"a", "", "", "b"}));
    EXPECT_EQ(plat::TextLines("a\rb\n"), (Parts{"a\rb"}));  // a lone carriage return is text
}
