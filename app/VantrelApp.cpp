/*
 * Starts the program. It sets up common controls and rich edit, then reads the settings file named
 * after the executable. It settles the two directories from the command line, the stored settings
 * or a folder prompt. Finally it runs the main dialog modally; returning FALSE ends the
 * application when the dialog closes.
 */
#include "VantrelApp.h"

#include <commctrl.h>
#include <shellapi.h>

#include <vector>

#include "BrowseForFile.h"
#include "Globals.h"
#include "PathRules.h"

BEGIN_MESSAGE_MAP(CVantrelApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

std::string ModuleFileNameA(HMODULE module)
{
    // Grows the buffer until the whole path and its terminator fit.
    constexpr DWORD kLimit = 1u << 20;
    // A returned length equal to the buffer size means the path was cut off, so the buffer
    // doubles, up to 1 MiB.
    for (DWORD size = MAX_PATH; size <= kLimit; size *= 2) {
        std::vector<char> buffer(size, '\0');
        const DWORD length = ::GetModuleFileNameA(module, buffer.data(), size);
        if (length == 0)
            return {};
        if (length < size)
            return std::string(buffer.data(), length);
    }
    return {};
}

namespace {

// A directory asked for with the folder chooser, before there is a window to
// own it; empty when cancelled.
std::string PromptForFolder(const wchar_t* title, const wchar_t* filter, const wchar_t* defaultExtension)
{
    return WideToAnsi(BrowseForFile(nullptr, L"", filter, defaultExtension, true, title, false).Str());
}

}  // namespace

BOOL CVantrelApp::InitInstance()
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    CWinApp::InitInstance();
    AfxInitRichEdit2();

    const std::string settingsPath = SettingsPathFor(ModuleFileNameA(nullptr));
    if (!settingsPath.empty())
        theConfig.Read(settingsPath);

    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(m_lpCmdLine ? m_lpCmdLine : L"", &count);
    if (!arguments)
        count = 0;

    if (count >= 2)
        theConfig.PathTemplate = WideToAnsi(arguments[1]);
    else if (theConfig.PathTemplate.empty())
        theConfig.PathTemplate =
            PromptForFolder(L"Please select template directory", L"*.nif (*.nif)|*.nif||", L"nif");

    // m_lpCmdLine omits the program name, so arguments[0] is the first argument given; for an
    // empty command line the executable's own path comes back, and this check skips it.
    if (count >= 1 && std::wstring_view(arguments[0]).find(L"Vantrel.exe") == std::wstring_view::npos)
        theConfig.PathSkyrim = WideToAnsi(arguments[0]);
    else if (theConfig.PathSkyrim.empty())
        theConfig.PathSkyrim =
            PromptForFolder(L"Please select SKYRIM directory", L"TESV.exe (TESV.exe)|TESV.exe||", L"exe");

    if (arguments)
        ::LocalFree(arguments);

    m_pMainWnd = &theDlg;
    theDlg.DoModal();
    return FALSE;
}
