#pragma once

#include <optional>
#include <string>
#include <string_view>

// The parts of a narrow path as the file choosers take it apart. A part
// without a value leaves the caller's output as it was.
struct PathParts
{
    std::optional<std::string> directory;
    std::optional<std::string> name;
    std::optional<std::string> extension;
};

// Splits at the last backslash after the first byte; each dot of the name
// cuts off the text behind it, so the extension is the text between the
// name's first and second dots. The backslash is the only separator, and the
// first byte is never looked at. Paths of any length are split whole.
PathParts SplitPathParts(std::string_view path);

// The settings file of the executable at executablePath: its path with every
// ".exe" (this case only) replaced by ".xml". Empty, meaning "no settings
// file", unless the path ends in ".exe", so that the settings file is never
// the program itself nor another executable.
std::string SettingsPathFor(std::string executablePath);

// The path up to and including its last backslash; empty when it has none.
template <class Char>
std::basic_string<Char> DirectoryPart(std::basic_string_view<Char> path)
{
    const size_t last = path.rfind(Char('\\'));
    return std::basic_string<Char>(last == path.npos ? path.substr(0, 0) : path.substr(0, last + 1));
}
