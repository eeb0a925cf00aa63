// Checks that a Win32 window and control work in the test environment.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The buffer has room for the terminator. The resize keeps only the characters GetWindowTextW
// actually copied, which drops the terminator.
std::wstring WindowText(HWND wnd)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(wnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(wnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

// A top-level STATIC window hosts an EDIT child with ID 1000. The test sets the child's text and
// reads it back through the wide-character calls.
TEST(WinHarness, EditControlReturnsTheTextItWasGiven)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const HWND parent = CreateWindowExW(0, L"STATIC", L"Vantrel test", WS_OVERLAPPEDWINDOW,
                                        CW_USEDEFAULT, CW_USEDEFAULT, 320, 120,
                                        nullptr, nullptr, instance, nullptr);
    ASSERT_NE(parent, nullptr) << "CreateWindowExW failed (error " << GetLastError()
                               << "); the Windows suite needs an X display, e.g. xvfb-run -a";
    const HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                                      10, 10, 280, 24, parent, reinterpret_cast<HMENU>(1000), instance, nullptr);
    ASSERT_NE(edit, nullptr);
    ShowWindow(parent, SW_SHOW);
    UpdateWindow(parent);

    // Non-ASCII text shows that the wide-character path is used end to end.
    const std::wstring text = L"C:\\Games\\Morrowind\\Data Files\\Meshes\\x\\ex_\u00e9l\u00e8ve.nif";
    ASSERT_TRUE(SetWindowTextW(edit, text.c_str()));
    EXPECT_EQ(WindowText(edit), text);
    // GetDlgItem finds the child by the ID that was passed as its HMENU at creation.
    EXPECT_EQ(GetDlgItem(parent, 1000), edit);
    EXPECT_TRUE(IsWindowVisible(edit));

    // Destroying the parent also destroys the edit child.
    DestroyWindow(parent);
}
