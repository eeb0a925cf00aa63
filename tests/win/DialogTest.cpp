// The main dialog built from the real resources, driven through its window.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Globals.h"
#include "WinTestUtil.h"

using namespace wintest;

namespace {

class DialogTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        AfxInitRichEdit2();
    }

    // Only the configuration is reset; each test sets paths before calling Open, because creating
    // the window runs the scan.
    void SetUp() override { theConfig = Configuration(); }

    void TearDown() override
    {
        if (theDlg.m_hWnd)
            theDlg.DestroyWindow();
    }

    void Open()
    {
        // Creates the dialog modeless, so each test drives it by messages on its own thread.
        ASSERT_TRUE(theDlg.Create());
        dlg = theDlg.m_hWnd;
        ASSERT_NE(dlg, nullptr);
    }

    HWND Item(int id) const { return GetDlgItem(dlg, id); }
    std::wstring Log() const { return RichText(Item(IDC_LOG)); }
    // The count includes the empty line after the last break, so tests compare differences in the
    // count rather than the count itself.
    int LineCount() const { return static_cast<int>(SendMessageW(Item(IDC_LOG), EM_GETLINECOUNT, 0, 0)); }

    // The tooltip window that the dialog owns.
    HWND ToolTip() const
    {
        // A lambda without captures turns into the callback type, so the search state travels in
        // the LPARAM. Returning FALSE stops at the first tooltip the dialog owns, and found stays
        // null if there is none.
        struct Search { HWND owner; HWND found; } search{dlg, nullptr};
        EnumThreadWindows(GetCurrentThreadId(), [](HWND wnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            wchar_t cls[64] = {};
            GetClassNameW(wnd, cls, 64);
            if (lstrcmpiW(cls, TOOLTIPS_CLASSW) == 0 && GetWindow(wnd, GW_OWNER) == s->owner) {
                s->found = wnd;
                return FALSE;
            }
            return TRUE;
        }, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    void Reload() { SendMessageW(dlg, WM_COMMAND, ID_DEFAULT_RELOADDIRECTORIES, 0); }

    HWND dlg = nullptr;
};

TEST_F(DialogTest, StartsWithTitleIconsAndFixedOptionDefaults)
{
    // Stored options are never applied to the controls.
    theConfig.VertexColorHandling = 1;
    // Values opposite to the defaults, so the checks below would fail if the stored options were
    // applied.
    theConfig.UpdateTangentSpace = false;
    theConfig.ReorderProperties = false;
    Open();

    EXPECT_EQ(Text(dlg), L"Vantrel  v0.1.52.0040");
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
    ASSERT_NE(icon, nullptr);
    // LoadIconW returns the same shared handle for the same resource, so the handles can be
    // compared directly.
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(dlg, WM_GETICON, ICON_BIG, 0)), icon);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(dlg, WM_GETICON, ICON_SMALL, 0)), icon);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(dlg, WM_QUERYDRAGICON, 0, 0)), icon);

    EXPECT_FALSE(IsWindowEnabled(Item(IDOK)));
    EXPECT_TRUE(IsWindowEnabled(Item(IDCANCEL)));
    EXPECT_EQ(Text(Item(IDC_EDIT_IN)), L"");
    EXPECT_EQ(Text(Item(IDC_EDIT_OUT)), L"");
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_RADIO_REMOVE_FLAG), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_RADIO_DEFAULT_COLOR), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_CHECK_TANGENT_SPACE), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_CHECK_REORDER), BST_CHECKED);

    // The log: read-only, black, its default format, and the reload's two lines.
    HWND log = Item(IDC_LOG);
    EXPECT_TRUE(GetWindowLongW(log, GWL_STYLE) & ES_READONLY);
    // EM_SETBKGNDCOLOR returns the colour it replaces, so setting black reads out a background
    // that must already be black.
    EXPECT_EQ(SendMessageW(log, EM_SETBKGNDCOLOR, 0, RGB(0, 0, 0)), RGB(0, 0, 0));
    CHARFORMATW format{};
    format.cbSize = sizeof(format);
    SendMessageW(log, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    // The height is measured in twips.
    EXPECT_EQ(format.yHeight, 127);
    EXPECT_STREQ(format.szFaceName, L"Small Fonts");
    EXPECT_EQ(format.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT | CFE_PROTECTED), 0u);
    EXPECT_EQ(Log(), L"scanning directories...\r\nscan done.\r\n");
    // The first ten characters, part of "scanning directories...", are drawn in green.
    EXPECT_EQ(RichFormat(log, 0, 10).crTextColor, RGB(0, 208, 0));
}

