#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// How the log view shows one message.
struct LogLine
{
    int colourIndex;     // index into the colour table
    size_t textStart;    // offset of the first byte shown
    bool addLineBreak;   // a CR LF follows the text
};

// "^N..." takes colour N (read as atoi reads it) and shows the text from its
// third byte; any other text keeps the caller's type and is shown whole.
// A text that ends in a line feed gets no second break. Short texts ("",
// "^", "^3") show an empty line.
LogLine ParseLogLine(std::string_view text, int type);

// Colour (0x00BBGGRR) of a colour index; indices without a colour of their own are green.
std::uint32_t LogColour(int index);
