/*
 * Tests ParseLogLine and LogColour. A text that starts with '^' takes its colour index from atoi
 * of the text after the caret, and the shown text starts after the caret and one more character.
 * Any other text uses the caller's type as the index. A line break is added unless the text ends
 * in '\n'. LogColour has its own colours for 0 to 5, and every other index gets index 0's colour.
 */
#include "LogFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LineCase
{
    std::string text;
    int type;
    int colour;
    std::string shown;
    bool lineBreak;
};

TEST(LogFormat, PrefixAndLineBreakRules)
{
    const LineCase cases[] = {
        {"plain", 2, 2, "plain", true},
        {"^3abc", 0, 3, "abc", true},         // prefix colour, caller's type unused
        {"^12abc", 3, 12, "2abc", true},      // only one character after ^ is dropped
        {"^xabc", 5, 0, "abc", true},         // no digit: index 0
        {"^-1z", 0, -1, "1z", true},
        {"^ 7ab", 0, 7, "7ab", true},         // atoi skips leading blanks
        {"^99999999999x", 0, 2147483647, "9999999999x", true},
        {"ends\n", 1, 1, "ends\n", false},
        {"a\nb", 0, 0, "a\nb", true},
        {"^5line\n", 0, 5, "line\n", false},
        // Texts no caller sends must not read past their end: an empty line.
        {"", 1, 1, "", true},
        {"^", 2, 0, "", true},
        {"^3", 0, 3, "", true},
        {"^\n", 2, 0, "", false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.text);
        // textStart is an offset into the text, so the shown part is the substring from it, and it
        // must never pass the text's end.
        const LogLine line = ParseLogLine(c.text, c.type);
        EXPECT_EQ(line.colourIndex, c.colour);
        ASSERT_LE(line.textStart, c.text.size());
        EXPECT_EQ(c.text.substr(line.textStart), c.shown);
        EXPECT_EQ(line.addLineBreak, c.lineBreak);
    }
}

TEST(LogFormat, ColourTable)
{
    const std::pair<int, std::uint32_t> colours[] = {
        {0, 0x00D000}, {1, 0x00FFFF}, {2, 0x0000FF}, {3, 0xFF5050}, {4, 0x006000}, {5, 0xFF50C0},
        {-1, 0x00D000}, {6, 0x00D000}, {12, 0x00D000}, {-2147483647 - 1, 0x00D000}, {2147483647, 0x00D000},
    };
    for (const auto& [index, colour] : colours)
        EXPECT_EQ(LogColour(index), colour) << "index " << index;
}

}  // namespace
