/*
 * Tests the path helpers. SplitPathParts splits at the last backslash; the name runs to the first
 * dot after it and the extension to the next dot. A path with no backslash uses the text before
 * its first dot as the directory. A forward slash is never a separator. Parts the function does
 * not set stay nullopt. SettingsPathFor and DirectoryPart are tested below.
 */
#include "PathRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct SplitCase
{
    const char* path;
    std::optional<std::string> directory;
    std::optional<std::string> name;
    std::optional<std::string> extension;
};

// Marks a part that SplitPathParts leaves unset.
const std::nullopt_t untouched = std::nullopt;

TEST(SplitPathParts, TakesPathsApartAtTheLastBackslashAndTheNamesDots)
{
    const SplitCase cases[] = {
        {"C:\\dir\\model.nif", "C:\\dir", "model", "nif"},
        {"C:\\dir\\my.model.nif", "C:\\dir", "my", "model"},
        {"C:\\dir\\", "C:\\dir", "", untouched},
        {"C:\\dir\\file.", "C:\\dir", "file", ""},
        {"C:\\dir\\.nif", "C:\\dir", "", "nif"},
        {"C:\\my.dir\\file", "C:\\my.dir", "file", untouched},
        {"C:\\SelectedFolder", "C:", "SelectedFolder", untouched},
        {"model.nif", "model", untouched, "nif"},
        {"a.b.c", "a", untouched, "b"},
        {"C:/dir/model.nif", "C:/dir/model", untouched, "nif"},
        {".nif", ".nif", untouched, untouched},
        {"\\", "\\", untouched, untouched},
        {"\\\\server", "\\", "server", untouched},
        {"x", "x", untouched, untouched},
        {"", untouched, untouched, untouched},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.path);
        const PathParts parts = SplitPathParts(c.path);
        EXPECT_EQ(parts.directory, c.directory);
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(parts.extension, c.extension);
    }
}

TEST(SplitPathParts, SplitsPathsLongerThanAnyFixedBuffer)
{
    // Well beyond 5000 bytes, with the separators near both ends.
    const std::string folder = "C:\\" + std::string(6000, 'd') + "\\" + std::string(3000, 'e');
    // With about 9000 characters before the last backslash, the split still finds the name and
    // only the first extension: ".x.y" gives "x".
    const PathParts parts = SplitPathParts(folder + "\\SelectedFolder.x.y");
    EXPECT_EQ(parts.directory, folder);
    EXPECT_EQ(parts.name, "SelectedFolder");
    EXPECT_EQ(parts.extension, "x");
}

// Only a path ending in lowercase ".exe" qualifies. Every ".exe" in it is then replaced, even
// inside folder names: "x.exexe" becomes "x.xmlxe". Anything else gives an empty string.
TEST(SettingsPathFor, ReplacesEveryExeWhenTheProgramEndsInExe)
{
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Tools\\Vantrel.exe", "C:\\Tools\\Vantrel.xml"},
        {"D:\\my.exe.files\\Vantrel.exe", "D:\\my.xml.files\\Vantrel.xml"},
        {"C:\\a.exe.exe", "C:\\a.xml.xml"},
        {"C:\\x.exexe\\v.exe", "C:\\x.xmlxe\\v.xml"},
        {".exe", ".xml"},
        // Anything else would name the program itself or another executable.
        {"C:\\Tools\\Vantrel.EXE", ""},
        {"C:\\my.exe\\Vantrel.Exe", ""},
        {"C:\\Tools\\Vantrel", ""},
        {"C:\\Tools\\Vantrel.exe.bak", ""},
        {"", ""},
    };
    for (const auto& [exe, settings] : cases)
        EXPECT_EQ(SettingsPathFor(exe), settings) << exe;
}

// Keeps everything up to and including the last backslash, and gives empty text when there is
// none. A slash does not count: "C:\Meshes/x/model.nif" gives "C:\". The same works for wide and
// narrow views.
TEST(DirectoryPart, KeepsThePathUpToAndIncludingItsLastBackslash)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"C:\\Meshes\\x\\model.nif", L"C:\\Meshes\\x\\"},
        {L"C:\\Meshes\\", L"C:\\Meshes\\"},
        {L"\\", L"\\"},
        {L"model.nif", L""},
        {L"C:/Meshes/model.nif", L""},
        {L"C:\\Meshes/x/model.nif", L"C:\\"},
        {L"", L""},
    };
    for (const auto& [path, directory] : cases)
        EXPECT_EQ(DirectoryPart(std::wstring_view(path)), directory);
    EXPECT_EQ(DirectoryPart(std::string_view("C:\\a\\b")), "C:\\a\\");
}

}  // namespace
