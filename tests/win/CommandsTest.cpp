// Convert and Save Settings, on files that the tests make.

#include "TestModels.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ChooserScript.h"
#include "DialogReset.h"
#include "Globals.h"
#include "PathRules.h"
#include "WinTestUtil.h"

using namespace wintest;

namespace {

// The log colours these tests expect: kGreen for header lines and the separator, kRed for error
// and outcome lines, kBlue for a texture that was found and kViolet for one that is missing.
constexpr COLORREF kGreen = RGB(0, 208, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(80, 80, 255);
constexpr COLORREF kViolet = RGB(192, 80, 255);
// kSeparator is the last line of every Convert block, on success and on failure alike.
const std::wstring kSeparator = L"- - - - - - - - - -";

std::string Narrow(const std::wstring& text)
{
    return WideToAnsi(text);
}

// Wide(Narrow(x)) gives a path as it looks after a trip through the ANSI code page, which is how
// the unmappable case predicts the source line the dialog logs.
std::wstring Wide(const std::string& text)
{
    return AnsiToWide(text).Str();
}

std::string ReadBytes(const std::filesystem::path& path)
{
    // The file is read in binary mode, so line endings are not translated and the settings XML can
    // be compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Line
{
    std::wstring text;
    COLORREF colour;
    // The defaulted comparison checks the text and the colour together, so one EXPECT_EQ on a Line
    // catches a wrong colour as well as wrong text.
    bool operator==(const Line&) const = default;
};

void PrintTo(const Line& line, std::ostream* os)
{
    *os << '"' << Narrow(line.text) << "\" " << std::hex << line.colour;
}

class CommandsTest : public ::testing::Test
{
protected:
    // Common controls and rich edit 2 are registered once per suite and before any dialog is
    // created, because the dialog's log is a rich edit control.
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        AfxInitRichEdit2();
    }

    void SetUp() override
    {
        // The order matters: the files and the configured paths must exist before RebuildDialog
        // and Create, because creating the dialog runs the start-up scan that fills both lists
        // from them.
        theConfig = Configuration();
        // One texture without its normal map makes Convert log one Txt-Used line and one
        // Txt-Missed line.
        game.MakeFile(L"Data\\Textures\\m\\tx_wood.dds");  // its normal map is missing
        game.MakeFolder(L"Data\\Textures\\a");
        WriteTemplate(templates.Path() / L"template.nif");
        WriteSource(models.Path() / L"crate.nif");
        theConfig.PathSkyrim = Narrow(game.Native());
        theConfig.PathTemplate = Narrow(templates.Native());
        theConfig.LastTexture = "Textures\\m\\";
        RebuildDialog();
        ASSERT_TRUE(theDlg.Create());
        dlg = theDlg.m_hWnd;
        // Recorded after Create, so NewLines leaves out the start-up scan's lines.
        scanLines = LogLines().size();
    }

    void TearDown() override
    {
        // Only a window that was created is destroyed; RebuildDialog in the next SetUp needs the
        // object without a window.
        if (theDlg.m_hWnd)
            theDlg.DestroyWindow();
    }

    HWND Item(int id) const { return GetDlgItem(dlg, id); }
    // Sent synchronously with a notification code of 0 and no control handle, the way a menu sends
    // it, so the command has finished when Command returns.
    void Command(int id) const { SendMessageW(dlg, WM_COMMAND, static_cast<WPARAM>(id), 0); }

    // The log's lines with the colour of each line's first character.
    std::vector<Line> LogLines() const
    {
        const std::wstring text = RichText(Item(IDC_LOG));
        std::vector<Line> lines;
        LONG position = 0;
        // Each line is taken up to its \r\n; text after the last break does not count as a line.
        for (size_t start = 0, end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
            const std::wstring line = text.substr(start, end - start);
            // An empty line has no first character to read, so its colour is recorded as 0.
            const COLORREF colour = line.empty() ? 0 : RichFormat(Item(IDC_LOG), position, position + 1).crTextColor;
            lines.push_back({line, colour});
            // Character positions count each line break as one character, while the text read back
            // ends lines in \r\n, so the position moves by the line's length plus one.
            position += static_cast<LONG>(line.size()) + 1;
        }
        return lines;
    }

    // The lines since the start-up scan.
    std::vector<Line> NewLines() const
    {
        const std::vector<Line> lines = LogLines();
        // scanLines must not exceed the current line count; the failure test resets it after each
        // reload for this reason.
        return std::vector<Line>(lines.begin() + static_cast<std::ptrdiff_t>(scanLines), lines.end());
    }

    std::wstring Source() const { return (models.Path() / L"crate.nif").wstring(); }
    // SetUp never creates this file, so the file only exists if Convert wrote it.
    std::wstring Destination() const { return (output.Path() / L"crate.nif").wstring(); }
    // Built with a backslash, the way the dialog logs the template path.
    std::wstring TemplatePath() const { return templates.Native() + L"\\template.nif"; }

    TempDir game;
    TempDir templates;
    TempDir models;
    TempDir output;
    HWND dlg = nullptr;
    size_t scanLines = 0;
};

TEST_F(CommandsTest, ConvertWritesTheModelAndLogsTheEngineLinesThenTheOutcome)
{
    ASSERT_EQ(Text(Item(IDC_COMBO_TEMPLATE)), L"template.nif");
    ASSERT_EQ(Text(Item(IDC_COMBO_TEXTURE)), L"Textures\\m\\");
    {
        // The chooser gets the source first and the destination second, which is the order of the
        // two browse commands below.
        ChooserScript chooser;
        chooser.Choose(Source());
        chooser.Choose(Destination());
        Command(IDC_BROWSE_IN);
        Command(IDC_BROWSE_OUT);
    }
    // Convert becomes enabled only once both paths have been chosen; a freshly opened dialog has
    // it disabled.
    ASSERT_TRUE(IsWindowEnabled(Item(IDOK)));
    SendMessageW(Item(IDOK), BM_CLICK, 0, 0);
    // Each press writes one complete block, so after two presses the log holds the expected block
    // twice in a row.
    SendMessageW(Item(IDOK), BM_CLICK, 0, 0);

    std::vector<Line> one = {
        {L"Source:  " + Source(), kGreen},
        {L"Template:  " + TemplatePath(), kGreen},
        {L"Destination:  " + Destination(), kGreen},
        {L"Texture:  Textures\\m\\", kGreen},
        {L"source root is NiNode.", kGreen},
    };
    one.push_back({L"Txt-Used: Textures\\m\\tx_wood.dds", kBlue});
    one.push_back({L"Txt-Missed: Textures\\m\\tx_wood_n.dds", kViolet});
    one.push_back({L"Nif converted successfully", kRed});
    one.push_back({kSeparator, kGreen});
    std::vector<Line> twice = one;
    twice.insert(twice.end(), one.begin(), one.end());
    EXPECT_EQ(NewLines(), twice) << "two presses, two blocks";
    EXPECT_TRUE(IsWindowEnabled(Item(IDOK)));

    // The written file is read back to check its header versions and that the root became a
    // BSFadeNode that keeps the name Crate.
    nif::NifInfo info;
    nif::Ref<nif::NiObject> root = nif::ReadNifTree(Narrow(Destination()), &info);
    EXPECT_EQ(info.version, nif::V20_2_0_7);
    EXPECT_EQ(info.userVersion, 12u);
    EXPECT_EQ(info.userVersion2, 83u);
    ASSERT_TRUE(nif::DynamicCast<nif::BSFadeNode>(root));
    EXPECT_EQ(root->GetTypeName(), "BSFadeNode");
    EXPECT_EQ(nif::DynamicCast<nif::BSFadeNode>(root)->GetName(), "Crate");
}

// The radio buttons and check boxes reach the engine: seen in what it writes.
TEST_F(CommandsTest, ConvertHandsTheOptionsToTheEngine)
{
    // The second argument makes the source hold the Board and glass shapes checked below; the
    // paths are typed into the edits instead of chosen.
    WriteSource(models.Path() / L"two.nif", true);
    SetWindowTextW(Item(IDC_EDIT_IN), (models.Native() + L"\\two.nif").c_str());
    SetWindowTextW(Item(IDC_EDIT_OUT), Destination().c_str());

    struct Case
    {
        int radio;
        bool tangents;
        bool reorder;
        // What the shape without alpha gets, and the type in the glass's first slot.
        bool defaultColours;
        const char* glassSlot0;
    };
    const Case cases[] = {
        // Each option differs from the others in one case at least.
        {IDC_RADIO_REMOVE_FLAG, true, false, false, "NiAlphaProperty"},
        {IDC_RADIO_DEFAULT_COLOR, false, true, true, "BSLightingShaderProperty"},
        {IDC_RADIO_REMOVE_FLAG, false, true, false, "BSLightingShaderProperty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        CheckRadioButton(dlg, IDC_RADIO_REMOVE_FLAG, IDC_RADIO_DEFAULT_COLOR, c.radio);
        CheckDlgButton(dlg, IDC_CHECK_TANGENT_SPACE, c.tangents ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, IDC_CHECK_REORDER, c.reorder ? BST_CHECKED : BST_UNCHECKED);
        // Each case overwrites the same Destination, so the two checks that follow make sure this
        // run succeeded before the file is read.
        Command(IDOK);
        ASSERT_EQ(NewLines().back().text, kSeparator);
        ASSERT_EQ(NewLines()[NewLines().size() - 2].text, L"Nif converted successfully");

        const nif::Ref<nif::NiNode> root = nif::DynamicCast<nif::NiNode>(nif::ReadNifTree(Narrow(Destination())));
        ASSERT_TRUE(root);
        nif::Ref<nif::NiTriShape> board;
        nif::Ref<nif::NiTriShape> glass;
        // Every child that is not named Board ends up in glass, so glass holds the last such
        // child.
        for (const nif::Ref<nif::NiAVObject>& child : root->GetChildren()) {
            const nif::Ref<nif::NiTriShape> shape = nif::DynamicCast<nif::NiTriShape>(child);
            (shape && shape->GetName() == "Board" ? board : glass) = shape;
        }
        ASSERT_TRUE(board && glass);
        const nif::Ref<nif::NiTriShapeData> data = nif::DynamicCast<nif::NiTriShapeData>(board->GetData());
        const nif::Ref<nif::BSLightingShaderProperty> shader =
            nif::DynamicCast<nif::BSLightingShaderProperty>(board->GetBSProperty(0));
        ASSERT_TRUE(data && shader);
        // Choosing default colours gives the board 3 colour entries and the vertex-colour shader
        // flag; removing the flag gives neither.
        EXPECT_EQ(data->GetColors().size(), c.defaultColours ? 3u : 0u);
        EXPECT_EQ((shader->GetShaderFlags2() & nif::SLSF2_VERTEX_COLORS) != 0, c.defaultColours);
        EXPECT_EQ(data->GetTangents().size(), c.tangents ? 3u : 0u);
        ASSERT_TRUE(glass->GetBSProperty(0));
        EXPECT_EQ(glass->GetBSProperty(0)->GetTypeName(), c.glassSlot0);
    }
}

TEST_F(CommandsTest, ConvertReportsEveryFailureAndTheDialogGoesOn)
{
    // This folder holds a file but no .nif, so the template list comes out empty.
    TempDir noTemplates;
    noTemplates.MakeFile(L"readme.txt");
    models.MakeFile(L"notes.nif");  // empty: no NIF file
    // U+4E2D has no counterpart in the ANSI code page, so the narrowed path no longer names the
    // file.
    const std::wstring unmappable = models.Native() + L"\\\u4e2d.nif";

    struct Case
    {
        const char* name;
        std::wstring source;
        std::wstring destination;
        std::string pathTemplate;   // the template list is filled from here
        std::vector<std::wstring> firstLines;
        std::wstring errorStart;  // of the engine's Error line; empty: none
        // The number expected in the red "returned code" line.
        int code;
    };
    const std::wstring missingFolder = output.Native() + L"\\missing\\out.nif";
    const Case cases[] = {
        {"an emptied source edit", L"", Destination(), Narrow(templates.Native()), {}, L"", 1},
        {"an empty template list", Source(), Destination(), Narrow(noTemplates.Native()),
         {L"Source:  " + Source(), L"Template:  " + noTemplates.Native() + L"\\"},
         L"Can't open '" + noTemplates.Native() + L"\\' as template", 4},
        {"a source that is no NIF file", models.Native() + L"\\notes.nif", Destination(), Narrow(templates.Native()),
         {L"Source:  " + models.Native() + L"\\notes.nif"},
         L"Can't open '" + models.Native() + L"\\notes.nif' as input", 3},
        {"a letter outside the code page", unmappable, Destination(), Narrow(templates.Native()),
         {L"Source:  " + Wide(Narrow(unmappable))}, L"Can't open '", 3},
        {"a destination folder that is missing", Source(), missingFolder, Narrow(templates.Native()),
         {L"Source:  " + Source()}, L"Can't write '" + missingFolder + L"'", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the template folder only takes effect after a reload; scanLines is reset after
        // it so that only Convert's lines are compared.
        theConfig.PathTemplate = c.pathTemplate;
        Command(ID_DEFAULT_RELOADDIRECTORIES);
        SetWindowTextW(Item(IDC_EDIT_IN), c.source.c_str());
        SetWindowTextW(Item(IDC_EDIT_OUT), c.destination.c_str());
        scanLines = LogLines().size();
        Command(IDOK);

        const std::vector<Line> lines = NewLines();
        // At least the expected header lines, plus the outcome and the separator.
        ASSERT_GE(lines.size(), c.firstLines.size() + 2);
        for (size_t i = 0; i < c.firstLines.size(); ++i)
            EXPECT_EQ(lines[i], (Line{c.firstLines[i], kGreen}));
        // When an engine Error line exists, it comes just before the outcome and the separator.
        const Line* error = lines.size() >= 3 ? &lines[lines.size() - 3] : nullptr;
        if (c.errorStart.empty()) {
            // An emptied source edit stops Convert before any header line is logged.
            EXPECT_EQ(lines.size(), 2u) << "nothing but the outcome";
        } else {
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->text.substr(0, c.errorStart.size()), c.errorStart);
            EXPECT_EQ(error->colour, kRed);
        }
        EXPECT_EQ(lines[lines.size() - 2], (Line{L"Zodadedur returned code: " + std::to_wstring(c.code), kRed}));
        EXPECT_EQ(lines.back(), (Line{kSeparator, kGreen}));
        // No case writes anything, and the missing-folder case aims somewhere else, so this file
        // must still be absent.
        EXPECT_FALSE(std::filesystem::exists(Destination()));
    }
}

class SaveSettingsTest : public CommandsTest
{
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        // The settings file next to the test executable is deleted first, so its absence later
        // shows that Save Settings never made one.
        ownSettings = SettingsPathFor(ModuleFileNameA(nullptr));
        std::filesystem::remove(ownSettings);
    }

    // Each option is set to the value that is not its default, so the saved file shows that the
    // values came from the controls.
    void SetOptions()
    {
        CheckRadioButton(dlg, IDC_RADIO_REMOVE_FLAG, IDC_RADIO_DEFAULT_COLOR, IDC_RADIO_DEFAULT_COLOR);
        CheckDlgButton(dlg, IDC_CHECK_TANGENT_SPACE, BST_UNCHECKED);
        CheckDlgButton(dlg, IDC_CHECK_REORDER, BST_UNCHECKED);
    }

    std::string ownSettings;
};

TEST_F(SaveSettingsTest, WritesTheChoicesIntoTheFileReadAtStart)
{
    // The file as start-up read it; the keys the dialog does not use keep their values.
    const std::filesystem::path file = output.Path() / L"Vantrel.xml";
    {
        Configuration stored = theConfig;
        stored.PathNifXML = "C:\\nif.xml";
        stored.MatHandling = 3;
        stored.CollTypeHandling = 7;
        // Reading this file back makes it the one Save Settings writes to, as the expected bytes
        // show; PathNifXML, MatHandling and CollTypeHandling are not shown in the dialog, so they
        // test that saving keeps them.
        ASSERT_TRUE(stored.Write(file.string()));
    }
    ASSERT_TRUE(theConfig.Read(file.string()));

    struct Case
    {
        std::wstring source;
        std::wstring destination;
        std::string dirSource;
        std::string dirDestination;
    };
    // The saved folder is the text up to and including the last backslash. For example,
    // "C:\Meshes\x\crate.nif" gives "C:\Meshes\x\", "C:/Out/crate.nif" has no backslash and gives
    // "", and "\" stays "\".
    const Case cases[] = {
        {L"C:\\Meshes\\x\\crate.nif", L"D:\\Out\\", "C:\\Meshes\\x\\", "D:\\Out\\"},
        {L"crate.nif", L"C:/Out/crate.nif", "", ""},
        {L"", L"\\", "", "\\"},
    };
    SetOptions();
    for (const Case& c : cases) {
        SetWindowTextW(Item(IDC_EDIT_IN), c.source.c_str());
        SetWindowTextW(Item(IDC_EDIT_OUT), c.destination.c_str());
        Command(ID_DEFAULT_SAVESETTINGS);
        // Default colours gives VertexColorHandling 1, and the two unchecked boxes give 0 and 0.
        const std::string expected =
            "<Config><PathSkyrim>" + Narrow(game.Native()) + "</PathSkyrim><PathNifXML>C:\\nif.xml</PathNifXML>"
            "<PathTemplate>" + Narrow(templates.Native()) + "</PathTemplate><LastTexture>Textures\\m\\</LastTexture>"
            "<LastTemplate>template.nif</LastTemplate><DirSource>" + c.dirSource + "</DirSource><DirDestination>" +
            c.dirDestination + "</DirDestination><DirCollision></DirCollision><MatHandling>3</MatHandling>"
            "<VertexColorHandling>1</VertexColorHandling><UpdateTangentSpace>0</UpdateTangentSpace>"
            "<ReorderProperties>0</ReorderProperties><CollTypeHandling>7</CollTypeHandling>"
            "<CollMaterial>-553455049</CollMaterial></Config>";
        EXPECT_EQ(ReadBytes(file), expected);
    }

    // Empty lists give empty choices.
    theConfig.PathSkyrim = "";
    theConfig.PathTemplate = "";
    // With both folders empty, the reload leaves both lists with nothing selected.
    Command(ID_DEFAULT_RELOADDIRECTORIES);
    const size_t lines = LogLines().size();
    Command(ID_DEFAULT_SAVESETTINGS);
    // Saving takes the choices from the empty lists, even though a reload alone keeps the stored
    // texture.
    EXPECT_EQ(theConfig.LastTexture, "");
    EXPECT_EQ(theConfig.LastTemplate, "");
    EXPECT_NE(ReadBytes(file).find("<LastTexture></LastTexture><LastTemplate></LastTemplate>"), std::string::npos);
    EXPECT_EQ(LogLines().size(), lines) << "saving logs nothing";
    EXPECT_FALSE(std::filesystem::exists(ownSettings));
}

TEST_F(SaveSettingsTest, NeverCreatesASettingsFile)
{
    // Nothing has been read, so Save Settings has no file to write and only updates theConfig.
    ASSERT_TRUE(theConfig.m_configPath.empty());
    SetOptions();
    SetWindowTextW(Item(IDC_EDIT_IN), L"C:\\Meshes\\crate.nif");
    for (int i = 0; i < 3; ++i)
        Command(ID_DEFAULT_SAVESETTINGS);
    EXPECT_FALSE(std::filesystem::exists(ownSettings));
    // The settings object holds the choices all the same.
    EXPECT_EQ(theConfig.DirSource, "C:\\Meshes\\");
    EXPECT_EQ(theConfig.VertexColorHandling, 1);
    EXPECT_FALSE(theConfig.UpdateTangentSpace);
    EXPECT_FALSE(theConfig.ReorderProperties);
    EXPECT_EQ(theConfig.LastTemplate, "template.nif");
}

}  // namespace
