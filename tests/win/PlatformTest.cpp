// The window-class layer's own rules that the dialog relies on.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "WinTestUtil.h"
#include "platform/FileDialog.h"
#include "platform/FileFind.h"
#include "platform/WinApp.h"
#include "platform/TextConvert.h"

using namespace wintest;

namespace {

TEST(FileFind, EnumeratesEachItemOnceWithAbsolutePaths)
{
    TempDir dir;
    dir.MakeFile(L"a.nif");
    dir.MakeFile(L"b.txt");
    dir.MakeFolder(L"sub");

    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    // The current directory moves to the folder's parent so that the first, relative pattern
    // resolves; the saved directory is set back once the loop ends.
    SetCurrentDirectoryW(dir.Path().parent_path().c_str());
    const std::wstring absolute = dir.Native();
    // A relative pattern, and an absolute one written with a slash.
    for (const std::wstring& pattern :
         {dir.Path().filename().wstring() + L"\\*.*", absolute + L"/*.*", absolute + L"\\\\*.*"}) {
        SCOPED_TRACE(std::string(pattern.begin(), pattern.end()));
        CFileFind finder;
        ASSERT_TRUE(finder.FindFile(pattern.c_str()));
        std::map<std::wstring, std::pair<bool, bool>> seen;  // path -> dots, directory
        BOOL more = TRUE;
        // FindNextFile returns FALSE on the last item while still making it current, so each item
        // is read after the call and the last one is not skipped.
        while (more) {
            more = finder.FindNextFile();
            const std::wstring path = finder.GetFilePath().Str();
            // The map's keys catch an item that is found twice; each value holds whether the item
            // is dots and whether it is a directory.
            EXPECT_EQ(seen.count(path), 0u) << "handled twice";
            seen[path] = {finder.IsDots() != FALSE, finder.IsDirectory() != FALSE};
        }
        const std::map<std::wstring, std::pair<bool, bool>> expected{
            {absolute + L"\\.", {true, true}},        {absolute + L"\\..", {true, true}},
            {absolute + L"\\a.nif", {false, false}}, {absolute + L"\\b.txt", {false, false}},
            {absolute + L"\\sub", {false, true}},
        };
        EXPECT_EQ(seen, expected);
    }
    SetCurrentDirectoryW(current);
}

TEST(FileFind, FailsOnMissingFoldersAndPatternsOver259Characters)
{
    TempDir dir;
    dir.MakeFile(L"f");
    CFileFind finder;
    EXPECT_FALSE(finder.FindFile((dir.Native() + L"\\missing\\*.*").c_str()));

    // Pad the pattern with ".\" steps to 259 and 260 characters.
    std::wstring pattern = dir.Native() + L"\\";
    // Worked example: if the folder and its backslash make 101 characters, ".\" steps bring the
    // size to 255, one "\" makes 256, and "*.*" ends at 259.
    while (pattern.size() + 3 < 259)
        pattern += pattern.size() + 2 + 3 <= 259 ? L".\\" : L"\\";
    pattern += L"*.*";
    ASSERT_EQ(pattern.size(), 259u);
    EXPECT_TRUE(finder.FindFile(pattern.c_str()));
    // An extra backslash after the folder still names the same place, yet at 260 characters
    // FindFile must refuse the pattern.
    pattern.insert(dir.Native().size() + 1, L"\\");
    ASSERT_EQ(pattern.size(), 260u);
    EXPECT_FALSE(finder.FindFile(pattern.c_str()));
}

TEST(TextConvert, ThreadCodePageBothWays)
{
    EXPECT_EQ(AnsiToWide("").Str(), L"");
    EXPECT_EQ(WideToAnsi(L""), "");
    EXPECT_EQ(AnsiToWide("Textures\\a").Str(), L"Textures\\a");
    EXPECT_EQ(WideToAnsi(L"Textures\\a"), "Textures\\a");
    // A character the code page lacks becomes its default character.
    if (GetACP() == 1252) {
        EXPECT_EQ(WideToAnsi(L"\u00e9\u65e5"), "\xE9?");
        EXPECT_EQ(AnsiToWide("\xE9").Str(), L"\u00e9");
    }
}

TEST(FileDialog, HookAnswersInPlaceOfThePerson)
{
    std::wstring filter;
    std::wstring initialName;
    DWORD flags = 0;
    // The hook stands in for showing the dialog. It gets the prepared dialog, and whatever it
    // returns, DoModal returns.
    CFileDialog::SetModalHook([&](CFileDialog& dialog) -> INT_PTR {
        const OPENFILENAMEW& ofn = dialog.m_ofn;
        // The filter reaches m_ofn as strings ended by NUL, with an empty string at the end.
        // Stepping by wcslen+1 collects "Nif Files (*.nif)" and "*.nif" from the "|" form.
        for (const wchar_t* p = ofn.lpstrFilter; *p; p += wcslen(p) + 1)
            filter += std::wstring(p) + L";";
        initialName = ofn.lpstrFile;
        flags = ofn.Flags;
        dialog.SetPathName(L"C:\\chosen\\model.nif");
        // The save dialog gets IDCANCEL, so DoModal passing on the hook's answer is checked both
        // ways.
        return dialog.IsOpenDialog() ? IDOK : IDCANCEL;
    });
    CFileDialog open(TRUE, L"nif", L"model", 0x20804, L"Nif Files (*.nif)|*.nif||");
    EXPECT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName().Str(), L"C:\\chosen\\model.nif");
    EXPECT_EQ(filter, L"Nif Files (*.nif);*.nif;");
    EXPECT_EQ(initialName, L"model");
    EXPECT_EQ(flags & 0x20806, 0x20804u);
    CFileDialog save(FALSE, L"nif", nullptr, 0x20806, L"Nif Files (*.nif)|*.nif||");
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    // Clearing the hook keeps it from answering the dialogs of later tests.
    CFileDialog::SetModalHook(nullptr);
}

