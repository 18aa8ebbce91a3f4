// The one way the program shows a message box.
//
// The programs show it with MessageBoxA (MessageBox.cpp, which holds nothing
// else). Test programs link their own definition before the framework
// library (tests/framework/TestSeams.cpp), which records the text, caption
// and flags and gives the answer, so no real box ever waits for a click; the
// library's is then never linked in.
#pragma once

#include <windows.h>

int GkMessageBox(HWND owner, const char* text, const char* caption, UINT flags);
