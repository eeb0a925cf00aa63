/*
 * Creates the tooltip pop-up for a parent window and registers tools on it by their window
 * handles. Binding to the parent lets the parent clear this control's handle when the parent's
 * window goes away.
 */
#include "platform/Controls.h"

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    m_owner = parent ? parent->m_hWnd : nullptr;
    if (parent)
        parent->BindControl(*this);
    m_hWnd = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, m_owner, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    return m_hWnd != nullptr;
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, const wchar_t* text)
{
    // Fails until Create succeeded and while the tool has no window.
    if (!m_hWnd || !tool || !tool->m_hWnd)
        return FALSE;
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_IDISHWND;
    // With TTF_IDISHWND the tool is named by its handle in uId, and hwnd is the window that owns
    // the tooltip.
    info.hwnd = m_owner;
    info.uId = reinterpret_cast<UINT_PTR>(tool->m_hWnd);
    info.hinst = ::GetModuleHandleW(nullptr);
    info.lpszText = const_cast<wchar_t*>(text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}
