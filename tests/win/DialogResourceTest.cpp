// The application's resources as the executable carries them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resource.h"

namespace {

// Every resource is looked up in this language: German, 1031.
constexpr WORD kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

// Looks in the running executable for a resource of a numeric RT_ type, such as 5 for a dialog or
// 4 for a menu. It returns null if the resource is not in this language, and fills size only when
// a pointer is given.
const BYTE* Resource(LPCWSTR type, LPCWSTR name, DWORD* size = nullptr)
{
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceExW(self, type, name, kGerman);
    if (!found)
        return nullptr;
    if (size)
        *size = SizeofResource(self, found);
    return static_cast<const BYTE*>(LockResource(LoadResource(self, found)));
}

// Reads the fields of an extended dialog template in order.
class TemplateReader
{
public:
    explicit TemplateReader(const BYTE* data) : p_(data) {}
    // Each read copies its bytes with memcpy, so the field need not be aligned, and then moves p_
    // past the field.
    WORD Word() { WORD v; std::memcpy(&v, p_, 2); p_ += 2; return v; }
    DWORD Dword() { DWORD v; std::memcpy(&v, p_, 4); p_ += 4; return v; }
    short Short() { return static_cast<short>(Word()); }
    BYTE Byte() { return *p_++; }
    // Reads UTF-16 units up to the zero terminator and moves past it; a bare 0 gives an empty
    // string.
    std::wstring String()
    {
        std::wstring s;
        for (WORD c = Word(); c != 0; c = Word())
            s += static_cast<wchar_t>(c);
        return s;
    }
    // A string, or an ordinal written as "#n"; predefined classes by name.
    std::wstring StringOrOrdinal()
    {
        // Peeks at the first unit without moving past it. 0xFFFF marks an ordinal, for example
        // FFFF 0082 gives "Static", and an unknown ordinal such as 7 gives "#7".
        WORD first;
        std::memcpy(&first, p_, 2);
        if (first != 0xFFFF)
            return String();
        Word();
        const WORD ordinal = Word();
        static const wchar_t* classes[] = {L"Button", L"Edit", L"Static", L"ListBox", L"ScrollBar", L"ComboBox"};
        if (ordinal >= 0x80 && ordinal <= 0x85)
            return classes[ordinal - 0x80];
        return L"#" + std::to_wstring(ordinal);
    }
    // In an extended template, each control entry starts on a DWORD boundary counted from the
    // start of the template, so base must be the address the reader began at.
    void AlignDword(const BYTE* base)
    {
        while ((p_ - base) % 4)
            ++p_;
    }

private:
    const BYTE* p_;
};

struct Control
{
    int id;
    std::wstring cls;
    std::wstring text;
    DWORD style;  // besides WS_CHILD | WS_VISIBLE
    short x, y, cx, cy;
};

TEST(Resources, DialogTemplateHoldsTheLayout)
{
    const BYTE* data = Resource(MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(IDD_VANTREL_DIALOG));
    ASSERT_NE(data, nullptr) << "dialog 102 in language 1031";
    TemplateReader r(data);
    // Version 1 followed by 0xFFFF marks a DLGTEMPLATEEX rather than the older template format.
    EXPECT_EQ(r.Word(), 1);
    EXPECT_EQ(r.Word(), 0xFFFF);
    r.Dword();  // help id
    EXPECT_EQ(r.Dword(), static_cast<DWORD>(WS_EX_APPWINDOW));
    EXPECT_EQ(r.Dword(), static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                            DS_SETFONT | DS_FIXEDSYS));
    // Number of controls, checked against the expected table before the controls are read.
    const WORD count = r.Word();
    EXPECT_EQ(r.Short(), 0);
    EXPECT_EQ(r.Short(), 0);
    EXPECT_EQ(r.Short(), 298);
    EXPECT_EQ(r.Short(), 241);
    EXPECT_EQ(r.StringOrOrdinal(), L"");  // no menu
    EXPECT_EQ(r.StringOrOrdinal(), L"");  // no class
    EXPECT_EQ(r.String(), L"Vantrel");
    // The font block: 8 points, weight 0, not italic, and character set 1 (DEFAULT_CHARSET),
    // followed by the face name.
    EXPECT_EQ(r.Word(), 8);
    EXPECT_EQ(r.Word(), 0);
    EXPECT_EQ(r.Byte(), 0);
    EXPECT_EQ(r.Byte(), 1);
    EXPECT_EQ(r.String(), L"MS Shell Dlg");

