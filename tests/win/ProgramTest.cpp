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

// The first visible top-level window of the process that passes the test,
// waited for up to ten seconds.
HWND WaitForWindow(DWORD process, const std::function<bool(HWND)>& wanted)
{
    struct Search
    {
        DWORD process;
        const std::function<bool(HWND)>* wanted;
        HWND found;
    };
    for (int i = 0; i < 1000; ++i) {
        Search search{process, &wanted, nullptr};
        EnumWindows(
            [](HWND wnd, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                DWORD owner = 0;
                GetWindowThreadProcessId(wnd, &owner);
                if (owner != s->process || !IsWindowVisible(wnd) || !(*s->wanted)(wnd))
                    return TRUE;
                s->found = wnd;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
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

// Clicks a browse button and answers the file dialog that opens with a path.
void ChooseFile(DWORD process, HWND dlg, int button, const std::wstring& path)
{
    PostMessageW(GetDlgItem(dlg, button), BM_CLICK, 0, 0);
    HWND chooser = WaitForWindow(process, [dlg](HWND wnd) { return wnd != dlg && ClassName(wnd) == L"#32770"; });
    ASSERT_NE(chooser, nullptr) << "no file dialog";
    // The file name box: a combo box in the explorer-style dialog, an edit in others.
    HWND name = GetDlgItem(chooser, 0x47C);
    if (!name)
        name = GetDlgItem(chooser, 0x480);
    ASSERT_NE(name, nullptr);
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(chooser, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 1000 && IsWindow(chooser) && IsWindowVisible(chooser); ++i)
        Sleep(10);
    EXPECT_FALSE(IsWindow(chooser) && IsWindowVisible(chooser)) << "the file dialog stayed open";
}

// Keeps a picture of the window for a person to look at.
void SavePicture(HWND wnd, const char* path)
{
    const Picture picture = TakePicture(wnd);
    CreateDirectoryA(VANTREL_ARTIFACTS_DIR, nullptr);
    WriteBitmap(picture, path);
}

TEST(Program, ConvertsAModelChosenThroughItsOwnFileDialogs)
{
    TempDir game;
    TempDir templates;
    TempDir work;
    game.File(L"Data\\Textures\\vantrel\\tx_wood.dds");
    WriteTemplate(templates.Path() / L"template.nif");
    WriteSource(work.Path() / L"crate.nif");
    const std::wstring source = work.Str() + L"\\crate.nif";
    const std::wstring destination = work.Str() + L"\\crate_skyrim.nif";

    const std::wstring program = VANTREL_PROGRAM;
    std::wstring commandLine = L"\"" + program + L"\" \"" + game.Str() + L"\" \"" + templates.Str() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               work.Str().c_str(), &startup, &process))
        << GetLastError();
    const DWORD id = process.dwProcessId;

    HWND dlg = WaitForWindow(id, [](HWND wnd) { return RemoteText(wnd) == L"Vantrel  v0.1.52.0040"; });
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
    const bool ended = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(process.hProcess, 1);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_NE(dlg, nullptr) << "the program showed no dialog";
    EXPECT_TRUE(ended) << "the program did not end on Exit";
    EXPECT_EQ(exitCode, 0u);

    nif::NifInfo info;
    const nif::Ref<nif::NiObject> root = nif::ReadNifTree(WideToAnsi(destination), &info);
    EXPECT_EQ(info.version, nif::V20_2_0_7);
    EXPECT_EQ(root->GetTypeName(), "BSFadeNode");
}

}  // namespace
