// The test programs' own message box and file dialog (TestSeams.cpp), linked
// in place of the programs' (framework/MessageBox.cpp, FileDialogRun.cpp):
// each goes to the handler a test installed, else to the system as in the
// programs. The programs have neither the handlers nor these setters.
#pragma once

#include <windows.h>
#include <commdlg.h>

typedef int (*GkMessageBoxHandler)(HWND owner, const char* text, const char* caption, UINT flags);
// Installs handler (null: MessageBoxA again) and answers the previous one.
GkMessageBoxHandler GkSetMessageBoxHandler(GkMessageBoxHandler handler);

typedef BOOL (*GkFileDialogRunner)(OPENFILENAMEA* ofn, BOOL openFileDialog);
// Installs runner (null: the system's dialog) and answers the previous one.
GkFileDialogRunner GkSetFileDialogRunner(GkFileDialogRunner runner);
