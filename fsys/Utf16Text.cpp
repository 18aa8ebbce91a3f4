// The one conversion to and from UTF-16; see Utf16Text.h.
#include "fsys/Utf16Text.h"

#ifdef _WIN32

#include <windows.h>

bool MultiByteToUtf16(unsigned codePage, const std::string& text, std::wstring* out, bool strict)
{
    out->clear();
    if (text.empty())
        return true;
    const DWORD flags = strict ? MB_ERR_INVALID_CHARS : 0;
    int n = MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0)
        return false;
    out->resize(n);
    return MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), &(*out)[0], n) == n;
}

bool Utf16ToMultiByte(unsigned codePage, const std::wstring& text, std::string* out, bool strict)
{
    out->clear();
    if (text.empty())
        return true;
    // UTF-8 has a form for every character, so only its invalid sequences
    // (lone surrogates) can fail it; any other code page also fails on a
    // character it would have to replace.
    DWORD flags = 0;
    BOOL usedDefault = FALSE;
    BOOL* pUsed = nullptr;
    if (strict && codePage == CP_UTF8) {
        flags = WC_ERR_INVALID_CHARS;
    } else if (strict) {
        flags = WC_NO_BEST_FIT_CHARS;
        pUsed = &usedDefault;
    }
    int n =
        WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, pUsed);
    if (n <= 0 || usedDefault)
        return false;
    out->resize(n);
    n = WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), &(*out)[0], n, nullptr, pUsed);
    return n == static_cast<int>(out->size()) && !usedDefault;
}

std::wstring Utf8ToUtf16(const std::string& utf8)
{
    std::wstring wide;
    MultiByteToUtf16(CP_UTF8, utf8, &wide, false);
    return wide;
}

std::string Utf16ToUtf8(const wchar_t* wide)
{
    std::string utf8;
    Utf16ToMultiByte(CP_UTF8, wide, &utf8, false);
    return utf8;
}

#endif
