// Entry of the program: the global objects stand; the application runs.
#include <windows.h>

#include "platform/WinApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int)
{
    return AfxWinMain(instance, commandLine);
}
