#pragma once

#include "Configuration.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"

// The program's global objects, built in this order before its entry point.
extern CVantrelDlg theDlg;
extern Configuration theConfig;
extern CVantrelApp theApp;
extern ToolTipEntry g_toolTips[14];
