#pragma once

#include <cwchar>
#include <string>
#include <string_view>

// Wide string of the user interface: UTF-16 text as the Win32 "W" calls take it.
class CStringW
{
public:
    CStringW() = default;
    CStringW(const wchar_t* text) : m_text(text ? text : L"") {}
    CStringW(std::wstring text) : m_text(std::move(text)) {}
    CStringW(std::wstring_view text) : m_text(text) {}

    operator const wchar_t*() const { return m_text.c_str(); }
    const wchar_t* GetString() const { return m_text.c_str(); }
    const std::wstring& Str() const { return m_text; }

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    wchar_t operator[](int index) const { return m_text[static_cast<size_t>(index)]; }

    CStringW Left(int count) const { return m_text.substr(0, Clamp(count)); }
    CStringW Mid(int first) const { return first >= GetLength() ? CStringW() : CStringW(m_text.substr(Clamp(first))); }
    CStringW Right(int count) const { return m_text.substr(m_text.size() - Clamp(count)); }
    // Index of the first occurrence at or after start, -1 when there is none.
    int Find(const wchar_t* what, int start = 0) const { return ToIndex(m_text.find(what, Clamp(start))); }
    int Find(wchar_t what, int start = 0) const { return ToIndex(m_text.find(what, Clamp(start))); }
    int ReverseFind(wchar_t what) const { return ToIndex(m_text.rfind(what)); }

    CStringW& operator=(const wchar_t* text) { m_text = text ? text : L""; return *this; }
    CStringW& operator+=(const CStringW& more) { m_text += more.m_text; return *this; }
    CStringW& operator+=(const wchar_t* more) { if (more) m_text += more; return *this; }
    CStringW& operator+=(wchar_t more) { m_text += more; return *this; }

    friend CStringW operator+(CStringW a, const CStringW& b) { return a += b; }
    friend CStringW operator+(CStringW a, const wchar_t* b) { return a += b; }
    friend CStringW operator+(const wchar_t* a, const CStringW& b) { return CStringW(a) += b; }
    friend CStringW operator+(CStringW a, wchar_t b) { return a += b; }
    friend bool operator==(const CStringW& a, const CStringW& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CStringW& a, const wchar_t* b) { return a.m_text == (b ? b : L""); }
    friend bool operator<(const CStringW& a, const CStringW& b) { return a.m_text < b.m_text; }

private:
    size_t Clamp(int n) const
    {
        return n <= 0 ? 0 : static_cast<size_t>(n) > m_text.size() ? m_text.size() : static_cast<size_t>(n);
    }
    static int ToIndex(size_t pos) { return pos == std::wstring::npos ? -1 : static_cast<int>(pos); }

    std::wstring m_text;
};
