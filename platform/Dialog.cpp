/*
 * Runs dialogs built from dialog templates of the executable, created through
 * CreateDialogIndirectParamW with DialogProc as the procedure. At WM_INITDIALOG the object pointer
 * is stored in DWLP_USER, and later messages find the object there and go through its message map
 * via OnWndMsg. DoModal disables the owner, creates the window and pumps messages until EndDialog
 * clears m_continueModal, then restores the owner and destroys the window. IDOK and IDCANCEL
 * commands reach OnOK and OnCancel, which both end through EndDialog.
 */
#include "platform/Dialog.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::~CDialog()
{
    // DWLP_USER is cleared first so the WM_NCDESTROY sent during DestroyWindow finds no object to
    // call into while it is being destroyed.
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        ::SetWindowLongPtrW(m_hWnd, DWLP_USER, 0);
        ::DestroyWindow(m_hWnd);
    }
}

HWND CDialog::CreateFromTemplate(HWND owner)
{
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    HRSRC found = ::FindResourceW(instance, MAKEINTRESOURCEW(m_templateId), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    HGLOBAL loaded = found ? ::LoadResource(instance, found) : nullptr;
    auto* dialogTemplate = loaded ? static_cast<LPCDLGTEMPLATEW>(::LockResource(loaded)) : nullptr;
    if (!dialogTemplate)
        return nullptr;
    // A window closed without EndDialog then reports -1.
    m_modalResult = -1;
    return ::CreateDialogIndirectParamW(instance, dialogTemplate, owner, &CDialog::DialogProc,
                                        reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::Create(CWnd* parent)
{
    if (parent)
        m_pParentWnd = parent;
    return CreateFromTemplate(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr) != nullptr;
}

INT_PTR CDialog::DoModal()
{
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    // The owner is disabled only if it was enabled, so the restore below never enables an owner
    // that was already disabled.
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner)
        ::EnableWindow(owner, FALSE);

    m_continueModal = true;
    HWND dialog = CreateFromTemplate(owner);
    if (!dialog) {
        m_continueModal = false;
        if (disableOwner)
            ::EnableWindow(owner, TRUE);
        return -1;
    }

    // EndDialog, called from a handler, stops the loop once the current message has been
    // dispatched.
    while (m_continueModal) {
        MSG msg;
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT ends the loop; pass it on to the loop outside.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // An error from GetMessageW ends the loop; the result is whatever m_modalResult holds.
        if (got == -1)
            break;
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    m_continueModal = false;

    if (disableOwner)
        ::EnableWindow(owner, TRUE);
    // Activation is handed back to the owner before the active dialog is destroyed, so the owner
    // becomes the active window again.
    if (owner && ::GetActiveWindow() == dialog)
        ::SetActiveWindow(owner);
    ::DestroyWindow(dialog);
    return m_modalResult;
}

void CDialog::EndDialog(int result)
{
    // The window is only hidden here; DoModal destroys it after its loop ends, and a dialog made
    // by Create stays hidden.
    m_modalResult = result;
    m_continueModal = false;
    if (m_hWnd)
        ::ShowWindow(m_hWnd, SW_HIDE);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    return m_hWnd && ::IsDialogMessageW(m_hWnd, msg);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        // The handle is set here because CreateDialogIndirectParamW has not returned yet, and
        // OnInitDialog already needs the window.
        dialog->m_hWnd = hwnd;
        return dialog->OnInitDialog();
    }

    auto* dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
    if (!dialog)
        return FALSE;
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        dialog->OnWindowDestroyed();
        return FALSE;
    }

    LRESULT result = 0;
    // False, meaning no handler or a handler that called Default, lets the dialog manager do its
    // default processing.
    if (!dialog->OnWndMsg(message, wParam, lParam, result))
        return FALSE;
    // WM_QUERYDRAGICON returns its value directly, the others through DWLP_MSGRESULT.
    if (message == WM_QUERYDRAGICON)
        return static_cast<INT_PTR>(result);
    ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
    return TRUE;
}
