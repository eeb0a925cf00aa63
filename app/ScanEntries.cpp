/*
 * Rules for what the directory scans list.
 */
#include "ScanEntries.h"

std::wstring TextureEntry(std::wstring_view folderPath)
{
    const size_t at = folderPath.find(L"\\Textures\\");
    if (at == std::wstring_view::npos)
        return std::wstring(folderPath);
    // E.g. "D:\Data\Textures\armor" gives "Textures\armor".
    return std::wstring(folderPath.substr(at + 1));
}

bool IsTemplateName(std::string_view name)
{
    return name.find(".nif") != std::string_view::npos;
}
