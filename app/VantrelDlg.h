#pragma once

#include <cstdint>
#include <string>

#include "ScanEntries.h"
#include "platform/Framework.h"
#include "resource.h"

namespace Hespin {
enum class LogType : std::int32_t;
}

// One row of the tooltip table: a control number and its text.
struct ToolTipEntry
{
    int id;
    std::string text;
};

// The main dialog: file and folder choices, options, lists and the log.
class CVantrelDlg : public CDialog
{
public:
    CVantrelDlg();
    ~CVantrelDlg() override;

    // Adds to entries every folder below directory, at any depth (texturesMode
    // true), or every file at its top level (false).
    virtual void ScanDirectory(CStringW directory, EntrySet& entries, bool texturesMode);
    // Appends the text as one line in the colour of type (see LogFormat.h).
    virtual void AppendLog(int type, const char* text);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    HICON m_hIcon;
    CStringW m_paths[3];  // source path, destination path, template file name
    CStringW m_texturePath;
    CRichEditCtrl m_log;
    CToolTipCtrl m_toolTip;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnBrowseInFile();
    void OnBrowseOutFile();
    void OnConvert();
    void OnBrowseTemplateDir();
    void OnBrowseSkyrimDir();
    void OnSaveSettings();
    void OnReloadDirectories();

    DECLARE_MESSAGE_MAP()

private:
    void BrowseFile(int index, const std::string& storedDirectory, int editId, bool save);
    // Reads the two paths, the template name and the texture path from their controls.
    void ReadChoices();
    // 0 "Remove flag", 1 "Generate default color".
    int VertexColorChoice() const;
    bool IsChecked(int id) const;
};

// The engine's log handler: appends to the one dialog.
void LogToDialog(Hespin::LogType type, const char* text);
