// Conversion between multibyte texts (UTF-8, or a code page such as 932) and
// the UTF-16 of the system's wide functions; Windows only.
//
// Two kinds, on purpose:
// - strict: a byte sequence that is invalid in the code page, or (towards a
//   code page other than UTF-8) a character that has no form of its own
//   there, fails the conversion. The Shift-JIS conversion needs this, so that
//   a look-alike or '?' is never taken for the text.
// - lenient (strict false): an invalid sequence becomes U+FFFD (or the code
//   page's default character) and the rest still converts. Paths, arguments
//   and environment values take this: a name that does not convert then names
//   no file, and the caller reports that.
// Both answer false (with *out empty or partly written) when the system
// cannot convert at all; an empty text converts to an empty one.
#pragma once

#ifdef _WIN32

#include <string>

bool MultiByteToUtf16(unsigned codePage, const std::string& text, std::wstring* out, bool strict);
bool Utf16ToMultiByte(unsigned codePage, const std::wstring& text, std::string* out, bool strict);

// Lenient UTF-8 to UTF-16 and back, for paths and the environment.
std::wstring Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const wchar_t* wide);  // wide ends in a NUL

#endif