    const DWORD label = SS_LEFT | SS_CENTERIMAGE | WS_GROUP;
    const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    const DWORD combo = CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP;
    // Listed in template order, since the reader walks the entries one after another.
    const Control expected[] = {
        {IDC_EDIT_IN, L"Edit", L"", edit, 84, 18, 180, 14},
        {IDC_BROWSE_IN, L"Button", L"...", WS_TABSTOP, 270, 18, 19, 14},
        {IDC_EDIT_OUT, L"Edit", L"", edit, 84, 36, 180, 14},
        {IDC_BROWSE_OUT, L"Button", L"...", WS_TABSTOP, 270, 36, 19, 14},
        {IDC_COMBO_TEMPLATE, L"ComboBox", L"", combo, 84, 54, 180, 72},
        {IDC_COMBO_TEXTURE, L"ComboBox", L"", combo, 84, 72, 180, 72},
        {IDC_RADIO_REMOVE_FLAG, L"Button", L"Remove flag", BS_AUTORADIOBUTTON | WS_GROUP, 12, 108, 56, 10},
        {IDC_RADIO_DEFAULT_COLOR, L"Button", L"Generate default color 0xFFFFFF", BS_AUTORADIOBUTTON, 12, 120, 122, 10},
        {IDCANCEL, L"Button", L"Exit", WS_TABSTOP, 6, 222, 50, 16},
        {IDOK, L"Button", L"Convert", BS_DEFPUSHBUTTON | WS_TABSTOP, 240, 222, 50, 16},
        {IDC_STATIC, L"Static", L"In-File (Morrowind):", label, 12, 18, 69, 12},
        {IDC_STATIC, L"Static", L"Out-File (Skyrim):", label, 12, 36, 69, 12},
        {IDC_STATIC, L"Static", L"Template (Skyrim):", label, 12, 54, 69, 12},
        {IDC_STATIC, L"Static", L"Texture path:", label, 12, 72, 69, 12},
        {IDC_STATIC, L"Button", L" Files ", BS_GROUPBOX, 6, 6, 288, 84},
        {IDC_STATIC, L"Button", L" VertexColorFlag vs. VertexColors ", BS_GROUPBOX, 6, 96, 132, 36},
        {IDC_STATIC, L"Button", L" Various flags ", BS_GROUPBOX, 144, 96, 150, 36},
        {IDC_CHECK_TANGENT_SPACE, L"Button", L"Update tangent space", BS_AUTOCHECKBOX | WS_TABSTOP, 150, 108, 87, 10},
        {IDC_CHECK_REORDER, L"Button", L"Reorder NiTriShape Properties", BS_AUTOCHECKBOX | WS_TABSTOP, 150, 120, 113, 10},
        {IDC_LOG, L"RichEdit20A", L"",
         ES_MULTILINE | ES_AUTOHSCROLL | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, 6, 138, 288, 78},
        {IDC_BROWSE_TEMPLATE, L"Button", L"...", WS_TABSTOP, 270, 54, 19, 14},
        {IDC_BROWSE_SKYRIM, L"Button", L"...", WS_TABSTOP, 270, 72, 19, 14},
    };
    ASSERT_EQ(count, std::size(expected));
    for (const Control& c : expected) {
        SCOPED_TRACE(testing::Message() << "control " << c.id << " " << std::string(c.text.begin(), c.text.end()));
        r.AlignDword(data);
        r.Dword();  // help id
        // Extended style of 0 for every control.
        EXPECT_EQ(r.Dword(), 0u);
        EXPECT_EQ(r.Dword(), WS_CHILD | WS_VISIBLE | c.style);
        EXPECT_EQ(r.Short(), c.x);
        EXPECT_EQ(r.Short(), c.y);
        EXPECT_EQ(r.Short(), c.cx);
        EXPECT_EQ(r.Short(), c.cy);
        EXPECT_EQ(static_cast<int>(r.Dword()), c.id);
        const std::wstring cls = r.StringOrOrdinal();
        // The class is compared ignoring case, and the name read is printed when it does not
        // match.
        EXPECT_EQ(lstrcmpiW(cls.c_str(), c.cls.c_str()), 0) << std::string(cls.begin(), cls.end());
        EXPECT_EQ(r.StringOrOrdinal(), c.text);
        // Every entry ends with a zero count of creation data, which also puts the reader in place
        // for the next entry.
        EXPECT_EQ(r.Word(), 0);  // no creation data
    }
}

