// The programs' message box; see MessageBox.h. Alone in its file, so that a
// test program's own definition takes its place.
#include "framework/MessageBox.h"

int GkMessageBox(HWND owner, const char* text, const char* caption, UINT flags)
{
    return MessageBoxA(owner, text, caption, flags);
}
