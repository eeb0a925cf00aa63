#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

// Scan results: narrow names in byte order (unsigned bytes), no duplicates.
using EntrySet = std::set<std::string>;

// A texture folder's entry: its path from the first "\Textures\" on, without
// that backslash; the whole path when it holds none.
std::wstring TextureEntry(std::wstring_view folderPath);

// Template files are those whose name contains ".nif" (case-sensitive).
bool IsTemplateName(std::string_view name);
