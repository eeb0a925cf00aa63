// The texture test where Windows differs: files that others hold open, and a
// game folder named in the ANSI code page.
#include <windows.h>

#include <fstream>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

class WinGameFileExists : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir.Path() / "Data" / "textures");
        std::ofstream(texture) << "dds";
        engine.SetGamePath(dir.Path().string());
    }

    TempDir dir;
    const fs::path texture = dir.Path() / "Data" / "textures" / "a.dds";
    Hespin::VantrelUtility engine;
};

// Another program holds the texture open: it counts only when that program
// lets others read it.
TEST_F(WinGameFileExists, TextureHeldOpenByAnotherProgram)
{
    const struct {
        const char* name;
        DWORD access;
        DWORD share;
        bool exists;
    } cases[] = {
        {"writing, read and write sharing", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {"reading, read sharing", GENERIC_READ, FILE_SHARE_READ, true},
        {"writing, read sharing", GENERIC_WRITE, FILE_SHARE_READ, true},  // only if the test shares writing
        {"writing, no sharing", GENERIC_WRITE, 0, false},
        {"reading, no sharing", GENERIC_READ, 0, false},
    };
    for (const auto& c : cases) {
        const HANDLE held =
            CreateFileW(texture.c_str(), c.access, c.share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(engine.GameFileExists("textures\\a.dds"), c.exists) << c.name;
        CloseHandle(held);
    }
    EXPECT_TRUE(engine.GameFileExists("textures\\a.dds"));
}

TEST_F(WinGameFileExists, ForwardSlashesAndMixedCaseFindTheFile)
{
    EXPECT_TRUE(engine.GameFileExists("TEXTURES\\A.DDS"));
    EXPECT_TRUE(engine.GameFileExists("textures/a.dds"));
}

TEST_F(WinGameFileExists, GameFolderNamedInTheCodePage)
{
    // Letters of the Western and of the Japanese code pages; the one that the
    // running code page holds is used.
    for (const wchar_t* name : {L"Skyrim \u00c9dition", L"\u8868\u793a\u30b2\u30fc\u30e0"}) {
        const std::wstring game = (dir.Path() / name).wstring();
        BOOL lossy = FALSE;
        char narrow[MAX_PATH];
        const int size = WideCharToMultiByte(CP_ACP, 0, game.c_str(), -1, narrow, MAX_PATH, nullptr, &lossy);
        if (size <= 0 || lossy)
            continue;
        fs::create_directories(fs::path(game) / L"Data" / L"textures");
        std::ofstream(fs::path(game) / L"Data" / L"textures" / L"b.dds") << "dds";
        engine.SetGamePath(narrow);
        EXPECT_TRUE(engine.GameFileExists("textures\\b.dds"));
        EXPECT_FALSE(engine.GameFileExists("textures\\a.dds"));
        return;
    }
    GTEST_SKIP() << "code page " << GetACP() << " holds none of the test's letters";
}

}  // namespace
}  // namespace enginetest
