// Cases only a POSIX system can set up: permission bits, owners and symbolic
// links at the destination, writes that fail part way, and special files.
#include "files/Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/FolderSnapshot.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Files of this process cannot grow beyond `bytes` while the object lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// What stands at the destination, and what of it a replacement keeps: the
// bytes reach the file that the destination names, which keeps its mode (and,
// where the process may set them, its owner and group), its links and its
// inode where it has other names or no temporary file fits beside it.
TEST(ReplaceFileContentsOnPosix, DestinationKeepsItsModeOwnerAndLinks)
{
    enum class Link { None, Symbolic, Dangling, Hard };
    const struct {
        const char* name;
        mode_t mode;
        Link link;
        bool noRoom;  // every temporary name beside the file is taken
    } cases[] = {
        {"mode 0600", 0600, Link::None, false},
        {"mode 0640", 0640, Link::None, false},
        {"symbolic link", 0600, Link::Symbolic, false},
        {"dangling symbolic link", 0, Link::Dangling, false},
        {"hard link", 0640, Link::Hard, false},
        {"no room for a temporary file", 0640, Link::None, true},
    };
    // Only a privileged process may give a file to someone else.
    const bool privileged = geteuid() == 0;
    const std::string bytes = "new bytes, longer than the old";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vantreltest::TempDir dir;
        const fs::path folder = dir / "elsewhere";
        const fs::path file = folder / "real.nif";
        fs::create_directory(folder);
        if (c.link != Link::Dangling) {
            vantreltest::WriteBytes(file, "old bytes");
            ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
            if (privileged) {
                ASSERT_EQ(chown(file.c_str(), 4321, 4322), 0);
            }
        }
        fs::path destination = file;
        if (c.link == Link::Symbolic || c.link == Link::Dangling) {
            destination = dir / "link.nif";
            fs::create_symlink("elsewhere/real.nif", destination);
        } else if (c.link == Link::Hard) {
            fs::create_hard_link(file, dir / "other.nif");
        }
        std::optional<files::ScopedTemporaryNames> seam;
        if (c.noRoom) {
            vantreltest::WriteBytes(folder / "taken.tmp", "someone else's");
            seam.emplace([] { return "taken.tmp"; });
        }
        struct stat before {};
        stat(file.c_str(), &before);

        const files::Outcome outcome = files::ReplaceFileContents(destination.string(), bytes);

        ASSERT_TRUE(outcome) << outcome.problem;
        EXPECT_EQ(vantreltest::ReadBytes(file), bytes);
        struct stat after {};
        ASSERT_EQ(lstat(file.c_str(), &after), 0);
        EXPECT_TRUE(S_ISREG(after.st_mode));
        if (c.link == Link::Dangling) {
            EXPECT_EQ(fs::read_symlink(destination), "elsewhere/real.nif");
            continue;
        }
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        if (privileged) {
            EXPECT_EQ(after.st_uid, 4321u);
            EXPECT_EQ(after.st_gid, 4322u);
        }
        const bool inPlace = c.link == Link::Hard || c.noRoom;
        EXPECT_EQ(after.st_ino == before.st_ino, inPlace);
        switch (c.link) {
        case Link::Symbolic:
            EXPECT_EQ(fs::read_symlink(destination), "elsewhere/real.nif");
            break;
        case Link::Hard:
            EXPECT_EQ(vantreltest::ReadBytes(dir / "other.nif"), bytes);
            EXPECT_EQ(after.st_nlink, 2u);
            break;
        default:
            break;
        }
        if (c.noRoom) {
            EXPECT_EQ(vantreltest::ReadBytes(folder / "taken.tmp"), "someone else's");
        } else {
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
                << "a temporary file was left";
        }
    }
}

TEST(ReplaceFileContentsOnPosix, WriteFailingPartWayLeavesTheTargetAsItWas)
{
    vantreltest::TempDir dir;
    vantreltest::WriteBytes(dir / "a.nif", "old");
    const auto before = vantreltest::Snapshot(dir.Path());
    files::Outcome outcome;
    {
        FileSizeLimit limit(4096);
        outcome = files::ReplaceFileContents(dir.File("a.nif"), std::string(64 * 1024, 'n'));
    }
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.problem.rfind("cannot write the file: ", 0), 0u) << outcome.problem;
    EXPECT_EQ(vantreltest::Snapshot(dir.Path()), before);
}

// Written in place, a file is first grown to the new length, so that a file
// system without room refuses before a byte is overwritten.
TEST(ReplaceFileContentsOnPosix, InPlaceWriteWithoutRoomLeavesTheFileAsItWas)
{
    vantreltest::TempDir dir;
    vantreltest::WriteBytes(dir / "a.nif", "old");
    vantreltest::WriteBytes(dir / "taken.tmp", "someone else's");
    const auto before = vantreltest::Snapshot(dir.Path());
    files::Outcome outcome;
    {
        files::ScopedTemporaryNames seam([] { return "taken.tmp"; });
        FileSizeLimit limit(4096);
        outcome = files::ReplaceFileContents(dir.File("a.nif"), std::string(64 * 1024, 'n'));
    }
    EXPECT_EQ(outcome.problem, "cannot write the file: File too large");
    EXPECT_EQ(vantreltest::Snapshot(dir.Path()), before);
}

// A pipe at the path is neither replaced nor opened, which would wait for a
// reader or writer that never comes; symbolic links in a loop lead nowhere.
TEST(ReplaceFileContentsOnPosix, PipesAndLinkLoopsAreRefusedWithoutWaiting)
{
    vantreltest::TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0666), 0);
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    const struct {
        const char* name;
        std::string problem;
    } cases[] = {
        {"pipe", "cannot replace the file: it is not a regular file"},
        {"loop-a", "cannot replace the file: Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files::ReplaceFileContents(dir.File(c.name), "new").problem, c.problem);
        EXPECT_FALSE(files::IsReadableFile(dir.File(c.name)));
    }
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a"));
}

}  // namespace
