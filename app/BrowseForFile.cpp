/*
 * Wraps the framework's file dialog. SplitPath breaks the initial path into the folder the dialog
 * opens in and the name it proposes. BrowseForFile shows the dialog and picks the result; in
 * folder mode it returns only the folder part of the confirmed path.
 */
#include "BrowseForFile.h"

#include "PathRules.h"

void SplitPath(CStringW path, CStringW& directory, CStringW& name, CStringW& extension)
{
    if (path.IsEmpty())
        return;
    const PathParts parts = SplitPathParts(WideToAnsi(path.Str()));
    if (parts.directory)
        directory = AnsiToWide(*parts.directory);
    if (parts.name)
        name = AnsiToWide(*parts.name);
    if (parts.extension)
        extension = AnsiToWide(*parts.extension);
}

CStringW BrowseForFile(CWnd* owner, CStringW initialPath, CStringW filter, CStringW defaultExtension, bool folderMode,
                       CStringW title, bool save, bool* confirmed)
{
    CStringW directory;
    CStringW name;
    CStringW extension;
    SplitPath(initialPath, directory, name, extension);

    DWORD flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NONETWORKBUTTON;
    if (save)
        flags |= OFN_OVERWRITEPROMPT;
    if (folderMode) {
        // A placeholder name lets the user confirm a folder in a file dialog; the name and
        // extension are dropped by the split below.
        name = L"SelectedFolder";
        defaultExtension.Empty();
    }

    CFileDialog dialog(save ? FALSE : TRUE, defaultExtension, name, flags, filter, owner, 0, TRUE);
    // The dialog keeps a pointer to this string, which stays alive until the function returns.
    const CStringW startFolder = directory.IsEmpty() ? CStringW(L".") : directory;
    dialog.m_ofn.lpstrInitialDir = startFolder.GetString();
    if (!title.IsEmpty())
        dialog.m_ofn.lpstrTitle = title.GetString();

    const bool ok = dialog.DoModal() == IDOK;
    if (confirmed)
        *confirmed = ok;
    if (!ok)
        return initialPath;
    if (!folderMode)
        return dialog.GetPathName();
    SplitPath(dialog.GetPathName(), directory, name, extension);
    return directory;
}
