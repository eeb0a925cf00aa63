/*
 * Tests files::ReplaceFileContents and files::IsReadableFile against real temporary folders. Each
 * replacement test takes a Snapshot (path to contents, "<dir>" for folders) before the call and
 * changes only the target's entry. Comparing afterwards catches a changed neighbour or a leftover
 * temporary file as well as wrong bytes. ScopedTemporaryNames substitutes the temporary name
 * generator for the duration of its scope, so a test can make the first name, or every name,
 * collide with an existing file. Failures are checked by the prefix of Outcome::problem, since
 * some messages continue with system text.
 */
#include "files/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/FolderSnapshot.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using vantreltest::ReadBytes;
using vantreltest::Snapshot;
using vantreltest::WriteBytes;

class ReplaceFileContents : public testing::Test {
protected:
    vantreltest::TempDir dir_;
};

// What is at the target before, and what the replacement gives.
TEST_F(ReplaceFileContents, OutcomeByWhatIsAtTheTarget)
{
    struct Case {
        const char* name;
        std::string target;
        // Compared as a prefix of the actual message, since the missing-folder case is followed by
        // system-supplied text.
        std::string problem;  // empty when the file is replaced
    };
    const std::vector<Case> cases = {
        {"absent file", "new.nif", ""},
        {"existing file", "old.nif", ""},
        {"folder", "folder", "cannot replace the file: it is a folder"},
        {"read-only file", "readonly.nif", "cannot replace the file: it is read-only"},
        {"missing folder", "missing/new.nif", "cannot create the file: "},
        {"empty path", "", "cannot create the file: the path is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vantreltest::TempDir dir;
        WriteBytes(dir / "old.nif", "old");
        WriteBytes(dir / "readonly.nif", "old");
        // Removes every write bit, leaving a file that exists but cannot be written.
        fs::permissions(dir / "readonly.nif",
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        fs::create_directory(dir / "folder");
        WriteBytes(dir / "folder" / "inside.txt", "kept");
        // Taken after every fixture file is in place, so it describes the folder exactly as the
        // call finds it.
        auto expected = Snapshot(dir.Path());

        // An empty target stays an empty string instead of a path naming the temporary folder
        // itself.
        const std::string path = c.target.empty() ? "" : dir.File(c.target);
        const files::Outcome outcome = files::ReplaceFileContents(path, "new bytes");

        if (c.problem.empty()) {
            EXPECT_TRUE(outcome) << outcome.problem;
            // Only the target's entry may change; any extra file, such as a temporary one left
            // behind, makes the comparison below fail.
            expected[dir / c.target] = "new bytes";
        } else {
            EXPECT_FALSE(outcome);
            EXPECT_EQ(outcome.problem.substr(0, c.problem.size()), c.problem) << outcome.problem;
        }
        EXPECT_EQ(Snapshot(dir.Path()), expected) << "another file changed or a temporary file was left";
        // Restores the owner write bit removed above.
        fs::permissions(dir / "readonly.nif", fs::perms::owner_write, fs::perm_options::add);
    }
}

TEST_F(ReplaceFileContents, EmptyContentEmptiesTheFile)
{
    WriteBytes(dir_ / "a.nif", "old");
    EXPECT_TRUE(files::ReplaceFileContents(dir_.File("a.nif"), ""));
    // The file still exists with zero bytes, and nothing else is in the folder.
    EXPECT_EQ(Snapshot(dir_.Path()), (std::map<fs::path, std::string>{{dir_ / "a.nif", ""}}));
}

// The temporary name beside the target is taken by a file of someone else's:
// that file is left alone and the next name is used.
TEST_F(ReplaceFileContents, NeverOverwritesAFileAtTheTemporaryName)
{
    const fs::path sub = dir_ / "sub";
    fs::create_directory(sub);
    WriteBytes(sub / "a.nif", "old");
    WriteBytes(sub / "taken.tmp", "someone else's");
    const std::vector<std::string> names = {"taken.tmp", "free.tmp"};
    size_t next = 0;
    // Each call of the generator hands out the next name from the list; names.at throws if asked
    // more than twice.
    files::ScopedTemporaryNames seam([&] { return names.at(next++); });
    EXPECT_TRUE(files::ReplaceFileContents((sub / "a.nif").string(), "new"));
    // Two requests prove the taken name was skipped rather than overwritten, and the free one was
    // then used.
    EXPECT_EQ(next, 2u);
    const std::map<fs::path, std::string> expected = {
        {sub, "<dir>"}, {sub / "a.nif", "new"}, {sub / "taken.tmp", "someone else's"}};
    EXPECT_EQ(Snapshot(dir_.Path()), expected);
}

// No temporary file can be made beside the target (every name is taken, as in
// a folder that refuses new files): an existing file is written in place, to
// exactly the new length; a missing one cannot be made.
TEST_F(ReplaceFileContents, NoRoomForATemporaryFileWritesAnExistingFileInPlace)
{
    const struct {
        const char* name;
        std::optional<std::string> old;  // none: no file at the target
        std::string problem;
    } cases[] = {
        {"shorter", std::string(5000, 'o'), ""},
        {"longer", "old", ""},
        {"as long", "old bytes", ""},
        {"empty before", "", ""},
        {"missing", std::nullopt, "cannot create the file: "},
    };
    const std::string bytes = "new bytes";
    // The generator always returns a name that already exists, so no temporary file can ever be
    // made beside the target.
    files::ScopedTemporaryNames seam([] { return "taken.tmp"; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vantreltest::TempDir dir;
        WriteBytes(dir / "taken.tmp", "someone else's");
        if (c.old)
            WriteBytes(dir / "a.nif", *c.old);
        auto expected = Snapshot(dir.Path());

        const files::Outcome outcome = files::ReplaceFileContents(dir.File("a.nif"), bytes);

        if (c.problem.empty()) {
            EXPECT_TRUE(outcome) << outcome.problem;
            expected[dir / "a.nif"] = bytes;
        } else {
            // rfind(prefix, 0) == 0 is a starts-with test.
            EXPECT_EQ(outcome.problem.rfind(c.problem, 0), 0u) << outcome.problem;
        }
        EXPECT_EQ(Snapshot(dir.Path()), expected);
    }
}

// Every name of a file with several sees the new bytes.
TEST_F(ReplaceFileContents, HardLinkedFileChangesUnderEveryName)
{
    // The old contents are longer than the new, so writing through the shared file must also cut
    // it to the new length.
    WriteBytes(dir_ / "h1.nif", "old bytes, longer than the new");
    fs::create_hard_link(dir_ / "h1.nif", dir_ / "h2.nif");
    ASSERT_TRUE(files::ReplaceFileContents(dir_.File("h1.nif"), "new bytes"));
    const std::map<fs::path, std::string> expected = {{dir_ / "h1.nif", "new bytes"}, {dir_ / "h2.nif", "new bytes"}};
    EXPECT_EQ(Snapshot(dir_.Path()), expected);
}

TEST(IsReadableFile, FilesCountFoldersAndMissingOnesDoNot)
{
    vantreltest::TempDir dir;
    fs::create_directories(dir / "Data" / "textures");
    WriteBytes(dir / "Data" / "textures" / "a.dds", "dds");
    const std::string root = dir.Path().string();
    const struct {
        std::string path;
        bool readable;
    } cases[] = {
        {root + "/Data/textures/a.dds", true},
        {root + "\\Data\\textures\\a.dds", true},  // the texture paths' separator, on every system
        {root + "\\Data\\textures", false},
        {root + "\\Data\\textures\\b.dds", false},
        {root + "\\Missing\\a.dds", false},
        {"", false},
    };
    // Folders, missing files and the empty path all count as unreadable.
    for (const auto& c : cases)
        EXPECT_EQ(files::IsReadableFile(c.path), c.readable) << c.path;
}

}  // namespace
