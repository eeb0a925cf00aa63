// The program itself: Vantrel.exe started with a game and a template folder,
// driven from outside through its window and its real file dialogs.

#include "TestModels.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WinTestUtil.h"
#include "platform/TextConvert.h"
#include "resource.h"

using namespace wintest;

namespace {

// The visible top-level windows of the process that pass the test.
std::vector<HWND> VisibleWindows(DWORD process, const std::function<bool(HWND)>& wanted)
{
    struct Search
    {
        DWORD process;
        const std::function<bool(HWND)>* wanted;
        std::vector<HWND> found;
    };
    Search search{process, &wanted, {}};
    EnumWindows(
        [](HWND wnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(wnd, &owner);
            if (owner == s->process && IsWindowVisible(wnd) && (*s->wanted)(wnd))
                s->found.push_back(wnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first visible top-level window of the process that passes the test,
// waited for up to ten seconds.
HWND WaitForWindow(DWORD process, const std::function<bool(HWND)>& wanted)
{
    for (int i = 0; i < 1000; ++i) {
        const std::vector<HWND> found = VisibleWindows(process, wanted);
        if (!found.empty())
            return found.front();
        Sleep(10);
    }
    return nullptr;
}

// The text of a window of another process, asked of the window itself.
std::wstring RemoteText(HWND wnd)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(wnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return L"";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(wnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                        &copied);
    text.resize(copied);
    return text;
}

std::wstring ClassName(HWND wnd)
{
    wchar_t name[64] = {};
    GetClassNameW(wnd, name, 64);
    return name;
}

// The file dialogs of the process: its visible dialog windows other than the main one.
std::vector<HWND> Choosers(DWORD process, HWND dlg)
{
    return VisibleWindows(process, [dlg](HWND wnd) { return wnd != dlg && ClassName(wnd) == L"#32770"; });
}

HWND WaitForChooser(DWORD process, HWND dlg)
{
    return WaitForWindow(process, [dlg](HWND wnd) { return wnd != dlg && ClassName(wnd) == L"#32770"; });
}

// Answers an open file dialog with a path, or cancels it when the path is
// empty, and waits until it has gone.
void AnswerChooser(HWND chooser, const std::wstring& path)
{
    if (path.empty()) {
        PostMessageW(chooser, WM_COMMAND, IDCANCEL, 0);
    } else {
        // The file name box: a combo box in the explorer-style dialog, an edit in others.
        HWND name = GetDlgItem(chooser, 0x47C);
        if (!name)
            name = GetDlgItem(chooser, 0x480);
        ASSERT_NE(name, nullptr);
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        PostMessageW(chooser, WM_COMMAND, IDOK, 0);
    }
    for (int i = 0; i < 1000 && IsWindow(chooser) && IsWindowVisible(chooser); ++i)
        Sleep(10);
    EXPECT_FALSE(IsWindow(chooser) && IsWindowVisible(chooser)) << "the file dialog stayed open";
}

// Clicks a browse button and answers the file dialog that opens with a path.
void ChooseFile(DWORD process, HWND dlg, int button, const std::wstring& path)
{
    PostMessageW(GetDlgItem(dlg, button), BM_CLICK, 0, 0);
    HWND chooser = WaitForChooser(process, dlg);
    ASSERT_NE(chooser, nullptr) << "no file dialog";
    AnswerChooser(chooser, path);
}

// A left click at the middle of the window as a person makes it: mouse input
// that the system routes to whatever window is under the cursor and takes it.
void RealClick(HWND wnd)
{
    RECT rect;
    GetWindowRect(wnd, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    INPUT input[2] = {};
    input[0].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].type = INPUT_MOUSE;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
    Sleep(300);  // time for the click to be handled
}

// Moves the window beside the other one, so that it covers none of it.
void MoveBeside(HWND wnd, HWND other)
{
    RECT rect;
    RECT beside;
    GetWindowRect(wnd, &rect);
    GetWindowRect(other, &beside);
    SetWindowPos(wnd, nullptr, beside.right + 10, beside.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int i = 0; i < 100; ++i) {
        GetWindowRect(wnd, &rect);
        RECT overlap;
        if (!IntersectRect(&overlap, &rect, &beside))
            return;
        Sleep(10);
    }
    ADD_FAILURE() << "the window still covers the other one";
}

// The window of the thread that is active, and whether the keyboard focus is
// on it or one of its controls.
struct Activity
{
    HWND active = nullptr;
    bool focused = false;
};

Activity ActivityOf(DWORD thread, HWND wnd)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    Activity activity;
    if (GetGUIThreadInfo(thread, &info)) {
        activity.active = info.hwndActive;
        activity.focused = info.hwndFocus && (info.hwndFocus == wnd || IsChild(wnd, info.hwndFocus));
    }
    return activity;
}

// Vantrel.exe started in a work folder that holds a Morrowind model, with a
// game folder that has one texture folder and a template folder that holds
// one template as its arguments; ended when the test ends if it has not ended
// by itself.
class Program
{
public:
    Program()
    {
        game_.MakeFile(L"Data\\Textures\\vantrel\\tx_wood.dds");
        WriteTemplate(templates_.Path() / L"template.nif");
        WriteSource(work_.Path() / L"crate.nif");

        const std::wstring program = VANTREL_PROGRAM;
        std::wstring commandLine = L"\"" + program + L"\" \"" + game_.Native() + L"\" \"" + templates_.Native() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        started_ = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  work_.Native().c_str(), &startup, &process_);
        if (!started_)
            ADD_FAILURE() << "Vantrel.exe did not start: " << GetLastError();
    }
    ~Program()
    {
        if (!started_)
            return;
        if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, 5000);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    const TempDir& Game() const { return game_; }
    // The model is crate.nif in it.
    const TempDir& Work() const { return work_; }
    bool Started() const { return started_; }
    DWORD Id() const { return process_.dwProcessId; }
    DWORD ThreadId() const { return process_.dwThreadId; }

    // The main dialog, waited for; null when it does not show.
    HWND Dialog() const
    {
        return started_ ? WaitForWindow(Id(), [](HWND wnd) { return RemoteText(wnd) == L"Vantrel  v0.1.52.0040"; })
                        : nullptr;
    }
    bool Running() const { return started_ && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
    // True when the program ends within the time; its exit code then in code.
    bool WaitForEnd(DWORD milliseconds, DWORD& code) const
    {
        if (!started_ || WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0)
            return false;
        return GetExitCodeProcess(process_.hProcess, &code) != FALSE;
    }

private:
    TempDir game_;
    TempDir templates_;
    TempDir work_;
    bool started_ = false;
    PROCESS_INFORMATION process_{};
};

// Keeps a picture of the window for a person to look at.
void SavePicture(HWND wnd, const char* path)
{
    const Picture picture = TakePicture(wnd);
    CreateDirectoryA(VANTREL_ARTIFACTS_DIR, nullptr);
    WriteBitmap(picture, path);
}

TEST(Program, ConvertsAModelChosenThroughItsOwnFileDialogs)
{
    Program program;
    ASSERT_TRUE(program.Started());
    const std::wstring source = program.Work().Native() + L"\\crate.nif";
    const std::wstring destination = program.Work().Native() + L"\\crate_skyrim.nif";
    const DWORD id = program.Id();

    HWND dlg = program.Dialog();
    if (dlg) {
        // The folders of the command line fill the lists; no prompt is shown.
        EXPECT_EQ(RemoteText(GetDlgItem(dlg, IDC_COMBO_TEMPLATE)), L"template.nif");
        EXPECT_EQ(RemoteText(GetDlgItem(dlg, IDC_COMBO_TEXTURE)), L"Textures\\vantrel\\");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));

        ChooseFile(id, dlg, IDC_BROWSE_IN, source);
        ChooseFile(id, dlg, IDC_BROWSE_OUT, destination);
        EXPECT_EQ(RemoteText(GetDlgItem(dlg, IDC_EDIT_IN)), source);
        EXPECT_EQ(RemoteText(GetDlgItem(dlg, IDC_EDIT_OUT)), destination);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));

        PostMessageW(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
        std::wstring log;
        for (int i = 0; i < 1000 && log.find(L"- - - - - - - - - -") == std::wstring::npos; ++i) {
            Sleep(10);
            log = RemoteText(GetDlgItem(dlg, IDC_LOG));
        }
        EXPECT_NE(log.find(L"Source:  " + source), std::wstring::npos) << WideToAnsi(log);
        EXPECT_NE(log.find(L"Nif converted successfully\r\n- - - - - - - - - -"), std::wstring::npos)
            << WideToAnsi(log);
        Sleep(1000);  // time to repaint where the file dialogs were
        SavePicture(dlg, VANTREL_ARTIFACTS_DIR "/program-after-convert.bmp");

        PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
    }
    DWORD exitCode = 1;
    const bool ended = program.WaitForEnd(20000, exitCode);
    ASSERT_NE(dlg, nullptr) << "the program showed no dialog";
    EXPECT_TRUE(ended) << "the program did not end on Exit";
    EXPECT_EQ(exitCode, 0u);

    nif::NifInfo info;
    const nif::Ref<nif::NiObject> root = nif::ReadNifTree(WideToAnsi(destination), &info);
    EXPECT_EQ(info.version, nif::V20_2_0_7);
    EXPECT_EQ(root->GetTypeName(), "BSFadeNode");
}

// Each chooser is modal over the dialog: while it is up, clicks on the dialog
// do nothing; once it closes, either way, the dialog takes input again.
TEST(Program, ChoosersKeepTheDialogFromInputUntilTheyClose)
{
    Program program;
    ASSERT_TRUE(program.Started());
    const std::wstring source = program.Work().Native() + L"\\crate.nif";
    const DWORD id = program.Id();
    HWND dlg = program.Dialog();
    ASSERT_NE(dlg, nullptr) << "the program showed no dialog";

    struct Case
    {
        int button;
        int otherButton;       // clicked while the chooser is up
        std::wstring answer;   // empty: cancel
    };
    const Case cases[] = {
        {IDC_BROWSE_IN, IDC_BROWSE_OUT, source},
        {IDC_BROWSE_OUT, IDC_BROWSE_TEMPLATE, L""},
        {IDC_BROWSE_TEMPLATE, IDC_BROWSE_SKYRIM, L""},
        {IDC_BROWSE_SKYRIM, IDC_BROWSE_IN, program.Game().Native() + L"\\SelectedFolder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button) + (c.answer.empty() ? ", cancelled" : ", confirmed"));
        RealClick(GetDlgItem(dlg, c.button));
        HWND chooser = WaitForChooser(id, dlg);
        ASSERT_NE(chooser, nullptr) << "no file dialog";
        EXPECT_EQ(GetWindow(chooser, GW_OWNER), dlg);
        EXPECT_FALSE(IsWindowEnabled(dlg)) << "the dialog takes input under its chooser";

        MoveBeside(chooser, dlg);
        RealClick(GetDlgItem(dlg, c.otherButton));
        RealClick(GetDlgItem(dlg, IDCANCEL));
        EXPECT_EQ(Choosers(id, dlg), std::vector<HWND>{chooser}) << "a click opened another chooser";
        EXPECT_TRUE(IsWindowVisible(dlg)) << "Exit was taken under the chooser";
        EXPECT_TRUE(program.Running());

        AnswerChooser(chooser, c.answer);
        // The chooser's window goes some time after it hides; then the dialog
        // is active again, and its focus comes back soon after.
        Activity activity;
        for (int i = 0; i < 1000; ++i) {
            activity = ActivityOf(program.ThreadId(), dlg);
            if (activity.active == dlg && activity.focused)
                break;
            Sleep(10);
        }
        EXPECT_TRUE(IsWindowEnabled(dlg));
        EXPECT_EQ(activity.active, dlg);
        EXPECT_TRUE(activity.focused);
        // Any chooser still up is closed, so that the next case starts clean.
        for (HWND left : Choosers(id, dlg))
            AnswerChooser(left, L"");
    }
    EXPECT_EQ(RemoteText(GetDlgItem(dlg, IDC_EDIT_IN)), source);

    RealClick(GetDlgItem(dlg, IDCANCEL));
    DWORD exitCode = 1;
    EXPECT_TRUE(program.WaitForEnd(20000, exitCode)) << "the program did not end on Exit";
    EXPECT_EQ(exitCode, 0u);
}

}  // namespace
