// What a replaced file keeps on Windows: its attributes and the links to it.
#include "files/Files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <windows.h>

#include "support/FolderSnapshot.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

TEST(ReplaceFileContentsOnWindows, ReplacedFileKeepsItsAttributes)
{
    const struct {
        const char* name;
        DWORD attributes;  // 0: no file before
    } cases[] = {
        {"hidden", FILE_ATTRIBUTE_HIDDEN},
        {"hidden system file", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
        {"plain", FILE_ATTRIBUTE_NORMAL},
        {"new", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vantreltest::TempDir dir;
        const std::string path = dir.File("a.nif");
        if (c.attributes != 0) {
            vantreltest::WriteBytes(path, "old bytes");
            ASSERT_TRUE(SetFileAttributesA(path.c_str(), c.attributes));
        }

        const files::Outcome outcome = files::ReplaceFileContents(path, "new bytes");

        ASSERT_TRUE(outcome) << outcome.problem;
        const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        EXPECT_EQ(GetFileAttributesA(path.c_str()) & kept, c.attributes & kept);
        EXPECT_EQ(vantreltest::Snapshot(dir.Path()), (std::map<fs::path, std::string>{{dir / "a.nif", "new bytes"}}));
    }
}

// A symbolic link stays a link: the file it names takes the bytes (a link
// replaced by a file would leave that file as it was).
TEST(ReplaceFileContentsOnWindows, SymbolicLinkStaysALink)
{
    vantreltest::TempDir dir;
    fs::create_directory(dir / "elsewhere");
    vantreltest::WriteBytes(dir / "elsewhere" / "real.nif", "old bytes");
    const DWORD unprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    // Wine answers true but makes no link.
    if (!CreateSymbolicLinkA(dir.File("link.nif").c_str(), "elsewhere\\real.nif", unprivileged)
        || GetFileAttributesA(dir.File("link.nif").c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "this system makes no symbolic links here";

    ASSERT_TRUE(files::ReplaceFileContents(dir.File("link.nif"), "new bytes"));
    EXPECT_EQ(vantreltest::Snapshot(dir.Path()), (std::map<fs::path, std::string>{
                                                      {dir / "elsewhere", "<dir>"},
                                                      {dir / "elsewhere" / "real.nif", "new bytes"},
                                                      {dir / "link.nif", "new bytes"},
                                                  }));
}

}  // namespace
