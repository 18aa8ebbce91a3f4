// The program's version, for the system menu of its windows: an item
// 「バージョン情報(&A)...」 that shows the program's name and edition (the version
// block's FileDescription) and its version (the product version, a.b.c), so
// that a user can say which version is installed without a console.
#pragma once

#include <windows.h>

#include <string>

// Appends the item (after a separator) to a window's system menu; its
// command is IDM_ABOUT (res/resource.h).
void GkAddAboutItem(HWND window);
// The text the item shows for a program file: "<description>\n\nバージョン a.b.c"
// (Shift-JIS); empty when the file has no version block.
std::string GkAboutText(const char* programPath);
// Shows that text for the running program, owned by window.
void GkShowAbout(HWND window);
