// Writing and reading NIF files where Windows differs: files that others hold
// open, read-only destinations and narrow paths in the ANSI code page.
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace nif {
namespace {

// A handle held open as another program would hold it.
class HeldFile {
public:
    HeldFile(const std::filesystem::path& path, DWORD access, DWORD share)
        : handle_(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~HeldFile()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files.push_back(entry.path().filename());
    return files;
}

const std::vector<uint8_t> kOld{'o', 'l', 'd'};

// Another program holds the destination open, with or without sharing: the
// file cannot be replaced while open, so the write is refused and the old
// file stays whole.
TEST(WinWriteFile, DestinationHeldOpenByAnotherProgramIsLeftWhole)
{
    const struct {
        const char* name;
        DWORD share;
    } cases[] = {
        {"read and write sharing", FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"full sharing", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
        {"no sharing", 0},
    };
    const auto scene = test::MakeScene(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto path = dir / "out.nif";
        test::WriteBytes(path, kOld);
        {
            HeldFile held(path, GENERIC_READ | GENERIC_WRITE, c.share);
            ASSERT_TRUE(held.IsOpen());
            try {
                WriteNifTree(path.string(), scene, SkyrimInfo());
                ADD_FAILURE() << "replaced a file that is open";
            } catch (const NifError& e) {
                EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": cannot replace the file: ", 0), 0u)
                    << e.what();
            }
        }
        EXPECT_EQ(test::ReadBytes(path), kOld);
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::filesystem::path>{"out.nif"}) << "a temporary file was left";
        // Once the other program lets go, the write goes through.
        WriteNifTree(path.string(), scene, SkyrimInfo());
        EXPECT_EQ(test::ReadBytes(path), WriteNifTree(scene, SkyrimInfo()));
    }
}

// The narrow form of a wide path in the ANSI code page; empty when a
// character has no form there.
std::string Ansi(const std::wstring& wide)
{
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, &lossy);
    if (size <= 0 || lossy)
        return {};
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    narrow.pop_back();
    return narrow;
}

TEST(WinWriteFile, NarrowPathWithCharactersOfTheCodePage)
{
    test::TempDir dir;
    // Letters of the Western and of the Japanese code pages; the one that
    // the running code page holds is used.
    std::wstring name;
    std::string narrow;
    for (const wchar_t* candidate : {L"Mod\u00e8les \u00c6", L"\u8868\u793a\u30e2\u30c7\u30eb"}) {
        narrow = Ansi((dir.Path() / candidate).wstring());
        if (!narrow.empty()) {
            name = candidate;
            break;
        }
    }
    if (narrow.empty())
        GTEST_SKIP() << "code page " << GetACP() << " holds none of the test's letters";
    ASSERT_TRUE(CreateDirectoryW((dir.Path() / name).c_str(), nullptr));

    const std::string file = narrow + "\\model.nif";
    const auto scene = test::MakeScene(false);
    WriteNifTree(file, scene, MorrowindInfo());
    EXPECT_EQ(test::ReadBytes(dir.Path() / name / L"model.nif"), WriteNifTree(scene, MorrowindInfo()));
    WriteNifTree(file, scene, SkyrimInfo());  // over the existing file
    NifInfo info;
    EXPECT_TRUE(DynamicCast<NiNode>(ReadNifTree(file, &info)));
    EXPECT_EQ(info.version, V20_2_0_7);
    EXPECT_EQ(FilesIn(dir.Path() / name), std::vector<std::filesystem::path>{"model.nif"});
}

} // namespace
} // namespace nif
