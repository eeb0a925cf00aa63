#pragma once

#include "platform/Wnd.h"

// A dialog built from a dialog template of the executable's resources.
// DoModal runs it with a message loop of its own that hands every message to
// PreTranslateMessage before dispatching it.
class CDialog : public CWnd
{
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_templateId(templateId), m_pParentWnd(parent) {}
    ~CDialog() override;

    // Runs the dialog until EndDialog; the result is EndDialog's, or -1 when
    // the window could not be created.
    virtual INT_PTR DoModal();
    // Creates the dialog without running a loop of its own (the caller's loop,
    // or plain SendMessage calls, drive it).
    BOOL Create(CWnd* parent = nullptr);
    // Ends the modal loop with the given result and hides the window.
    void EndDialog(int result);

    // The dialog's keyboard handling (tab, arrows, Enter, Escape); true when
    // it took the message.
    virtual BOOL PreTranslateMessage(MSG* msg);

protected:
    DECLARE_MESSAGE_MAP()

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND CreateFromTemplate(HWND owner);

    UINT m_templateId;
    CWnd* m_pParentWnd;
    bool m_continueModal = false;
    INT_PTR m_modalResult = -1;
};
