// The file and folder choosers and the four browse buttons.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BrowseForFile.h"
#include "ChooserScript.h"
#include "DialogReset.h"
#include "Globals.h"
#include "WinTestUtil.h"

using namespace wintest;

namespace {

// These are the flags BrowseForFile is expected to pass; the save dialog also adds the overwrite
// prompt. ChooserScript has already removed the platform's own flags before the comparison.
constexpr DWORD kOpenFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NONETWORKBUTTON;
constexpr DWORD kSaveFlags = kOpenFlags | OFN_OVERWRITEPROMPT;

// The conversion goes through the ANSI code page, so characters that page lacks do not survive it.
std::string Narrow(const std::wstring& text)
{
    return WideToAnsi(text);
}

// One call to BrowseForFile: its arguments and scripted answer, then the dialog setup and the
// result it is expected to produce.
struct BrowseCase
{
    const wchar_t* initialPath;
    bool folderMode;
    bool save;
    const wchar_t* title;
    const wchar_t* answer;  // null: cancel
    // How the dialog was set up.
    const wchar_t* startFolder;
    const wchar_t* fileName;
    const wchar_t* defaultExtension;
    // What came back.
    const wchar_t* result;
};

TEST(BrowseForFile, SetsTheDialogUpAndReturnsTheChoice)
{
    // The setup follows the initial path: "" starts in "." with no name, "C:\dir\" starts in
    // "C:\dir", and "C:\dir\model.nif" starts there with the name "model". A cancel returns the
    // initial path unchanged. Folder mode presets the name "SelectedFolder" and returns the parent
    // of the confirmed path, so "C:\SelectedFolder" gives "C:".
    const BrowseCase cases[] = {
        {L"", false, false, L"", L"C:\\m\\a.nif", L".", L"", L"nif", L"C:\\m\\a.nif"},
        {L"C:\\dir\\", false, true, L"", L"C:\\dir\\new", L"C:\\dir", L"", L"nif", L"C:\\dir\\new"},
        {L"C:\\dir\\model.nif", false, false, L"Pick", nullptr, L"C:\\dir", L"model", L"nif", L"C:\\dir\\model.nif"},
        // Folder mode: the folder of whatever path is confirmed.
        {L"C:\\Games\\", true, false, L"", L"C:\\Games\\Skyrim\\SelectedFolder", L"C:\\Games", L"SelectedFolder", L"",
         L"C:\\Games\\Skyrim"},
        {L"", true, false, L"Folder", L"D:\\Data\\any file.txt", L".", L"SelectedFolder", L"", L"D:\\Data"},
        {L"", true, false, L"", L"C:\\SelectedFolder", L".", L"SelectedFolder", L"", L"C:"},
        {L"C:\\Games\\", true, false, L"", nullptr, L"C:\\Games", L"SelectedFolder", L"", L"C:\\Games\\"},
    };
    for (const BrowseCase& c : cases) {
        SCOPED_TRACE(Narrow(c.initialPath) + " -> " + (c.answer ? Narrow(c.answer) : "cancel"));
        ChooserScript chooser;
        c.answer ? chooser.Choose(c.answer) : chooser.Cancel();
        // The flag starts as the opposite of the expected value, which proves that BrowseForFile
        // writes it in both cases.
        bool confirmed = !c.answer;
        const CStringW result = BrowseForFile(nullptr, c.initialPath, L"Nif Files (*.nif)|*.nif||", L"nif",
                                              c.folderMode, c.title, c.save, &confirmed);
        EXPECT_EQ(result.Str(), c.result);
        EXPECT_EQ(confirmed, c.answer != nullptr);

        ASSERT_EQ(chooser.Shown().size(), 1u);
        const ChooserSetup& shown = chooser.Shown()[0];
        EXPECT_EQ(shown.open, !c.save);
        EXPECT_EQ(shown.flags, c.save ? kSaveFlags : kOpenFlags);
        EXPECT_EQ(shown.filter, L"Nif Files (*.nif)|*.nif||");
        EXPECT_EQ(shown.initialDir, c.startFolder);
        EXPECT_EQ(shown.fileName, c.fileName);
        EXPECT_EQ(shown.defaultExtension, c.defaultExtension);
        // An empty title must leave the dialog untitled, not titled with an empty string.
        EXPECT_EQ(shown.hasTitle, c.title[0] != L'\0');
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.owner, nullptr) << "no owner given and no main window";
    }
}

