#pragma once

// Helpers of the Windows suite: control read-back, pictures of windows.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace wintest {

using vantreltest::TempDir;

inline std::wstring Text(HWND wnd)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(wnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(wnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

inline std::vector<std::wstring> ComboItems(HWND combo)
{
    std::vector<std::wstring> items;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring item(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        item.resize(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
        items.push_back(item);
    }
    return items;
}

// The rich-edit control's whole text, line breaks as CR LF.
inline std::wstring RichText(HWND edit)
{
    std::vector<wchar_t> buffer(1 << 16, L'\0');
    GETTEXTEX get{};
    get.cb = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    get.flags = GT_USECRLF;
    get.codepage = 1200;
    SendMessageW(edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.data();
}

// Length in the control's own positions (a line break counts once).
inline LONG RichLength(HWND edit)
{
    GETTEXTLENGTHEX get{GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<LONG>(SendMessageW(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&get), 0));
}

// Character format of the characters [first, last) of the rich-edit control.
inline CHARFORMATW RichFormat(HWND edit, LONG first, LONG last)
{
    CHARRANGE range{first, last};
    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMATW format{};
    format.cbSize = sizeof(format);
    SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format;
}

// Handles the thread's pending messages for about the given time.
inline void Pump(DWORD milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    } while (GetTickCount64() < end);
}

// What the screen shows of a window, as 24-bit bottom-up rows.
struct Picture {
    RECT window{};
    BITMAPINFOHEADER header{};
    int stride = 0;
    int rowsCopied = 0;  // GetDIBits' answer
    std::vector<BYTE> pixels;
};

inline Picture TakePicture(HWND wnd)
{
    Picture picture;
    GetWindowRect(wnd, &picture.window);
    const int width = picture.window.right - picture.window.left;
    const int height = picture.window.bottom - picture.window.top;
    picture.header = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    picture.stride = (width * 3 + 3) & ~3;
    picture.pixels.resize(static_cast<size_t>(picture.stride) * static_cast<size_t>(height));
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, picture.window.left, picture.window.top, SRCCOPY);
    SelectObject(memory, old);
    picture.rowsCopied = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), picture.pixels.data(),
                                   reinterpret_cast<BITMAPINFO*>(&picture.header), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

// Writes the picture as a .bmp file; false when the file cannot be made.
inline bool WriteBitmap(const Picture& picture, const char* path)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const DWORD offset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    BITMAPFILEHEADER fileHeader{0x4D42, static_cast<DWORD>(offset + picture.pixels.size()), 0, 0, offset};
    std::fwrite(&fileHeader, sizeof(fileHeader), 1, file);
    std::fwrite(&picture.header, sizeof(picture.header), 1, file);
    std::fwrite(picture.pixels.data(), 1, picture.pixels.size(), file);
    std::fclose(file);
    return true;
}

}  // namespace wintest
