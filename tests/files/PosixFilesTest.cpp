// Cases only a POSIX system can set up: a write that fails part way, and
// special files at the path.
#include "files/Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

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

// A pipe at the path is neither replaced nor opened, which would wait for a
// reader or writer that never comes.
TEST(ReplaceFileContentsOnPosix, PipeAtThePathIsRefusedWithoutWaiting)
{
    vantreltest::TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0666), 0);
    const files::Outcome outcome = files::ReplaceFileContents(dir.File("pipe"), "new");
    EXPECT_EQ(outcome.problem, "cannot replace the file: it is not a regular file");
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_FALSE(files::IsReadableFile(dir.File("pipe")));
}

}  // namespace
