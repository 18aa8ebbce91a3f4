// The tools' console encoding; see Gk13Console.h.
#include "tools/common/Gk13Console.h"

#include "binding/SjisText.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "fsys/Utf16Text.h"
#endif

namespace {

// The streams whose code page is set: stdout and stderr, set by main before
// any thread starts, then only read.
struct StStreamCodePage {
    FILE* stream;
    unsigned codePage;
};
// The fixed four slots are only ever filled, never emptied. A stream that never got a slot,
// including a fifth distinct one, falls through to UTF-8 in CodePageOf.
StStreamCodePage g_streams[4] = {};

unsigned CodePageOf(FILE* stream)
{
    for (const StStreamCodePage& s : g_streams) {
        if (s.stream == stream)
            return s.codePage;
    }
    // Any stream not recorded through Gk13SetStreamCodePage prints UTF-8 unchanged.
    return GK13_CP_UTF8;
}

// One UTF-8 character's length from its lead byte (1 for a stray byte).
size_t CharLength(unsigned char lead)
{
    // For example, a lead byte 0xE3 gives 3 and an ASCII byte gives 1. Continuation bytes (0x80 to
    // 0xBF) also count as 1, so a broken sequence advances one byte at a time.
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

std::string ToSjis(const std::string& utf8)
{
    std::string out;
    if (Utf8ToSjis(utf8, &out))
        return out;
    // The whole text did not convert, so each character is converted alone. Only the characters
    // that fail become "?" and the rest keep their Shift-JIS bytes. A cut-off last character is
    // handled too, because substr stops at the end.
    out.clear();
    for (size_t at = 0; at < utf8.size();) {
        size_t n = CharLength(static_cast<unsigned char>(utf8[at]));
        std::string piece;
        out += Utf8ToSjis(utf8.substr(at, n), &piece) ? piece : std::string("?");
        at += n;
    }
    return out;
}

}  // namespace

unsigned Gk13ConsoleCodePage(FILE* stream)
{
#ifdef _WIN32
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle. A stream redirected to a file or pipe
    // therefore gets the ANSI code page instead of the console's output code page.
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode))
        return GetConsoleOutputCP();
    return GetACP();
#else
    (void)stream;
    return GK13_CP_UTF8;
#endif
}

void Gk13SetStreamCodePage(FILE* stream, unsigned codePage)
{
    for (StStreamCodePage& s : g_streams) {
        // The stream's own slot is updated in place, otherwise the first empty one is taken.
        // Setting the same stream twice keeps one entry.
        if (s.stream == stream || s.stream == nullptr) {
            s = {stream, codePage};
            return;
        }
    }
}

void Gk13UseConsoleEncoding()
{
    Gk13SetStreamCodePage(stdout, Gk13ConsoleCodePage(stdout));
    Gk13SetStreamCodePage(stderr, Gk13ConsoleCodePage(stderr));
}

std::string Gk13Encode(const std::string& utf8, unsigned codePage)
{
    if (codePage == GK13_CP_UTF8)
        return utf8;
    if (codePage == GK13_CP_SHIFT_JIS)
        return ToSjis(utf8);
#ifdef _WIN32
    std::wstring wide = Utf8ToUtf16(utf8);
    // The first call only measures the output, and the second writes into a buffer of exactly that
    // size. Characters the code page lacks become "?". A measuring failure (n <= 0) returns the
    // UTF-8 text unchanged.
    int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, "?", nullptr);
    if (n <= 0)
        return utf8;
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), &out[0], n, "?", nullptr);
    return out;
#else
    return utf8;
#endif
}

void Gk13Put(FILE* stream, const std::string& utf8)
{
    // The stream's recorded code page is looked up on every call, so a later Gk13SetStreamCodePage
    // changes how the next text is printed.
    const std::string bytes = Gk13Encode(utf8, CodePageOf(stream));
    fwrite(bytes.data(), 1, bytes.size(), stream);
}
