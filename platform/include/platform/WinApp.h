#pragma once

#include "platform/Wnd.h"

// The application object: one per program, built before the entry point runs.
class CWinApp : public CCmdTarget
{
public:
    explicit CWinApp(const wchar_t* appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Start-up; FALSE ends the program without a message loop of its own.
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    // The message loop of a program whose InitInstance returned TRUE.
    virtual int Run();
    void OnHelp() {}

    const wchar_t* m_pszAppName;
    HINSTANCE m_hInstance = nullptr;
    // The command line without the program's name.
    LPWSTR m_lpCmdLine = nullptr;
    CWnd* m_pMainWnd = nullptr;
};

CWinApp* AfxGetApp();

// Entry: sets the application object up and runs it; the program's exit code.
int AfxWinMain(HINSTANCE instance, LPWSTR commandLine);

// Loads the library behind the "RichEdit20A" window class once; true when loaded.
BOOL AfxInitRichEdit2();
