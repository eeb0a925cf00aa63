// The dialog's commands: the browse buttons, Convert and Save Settings.

#include "engine/VantrelUtility.h"

#include <exception>
#include <new>
#include <string>

#include "BrowseForFile.h"
#include "Globals.h"
#include "PathRules.h"

namespace {

// Log types as the ints AppendLog takes.
constexpr int kInfo = static_cast<int>(Hespin::LogType::Info);
constexpr int kError = static_cast<int>(Hespin::LogType::Error);

// A description|pattern pair ended by a double bar, the same form the folder browsers below pass.
const wchar_t* const kNifFilter = L"Nif Files (*.nif)|*.nif||";

std::string Narrow(const CStringW& text)
{
    return WideToAnsi(text.Str());
}

// Appends one item to a combo box list through its window message.
void AddEntry(CWnd* list, const CStringW& text)
{
    list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

}  // namespace

// Source or destination: starts in the stored folder while the path is empty;
// the edit shows the path afterwards, also after a cancel.
void CVantrelDlg::BrowseFile(int index, const std::string& storedDirectory, int editId, bool save)
{
    // A reference, so the browse result lands in the member: index 0 is the source path, index 1
    // the destination.
    CStringW& path = m_paths[index];
    // The stored folder is only a starting point: once a path exists, the next browse starts from
    // it.
    if (path.IsEmpty())
        path = AnsiToWide(storedDirectory);
    path = BrowseForFile(this, path, kNifFilter, L"nif", false, L"", save);
    GetDlgItem(editId)->SetWindowText(path);
    // The Convert button is enabled once both paths are set; nothing here disables it again.
    if (!m_paths[0].IsEmpty() && !m_paths[1].IsEmpty())
        GetDlgItem(IDOK)->EnableWindow(TRUE);
}

void CVantrelDlg::OnBrowseInFile()
{
    BrowseFile(0, theConfig.DirSource, IDC_EDIT_IN, false);
}

void CVantrelDlg::OnBrowseOutFile()
{
    BrowseFile(1, theConfig.DirDestination, IDC_EDIT_OUT, true);
}

void CVantrelDlg::OnBrowseTemplateDir()
{
    bool confirmed = false;
    // The trailing backslash makes the browser open inside the stored folder.
    const CStringW folder = BrowseForFile(this, AnsiToWide(theConfig.PathTemplate) + L"\\",
                                          L"*.nif (*.nif)|*.nif||", L"nif", true, L"", false, &confirmed);
    // On cancel or an empty result the list and the settings stay as they were.
    if (!confirmed || folder.IsEmpty())
        return;

    CWnd* list = GetDlgItem(IDC_COMBO_TEMPLATE);
    // The list is cleared before the scan, so a folder with no entries leaves an empty list while
    // PathTemplate keeps the old folder.
    list->SendMessage(CB_RESETCONTENT);
    EntrySet entries;
    ScanDirectory(folder, entries, false);
    if (entries.empty())
        return;
    for (const std::string& entry : entries) {
        // Only names that pass IsTemplateName are listed; the others are skipped.
        if (IsTemplateName(entry))
            AddEntry(list, AnsiToWide(entry));
    }
    // Selects the first listed name; if none passed the filter, the list stays empty.
    list->SendMessage(CB_SETCURSEL, 0);
    theConfig.PathTemplate = Narrow(folder);
    // The first name in byte order, whether or not the list shows it.
    theConfig.LastTemplate = *entries.begin();
}

void CVantrelDlg::OnBrowseSkyrimDir()
{
    bool confirmed = false;
    const CStringW folder = BrowseForFile(this, AnsiToWide(theConfig.PathSkyrim) + L"\\",
                                          L"TESV.exe (TESV.exe)|TESV.exe||", L"exe", true, L"", false, &confirmed);
    if (!confirmed || folder.IsEmpty())
        return;

    CWnd* list = GetDlgItem(IDC_COMBO_TEXTURE);
    list->SendMessage(CB_RESETCONTENT);
    // Unlike the template folder, the game folder is stored even when its texture folder yields no
    // entries.
    theConfig.PathSkyrim = Narrow(folder);
    EntrySet entries;
    // Only the Data\Textures folder below the chosen folder is scanned.
    ScanDirectory(folder + L"\\Data\\Textures", entries, true);
    if (entries.empty())
        return;
    for (const std::string& entry : entries)
        AddEntry(list, AnsiToWide(entry) + L"\\");
    list->SendMessage(CB_SETCURSEL, 0);
    // Stores the bare first name, without the backslash the list shows.
    theConfig.LastTexture = *entries.begin();
}

// Reads the current control texts, so paths typed by hand replace browsed ones; Convert and Save
// Settings call it before using m_paths.
void CVantrelDlg::ReadChoices()
{
    GetDlgItem(IDC_EDIT_IN)->GetWindowText(m_paths[0]);
    GetDlgItem(IDC_EDIT_OUT)->GetWindowText(m_paths[1]);
    // m_paths[2] holds the template file name shown in the combo box, not a full path.
    GetDlgItem(IDC_COMBO_TEMPLATE)->GetWindowText(m_paths[2]);
    GetDlgItem(IDC_COMBO_TEXTURE)->GetWindowText(m_texturePath);
}

int CVantrelDlg::VertexColorChoice() const
{
    // Any other result, including 0 when neither button is checked, gives kRemoveVertexColorFlag.
    return GetCheckedRadioButton(IDC_RADIO_REMOVE_FLAG, IDC_RADIO_DEFAULT_COLOR) == IDC_RADIO_DEFAULT_COLOR
               ? Hespin::kAddDefaultVertexColors
               : Hespin::kRemoveVertexColorFlag;
}

bool CVantrelDlg::IsChecked(int id) const
{
    // Any nonzero state, the indeterminate one included, counts as checked.
    return IsDlgButtonChecked(id) != 0;
}

void CVantrelDlg::OnConvert()
{
    // Whatever the engine or the library still throws ends this conversion
    // with an error line; the dialog goes on.
    try {
        // A new engine for each click, so no settings or texture records carry over between
        // conversions.
        Hespin::VantrelUtility engine;
        ReadChoices();
        engine.SetTexturePath(Narrow(m_texturePath));
        engine.SetLogHandler(LogToDialog);
        engine.SetVertexColorHandling(VertexColorChoice());
        engine.SetUpdateTangentSpace(IsChecked(IDC_CHECK_TANGENT_SPACE));
        engine.SetReorderProperties(IsChecked(IDC_CHECK_REORDER));
        engine.SetGamePath(theConfig.PathSkyrim);

        // Joins the template folder and the chosen name, for example "C:\T" and "a.nif" into
        // "C:\T\a.nif".
        const std::string templatePath = Narrow(AnsiToWide(theConfig.PathTemplate) + L"\\" + m_paths[2]);
        const std::string destination = Narrow(m_paths[1]);
        const std::string source = Narrow(m_paths[0]);
        const Hespin::ConvertResult result = engine.ConvertNif(source, destination, templatePath);
        if (result == Hespin::ConvertResult::Success)
            AppendLog(kError, "Nif converted successfully");
        else
            AppendLog(kError, ("Zodadedur returned code: " + std::to_string(static_cast<unsigned>(result))).c_str());
    } catch (const std::bad_alloc&) {
        AppendLog(kError, "Conversion failed: out of memory");
    } catch (const std::exception& e) {
        AppendLog(kError, (std::string("Conversion failed: ") + e.what()).c_str());
    } catch (...) {
        AppendLog(kError, "Conversion failed: unexpected error");
    }
    // The separator is written after every outcome, caught exceptions included.
    AppendLog(kInfo, "- - - - - - - - - -");
}

void CVantrelDlg::OnSaveSettings()
{
    // Reads the controls first, so the saved settings match what the dialog shows.
    ReadChoices();
    theConfig.VertexColorHandling = VertexColorChoice();
    theConfig.UpdateTangentSpace = IsChecked(IDC_CHECK_TANGENT_SPACE);
    theConfig.ReorderProperties = IsChecked(IDC_CHECK_REORDER);
    theConfig.LastTexture = Narrow(m_texturePath);
    theConfig.LastTemplate = Narrow(m_paths[2]);
    // Only the folder part is kept, so the next browse starts in the folder of the last file.
    theConfig.DirSource = Narrow(DirectoryPart(std::wstring_view(m_paths[0].Str())));
    theConfig.DirDestination = Narrow(DirectoryPart(std::wstring_view(m_paths[1].Str())));
    // Only into the settings file read at start-up; never a new one.
    if (!theConfig.m_configPath.empty())
        theConfig.Write(theConfig.m_configPath);
}
