/*
 * Runs the main dialog. At start it sets fixed option defaults, styles the log, attaches tooltips
 * from the global table and fills the lists; later it shows engine log messages in colour.
 * OnReloadDirectories scans the configured directories into a sorted set, adds the entries to the
 * texture and template lists, and restores the stored selections, writing the chosen text back to
 * the settings. The texture scan recurses through subfolders and keeps the chain of folders above
 * it, so a link back into that chain is listed but not entered.
 */
#include "VantrelDlg.h"

#include <cstdio>
#include <cwchar>
#include <vector>

#include "Globals.h"
#include "LogFormat.h"

namespace {

constexpr int kInfo = 0;

// Selects the first entry that begins with the stored text (ignoring case),
// else the first entry, and stores the list's text back.
void RestoreSelection(CWnd* list, std::string& stored)
{
    // The lists were just emptied, which also clears their edit text, so when no entry begins with
    // the stored text, the text read back is empty and the first entry is chosen.
    list->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(AnsiToWide(stored).GetString()));
    CStringW text;
    list->GetWindowText(text);
    if (text.IsEmpty()) {
        list->SendMessage(CB_SETCURSEL, 0);
        list->GetWindowText(text);
    }
    // The stored text becomes the full text of the selected entry, so a stored prefix is widened
    // to the entry it matched.
    stored = WideToAnsi(text.Str());
}

void AddEntry(CWnd* list, const CStringW& text)
{
    list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

}  // namespace

BEGIN_MESSAGE_MAP(CVantrelDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_CONTEXTMENU()
    ON_BN_CLICKED(IDC_BROWSE_IN, OnBrowseInFile)
    ON_BN_CLICKED(IDC_BROWSE_OUT, OnBrowseOutFile)
    ON_BN_CLICKED(IDOK, OnConvert)
    ON_BN_CLICKED(IDC_BROWSE_TEMPLATE, OnBrowseTemplateDir)
    ON_BN_CLICKED(IDC_BROWSE_SKYRIM, OnBrowseSkyrimDir)
    ON_COMMAND(ID_DEFAULT_SAVESETTINGS, OnSaveSettings)
    ON_COMMAND(ID_DEFAULT_RELOADDIRECTORIES, OnReloadDirectories)
END_MESSAGE_MAP()

CVantrelDlg::CVantrelDlg() : CDialog(IDD_VANTREL_DIALOG, nullptr)
{
    // Built before the application starts: look in the executable itself.
    m_hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

CVantrelDlg::~CVantrelDlg() = default;

void CVantrelDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_LOG, m_log);
}

BOOL CVantrelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    GetDlgItem(IDOK)->EnableWindow(FALSE);

    // Fixed option defaults, whatever the settings hold.
    GetDlgItem(IDC_RADIO_REMOVE_FLAG)->SendMessage(BM_SETCHECK, BST_CHECKED);
    GetDlgItem(IDC_CHECK_TANGENT_SPACE)->SendMessage(BM_SETCHECK, BST_CHECKED);
    GetDlgItem(IDC_CHECK_REORDER)->SendMessage(BM_SETCHECK, BST_CHECKED);

    CHARFORMATW format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_SIZE | CFM_FACE;
    format.dwEffects = 0;
    // yHeight is in twips, so 127 is about 6.3 points.
    format.yHeight = 127;
    std::wcscpy(format.szFaceName, L"Small Fonts");
    m_log.SetDefaultCharFormat(format);
    m_log.SetBackgroundColor(FALSE, RGB(0, 0, 0));
    m_log.SetReadOnly(TRUE);

    // Without a tooltip control the dialog works without tips; PreTranslateMessage relays only
    // while the control has a window.
    if (m_toolTip.Create(this, TTS_BALLOON)) {
        for (const ToolTipEntry* row = g_toolTips; row->id != -1; ++row)
            m_toolTip.AddTool(GetDlgItem(row->id), AnsiToWide(row->text));
        m_toolTip.Activate(TRUE);
    }

    OnReloadDirectories();

    char title[100];
    std::snprintf(title, sizeof(title), "Vantrel  v%d.%d.%d.%04d", 0, 1, 52, 40);
    SetWindowText(AnsiToWide(title));
    return TRUE;
}

BOOL CVantrelDlg::PreTranslateMessage(MSG* msg)
{
    if (m_toolTip.m_hWnd)
        m_toolTip.RelayEvent(msg);
    return CDialog::PreTranslateMessage(msg);
}

void CVantrelDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cx = ::GetSystemMetrics(SM_CXICON);
    const int cy = ::GetSystemMetrics(SM_CYICON);
    RECT client;
    GetClientRect(&client);
    // The icon is centred in the client area, e.g. a 33-pixel width and a 32-pixel icon give x =
    // 1.
    const int x = (client.right - client.left - cx + 1) / 2;
    const int y = (client.bottom - client.top - cy + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CVantrelDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

void CVantrelDlg::OnContextMenu(CWnd* /*wnd*/, CPoint point)
{
    CMenu menu;
    menu.LoadMenu(IDR_MENU_DEFAULT);
    // The popup's commands are sent to this dialog and reach OnSaveSettings and
    // OnReloadDirectories through the message map.
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
    menu.DestroyMenu();
}

void CVantrelDlg::AppendLog(int type, const char* text)
{
    const std::string_view message = text ? text : "";
    const LogLine line = ParseLogLine(message, type);
    CStringW shown = AnsiToWide(message.substr(line.textStart));
    if (line.addLineBreak)
        shown += L"\r\n";

    const int linesBefore = m_log.GetLineCount();
    // The text is inserted at a collapsed selection at the end after that selection gets the
    // colour, so only the new text takes it; the view then scrolls by the number of lines the text
    // added.
    CHARRANGE end{-1, -1};
    m_log.SetSel(end);
    CHARFORMATW format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_COLOR;
    format.dwEffects = 0;
    format.crTextColor = LogColour(line.colourIndex);
    m_log.SetSelectionCharFormat(format);
    m_log.ReplaceSel(shown, FALSE);
    m_log.LineScroll(m_log.GetLineCount() - linesBefore);
}

namespace {

// The folders on the way down from the scanned directory. A link back to one
// of them is listed but not entered, so a cycle of links cannot make the scan
// endless. Identities are asked for only when a link is met.
struct Ancestor
{
    // asked records that the identity lookup was tried and known that it succeeded, so a folder is
    // looked up at most once while it is on the path.
    explicit Ancestor(CStringW folder) : path(std::move(folder)) {}
    CStringW path;
    bool asked = false;
    bool known = false;
    FileIdentity identity;
};
using FolderPath = std::vector<Ancestor>;

bool LeadsToAncestor(const CStringW& link, FolderPath& above)
{
    FileIdentity target;
    // A link whose own identity cannot be read counts as not leading back, and it is entered.
    if (!GetFileIdentity(link, target))
        return false;
    for (Ancestor& folder : above) {
        if (!folder.asked) {
            folder.known = GetFileIdentity(folder.path, folder.identity);
            folder.asked = true;
        }
        if (folder.known && folder.identity == target)
            return true;
    }
    return false;
}

void ScanFolder(const CStringW& directory, EntrySet& entries, bool texturesMode, FolderPath& above)
{
    CFileFind finder;
    if (!finder.FindFile(directory + L"\\*.*"))
        return;
    BOOL more = TRUE;
    while (more) {
        // FindNextFile reports whether another entry follows; the entry it just moved to is
        // handled even when it returns FALSE.
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        if (finder.IsDirectory()) {
            if (texturesMode) {
                const CStringW path = finder.GetFilePath();
                // A subfolder is listed before the link check, so a link back up still appears in
                // the list.
                entries.insert(WideToAnsi(TextureEntry(path.Str())));
                // Only reparse points cost identity lookups; ordinary folders are entered without
                // one.
                if (finder.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT) && LeadsToAncestor(path, above))
                    continue;
                // above is pushed before descending and popped after, so it holds the chain from
                // the scanned directory down to the current folder.
                above.emplace_back(path);
                ScanFolder(path, entries, true, above);
                above.pop_back();
            }
        } else if (!texturesMode) {
            // The file's name: its path relative to the scanned directory.
            entries.insert(WideToAnsi(finder.GetFileName().Str()));
        }
    }
}

}  // namespace

void CVantrelDlg::ScanDirectory(CStringW directory, EntrySet& entries, bool texturesMode)
{
    FolderPath above;
    // The scanned directory is the first ancestor, so a link back to it is caught too.
    above.emplace_back(directory);
    ScanFolder(directory, entries, texturesMode, above);
}

void CVantrelDlg::OnReloadDirectories()
{
    AppendLog(kInfo, "scanning directories...");

    EntrySet entries;
    CWnd* textures = GetDlgItem(IDC_COMBO_TEXTURE);
    textures->SendMessage(CB_RESETCONTENT);
    ScanDirectory(AnsiToWide(theConfig.PathSkyrim) + L"\\Data\\Textures", entries, true);
    // When nothing is found, the list stays empty and the stored selection is left as it was.
    if (!entries.empty()) {
        for (const std::string& entry : entries)
            AddEntry(textures, AnsiToWide(entry) + L"\\");
        RestoreSelection(textures, theConfig.LastTexture);
    }

    entries.clear();
    CWnd* templates = GetDlgItem(IDC_COMBO_TEMPLATE);
    templates->SendMessage(CB_RESETCONTENT);
    ScanDirectory(AnsiToWide(theConfig.PathTemplate), entries, false);
    if (!entries.empty()) {
        for (const std::string& entry : entries) {
            // The set holds every top-level file; only names containing ".nif" are offered.
            if (IsTemplateName(entry))
                AddEntry(templates, AnsiToWide(entry));
        }
        RestoreSelection(templates, theConfig.LastTemplate);
    }

    AppendLog(kInfo, "scan done.");
}

void LogToDialog(Hespin::LogType type, const char* text)
{
    // The engine's log type becomes the colour index, unless the text carries a "^N" prefix.
    theDlg.AppendLog(static_cast<int>(type), text);
}