// The owner is the parent's top-level window or, without a parent, the
// application's main window while that has a window.
TEST(FileDialog, OwnerIsTheParentOrElseTheMainWindow)
{
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    // The application's main window is swapped for each case and put back at the end.
    CWnd* const savedMain = app->m_pMainWnd;
    const auto popup = [] {
        return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
    };
    CWnd main;
    main.m_hWnd = popup();
    CWnd other;
    other.m_hWnd = popup();
    CWnd child;
    // The child's top-level window is other, the owner expected when it is the parent.
    child.m_hWnd = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, other.m_hWnd, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    CWnd noWindow;
    CWnd gone;
    gone.m_hWnd = popup();
    // gone keeps a handle that no longer names a window.
    DestroyWindow(gone.m_hWnd);

    struct Case
    {
        const char* name;
        CWnd* mainWnd;
        CWnd* parent;
        HWND owner;
    };
    const Case cases[] = {
        {"no parent, no main window", nullptr, nullptr, nullptr},
        {"no parent: the main window", &main, nullptr, main.m_hWnd},
        {"main window object without a window", &noWindow, nullptr, nullptr},
        {"main window destroyed", &gone, nullptr, nullptr},
        {"the parent over the main window", &main, &other, other.m_hWnd},
        {"a child parent: its top-level window", &main, &child, other.m_hWnd},
        {"a parent without a window: the main window", &main, &noWindow, main.m_hWnd},
    };
    HWND seen = nullptr;
    CFileDialog::SetModalHook([&](CFileDialog& dialog) -> INT_PTR {
        seen = dialog.m_ofn.hwndOwner;
        return IDCANCEL;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->m_pMainWnd = c.mainWnd;
        CFileDialog dialog(TRUE, nullptr, nullptr, 0, nullptr, c.parent);
        // The marker differs from every expected owner, null included, so a hook that never ran
        // cannot pass.
        seen = reinterpret_cast<HWND>(-1);
        dialog.DoModal();
        EXPECT_EQ(seen, c.owner);
    }
    CFileDialog::SetModalHook(nullptr);
    app->m_pMainWnd = savedMain;
    DestroyWindow(main.m_hWnd);
    DestroyWindow(other.m_hWnd);
}

}  // namespace