TEST_F(DialogTest, ThirteenBalloonToolTipsOnTheirControls)
{
    Open();
    HWND tip = ToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(GetWindowLongW(tip, GWL_STYLE) & TTS_BALLOON);
    const int count = static_cast<int>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
    ASSERT_EQ(count, 13);

    std::vector<std::pair<int, std::wstring>> tools;
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        TTTOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.lpszText = text;
        ASSERT_TRUE(SendMessageW(tip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&info)));
        // TTF_IDISHWND makes uId the control's handle. Without TTF_SUBCLASS the tooltip sees mouse
        // messages only when the dialog relays them, which the modal test checks.
        EXPECT_TRUE(info.uFlags & TTF_IDISHWND);
        EXPECT_FALSE(info.uFlags & TTF_SUBCLASS);
        EXPECT_EQ(info.hwnd, dlg);
        HWND control = reinterpret_cast<HWND>(info.uId);
        EXPECT_EQ(GetParent(control), dlg);
        // lpszText is set again so that TTM_GETTEXTW writes into this buffer.
        info.lpszText = text;
        SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&info));
        tools.emplace_back(GetDlgCtrlID(control), text);
    }
    std::vector<std::pair<int, std::wstring>> expected;
    for (const ToolTipEntry* row = g_toolTips; row->id != -1; ++row)
        expected.emplace_back(row->id, std::wstring(row->text.begin(), row->text.end()));
    // Both lists are sorted, so the order in which the tools were added does not matter.
    std::sort(tools.begin(), tools.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tools, expected);
    EXPECT_EQ(expected.front(), std::make_pair(int(IDC_EDIT_IN), std::wstring(L"Path to source NIF-file to be converted")));
}

struct LogCase
{
    int type;
    const char* text;
    const wchar_t* shown;
    COLORREF colour;
};

TEST_F(DialogTest, LogLinesTakeTheColourOfTheirTypeOrPrefix)
{
    Open();
    // Types 0 to 5 pick a colour, and -1 and 6 fall back to green. A caret removes itself and the
    // character after it, and the colour then comes from that character instead of the type:
    // "^3abc" with type 0 shows "abc" in blue, while "^12abc" with type 5 and "^xyz" with type 2
    // show green.
    const LogCase cases[] = {
        {0, "info", L"info", RGB(0, 208, 0)},
        {1, "warning", L"warning", RGB(255, 255, 0)},
        {2, "error", L"error", RGB(255, 0, 0)},
        {3, "used", L"used", RGB(80, 80, 255)},
        {4, "four", L"four", RGB(0, 96, 0)},
        {5, "missed", L"missed", RGB(192, 80, 255)},
        {-1, "minus", L"minus", RGB(0, 208, 0)},
        {6, "six", L"six", RGB(0, 208, 0)},
        {0, "^3abc", L"abc", RGB(80, 80, 255)},
        {5, "^12abc", L"2abc", RGB(0, 208, 0)},
        {2, "^xyz", L"yz", RGB(0, 208, 0)},
        {3, "\xE9t\xE9", L"\u00e9t\u00e9", RGB(80, 80, 255)},
    };
    HWND log = Item(IDC_LOG);
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Two measures are used: the length of the text with \r\n breaks, for cutting the added
        // text, and the control's character position, for reading the format.
        const size_t textBefore = Log().size();
        const LONG start = RichLength(log);
        // Type 4 is only reached through AppendLog itself; every other case goes through
        // LogToDialog.
        if (c.type == 4)
            theDlg.AppendLog(c.type, c.text);
        else
            LogToDialog(static_cast<Hespin::LogType>(c.type), c.text);
        const std::wstring added = Log().substr(textBefore);
        // The line is still added here; only the check is skipped, because the accented bytes read
        // as é only in code page 1252.
        if (c.text[0] == '\xE9' && GetACP() != 1252)
            continue;  // the accented letters need the Western code page
        EXPECT_EQ(added, std::wstring(c.shown) + L"\r\n");
        const CHARFORMATW format = RichFormat(log, start, start + static_cast<LONG>(wcslen(c.shown)));
        EXPECT_EQ(format.crTextColor, c.colour);
        // CFE_AUTOCOLOR cleared means that the colour is set explicitly and not taken from the
        // system.
        EXPECT_FALSE(format.dwEffects & CFE_AUTOCOLOR);
    }
}

