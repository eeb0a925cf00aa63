/*
 * Tests the scan helpers. TextureEntry keeps a path from its first "\Textures\" (case-sensitive,
 * without the leading backslash), otherwise the whole path. IsTemplateName is true when ".nif"
 * occurs anywhere in the name, with matching case. EntrySet orders by unsigned bytes and drops
 * duplicates.
 */
#include "ScanEntries.h"

#include <gtest/gtest.h>

namespace {

TEST(ScanEntries, TextureEntryStartsAtFirstTexturesFolder)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"C:\\Games\\Skyrim\\Data\\Textures\\a", L"Textures\\a"},
        {L"C:\\Games\\Skyrim\\Data\\Textures\\a\\b", L"Textures\\a\\b"},
        {L"C:\\S\\Data\\Textures\\x\\Textures\\y", L"Textures\\x\\Textures\\y"},
        // Case-sensitive: a path without "\Textures\" is taken whole.
        {L"C:\\S\\Data\\textures\\a", L"C:\\S\\Data\\textures\\a"},
        {L"C:\\S\\Data\\Textures", L"C:\\S\\Data\\Textures"},
        {L"\\Textures\\", L"Textures\\"},
        {L"", L""},
    };
    for (const auto& [path, entry] : cases)
        EXPECT_EQ(TextureEntry(path), entry);
}

TEST(ScanEntries, TemplateNamesContainDotNifCaseSensitive)
{
    EXPECT_TRUE(IsTemplateName("a.nif"));
    EXPECT_TRUE(IsTemplateName("c.nif.bak"));
    EXPECT_TRUE(IsTemplateName(".nif"));
    EXPECT_FALSE(IsTemplateName("b.NIF"));
    EXPECT_FALSE(IsTemplateName("readme.txt"));
    EXPECT_FALSE(IsTemplateName("nif"));
    EXPECT_FALSE(IsTemplateName(""));
}

TEST(ScanEntries, EntrySetSortsByUnsignedBytesWithoutDuplicates)
{
    // Uppercase sorts before lowercase, a byte of 0x80 or above sorts after all ASCII, and the
    // duplicate "a" is kept once.
    EntrySet set{"b", "a", "\xE4x", "B", "ab", "a"};
    const std::vector<std::string> expected{"B", "a", "ab", "b", "\xE4x"};
    EXPECT_EQ(std::vector<std::string>(set.begin(), set.end()), expected);
}

}  // namespace
