// Start-up: the settings file beside the program, the two directories from the
// command line, the settings or the folder prompts, then the modal dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ChooserScript.h"
#include "Globals.h"
#include "PathRules.h"
#include "WinTestUtil.h"

using namespace wintest;

namespace {

// The test compares these titles, in the order they were shown, with the titles the start-up gave
// its folder prompts.
const wchar_t* const kTemplateTitle = L"Please select template directory";
const wchar_t* const kGameTitle = L"Please select SKYRIM directory";

// Returns the file's whole content. A missing file yields an empty string, so the comparison at
// the end of a case treats "no file" and "empty file" alike.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Removes a folder of any depth; the standard library stops at 260 characters.
void RemoveTree(const std::wstring& folder)
{
    // Works depth first: lists the folder, recurses into each subfolder and deletes each file,
    // then removes the folder itself. Callers pass a path with the "\\?\" prefix so the wide calls
    // accept it past 260 characters. Failures are ignored.
    WIN32_FIND_DATAW item;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &item);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = item.cFileName;
            // Skipping these two entries keeps the recursion from walking back into the folder
            // itself or its parent.
            if (name == L"." || name == L"..")
                continue;
            if (item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(folder + L"\\" + name);
            else
                DeleteFileW((folder + L"\\" + name).c_str());
        } while (FindNextFileW(find, &item));
        FindClose(find);
    }
    // This call comes last because RemoveDirectoryW fails on a folder that still has entries.
    RemoveDirectoryW(folder.c_str());
}

// The fixture gives each run a default theConfig and no settings file beside the test program's
// executable. TearDown deletes any settings file a case wrote.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // theConfig is global, so without this reset the paths from an earlier run or case would
        // carry over.
        theConfig = Configuration();
        // The settings path is derived from the running executable's path, so the test program
        // stands in the place of the application.
        settingsPath = SettingsPathFor(ModuleFileNameA(nullptr));
        ASSERT_FALSE(settingsPath.empty());
        std::filesystem::remove(settingsPath);
    }

    void TearDown() override { std::filesystem::remove(settingsPath); }

    void WriteSettings(const std::string& game, const std::string& templates)
    {
        Configuration stored;
        stored.PathSkyrim = game;
        stored.PathTemplate = templates;
        ASSERT_TRUE(stored.Write(settingsPath));
    }

    // Runs the start-up with the command line (without the program's name);
    // the dialog is closed as soon as it shows. Returns InitInstance's result.
    BOOL Start(const wchar_t* commandLine)
    {
        // The timer callback is a captureless lambda converted to a TIMERPROC, so it cannot
        // capture shownTitle. This static pointer is how it reaches the current call's string.
        static std::wstring* title;
        std::wstring shownTitle;
        title = &shownTitle;
        // A thread timer with no window fires inside whatever modal loop is running, including the
        // prompts' and the dialog's. The first time the dialog has a window, it records the
        // dialog's title and posts IDCANCEL so the dialog closes. The empty-title check makes this
        // happen only once.
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
            if (theDlg.m_hWnd && title->empty()) {
                *title = Text(theDlg.m_hWnd);
                PostMessageW(theDlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            }
        });
        // m_lpCmdLine is a non-const pointer, so the text is first copied into a writable local
        // that outlives InitInstance.
        std::wstring line = commandLine;
        theApp.m_lpCmdLine = line.data();
        // Runs the whole start-up, including the modal dialog, and returns only after the timer
        // has cancelled the dialog.
        const BOOL result = theApp.InitInstance();
        KillTimer(nullptr, timer);
        // Cleared so the application does not keep a pointer into line once this function returns.
        theApp.m_lpCmdLine = nullptr;
        dialogTitle = shownTitle;
        return result;
    }

    std::string settingsPath;
    std::wstring dialogTitle;
};

// One row of the table: the command line, optional stored settings (game, template), scripted
// answers to the prompts in order, the prompt titles expected, and the final game and template
// paths.
struct StartCase
{
    const char* name;
    const wchar_t* commandLine;
    std::optional<std::pair<std::string, std::string>> stored;  // game, template
    std::vector<std::optional<std::wstring>> answers;           // a path, or cancel
    std::vector<std::wstring> promptTitles;
    std::string game;
    std::string templates;
};

