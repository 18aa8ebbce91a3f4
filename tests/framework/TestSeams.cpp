// See TestSeams.h. Linked as objects into every test program that shows the
// program's windows, so these definitions come before the framework library's.
#include "tests/framework/TestSeams.h"

#include "framework/FileDialog.h"
#include "framework/MessageBox.h"

namespace {
GkMessageBoxHandler g_messageBoxHandler = nullptr;
GkFileDialogRunner g_fileDialogRunner = nullptr;
}  // namespace

int GkMessageBox(HWND owner, const char* text, const char* caption, UINT flags)
{
    if (g_messageBoxHandler)
        return g_messageBoxHandler(owner, text, caption, flags);
    return MessageBoxA(owner, text, caption, flags);
}

GkMessageBoxHandler GkSetMessageBoxHandler(GkMessageBoxHandler handler)
{
    GkMessageBoxHandler previous = g_messageBoxHandler;
    g_messageBoxHandler = handler;
    return previous;
}

BOOL GkRunFileDialog(OPENFILENAMEA* ofn, BOOL openFileDialog)
{
    if (g_fileDialogRunner)
        return g_fileDialogRunner(ofn, openFileDialog);
    return openFileDialog ? GetOpenFileNameA(ofn) : GetSaveFileNameA(ofn);
}

GkFileDialogRunner GkSetFileDialogRunner(GkFileDialogRunner runner)
{
    GkFileDialogRunner previous = g_fileDialogRunner;
    g_fileDialogRunner = runner;
    return previous;
}
