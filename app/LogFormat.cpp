/*
 * Turns log messages into how the dialog shows them: a colour taken from an optional "^N" prefix
 * or from the message type, the byte where the visible text starts, and whether a line break is
 * added.
 */
#include "LogFormat.h"

#include <climits>
#include <iterator>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// atoi's reading, saturated instead of overflowing.
int ReadInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Digits past INT_MAX are skipped so the 64-bit value cannot overflow; "99999999999" then
        // gives INT_MAX and "-99999999999" gives INT_MIN.
        if (value <= INT_MAX)
            value = value * 10 + (text[i] - '0');
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

LogLine ParseLogLine(std::string_view text, int type)
{
    LogLine line{type, 0, text.empty() || text.back() != '\n'};
    if (!text.empty() && text.front() == '^') {
        line.colourIndex = ReadInt(text.substr(1));
        // The text starts two bytes in, e.g. "^2Error" shows "Error" in colour 2; "^" alone starts
        // at its end.
        line.textStart = text.size() < 2 ? text.size() : 2;
    }
    return line;
}

std::uint32_t LogColour(int index)
{
    static constexpr std::uint32_t colours[] = {
        0x00D000,  // Info: green
        0x00FFFF,  // Warning: yellow
        0x0000FF,  // Error: red
        0xFF5050,  // TextureUsed: blue
        0x006000,  // dark green
        0xFF50C0,  // TextureMissed: violet
    };
    // Negative indices and those from 6 up fall back to green.
    if (index < 0 || index >= static_cast<int>(std::size(colours)))
        return colours[0];
    return colours[index];
}
