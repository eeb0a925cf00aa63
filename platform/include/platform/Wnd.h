#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/StringW.h"

class CWnd;

struct CPoint : POINT
{
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
};

// ---- Message maps ---------------------------------------------------------
// A class lists the messages it handles in a static table; dispatch walks the
// tables from the most derived class to its bases and runs the first match.

class CCmdTarget;

enum class HandlerKind
{
    End,
    Void,         // void ()
    Cursor,       // HCURSOR ()
    ContextMenu,  // void (CWnd*, CPoint)
};

union Handler
{
    void (CCmdTarget::*Void)();
    HCURSOR (CCmdTarget::*Cursor)();
    void (CCmdTarget::*ContextMenu)(CWnd*, CPoint);
};

struct MessageMapEntry
{
    UINT message;
    UINT code;  // notification code of WM_COMMAND
    UINT id;    // control or command id of WM_COMMAND
    HandlerKind kind;
    Handler handler;
};

struct MessageMap
{
    const MessageMap* (*base)();
    const MessageMapEntry* entries;
};

#define DECLARE_MESSAGE_MAP()                        \
protected:                                           \
    static const MessageMap* GetThisMessageMap();    \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const MessageMap* theClass::GetThisMessageMap()                                 \
    {                                                                              \
        using ThisClass = theClass;                                                \
        using TheBase = baseClass;                                                 \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                 \
            {0, 0, 0, HandlerKind::End, {nullptr}}};                      \
        static const MessageMap map = {&TheBase::GetThisMessageMap, entries}; \
        return &map;                                                      \
    }

#define ON_COMMAND(id, fn)                                         \
    {WM_COMMAND, 0, static_cast<UINT>(id), HandlerKind::Void,      \
     {.Void = static_cast<void (CCmdTarget::*)()>(&ThisClass::fn)}},

#define ON_BN_CLICKED(id, fn) ON_COMMAND(id, fn)

#define ON_WM_PAINT()                     \
    {WM_PAINT, 0, 0, HandlerKind::Void,   \
     {.Void = static_cast<void (CCmdTarget::*)()>(&ThisClass::OnPaint)}},

#define ON_WM_QUERYDRAGICON()                     \
    {WM_QUERYDRAGICON, 0, 0, HandlerKind::Cursor, \
     {.Cursor = static_cast<HCURSOR (CCmdTarget::*)()>(&ThisClass::OnQueryDragIcon)}},

#define ON_WM_CONTEXTMENU()                               \
    {WM_CONTEXTMENU, 0, 0, HandlerKind::ContextMenu,      \
     {.ContextMenu = static_cast<void (CCmdTarget::*)(CWnd*, CPoint)>(&ThisClass::OnContextMenu)}},

class CCmdTarget
{
public:
    virtual ~CCmdTarget() = default;

protected:
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;

    // The first entry of the maps, most derived first, that handles the message.
    const MessageMapEntry* FindHandler(UINT message, WPARAM wParam) const;
};

// ---- Windows ---------------------------------------------------------------

class CDataExchange
{
public:
    explicit CDataExchange(CWnd* dialog, bool saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;
    bool m_bSaveAndValidate;
};

// A window object over a window handle. Objects of the classes here do not
// own their windows unless they created them.
class CWnd : public CCmdTarget
{
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    ~CWnd() override = default;

    HWND m_hWnd = nullptr;

    // A wrapper for a window that no object of ours stands for; it lives as
    // long as the window of this object.
    CWnd* FromChildHandle(HWND hwnd);

    CWnd* GetDlgItem(int id);
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    void SetWindowText(const wchar_t* text) { ::SetWindowTextW(m_hWnd, text); }
    void GetWindowText(CStringW& text) const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    // Id of the checked button among the ids first..last, 0 when none is checked.
    int GetCheckedRadioButton(int first, int last) const;
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    virtual BOOL DestroyWindow();

    // The control object forgets its window when this window is destroyed,
    // which destroys its child and owned windows with it.
    void BindControl(CWnd& control);
    // Data exchange between the object and its controls.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

protected:
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override;

    virtual void DoDataExchange(CDataExchange*) {}
    // Runs the platform's own handling of the message being dispatched.
    void Default();
    void OnPaint() { Default(); }

    // Runs the map's handler of the message; false when there is none or the
    // handler asked for the default handling.
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The window is gone: forget its handle, its bound controls' handles and
    // the wrappers of its children.
    virtual void OnWindowDestroyed();

private:
    bool* m_wantDefault = nullptr;
    std::map<HWND, std::unique_ptr<CWnd>> m_wrappers;
    std::vector<CWnd*> m_boundControls;
};

// Binds a control of the dialog to its object.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// Device context of a WM_PAINT handler.
class CPaintDC
{
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

    HDC m_hDC = nullptr;
    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};