TEST_F(DialogTest, LogLineBreaksSelectionAndScroll)
{
    Open();
    HWND log = Item(IDC_LOG);
    const std::wstring start = Log();

    theDlg.AppendLog(0, "ends in a line feed\n");
    theDlg.AppendLog(1, "a\nb\nc");
    theDlg.AppendLog(2, "");   // no caller sends these: an empty line each
    theDlg.AppendLog(2, "^");
    // Each line feed starts a new line and each call ends with one break, so a trailing "\n" is
    // not doubled, and "" and "^" each give one empty line.
    EXPECT_EQ(Log(), start + L"ends in a line feed\r\na\r\nb\r\nc\r\n\r\n\r\n");

    // A selection of the user's is replaced by the caret at the end.
    CHARRANGE range{0, 5};
    // The user's selection of characters 0 to 5 is made while the top of the log is in view.
    SendMessageW(log, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(SendMessageW(log, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    const int before = LineCount();
    for (int i = 0; i < 40; ++i) {
        char text[32];
        std::snprintf(text, sizeof(text), "line %d", i);
        theDlg.AppendLog(0, text);
    }
    EXPECT_EQ(LineCount(), before + 40);
    SendMessageW(log, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    const LONG length = RichLength(log);
    EXPECT_EQ(range.cpMin, range.cpMax);
    // The caret collapses to the end; it may sit before the final paragraph mark, hence length
    // minus one.
    EXPECT_GE(range.cpMin, length - 1);
    // Scrolled down by the lines added: the last line is in view.
    const LRESULT first = SendMessageW(log, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(first, 30);
    POINTL end{};
    // For a rich edit control, EM_POSFROMCHAR takes a POINTL pointer in wParam and the character
    // position in lParam.
    SendMessageW(log, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&end), length - 1);
    RECT client;
    GetClientRect(log, &client);
    EXPECT_LT(end.y, client.bottom);
}

// A game folder and a template folder with the cases of the scan rules.
class ScanTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Mixed-case names, a nested folder that is also called Textures, and loose .dds files,
        // which are not folders and are never listed.
        for (const wchar_t* folder : {L"a\\b", L"armor", L"arms", L"B", L"x\\Textures\\y"})
            game.MakeFolder(std::wstring(L"Data\\Textures\\") + folder);
        game.MakeFile(L"Data\\Textures\\top.dds");
        game.MakeFile(L"Data\\Textures\\a\\skin.dds");
        // Only a.nif and c.nif.bak are expected: the upper-case b.NIF, the file in a subfolder,
        // readme.txt and the folder d.nif are left out.
        for (const wchar_t* file : {L"a.nif", L"b.NIF", L"c.nif.bak", L"readme.txt", L"sub\\z.nif"})
            templates.MakeFile(file);
        templates.MakeFolder(L"d.nif");
        theConfig.PathSkyrim = Narrow(game.Native());
        theConfig.PathTemplate = Narrow(templates.Native());
    }

    // Cuts each character to a char, unlike the code-page conversion in CommandsTest, so only
    // ASCII paths survive it.
    static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

    int Selected(int id) const { return static_cast<int>(SendMessageW(Item(id), CB_GETCURSEL, 0, 0)); }

    TempDir game;
    TempDir templates;
};

TEST_F(ScanTest, ListsTextureFoldersAndTemplateFiles)
{
    // The stored texture matches "Textures\armor\" ignoring case and as a prefix, and the first
    // match in the list wins over "arms". The stored values are then replaced by the full entries.
    theConfig.LastTexture = "textures\\ARM";
    theConfig.LastTemplate = "c";
    Open();

    const std::vector<std::wstring> textures = ComboItems(Item(IDC_COMBO_TEXTURE));
    std::vector<std::wstring> sorted = textures;
    std::sort(sorted.begin(), sorted.end(),
              [](const std::wstring& l, const std::wstring& r) { return lstrcmpiW(l.c_str(), r.c_str()) < 0; });
    // CBS_SORT orders the list ignoring case; an ordinal sort then puts "Textures\B\" before
    // "Textures\a\" for the comparison with the expected list.
    EXPECT_EQ(textures, sorted) << "the list keeps its own case-insensitive order";
    std::sort(sorted.begin(), sorted.end());
    // Every folder below Data\Textures is listed at any depth, with a trailing backslash; the
    // Textures folder itself is not.
    const std::vector<std::wstring> expected{
        L"Textures\\B\\", L"Textures\\a\\", L"Textures\\a\\b\\", L"Textures\\armor\\", L"Textures\\arms\\",
        L"Textures\\x\\", L"Textures\\x\\Textures\\", L"Textures\\x\\Textures\\y\\"};
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(Text(Item(IDC_COMBO_TEXTURE)), L"Textures\\armor\\");
    EXPECT_EQ(theConfig.LastTexture, "Textures\\armor\\");

    EXPECT_EQ(ComboItems(Item(IDC_COMBO_TEMPLATE)), (std::vector<std::wstring>{L"a.nif", L"c.nif.bak"}));
    EXPECT_EQ(Text(Item(IDC_COMBO_TEMPLATE)), L"c.nif.bak");
    EXPECT_EQ(theConfig.LastTemplate, "c.nif.bak");
}

TEST_F(ScanTest, ReloadRestoresTheStoredChoiceNotThePickedOne)
{
    Open();
    // Nothing stored: the first entry in the list's order.
    EXPECT_EQ(Text(Item(IDC_COMBO_TEXTURE)), L"Textures\\a\\");
    EXPECT_EQ(Text(Item(IDC_COMBO_TEMPLATE)), L"a.nif");
    const auto texturesBefore = ComboItems(Item(IDC_COMBO_TEXTURE));

    // CB_SETCURSEL sends no selection-change notification, so the stored choices keep the values
    // the open set, and the reload selects them again.
    SendMessageW(Item(IDC_COMBO_TEXTURE), CB_SETCURSEL, 3, 0);
    SendMessageW(Item(IDC_COMBO_TEMPLATE), CB_SETCURSEL, 1, 0);
    const std::wstring log = Log();
    Reload();
    EXPECT_EQ(ComboItems(Item(IDC_COMBO_TEXTURE)), texturesBefore);
    EXPECT_EQ(Text(Item(IDC_COMBO_TEXTURE)), L"Textures\\a\\");
    EXPECT_EQ(Text(Item(IDC_COMBO_TEMPLATE)), L"a.nif");
    EXPECT_EQ(Log(), log + L"scanning directories...\r\nscan done.\r\n");
    EXPECT_FALSE(IsWindowEnabled(Item(IDOK))) << "the reload touches no other control";
}

TEST_F(ScanTest, EmptyScansKeepTheStoredChoice)
{
    struct Case
    {
        const char* name;
        std::wstring gameDir;
        std::wstring templateDir;
        const char* lastTemplateAfter;
    };
    TempDir onlyFiles;
    onlyFiles.MakeFile(L"Data\\Textures\\x.dds");
    onlyFiles.MakeFile(L"readme.txt");
    onlyFiles.MakeFile(L"MODEL.NIF");
    TempDir onlyFolders;
    onlyFolders.MakeFolder(L"sub.nif");
    // LastTexture is kept in all three cases; LastTemplate is emptied only when the folder holds
    // files but none of them match.
    const Case cases[] = {
        // A missing folder, or one without files, keeps the stored template.
        {"missing", game.Native() + L"\\none", templates.Native() + L"\\none", "stored.nif"},
        {"folders only", onlyFolders.Native(), onlyFolders.Native(), "stored.nif"},
        // Files, but none named .nif: the stored template is emptied.
        {"files only", onlyFiles.Native(), onlyFiles.Native(), ""},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        theConfig.PathSkyrim = Narrow(c.gameDir);
        theConfig.PathTemplate = Narrow(c.templateDir);
        theConfig.LastTexture = "Textures\\stored\\";
        theConfig.LastTemplate = "stored.nif";
        const std::wstring log = Log();
        Reload();
        EXPECT_TRUE(ComboItems(Item(IDC_COMBO_TEXTURE)).empty());
        EXPECT_EQ(Selected(IDC_COMBO_TEXTURE), CB_ERR);
        EXPECT_TRUE(ComboItems(Item(IDC_COMBO_TEMPLATE)).empty());
        EXPECT_EQ(Selected(IDC_COMBO_TEMPLATE), CB_ERR);
        EXPECT_EQ(theConfig.LastTexture, "Textures\\stored\\");
        EXPECT_EQ(theConfig.LastTemplate, c.lastTemplateAfter);
        EXPECT_EQ(Log(), log + L"scanning directories...\r\nscan done.\r\n");
    }
}

TEST_F(ScanTest, TemplateEntriesAreFileNamesWhateverFormTheDirectoryHas)
{
    // A trailing backslash or a relative path still lists the files by name.
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    // The relative case resolves against the current directory, so it is moved to the parent of
    // the templates folder and restored after the loop.
    SetCurrentDirectoryW(templates.Path().parent_path().c_str());
    const std::string relative = Narrow(templates.Path().filename().wstring());
    Open();
    for (const std::string& dir : {Narrow(templates.Native()) + "\\", relative}) {
        SCOPED_TRACE(dir);
        theConfig.PathTemplate = dir;
        Reload();
        EXPECT_EQ(ComboItems(Item(IDC_COMBO_TEMPLATE)), (std::vector<std::wstring>{L"a.nif", L"c.nif.bak"}));
    }
    SetCurrentDirectoryW(current);
}

TEST_F(DialogTest, LinksBackUpTheTreeAreListedButNotEntered)
{
    if (GetFileAttributesA(VANTREL_LINK_CYCLE_DIR "/Data/Textures/a/one") == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "the link cycle is made by the CTest fixture dialog_test_link_cycle";
    theConfig.PathSkyrim = VANTREL_LINK_CYCLE_DIR;
    Open();
    // The linked folders one and two are listed, but nothing below them is, so the cycle is not
    // followed.
    EXPECT_EQ(ComboItems(Item(IDC_COMBO_TEXTURE)),
              (std::vector<std::wstring>{L"Textures\\a\\", L"Textures\\a\\one\\", L"Textures\\a\\two\\"}));
}

TEST_F(ScanTest, ContextMenuAtThePointRunsTheChosenCommand)
{
    Open();
    struct Run
    {
        std::vector<WPARAM> keys;
        int logLinesAdded;
    };
    // Escape dismisses the menu; Down, Enter chooses "Reload Directories".
    const Run runs[] = {{{VK_ESCAPE}, 0}, {{VK_DOWN, VK_RETURN}, 2}};
    for (const Run& run : runs) {
        const int before = LineCount();
        RECT shown{};
        std::wstring items;
        // The menu runs its own loop inside the SendMessageW below, which returns only when the
        // menu closes, so a second thread has to find the menu and send it keys.
        std::thread watcher([&] {
            HWND menu = nullptr;
            // The menu window exists before it is placed and shown.
            for (int i = 0; i < 500 && !(menu && IsWindowVisible(menu)); ++i) {
                Sleep(10);
                // "#32768" is the system class of popup menu windows.
                menu = FindWindowW(L"#32768", nullptr);
            }
            if (menu) {
                GetWindowRect(menu, &shown);
                HMENU handle = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
                for (int i = 0; i < GetMenuItemCount(handle); ++i) {
                    wchar_t text[64] = {};
                    GetMenuStringW(handle, i, text, 64, MF_BYPOSITION);
                    items += std::wstring(text) + L";";
                }
            }
            for (WPARAM key : run.keys) {
                PostMessageW(menu, WM_KEYDOWN, key, 0);
                Sleep(50);
            }
        });
        SendMessageW(dlg, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg), MAKELPARAM(100, 120));
        watcher.join();
        EXPECT_EQ(items, L"Reload Directories;Save Settings;");
        // The menu's top-left corner is at the screen point passed in lParam.
        EXPECT_EQ(shown.left, 100);
        EXPECT_EQ(shown.top, 120);
        // Lets the chosen command's posted message run, so a reload adds its two lines before they
        // are counted.
        Pump(50);
        EXPECT_EQ(LineCount() - before, run.logLinesAdded);
    }
}

// Keeps a picture of the dialog after start for a person to look at, and
// checks in it that the log pane is black.
TEST_F(ScanTest, ScreenshotAfterStart)
{
    Open();
    // Lines of several colours, so the picture shows each colour of the log.
    theDlg.AppendLog(1, "a warning line");
    theDlg.AppendLog(2, "an error line");
    theDlg.AppendLog(3, "^3Txt-Used: Textures\\a\\skin.dds");
    theDlg.AppendLog(5, "a missing texture");
    SetWindowPos(dlg, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(dlg);
    Pump(500);

    const Picture picture = TakePicture(dlg);
    const int height = picture.window.bottom - picture.window.top;
    ASSERT_EQ(picture.rowsCopied, height);
    CreateDirectoryA(VANTREL_ARTIFACTS_DIR, nullptr);
    ASSERT_TRUE(WriteBitmap(picture, VANTREL_ARTIFACTS_DIR "/dialog.bmp"));

    // A point near the bottom right of the log pane, below its text.
    RECT log;
    GetWindowRect(Item(IDC_LOG), &log);
    const int x = log.right - 40 - picture.window.left;
    const int y = log.bottom - 8 - picture.window.top;
    // The bitmap's rows are stored bottom up with 3 bytes per pixel, so screen row y is row height
    // - 1 - y; y = 0 is the last stored row.
    const BYTE* pixel = &picture.pixels[static_cast<size_t>(height - 1 - y) * picture.stride + x * 3];
    EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0) << "log background at " << x << "," << y;
}

// The modal run: every message passes PreTranslateMessage (tooltips, dialog
// keys); Convert does not end it, Escape does.
TEST_F(DialogTest, ModalLoopRelaysToToolTipsAndEndsOnlyOnCancel)
{
    // The timer callback is a lambda without captures, so everything it shares with the test lives
    // in statics, which are reset on each run.
    static HWND dialog;
    static HWND tip;
    static bool aliveAfterConvert;
    static bool tipShown;
    static int tick;
    dialog = nullptr;
    tip = nullptr;
    aliveAfterConvert = false;
    tipShown = false;
    tick = 0;
    static DialogTest* self;
    self = this;

    // A thread timer with no window fires every 100 ms inside DoModal's loop. The first tick posts
    // Convert and puts the mouse on the source edit, ticks before the 30th watch for the tooltip,
    // and after that Escape is posted.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        ++tick;
        if (tick == 1) {
            dialog = theDlg.m_hWnd;
            self->dlg = dialog;
            tip = self->ToolTip();
            // Convert is posted with both paths empty; the dialog must still be open afterwards.
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            // The mouse rests on the source edit.
            RECT edit;
            GetWindowRect(GetDlgItem(dialog, IDC_EDIT_IN), &edit);
            SetCursorPos((edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2);
            // WM_MOUSEMOVE coordinates are relative to the edit's client area, so the point is the
            // edit's centre.
            POINT at{(edit.right - edit.left) / 2, (edit.bottom - edit.top) / 2};
            PostMessageW(GetDlgItem(dialog, IDC_EDIT_IN), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        } else if (tick < 30 && !tipShown) {
            tipShown = tip && IsWindowVisible(tip);
            aliveAfterConvert = IsWindow(dialog) && IsWindowVisible(dialog);
        } else {
            // Escape in a control: dialog keys go through PreTranslateMessage.
            HWND edit = GetDlgItem(dialog, IDC_EDIT_IN);
            PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
            tick = 1000;
        }
    });
    const INT_PTR result = theDlg.DoModal();
    KillTimer(nullptr, timer);

    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(aliveAfterConvert);
    EXPECT_TRUE(tipShown) << "mouse messages reach the tooltip control";
    EXPECT_FALSE(IsWindow(dialog));
    // After DoModal returns, the object has no window left.
    EXPECT_EQ(theDlg.m_hWnd, nullptr);
    // Without a window the log and the relay have nothing to act on.
    theDlg.AppendLog(0, "after the window");
    MSG msg{};
    EXPECT_FALSE(theDlg.PreTranslateMessage(&msg));
}

// A plain dialog on the same template: its owner is disabled while it runs,
// and the base map's IDOK ends it.
TEST_F(DialogTest, ModalRunDisablesItsOwnerUntilItEnds)
{
    static HWND owner;
    static bool ownerDisabled;
    // A popup window that serves as owner, so its enabled state can be watched while the dialog
    // runs.
    owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    CWnd ownerWnd;
    ownerWnd.m_hWnd = owner;
    static CDialog* plain;
    // A plain CDialog has none of the program's handlers, so the base class handles IDOK and ends
    // the run with IDOK.
    CDialog dialog(IDD_VANTREL_DIALOG, &ownerWnd);
    plain = &dialog;
    ownerDisabled = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        // Read while the modal loop runs; the owner must be disabled at this point.
        ownerDisabled = !IsWindowEnabled(owner);
        PostMessageW(plain->m_hWnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(ownerDisabled);
    // Enabled again once DoModal has returned.
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

}  // namespace
