#pragma once

#include <string>
#include <string_view>

#include "platform/StringW.h"

// Conversions in the thread's ANSI code page (CP_THREAD_ACP, no flags): a
// character without a mapping becomes the code page's default character.
CStringW AnsiToWide(std::string_view text);
std::string WideToAnsi(std::wstring_view text);
