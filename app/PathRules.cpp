/*
 * Plain string rules for paths: taking a path apart for the file choosers, and naming the settings
 * file after the executable.
 */
#include "PathRules.h"

namespace {

// The zero-terminated text that starts at `at`.
std::string TextAt(const std::string& buffer, size_t at)
{
    return std::string(buffer.c_str() + at);
}

}  // namespace

PathParts SplitPathParts(std::string_view path)
{
    PathParts parts;
    if (path.empty())
        return parts;

    // Cut in place as the scan goes: a zero byte ends each part.
    std::string buffer(path);
    // Walking back from the end, e.g. "C:\a\b.c.d" yields extension "d" then "c", name "b" and
    // directory "C:\a"; with no backslash, "a.txt" leaves the name unset and gives directory "a".
    for (size_t i = buffer.size() - 1; i >= 1; --i) {
        if (buffer[i] == '.') {
            parts.extension = TextAt(buffer, i + 1);
            buffer[i] = '\0';
        } else if (buffer[i] == '\\') {
            parts.name = TextAt(buffer, i + 1);
            buffer[i] = '\0';
            break;
        }
    }
    parts.directory = TextAt(buffer, 0);
    return parts;
}

std::string SettingsPathFor(std::string executablePath)
{
    constexpr std::string_view from = ".exe";
    constexpr std::string_view to = ".xml";
    if (executablePath.size() < from.size() ||
        std::string_view(executablePath).substr(executablePath.size() - from.size()) != from)
        return {};
    // Each search resumes after the inserted text, e.g. "C:\x.exe\y.exe" becomes "C:\x.xml\y.xml".
    for (size_t at = executablePath.find(from); at != std::string::npos; at = executablePath.find(from, at + to.size()))
        executablePath.replace(at, from.size(), to);
    return executablePath;
}
