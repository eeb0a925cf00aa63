// The dialog's commands: the browse buttons, Convert and Save Settings.
#include "Globals.h"

void CVantrelDlg::OnBrowseInFile()
{
}

void CVantrelDlg::OnBrowseOutFile()
{
}

void CVantrelDlg::OnConvert()
{
}

void CVantrelDlg::OnBrowseTemplateDir()
{
}

void CVantrelDlg::OnBrowseSkyrimDir()
{
}

void CVantrelDlg::OnSaveSettings()
{
}
