#pragma once

#include <new>

#include "Globals.h"

namespace wintest {

// Builds the one dialog object anew, as the program starts with it, so that
// no test sees the paths an earlier one chose. It must have no window.
inline void RebuildDialog()
{
    theDlg.~CVantrelDlg();
    new (&theDlg) CVantrelDlg();
}

}  // namespace wintest
