#pragma once

#include <windows.h>

#include "platform/StringW.h"

// Identity of a file or folder on its volume; equal for two paths that lead
// to the same folder through links.
struct FileIdentity
{
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity&) const = default;
};

// False when the path cannot be opened.
bool GetFileIdentity(const wchar_t* path, FileIdentity& identity);

// Enumerates the items of a directory that match a pattern.
class CFileFind
{
public:
    CFileFind() = default;
    ~CFileFind() { Close(); }
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Starts an enumeration; false when there is nothing to enumerate: the
    // directory is missing or unreadable, or the pattern is longer than 259
    // characters.
    BOOL FindFile(const wchar_t* pattern = L"*.*");
    // Makes the next item current; false when that item is the last one.
    BOOL FindNextFile();
    void Close();

    BOOL IsDots() const;
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL MatchesMask(DWORD attributes) const { return (m_current.dwFileAttributes & attributes) != 0; }
    CStringW GetFileName() const { return CStringW(m_current.cFileName); }
    // The pattern's directory in absolute form, joined to the item's name.
    CStringW GetFilePath() const;

private:
    HANDLE m_find = INVALID_HANDLE_VALUE;
    bool m_hasNext = false;
    WIN32_FIND_DATAW m_next{};
    WIN32_FIND_DATAW m_current{};
    CStringW m_root;
};