TEST(Resources, MenuIconAndVersionBlock)
{
    // LoadMenuW accepts a menu in any language, so the Resource call below is what checks the
    // German one.
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENU_DEFAULT));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(Resource(MAKEINTRESOURCEW(4), MAKEINTRESOURCEW(IDR_MENU_DEFAULT)), nullptr) << "menu in language 1031";
    wchar_t text[64] = {};
    ASSERT_EQ(GetMenuItemCount(menu), 1);
    GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"Default");
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(popup), 2);
    EXPECT_EQ(GetMenuItemID(popup, 0), static_cast<UINT>(ID_DEFAULT_RELOADDIRECTORIES));
    EXPECT_EQ(GetMenuItemID(popup, 1), static_cast<UINT>(ID_DEFAULT_SAVESETTINGS));
    GetMenuStringW(popup, 0, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"Reload Directories");
    GetMenuStringW(popup, 1, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"Save Settings");
    DestroyMenu(menu);

    // Icon group: 48, 32 and 16 pixels at 4, 8 and 24 bits each.
    DWORD size = 0;
    // Type 14 is RT_GROUP_ICON. Its 6-byte header holds the image count at offset 4, and the
    // 14-byte entries that follow keep the width in byte 0 and the bit count at offset 6, so entry
    // 2 starts at 6 + 28 = 34.
    const BYTE* group = Resource(MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(IDR_MAINFRAME), &size);
    ASSERT_NE(group, nullptr);
    WORD count;
    std::memcpy(&count, group + 4, 2);
    ASSERT_EQ(count, 9);
    std::vector<std::pair<int, int>> images;
    for (int i = 0; i < count; ++i) {
        const BYTE* entry = group + 6 + 14 * i;
        WORD bits;
        std::memcpy(&bits, entry + 6, 2);
        images.emplace_back(entry[0], bits);
    }
    for (int side : {48, 32, 16}) {
        // Each of the nine size and depth pairs must appear exactly once.
        for (int bits : {4, 8, 24})
            EXPECT_EQ(std::count(images.begin(), images.end(), std::make_pair(side, bits)), 1) << side << "/" << bits;
    }

    // Version block: 1.0.0.1, and the executable's name.
    const BYTE* version = Resource(MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(1), &size);
    ASSERT_NE(version, nullptr);
    // VerQueryValueW is given a writable copy instead of the resource memory, which is mapped
    // read-only.
    std::vector<BYTE> copy(version, version + size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(copy.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The high and low words give 1.0 from dwFileVersionMS and 0.1 from dwFileVersionLS, so the
    // version reads 1.0.0.1.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001u);
    // 040704b0 is language 0407 (German) with code page 04b0 (UTF-16).
    for (const wchar_t* key : {L"\\StringFileInfo\\040704b0\\InternalName", L"\\StringFileInfo\\040704b0\\OriginalFilename"}) {
        wchar_t* value = nullptr;
        ASSERT_TRUE(VerQueryValueW(copy.data(), key, reinterpret_cast<void**>(&value), &length));
        EXPECT_STREQ(value, L"Vantrel.exe");
    }

    // Manifest: common controls 6, asInvoker, DPI-aware.
    const BYTE* manifest = Resource(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1), &size);
    ASSERT_NE(manifest, nullptr);
    // The manifest is searched as plain text for its four settings.
    const std::string xml(reinterpret_cast<const char*>(manifest), size);
    EXPECT_NE(xml.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(xml.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(xml.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(xml.find(">true</dpiAware>"), std::string::npos);
}

}  // namespace