TEST(BrowseForFile, FolderComesBackThroughTheAnsiCodePage)
{
    // A file result is the dialog's path as it is; a folder result has been
    // through the narrow form, which lacks the CJK letter.
    ChooserScript chooser;
    chooser.Choose(L"C:\\\u4e2d\\a.nif");
    // Two answers are queued, the first for the file-mode call and the second for the folder-mode
    // call.
    chooser.Choose(L"C:\\\u4e2d\\a.nif");
    EXPECT_EQ(BrowseForFile(nullptr, L"", L"", L"", false, L"", false).Str(), L"C:\\\u4e2d\\a.nif");
    // The expected value goes through the same round trip, so the test holds whatever the
    // machine's ANSI code page is.
    EXPECT_EQ(BrowseForFile(nullptr, L"", L"", L"", true, L"", false).Str(),
              AnsiToWide(WideToAnsi(L"C:\\\u4e2d")).Str());
}

// Each test creates the real main dialog afresh and presses its buttons through command messages.
class BrowseButtonsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The control classes are registered once for the suite, before any dialog is created.
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        AfxInitRichEdit2();
    }

    void SetUp() override
    {
        // Settings are reset before the dialog is rebuilt and created, so no test inherits
        // another's settings or window.
        theConfig = Configuration();
        RebuildDialog();
        ASSERT_TRUE(theDlg.Create());
        dlg = theDlg.m_hWnd;
    }

    void TearDown() override
    {
        // Create may have failed the assertion in SetUp, so a window is destroyed only if one
        // exists.
        if (theDlg.m_hWnd)
            theDlg.DestroyWindow();
    }

    HWND Item(int id) const { return GetDlgItem(dlg, id); }
    // The wParam carries the id with a zero notification code, which matches what a button click
    // sends.
    void Click(int id) const { SendMessageW(dlg, WM_COMMAND, static_cast<WPARAM>(id), 0); }

    HWND dlg = nullptr;
};

TEST_F(BrowseButtonsTest, FileChoicesFillTheEditsAndEnableConvertOnTheSecond)
{
    theConfig.DirSource = "C:\\Morrowind\\Meshes\\";
    theConfig.DirDestination = "D:\\Out\\";
    ChooserScript chooser;

    // A cancel with an empty source path leaves the stored folder in the edit.
    chooser.Cancel();
    Click(IDC_BROWSE_IN);
    // The stored source folder is written back with its trailing backslash kept.
    EXPECT_EQ(Text(Item(IDC_EDIT_IN)), L"C:\\Morrowind\\Meshes\\");
    // Convert stays disabled until both files have been chosen.
    EXPECT_FALSE(IsWindowEnabled(Item(IDOK)));

    chooser.Choose(L"D:\\Out\\crate.nif");
    Click(IDC_BROWSE_OUT);
    EXPECT_EQ(Text(Item(IDC_EDIT_OUT)), L"D:\\Out\\crate.nif");
    // Choosing the output after the input is what enables Convert here.
    EXPECT_TRUE(IsWindowEnabled(Item(IDOK)));

    // The own path, not the edit, is where the next choice starts.
    SetWindowTextW(Item(IDC_EDIT_IN), L"typed.nif");
    chooser.Choose(L"C:\\Morrowind\\Meshes\\x\\crate.nif");
    Click(IDC_BROWSE_IN);
    EXPECT_EQ(Text(Item(IDC_EDIT_IN)), L"C:\\Morrowind\\Meshes\\x\\crate.nif");
    chooser.Cancel();
    Click(IDC_BROWSE_IN);

    // Cleared edits leave Convert enabled.
    SetWindowTextW(Item(IDC_EDIT_IN), L"");
    SetWindowTextW(Item(IDC_EDIT_OUT), L"");
    EXPECT_TRUE(IsWindowEnabled(Item(IDOK)));

    const std::vector<ChooserSetup>& shown = chooser.Shown();
    ASSERT_EQ(shown.size(), 4u);
    // The first chooser starts in the stored folder with the trailing backslash removed and no
    // file name.
    EXPECT_EQ(shown[0].initialDir, L"C:\\Morrowind\\Meshes");
    EXPECT_EQ(shown[0].fileName, L"");
    EXPECT_TRUE(shown[0].open);
    EXPECT_EQ(shown[0].flags, kOpenFlags);
    EXPECT_EQ(shown[1].initialDir, L"D:\\Out");
    EXPECT_FALSE(shown[1].open);
    EXPECT_EQ(shown[1].flags, kSaveFlags);
    // The third chooser starts in the stored folder again, even though the edit held "typed.nif".
    EXPECT_EQ(shown[2].initialDir, L"C:\\Morrowind\\Meshes");
    // The fourth chooser starts from the file chosen just before it: its folder, plus its name
    // with the extension removed.
    EXPECT_EQ(shown[3].initialDir, L"C:\\Morrowind\\Meshes\\x");
    EXPECT_EQ(shown[3].fileName, L"crate");
    for (const ChooserSetup& setup : shown) {
        EXPECT_EQ(setup.owner, dlg);
        EXPECT_EQ(setup.filter, L"Nif Files (*.nif)|*.nif||");
        EXPECT_EQ(setup.defaultExtension, L"nif");
        EXPECT_FALSE(setup.hasTitle);
    }
}

