/*
 * Lists directory items through FindFirstFileW and FindNextFileW, keeping one item ahead: m_next
 * holds the item fetched in advance and FindNextFile moves it into m_current. FindNextFile returns
 * false when the item it just made current has no successor, and that item is still valid to read.
 * FindFile also stores the pattern's absolute directory so GetFilePath can join it to each name.
 * GetFileIdentity opens a path without read or write access to obtain its volume serial and file
 * index.
 */
#include "platform/FileFind.h"

#include <cwchar>
#include <vector>

BOOL CFileFind::FindFile(const wchar_t* pattern)
{
    Close();
    // MAX_PATH minus one is 259 characters.
    if (!pattern || std::wcslen(pattern) > MAX_PATH - 1)
        return FALSE;

    m_find = ::FindFirstFileW(pattern, &m_next);
    if (m_find == INVALID_HANDLE_VALUE)
        return FALSE;
    m_hasNext = true;

    // The directory part of the absolute pattern, up to its last separator.
    std::vector<wchar_t> full(MAX_PATH + 1, L'\0');
    DWORD length = ::GetFullPathNameW(pattern, static_cast<DWORD>(full.size()), full.data(), nullptr);
    // A result at least as large as the buffer is the size needed, so the call is repeated once
    // with that size; if it still does not fit, or fails with 0, the root is left empty.
    if (length >= full.size()) {
        full.assign(length + 1, L'\0');
        length = ::GetFullPathNameW(pattern, static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    std::wstring absolute(full.data(), length < full.size() ? length : 0);
    const size_t separator = absolute.find_last_of(L"\\/");
    // For example "C:\data\*.nif" gives the root "C:\data\", separator included.
    m_root = separator == std::wstring::npos ? CStringW() : CStringW(absolute.substr(0, separator + 1));
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_hasNext)
        return FALSE;
    m_current = m_next;
    // False here still leaves a valid current item, so a loop processes m_current after every
    // call, including the last.
    m_hasNext = ::FindNextFileW(m_find, &m_next) != FALSE;
    return m_hasNext;
}

void CFileFind::Close()
{
    if (m_find != INVALID_HANDLE_VALUE)
        ::FindClose(m_find);
    m_find = INVALID_HANDLE_VALUE;
    m_hasNext = false;
    m_current = WIN32_FIND_DATAW{};
    m_root.Empty();
}

BOOL CFileFind::IsDots() const
{
    const wchar_t* name = m_current.cFileName;
    // True only for the names "." and "..".
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

CStringW CFileFind::GetFilePath() const
{
    return m_root + m_current.cFileName;
}

bool GetFileIdentity(const wchar_t* path, FileIdentity& identity)
{
    HANDLE file = ::CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(file, &info) != FALSE;
    ::CloseHandle(file);
    if (known)
        identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return known;
}
