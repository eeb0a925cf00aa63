/*
 * Converts text between UTF-16 and the thread's ANSI code page in two passes: one call measures
 * the output, a second fills a buffer of that size. Empty input, input longer than INT_MAX or a
 * failed measurement gives an empty string.
 */
#include "platform/TextConvert.h"

#include <windows.h>

#include <climits>

CStringW AnsiToWide(std::string_view text)
{
    // The API takes int lengths; the length is passed explicitly, so no terminator is converted or
    // counted.
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int n = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), n, nullptr, 0);
    if (wide <= 0)
        return {};
    std::wstring out(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), n, out.data(), wide);
    return CStringW(std::move(out));
}

std::string WideToAnsi(std::wstring_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int n = static_cast<int>(text.size());
    const int narrow = WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), n, nullptr, 0, nullptr, nullptr);
    if (narrow <= 0)
        return {};
    std::string out(static_cast<size_t>(narrow), '\0');
    WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), n, out.data(), narrow, nullptr, nullptr);
    return out;
}
