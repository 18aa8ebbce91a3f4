// The entry point of a program built on CWinApp: one pass of InitInstance,
// then ExitInstance. Linked into the programs only, never into tests.
//
// The programs' manifest asks for the version 6 common controls; they are
// loaded here, before the first dialog, so that its buttons, edit box and
// group box are the styled ones on every system that has them.
#include <windows.h>
#include <commctrl.h>

#include "framework/WinApp.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->InitInstance();
    return app->ExitInstance();
}
