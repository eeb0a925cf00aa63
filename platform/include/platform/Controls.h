#pragma once

#include "platform/Wnd.h"

#include <commctrl.h>
#include <richedit.h>

// Rich-edit control (window class "RichEdit20A" of the dialog template).
class CRichEditCtrl : public CWnd
{
public:
    BOOL SetDefaultCharFormat(CHARFORMATW& format)
    {
        return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format)));
    }
    BOOL SetSelectionCharFormat(CHARFORMATW& format)
    {
        return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
    }
    COLORREF SetBackgroundColor(BOOL useSystemColor, COLORREF color)
    {
        return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, static_cast<WPARAM>(useSystemColor), color));
    }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    void SetSel(CHARRANGE& range) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range)); }
    void ReplaceSel(const wchar_t* text, BOOL canUndo = FALSE)
    {
        ::SendMessageW(m_hWnd, EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
    }
    BOOL LineScroll(int lines, int chars = 0) { return static_cast<BOOL>(SendMessage(EM_LINESCROLL, chars, lines)); }
};

// Tooltip control: a pop-up owned by its parent window. Tools are windows
// (TTF_IDISHWND) that are not subclassed; mouse messages reach the control
// only through RelayEvent.
class CToolTipCtrl : public CWnd
{
public:
    // The window belongs to its owner and is destroyed with it.
    BOOL Create(CWnd* parent, DWORD style = 0);
    // Adds the window as a tool, identified by its handle, with the text.
    BOOL AddTool(CWnd* tool, const wchar_t* text);
    void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, activate); }
    void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }

private:
    HWND m_owner = nullptr;
};
