#pragma once

#include "platform/Framework.h"

// Takes a path apart (see SplitPathParts) through its narrow form in the
// thread's ANSI code page. An output for which the path has no value keeps
// what it held; an empty path assigns nothing.
void SplitPath(CStringW path, CStringW& directory, CStringW& name, CStringW& extension);

// Shows the file dialog, modal over the owner (null: the application's main
// window while it has one), starting in the initial path's folder with its name
// proposed. Returns the chosen file's full path, or in folder mode the folder
// of whatever path was chosen (no trailing backslash); the initial path when
// the user cancels. `confirmed`, when given, tells the two apart.
// The filter is in the "description|pattern||" notation.
CStringW BrowseForFile(CWnd* owner, CStringW initialPath, CStringW filter, CStringW defaultExtension, bool folderMode,
                       CStringW title, bool save, bool* confirmed = nullptr);
