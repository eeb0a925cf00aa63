// Placeholder window started by ./run until the converter dialog is built.
#include <windows.h>

namespace {

// Posting the quit message on WM_DESTROY ends the loop in WinMain. Without it, the process would
// keep running after its only window closed.
LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(wnd, msg, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    // Win32 takes a system colour index plus one in place of a brush, because zero would mean no
    // brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"VantrelPlaceholder";
    // If registration fails, the program returns 1 before any window is created.
    if (!RegisterClassW(&wc))
        return 1;

    const HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"Vantrel (placeholder)",
                                     WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                     CW_USEDEFAULT, CW_USEDEFAULT, 420, 140,
                                     nullptr, nullptr, instance, nullptr);
    if (!wnd)
        return 1;
    const HWND label = CreateWindowExW(0, L"STATIC",
                                       L"The converter dialog is not built yet. Close this window to end.",
                                       WS_CHILD | WS_VISIBLE, 16, 24, 380, 40, wnd, nullptr, instance, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    ShowWindow(wnd, show);
    UpdateWindow(wnd);

    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on error. The > 0 test ends the loop in both cases.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The wParam of WM_QUIT carries the 0 passed to PostQuitMessage and becomes the exit code.
    return static_cast<int>(msg.wParam);
}
