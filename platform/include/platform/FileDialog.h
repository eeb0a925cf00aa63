#pragma once

#include <windows.h>
#include <commdlg.h>

#include <functional>
#include <vector>

#include "platform/StringW.h"

class CWnd;

// The platform's open or save dialog. Tests replace the person in front of it
// through SetModalHook.
class CFileDialog
{
public:
    CFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension = nullptr, const wchar_t* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const wchar_t* filter = nullptr,
                CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK when the user confirmed a choice, IDCANCEL otherwise.
    virtual INT_PTR DoModal();
    // The full path of the chosen file.
    CStringW GetPathName() const { return CStringW(m_fileName.data()); }
    bool IsOpenDialog() const { return m_open; }

    OPENFILENAMEW m_ofn{};

    // Answers every DoModal in place of the dialog while set: it sees the
    // dialog's set-up, may write the chosen path into the name buffer through
    // SetPathName, and returns IDOK or IDCANCEL. An empty hook shows the dialog.
    using ModalHook = std::function<INT_PTR(CFileDialog&)>;
    static void SetModalHook(ModalHook hook);
    void SetPathName(const wchar_t* path);

private:
    bool m_open;
    std::wstring m_defaultExtension;
    std::wstring m_filter;
    std::vector<wchar_t> m_fileName;
};
