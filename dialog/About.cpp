// The system menu's version item; see About.h.
#include "dialog/About.h"

#include <vector>

#include "export/GkRunTexts.h"
#include "framework/MessageBox.h"
#include "res/resource.h"

namespace {

const char kItemText[] = "バージョン情報(&A)...";
const char kCaption[] = "バージョン情報";

std::string Digits(unsigned value)
{
    return std::to_string(value);
}

}  // namespace

void GkAddAboutItem(HWND window)
{
    // GetSystemMenu with FALSE gives the window's own copy of the menu to change; it is null when
    // the window has no system menu, and then nothing is added.
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, IDM_ABOUT, kItemText);
}

std::string GkAboutText(const char* programPath)
{
    DWORD ignored = 0;
    // A size of 0 means the file has no version block or cannot be read; the empty result lets
    // GkShowAbout fall back to the program's title.
    DWORD size = GetFileVersionInfoSizeA(programPath, &ignored);
    if (size == 0)
        return "";
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(programPath, 0, size, block.data()))
        return "";
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root query "\\" yields the VS_FIXEDFILEINFO that holds the numeric versions.
    if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || !fixed)
        return "";
    // The description in the block's first language (the block holds one).
    struct Translation {
        WORD language, codePage;
    }* translations = nullptr;
    std::string description;
    if (VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) &&
        length >= sizeof *translations) {
        char key[64];
        // For example, language 0x0411 with code page 932 (0x03a4) gives the key
        // \StringFileInfo\041103a4\FileDescription.
        wsprintfA(key, "\\StringFileInfo\\%04x%04x\\FileDescription", translations->language, translations->codePage);
        char* text = nullptr;
        if (VerQueryValueA(block.data(), key, reinterpret_cast<void**>(&text), &length) && text)
            description = text;
    }
    // Only three parts are shown, and the low word of dwProductVersionLS is left out: MS
    // 0x00020003 with LS 0x00040005 gives バージョン 2.3.4.
    return description + "\n\nバージョン " + Digits(HIWORD(fixed->dwProductVersionMS)) + "." +
           Digits(LOWORD(fixed->dwProductVersionMS)) + "." + Digits(HIWORD(fixed->dwProductVersionLS));
}

void GkShowAbout(HWND window)
{
    // The extra zeroed byte keeps the name terminated even when GetModuleFileNameA fills all
    // MAX_PATH bytes.
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string text = GkAboutText(path);
    if (text.empty())
        text = GK_TITLE;
    GkMessageBox(window, text.c_str(), kCaption, MB_ICONINFORMATION | MB_OK);
}
