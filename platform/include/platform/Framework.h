#pragma once

// The window classes of the application, written over Win32.
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/FileDialog.h"
#include "platform/FileFind.h"
#include "platform/Menu.h"
#include "platform/StringW.h"
#include "platform/TextConvert.h"
#include "platform/WinApp.h"
#include "platform/Wnd.h"
