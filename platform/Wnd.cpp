/*
 * Dispatches window messages through static message maps, each chained to its base class's map by
 * a function pointer. FindHandler walks from the most derived map to the base and takes the first
 * entry matching the message, and for WM_COMMAND its notification code and control id. OnWndMsg
 * calls the handler according to its kind and reports whether it took the message. Child windows
 * get wrapper objects cached per handle, and OnWindowDestroyed clears those wrappers and the
 * handles of bound controls together.
 */
#include "platform/Wnd.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {{0, 0, 0, HandlerKind::End, {nullptr}}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const MessageMapEntry* CCmdTarget::FindHandler(UINT message, WPARAM wParam) const
{
    // For WM_COMMAND a button click on IDOK matches code 0 (BN_CLICKED) and id IDOK; every other
    // message matches only entries whose code and id are 0.
    const UINT code = message == WM_COMMAND ? HIWORD(wParam) : 0;
    const UINT id = message == WM_COMMAND ? LOWORD(wParam) : 0;
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        // Each entries array ends with an End entry, which stops the walk.
        for (const MessageMapEntry* e = map->entries; e->kind != HandlerKind::End; ++e) {
            if (e->message == message && e->code == code && e->id == id)
                return e;
        }
    }
    return nullptr;
}

const MessageMap* CWnd::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {{0, 0, 0, HandlerKind::End, {nullptr}}};
    static const MessageMap map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

const MessageMap* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

CWnd* CWnd::FromChildHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    // This window's own handle returns the object itself, not a wrapper.
    if (hwnd == m_hWnd)
        return this;
    // One wrapper is made per handle and owned by this window, so the pointer lasts until
    // OnWindowDestroyed clears the cache.
    auto& wrapper = m_wrappers[hwnd];
    if (!wrapper) {
        wrapper = std::make_unique<CWnd>();
        wrapper->m_hWnd = hwnd;
    }
    return wrapper.get();
}

CWnd* CWnd::GetDlgItem(int id)
{
    return FromChildHandle(::GetDlgItem(m_hWnd, id));
}

void CWnd::GetWindowText(CStringW& text) const
{
    const int length = ::GetWindowTextLengthW(m_hWnd);
    if (length <= 0) {
        text.Empty();
        return;
    }
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(m_hWnd, buffer.data(), length + 1);
    // Fewer characters than measured may be copied, and a failure gives empty text.
    text = CStringW(std::wstring(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0));
}

int CWnd::GetCheckedRadioButton(int first, int last) const
{
    for (int id = first; id <= last; ++id) {
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED)
            return id;
    }
    // 0 when no button in the range is checked.
    return 0;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate != FALSE);
    DoDataExchange(&dx);
    return TRUE;
}

void CWnd::Default()
{
    // A handler that calls Default marks its message as not taken, so default processing still
    // runs; outside a handler nothing happens.
    if (m_wantDefault)
        *m_wantDefault = true;
}

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const MessageMapEntry* entry = FindHandler(message, wParam);
    if (!entry)
        return false;

    // Nested messages sent from inside a handler keep their own flag.
    bool wantDefault = false;
    bool* outer = m_wantDefault;
    m_wantDefault = &wantDefault;
    result = 0;
    switch (entry->kind) {
    case HandlerKind::Void:
        (this->*entry->handler.Void)();
        break;
    case HandlerKind::Cursor:
        result = reinterpret_cast<LRESULT>((this->*entry->handler.Cursor)());
        break;
    // wParam is the window that was clicked, and GET_X_LPARAM and GET_Y_LPARAM keep negative
    // coordinates from other monitors signed.
    case HandlerKind::ContextMenu:
        (this->*entry->handler.ContextMenu)(FromChildHandle(reinterpret_cast<HWND>(wParam)),
                                            CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case HandlerKind::End:
        break;
    }
    m_wantDefault = outer;
    // False when the handler called Default.
    return !wantDefault;
}

void CWnd::BindControl(CWnd& control)
{
    // Each control is listed once, however often it is bound.
    if (std::find(m_boundControls.begin(), m_boundControls.end(), &control) == m_boundControls.end())
        m_boundControls.push_back(&control);
}

void CWnd::OnWindowDestroyed()
{
    // Wrappers are destroyed and bound controls lose their handles, so none keeps a handle of a
    // destroyed window.
    m_hWnd = nullptr;
    m_wrappers.clear();
    for (CWnd* control : m_boundControls)
        control->m_hWnd = nullptr;
    m_boundControls.clear();
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    control.m_hWnd = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    // Binding lets the dialog clear the control's handle when the dialog's window is destroyed.
    dx->m_pDlgWnd->BindControl(control);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd)
{
    // BeginPaint and EndPaint are paired by the constructor and destructor, so the object is meant
    // to live for one WM_PAINT handling.
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
}