// The command line of Vantrel.exe started without arguments holds the
// program's own path.
const wchar_t* const kNoArguments = L"\"C:\\Program Files\\Vantrel\\Vantrel.exe\"";

// The stored paths are used only where the arguments give none, and a prompt appears only for a
// directory still empty. The examples show that a chosen path loses its last part:
// C:\Models\Templates\SelectedFolder gives C:\Models\Templates, and D:\SelectedFolder gives D:.
TEST_F(StartupTest, DirectoriesComeFromArgumentsThenSettingsThenPrompts)
{
    const StartCase cases[] = {
        {"no arguments, no settings: template prompt first, then the game",
         kNoArguments, std::nullopt,
         {L"C:\\Models\\Templates\\SelectedFolder", L"C:\\Games\\Skyrim\\TESV.exe"},
         {kTemplateTitle, kGameTitle}, "C:\\Games\\Skyrim", "C:\\Models\\Templates"},
        {"no arguments, both prompts cancelled", kNoArguments, std::nullopt,
         {std::nullopt, std::nullopt}, {kTemplateTitle, kGameTitle}, "", ""},
        {"no arguments, settings hold both", kNoArguments,
         std::make_pair("C:\\Stored\\Game", "C:\\Stored\\Templates"), {}, {}, "C:\\Stored\\Game",
         "C:\\Stored\\Templates"},
        {"no arguments, settings hold the template only", kNoArguments,
         std::make_pair("", "C:\\Stored\\Templates"), {L"D:\\SelectedFolder"}, {kGameTitle}, "D:",
         "C:\\Stored\\Templates"},
        {"one argument, no settings", L"C:\\Args\\Game", std::nullopt, {std::nullopt}, {kTemplateTitle},
         "C:\\Args\\Game", ""},
        {"one quoted argument over the settings", L"\"C:\\Args\\My Game\"",
         std::make_pair("C:\\Stored\\Game", "C:\\Stored\\Templates"), {}, {}, "C:\\Args\\My Game",
         "C:\\Stored\\Templates"},
        {"two arguments over the settings, a third ignored", L"C:\\Args\\Game C:\\Args\\Templates C:\\Third",
         std::make_pair("C:\\Stored\\Game", "C:\\Stored\\Templates"), {}, {}, "C:\\Args\\Game",
         "C:\\Args\\Templates"},
        {"two arguments, no settings: no prompt", L"C:\\Args\\Game C:\\Args\\Templates", std::nullopt, {}, {},
         "C:\\Args\\Game", "C:\\Args\\Templates"},
        {"a first argument naming Vantrel.exe is ignored", L"D:\\Vantrel.exe.lnk C:\\Args\\Templates",
         std::make_pair("C:\\Stored\\Game", ""), {}, {}, "C:\\Stored\\Game", "C:\\Args\\Templates"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case runs inside one test, so SetUp is called again to reset theConfig and delete
        // the previous case's settings file.
        SetUp();
        if (c.stored)
            WriteSettings(c.stored->first, c.stored->second);
        // Taken before the start-up runs; it is empty when the case stores no settings.
        const std::string storedBytes = ReadBytes(settingsPath);
        {
            // The block keeps this script to the current case's start-up.
            ChooserScript chooser;
            for (const auto& answer : c.answers)
                answer ? chooser.Choose(*answer) : chooser.Cancel();
            // InitInstance is expected to return FALSE in every case, after the dialog has been
            // shown and closed.
            EXPECT_FALSE(Start(c.commandLine));

            std::vector<std::wstring> titles;
            for (const ChooserSetup& shown : chooser.Shown())
                titles.push_back(shown.title);
            EXPECT_EQ(titles, c.promptTitles);
        }
        EXPECT_EQ(theConfig.PathSkyrim, c.game);
        EXPECT_EQ(theConfig.PathTemplate, c.templates);
        // m_configPath is filled only when a settings file existed; without one it stays empty.
        EXPECT_EQ(theConfig.m_configPath, c.stored ? settingsPath : "");
        EXPECT_EQ(dialogTitle, L"Vantrel  v0.1.52.0040") << "the dialog ran";
        // After the cancel, the main-window pointer still names the dialog, but the dialog no
        // longer has a window handle.
        EXPECT_EQ(theApp.m_pMainWnd, &theDlg);
        EXPECT_EQ(theDlg.m_hWnd, nullptr);
        // Nothing is written at exit: a file stays as it was, none is created.
        EXPECT_EQ(ReadBytes(settingsPath), storedBytes);
        // A file exists afterwards exactly when the case wrote one beforehand.
        EXPECT_EQ(std::filesystem::exists(settingsPath), c.stored.has_value());
    }
}

TEST_F(StartupTest, FolderPromptsStartInTheCurrentFolderWithNoOwner)
{
    ChooserScript chooser;
    chooser.Cancel();
    chooser.Cancel();
    // As an earlier run leaves it: the main window named, but without a window.
    theApp.m_pMainWnd = &theDlg;
    Start(kNoArguments);
    ASSERT_EQ(chooser.Shown().size(), 2u);
    // The first prompt filters .nif files and the second filters TESV.exe, matching the order
    // template, then game.
    const std::wstring filters[] = {L"*.nif (*.nif)|*.nif||", L"TESV.exe (TESV.exe)|TESV.exe||"};
    for (size_t i = 0; i < 2; ++i) {
        const ChooserSetup& shown = chooser.Shown()[i];
        EXPECT_TRUE(shown.open);
        EXPECT_EQ(shown.flags, static_cast<DWORD>(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NONETWORKBUTTON));
        EXPECT_EQ(shown.filter, filters[i]);
        EXPECT_EQ(shown.defaultExtension, L"") << "folder mode drops the extension";
        // Both prompts start with the file name SelectedFolder, the last part that is dropped from
        // a chosen path.
        EXPECT_EQ(shown.fileName, L"SelectedFolder");
        EXPECT_EQ(shown.initialDir, L".");
        EXPECT_TRUE(shown.hasTitle);
        EXPECT_EQ(shown.owner, nullptr);
    }
}

TEST_F(StartupTest, AnEmptyCommandLineOfAnotherProgramNameGivesItsOwnPath)
{
    // This program is not Vantrel.exe: its own path becomes the game folder.
    WriteSettings("C:\\Stored\\Game", "C:\\Stored\\Templates");
    // With an empty command line, the test program's own path fills the game directory, and only
    // the template comes from the settings.
    EXPECT_FALSE(Start(L""));
    EXPECT_EQ(theConfig.PathSkyrim, ModuleFileNameA(nullptr));
    EXPECT_EQ(theConfig.PathTemplate, "C:\\Stored\\Templates");
}

TEST(ModuleFileName, ObtainsPathsLongerThanTheClassicLimitWhole)
{
    // A copy of a small library in a folder far deeper than 260 characters.
    TempDir root;
    std::filesystem::path folder = root.Path();
    for (int i = 0; i < 10; ++i)
        folder /= std::wstring(40, static_cast<wchar_t>(L'a' + i));
    std::filesystem::create_directories(folder);
    const std::filesystem::path copy = folder / L"probe.dll";
    std::filesystem::copy_file(VANTREL_PROBE_DLL, copy);
    ASSERT_GT(copy.wstring().size(), 400u);

    // The "\\?\" prefix lets LoadLibraryW accept a path longer than 260 characters.
    HMODULE module = LoadLibraryW((L"\\\\?\\" + copy.wstring()).c_str());
    ASSERT_NE(module, nullptr) << GetLastError();
    const std::string path = ModuleFileNameA(module);
    FreeLibrary(module);
    // The tree is removed only after FreeLibrary, because a loaded module's file cannot be
    // deleted.
    RemoveTree(L"\\\\?\\" + root.Native());
    const std::wstring wide = copy.wstring();
    EXPECT_EQ(path.size(), wide.size());
    EXPECT_EQ(path.substr(path.size() - 10), "\\probe.dll");
    // Each wide character is narrowed by truncation, so the two compare equal only when the path
    // is all ASCII, as the generated folder names are.
    EXPECT_EQ(path, std::string(wide.begin(), wide.end()));
    // A null handle and the handle of the executable name the same file.
    EXPECT_EQ(ModuleFileNameA(GetModuleHandleW(nullptr)), ModuleFileNameA(nullptr));
}

}  // namespace
