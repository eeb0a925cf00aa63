/*
 * Shows the platform's open or save dialog through GetOpenFileNameW or GetSaveFileNameW. The
 * constructor turns the filter into the zero-separated form, allocates a 32768-character name
 * buffer and points m_ofn at the object's own members. Copying is deleted, so those pointers stay
 * with the object that owns the buffers. DoModal picks the owner's top-level window, then either
 * hands the dialog to the process-wide hook or shows it.
 */
#include "platform/FileDialog.h"

#include "platform/WinApp.h"
#include "platform/Wnd.h"

#include <cwchar>

namespace {

// One hook, created on first use, serves every CFileDialog.
CFileDialog::ModalHook& Hook()
{
    static CFileDialog::ModalHook hook;
    return hook;
}

// Room for long paths; the classic dialog fails with a smaller buffer.
constexpr size_t kNameBufferSize = 32768;

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension, const wchar_t* fileName, DWORD flags,
                         const wchar_t* filter, CWnd* parent, DWORD /*size*/, BOOL /*vistaStyle*/)
    : m_open(openFileDialog != FALSE), m_parent(parent), m_fileName(kNameBufferSize, L'\0')
{
    if (defaultExtension)
        m_defaultExtension = defaultExtension;
    // "desc|pattern||" becomes the zero-separated list the API takes.
    if (filter) {
        m_filter = filter;
        for (wchar_t& c : m_filter) {
            if (c == L'|')
                c = L'\0';
        }
        m_filter.push_back(L'\0');
    }
    SetPathName(fileName);

    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.hInstance = ::GetModuleHandleW(nullptr);
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
    // These pointers go into the object's own members and stay valid while the object lives and
    // those strings are left unchanged.
    m_ofn.lpstrFile = m_fileName.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_fileName.size());
    m_ofn.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
}

void CFileDialog::SetPathName(const wchar_t* path)
{
    std::fill(m_fileName.begin(), m_fileName.end(), L'\0');
    if (path)
        std::wcsncpy(m_fileName.data(), path, m_fileName.size() - 1);
}

void CFileDialog::SetModalHook(ModalHook hook)
{
    Hook() = std::move(hook);
}

HWND CFileDialog::Owner() const
{
    HWND wnd = m_parent ? m_parent->m_hWnd : nullptr;
    if (!wnd) {
        const CWinApp* app = AfxGetApp();
        wnd = app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
    }
    // GA_ROOT turns a child control given as parent into its top-level window; without any window
    // the dialog has no owner.
    return wnd && ::IsWindow(wnd) ? ::GetAncestor(wnd, GA_ROOT) : nullptr;
}

INT_PTR CFileDialog::DoModal()
{
    // The dialog disables its owner while it runs and gives it back its input
    // when it closes.
    m_ofn.hwndOwner = Owner();
    // The hook answers without any window being shown, and it already sees hwndOwner set.
    if (Hook())
        return Hook()(*this);
    const BOOL confirmed = m_open ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    return confirmed ? IDOK : IDCANCEL;
}