// This is the reverse order of the previous test: the input is chosen first and the output second.
TEST_F(BrowseButtonsTest, ConvertIsEnabledWhicheverFileIsChosenSecond)
{
    ChooserScript chooser;
    chooser.Choose(L"C:\\in.nif");
    Click(IDC_BROWSE_IN);
    chooser.Cancel();
    Click(IDC_BROWSE_OUT);  // an empty path and no stored folder stay empty
    EXPECT_EQ(Text(Item(IDC_EDIT_OUT)), L"");
    EXPECT_FALSE(IsWindowEnabled(Item(IDOK)));
    chooser.Choose(L"C:\\out.nif");
    Click(IDC_BROWSE_OUT);
    EXPECT_TRUE(IsWindowEnabled(Item(IDOK)));
}

TEST_F(BrowseButtonsTest, TemplateFolderRefillsTheListAndTheSettings)
{
    TempDir models;
    // Only a.nif and b.nif should be listed; the uppercase name, the text file and the nested
    // model all stay off the list.
    for (const wchar_t* file : {L"b.nif", L"a.nif", L"MODEL.NIF", L"readme.txt", L"sub\\deep.nif"})
        models.MakeFile(file);
    TempDir upperOnly;
    upperOnly.MakeFile(L"MODEL.NIF");
    TempDir foldersOnly;
    foldersOnly.MakeFolder(L"x.nif");

    struct Step
    {
        const char* name;
        std::wstring answer;  // empty: cancel
        std::vector<std::wstring> items;
        std::wstring selected;
        std::string pathTemplate;
        std::string lastTemplate;
    };
    // Each answer appends "\SelectedFolder" to a folder, so the folder taken is the one that
    // contains that name.
    const std::string before = "C:\\Old";
    // The steps share one dialog and run in order. A folder holding only MODEL.NIF is still taken,
    // with an empty list, while a folder holding only a directory named x.nif keeps the previous
    // path.
    const Step steps[] = {
        // Uppercase sorts first in byte order: the stored name is not the one shown.
        {"files", models.Native() + L"\\SelectedFolder", {L"a.nif", L"b.nif"}, L"a.nif", Narrow(models.Native()),
         "MODEL.NIF"},
        {"cancel", L"", {L"a.nif", L"b.nif"}, L"a.nif", Narrow(models.Native()), "MODEL.NIF"},
        {"no name with .nif", upperOnly.Native() + L"\\SelectedFolder", {}, L"", Narrow(upperOnly.Native()),
         "MODEL.NIF"},
        {"folders only", foldersOnly.Native() + L"\\SelectedFolder", {}, L"", Narrow(upperOnly.Native()), "MODEL.NIF"},
    };
    theConfig.PathTemplate = before;
    theConfig.LastTemplate = "old.nif";
    ChooserScript chooser;
    std::string expectedStart = before;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.answer.empty() ? chooser.Cancel() : chooser.Choose(step.answer);
        Click(IDC_BROWSE_TEMPLATE);
        EXPECT_EQ(ComboItems(Item(IDC_COMBO_TEMPLATE)), step.items);
        EXPECT_EQ(Text(Item(IDC_COMBO_TEMPLATE)), step.selected);
        EXPECT_EQ(theConfig.PathTemplate, step.pathTemplate);
        EXPECT_EQ(theConfig.LastTemplate, step.lastTemplate);

        const ChooserSetup& shown = chooser.Shown().back();
        EXPECT_EQ(Narrow(shown.initialDir), expectedStart);
        EXPECT_EQ(shown.fileName, L"SelectedFolder");
        EXPECT_EQ(shown.filter, L"*.nif (*.nif)|*.nif||");
        EXPECT_EQ(shown.defaultExtension, L"");
        EXPECT_TRUE(shown.open);
        EXPECT_EQ(shown.owner, dlg);
        // The next chooser must start in whatever folder is now stored, which a cancel or a
        // rejected folder leaves unchanged.
        expectedStart = theConfig.PathTemplate;
    }
}

