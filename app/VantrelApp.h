#pragma once

#include <string>

#include "platform/Framework.h"

// The framework's Help command.
constexpr UINT ID_HELP = 0xE146;

// The application: settles the settings file and the two directories, then
// runs the main dialog.
class CVantrelApp : public CWinApp
{
public:
    CVantrelApp() : CWinApp(nullptr) {}
    ~CVantrelApp() override = default;

    BOOL InitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()
};

// The module's full path in the ANSI code page, however long; empty when it
// cannot be had.
std::string ModuleFileNameA(HMODULE module);
