/*
 * Numeric ids that the dialog resource and the code share for the dialog, its icon and menu, its
 * controls and its menu commands. Control ids start at 1000 and menu commands at 32771. IDC_STATIC
 * becomes -1 only when no earlier header has defined it, so an existing definition is kept.
 */
#pragma once

// Resource and control numbers of the application.
#define IDD_VANTREL_DIALOG              102
#define IDR_MAINFRAME                   128
#define IDR_MENU_DEFAULT                129

#define IDC_EDIT_IN                     1000
#define IDC_EDIT_OUT                    1001
#define IDC_BROWSE_IN                   1002
#define IDC_BROWSE_OUT                  1003
#define IDC_BROWSE_TEMPLATE             1005
#define IDC_COMBO_TEXTURE               1007
#define IDC_RADIO_REMOVE_FLAG           1008
#define IDC_RADIO_DEFAULT_COLOR         1009
#define IDC_COMBO_TEMPLATE              1010
#define IDC_CHECK_TANGENT_SPACE         1017
#define IDC_CHECK_REORDER               1018
#define IDC_LOG                         1021
#define IDC_BROWSE_SKYRIM               1022

#define ID_DEFAULT_RELOADDIRECTORIES    32771
#define ID_DEFAULT_SAVESETTINGS         32772

#ifndef IDC_STATIC
#define IDC_STATIC                      (-1)
#endif
