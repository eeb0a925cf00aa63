/*
 * Wraps std::wstring for the Win32 wide calls. Null pointers count as empty text in construction,
 * assignment and append. The implicit const wchar_t* conversion points into the object's own
 * storage and stays valid only until the text changes or the object ends.
 */
#pragma once

#include <string>
#include <utility>

// Wide string of the user interface: UTF-16 text as the Win32 "W" calls take it.
class CStringW
{
public:
    CStringW() = default;
    CStringW(const wchar_t* text) : m_text(text ? text : L"") {}
    CStringW(std::wstring text) : m_text(std::move(text)) {}

    operator const wchar_t*() const { return m_text.c_str(); }
    const wchar_t* GetString() const { return m_text.c_str(); }
    const std::wstring& Str() const { return m_text; }

    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    CStringW& operator=(const wchar_t* text) { m_text = text ? text : L""; return *this; }
    CStringW& operator+=(const CStringW& more) { m_text += more.m_text; return *this; }
    CStringW& operator+=(const wchar_t* more) { if (more) m_text += more; return *this; }

    // The left operand is taken by value, appended to and returned, so neither argument changes.
    friend CStringW operator+(CStringW a, const CStringW& b) { return a += b; }
    friend CStringW operator+(CStringW a, const wchar_t* b) { return a += b; }

private:
    std::wstring m_text;
};
