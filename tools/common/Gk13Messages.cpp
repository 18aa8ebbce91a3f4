// The tools' messages and their language; see Gk13Messages.h.
#include "tools/common/Gk13Messages.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "export/GkMessages.h"
#include "export/GkReasonText.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Compares two NUL-terminated strings in a constant expression. It stops at the first difference
// or at the end of a, so the strings are equal only if both end at the same step: "ab" against
// "abc" ends on '\0' against 'c' and fails.
constexpr bool SameText(const char* a, const char* b)
{
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// A summary names a log entry's kind by the message at the kind's place
// after GK13_MSG_KIND_CODE_TOO_LONG; its English is the kind's own label.
constexpr bool KindLabelsMatch()
{
    for (int e = 0; e < GK_LOG_KIND_COUNT; ++e) {
        if (!SameText(GK13_MESSAGES[GK13_MSG_KIND_CODE_TOO_LONG + e].pszEnglish, GK_LOG_KINDS[e].pszLabel))
            return false;
    }
    // Each log kind's English text must equal its GK_LOG_KINDS label, and the last kind must land
    // exactly on GK13_MSG_KIND_SEPARATOR. A log kind added without its message, or messages out of
    // order, therefore fails the build.
    return GK13_MSG_KIND_CODE_TOO_LONG + GK_LOG_KIND_COUNT - 1 == GK13_MSG_KIND_SEPARATOR;
}
static_assert(KindLabelsMatch(), "the kinds' messages are not the log entries' labels in GkLogEntry order");

bool StartsJapanese(const char* value)
{
    // The && keeps value[1] from being read unless value[0] is 'j', so "j" alone stops at its NUL.
    // Both "ja" and "ja_JP.UTF-8" count as Japanese.
    return value[0] == 'j' && value[1] == 'a';
}

const char* Set(const char* value)
{
    // Null and empty are both treated as not set.
    return value && *value ? value : nullptr;
}

// Shared by every thread through atomic loads and stores.
std::atomic<int> g_language{-1};  // -1: not chosen yet

}  // namespace

int Gk13LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang)
{
    // The first set variable decides even when it is not Japanese: LC_ALL="C" with
    // LANG="ja_JP.UTF-8" gives English.
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (Set(value))
            return StartsJapanese(value) ? GK13_JAPANESE : GK13_ENGLISH;
    }
    return GK13_ENGLISH;
}

int Gk13LanguageOfWindows(unsigned uiLanguage, unsigned ansiCodePage)
{
    const unsigned kPrimaryJapanese = 0x11;  // LANG_JAPANESE, the low 10 bits of a language ID
    // The mask drops the sublanguage bits, so 0x0411 & 0x3FF = 0x11 counts as Japanese.
    return (uiLanguage & 0x3FF) == kPrimaryJapanese || ansiCodePage == 932 ? GK13_JAPANESE : GK13_ENGLISH;
}

int Gk13UserLanguage()
{
    const char* forced = getenv("GK13_LANGUAGE");
    // Only the exact values "en" and "ja" force a language; "JA" or "ja_JP" fall through to the
    // desk's settings.
    if (forced && strcmp(forced, "en") == 0)
        return GK13_ENGLISH;
    if (forced && strcmp(forced, "ja") == 0)
        return GK13_JAPANESE;
#ifdef _WIN32
    return Gk13LanguageOfWindows(GetUserDefaultUILanguage(), GetACP());
#else
    return Gk13LanguageOfLocale(getenv("LC_ALL"), getenv("LC_MESSAGES"), getenv("LANG"));
#endif
}

int Gk13CurrentLanguage()
{
    int language = g_language.load();
    // The first call without a stored language reads the environment and keeps the result. A
    // Gk13SetLanguage before that call means the environment is never read.
    if (language < 0) {
        language = Gk13UserLanguage();
        g_language.store(language);
    }
    return language;
}

void Gk13SetLanguage(int language)
{
    g_language.store(language);
}

const char* Gk13MessageText(int message, int language)
{
    // Indexes the table directly, which relies on the rows being in Gk13Message order; Gk13Text
    // checks the range at build time. Any language other than GK13_JAPANESE gives the English
    // text.
    const StGK13MESSAGE& row = GK13_MESSAGES[message];
    return language == GK13_JAPANESE ? row.pszJapanese : row.pszEnglish;
}

std::string Gk13Reason(const std::string& reason)
{
    return Gk13CurrentLanguage() == GK13_JAPANESE ? GkReasonTextUtf8(reason) : reason;
}

std::string Gk13FormatMessage(int message, ...)
{
    const char* format = Gk13MessageText(message, Gk13CurrentLanguage());
    va_list args;
    va_start(args, message);
    va_list again;
    // The first vsnprintf uses up args, so the second pass for a long text needs its own copy of
    // the list.
    va_copy(again, args);
    char small[512];
    // n is the full length without the NUL, even when the output was cut. A 600-byte result gives
    // n = 600, so text is sized 601 to hold vsnprintf's NUL and then trimmed to 600.
    int n = vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string text;
    if (n < 0) {
        text = format;  // not expected: the conversions are checked
    } else if (static_cast<size_t>(n) < sizeof small) {
        text.assign(small, static_cast<size_t>(n));
    } else {
        text.resize(static_cast<size_t>(n) + 1);
        vsnprintf(&text[0], text.size(), format, again);
        text.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return text;
}