TEST_F(BrowseButtonsTest, GameFolderRefillsTheTextureListAndTheSettings)
{
    TempDir game;
    // A.nested folder such as A\c must be listed too; the file x.dds must not.
    for (const wchar_t* folder : {L"b", L"A\\c", L"a2"})
        game.MakeFolder(std::wstring(L"Data\\Textures\\") + folder);
    game.MakeFile(L"Data\\Textures\\b\\x.dds");
    TempDir noTextures;
    noTextures.MakeFolder(L"Data");

    theConfig.PathSkyrim = "C:\\Old";
    theConfig.LastTexture = "Textures\\old";
    ChooserScript chooser;

    chooser.Choose(game.Native() + L"\\TESV.exe");
    Click(IDC_BROWSE_SKYRIM);
    const std::vector<std::wstring> items = ComboItems(Item(IDC_COMBO_TEXTURE));
    // Only the set of entries is compared, because the combo's own order is not fixed here; each
    // entry has the "Textures\" prefix and a trailing backslash.
    std::vector<std::wstring> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::wstring>{L"Textures\\A\\", L"Textures\\A\\c\\", L"Textures\\a2\\",
                                                 L"Textures\\b\\"}));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(Text(Item(IDC_COMBO_TEXTURE)), items[0]) << "the first in the list's own order";
    EXPECT_EQ(theConfig.PathSkyrim, Narrow(game.Native()));
    // The stored texture entry has no trailing backslash, unlike the entries in the list.
    EXPECT_EQ(theConfig.LastTexture, "Textures\\A");

    chooser.Cancel();
    chooser.Cancel();
    // Two cancels in a row must change neither the list nor the stored game folder.
    Click(IDC_BROWSE_SKYRIM);
    Click(IDC_BROWSE_SKYRIM);
    EXPECT_EQ(ComboItems(Item(IDC_COMBO_TEXTURE)), items);
    EXPECT_EQ(theConfig.PathSkyrim, Narrow(game.Native()));

    // No Data\Textures: the list empties, the folder is taken all the same.
    chooser.Choose(noTextures.Native() + L"\\SelectedFolder");
    Click(IDC_BROWSE_SKYRIM);
    EXPECT_TRUE(ComboItems(Item(IDC_COMBO_TEXTURE)).empty());
    EXPECT_EQ(SendMessageW(Item(IDC_COMBO_TEXTURE), CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(theConfig.PathSkyrim, Narrow(noTextures.Native()));
    // When the list empties, the last stored texture is kept.
    EXPECT_EQ(theConfig.LastTexture, "Textures\\A");

    // The top of a drive comes back as the drive alone.
    chooser.Choose(L"C:\\SelectedFolder");
    Click(IDC_BROWSE_SKYRIM);
    EXPECT_EQ(theConfig.PathSkyrim, "C:");

    const std::vector<ChooserSetup>& shown = chooser.Shown();
    // Five choosers were shown: one choice, two cancels, the folder without textures, and the
    // drive top.
    ASSERT_EQ(shown.size(), 5u);
    for (const ChooserSetup& setup : shown)
        EXPECT_EQ(setup.owner, dlg);
    EXPECT_EQ(shown[0].initialDir, L"C:\\Old");
    EXPECT_EQ(shown[0].fileName, L"SelectedFolder");
    EXPECT_EQ(shown[0].filter, L"TESV.exe (TESV.exe)|TESV.exe||");
    EXPECT_EQ(shown[0].defaultExtension, L"");
    // The second chooser starts in the game folder that the first choice stored.
    EXPECT_EQ(Narrow(shown[1].initialDir), Narrow(game.Native()));
}

}  // namespace
