/*
 * Keeps the one application object in a global that its constructor sets, and drives it from
 * AfxWinMain through InitInstance, Run and ExitInstance.
 */
#include "platform/WinApp.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(const wchar_t* appName) : m_pszAppName(appName)
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    // Cleared only when this object is still the registered one, so a newer application object
    // stays registered.
    if (g_app == this)
        g_app = nullptr;
}

int CWinApp::Run()
{
    MSG msg;
    // Stops on WM_QUIT, where the result is 0, and on an error, where it is -1.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return ExitInstance();
}

CWinApp* AfxGetApp()
{
    return g_app;
}

int AfxWinMain(HINSTANCE instance, LPWSTR commandLine)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->m_hInstance = instance;
    app->m_lpCmdLine = commandLine;
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}

BOOL AfxInitRichEdit2()
{
    // The static loads the library once per process, keeps it loaded and reuses the result on
    // later calls.
    static HMODULE library = ::LoadLibraryW(L"RICHED20.DLL");
    return library != nullptr;
}
