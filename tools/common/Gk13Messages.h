// The messages of the command-line tools, each in English and in Japanese,
// and the choice between the two.
//
// 1. Every message is one row of GK13_MESSAGES, at the index of its
//    Gk13Message name, with both texts; the Japanese one is written in the
//    program's own style (です・ます, full-width punctuation). The static_assert
//    at the end of this file refuses a row without either text.
// 2. The printf conversions of a message are the same, in the same order, in
//    both texts (checked at build time), and a message is formatted only
//    through Gk13Text<MSG>(...), whose arguments are checked against them when
//    the tool is built: %s takes a text (char* or std::string), %d an int,
//    %ld a long, %zu a size_t.
// 3. The texts are u8"" literals, so they are UTF-8 whatever the narrow
//    literals are compiled to (Shift-JIS, -fexec-charset=CP932): the tools
//    build every line in UTF-8 (the store's texts and Gk13Utf8 give UTF-8
//    too), and one place converts a line to the console's encoding when it is
//    printed (tools/common/Gk13Console.h). Keeping the table in Shift-JIS
//    instead would mean converting each message to UTF-8 before it could be
//    joined with the rest of its line.
// 4. The language is Japanese when the user's is (Gk13UserLanguage), English
//    otherwise; GK13_LANGUAGE=en or =ja in the environment chooses one
//    whatever the desk's settings are, and Gk13SetLanguage does so in-process.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

enum Gk13Language { GK13_ENGLISH, GK13_JAPANESE };

// The language of a desk from the POSIX locale variables (null or empty:
// not set): the first of LC_ALL, LC_MESSAGES and LANG that is set decides,
// Japanese when it starts with "ja".
int Gk13LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);
// The language of a Windows desk: Japanese when the user's UI language is
// Japanese (its primary language) or the ANSI code page is 932.
int Gk13LanguageOfWindows(unsigned uiLanguage, unsigned ansiCodePage);
// The user's language: GK13_LANGUAGE when it is "en" or "ja", else the desk's.
int Gk13UserLanguage();

// The language messages are given in: chosen by Gk13UserLanguage when first
// asked, or set here (the tests set English to compare the English texts).
int Gk13CurrentLanguage();
void Gk13SetLanguage(int language);

enum Gk13Message {
    // What became of a file of the run (after its path).
    GK13_MSG_FILE_PATH_TOO_LONG,
    GK13_MSG_FILE_NOT_CREATED,
    GK13_MSG_FILE_NOT_WRITTEN,
    GK13_MSG_FILE_NOT_CLOSED,
    GK13_MSG_FILE_NOT_FILE,
    GK13_MSG_FILE_LINK,
    GK13_MSG_FILE_BUSY,
    GK13_MSG_LOCK_LINK,
    GK13_MSG_LOCK_OTHER,
    GK13_MSG_LOCK_FOREIGN,
    GK13_MSG_LOCK_DENIED,
    GK13_MSG_LOCK_NONE,
    GK13_MSG_LOCK_USER,
    GK13_MSG_LOCK_UNSETTLED,
    GK13_MSG_SAME_AS_STORE,
    GK13_MSG_SAME_AS_COMPANION,
    GK13_MSG_SAME_AS_STAGING,
    GK13_MSG_SAME_AS_SSC,
    GK13_MSG_SAME_AS_LOG,
    GK13_MSG_SAME_AS_OTHER,
    GK13_MSG_NO_FOLDER,
    GK13_MSG_FOLDER_NOT_WRITABLE,
    GK13_MSG_OTHER_COMPANY,
    GK13_MSG_INSTALL_MIXED,
    GK13_MSG_INSTALL_HELD,
    GK13_MSG_IN_PARENS,
    // A failed run.
    GK13_MSG_EXPORT_FAILED,
    GK13_MSG_CHECK_FAILED,
    GK13_MSG_COMPARE_FAILED,
    GK13_MSG_STORE_NOT_READ,
    GK13_MSG_REASON,
    GK13_MSG_REASON_WALK,
    GK13_MSG_FAILED_PLAIN,
    GK13_MSG_NO_RULE,
    GK13_MSG_FILE_LINE,
    GK13_MSG_FILES_MIXED,
    GK13_MSG_EARLIER_KEPT,
    GK13_MSG_KEPT_AS,
    GK13_MSG_FILES_UNSETTLED,
    GK13_MSG_NO_SELECTION,
    GK13_MSG_STORE_HAS_NOT,
    GK13_MSG_AMBIGUOUS,
    GK13_MSG_UNREADABLE,
    GK13_MSG_NO_REASON,
    GK13_MSG_LINK_REFUSED,
    GK13_MSG_EXPORT_STOPPED,
    GK13_MSG_CHECK_STOPPED,
    // A run's report.
    GK13_MSG_MORE_ENTRIES,
    GK13_MSG_YEN,
    GK13_MSG_ROWS_WRITTEN,
    GK13_MSG_ROWS_BEFORE_FAILURE,
    GK13_MSG_ROWS_CHECKED,
    GK13_MSG_LOG_ENTRIES,
    GK13_MSG_KINDS_BAR,
    GK13_MSG_KIND_FIRST,
    GK13_MSG_KIND_NEXT,
    GK13_MSG_CONTROL_TOTALS,
    GK13_MSG_PLACE,
    GK13_MSG_PLACE_SUB_ITEM,
    GK13_MSG_PROGRESS,
    // The log entries' kinds as a summary names them (export/GkMessages.h's
    // labels are the English texts), in GkLogEntry order.
    GK13_MSG_KIND_CODE_TOO_LONG,
    GK13_MSG_KIND_CODE_NOT_ALNUM,
    GK13_MSG_KIND_CODE_TAKEN,
    GK13_MSG_KIND_TYPE_CODE_TOO_LONG,
    GK13_MSG_KIND_NAME_CUT,
    GK13_MSG_KIND_QUANTITY_TOO_LARGE,
    GK13_MSG_KIND_AMOUNT_TOO_LARGE,
    GK13_MSG_KIND_MEMO_CUT,
    GK13_MSG_KIND_TOO_MANY_SUB_ITEMS,
    GK13_MSG_KIND_ROW_CODE_TOO_LONG,
    GK13_MSG_KIND_ROW_CODE_NOT_ALNUM,
    GK13_MSG_KIND_ROW_CODE_TAKEN,
    GK13_MSG_KIND_ROW_CODE_HOLDS_TAKEN,
    GK13_MSG_KIND_SUB_ITEM_NAME_CUT,
    GK13_MSG_KIND_SEPARATOR,
    // gk13-export's single run.
    GK13_MSG_DATA_SET_FOUND,
    GK13_MSG_LOG_UNREADABLE,
    GK13_MSG_CHECK_ONLY_ENTRIES,
    // gk13-export --all: the table, the check's entries, the reasons.
    GK13_MSG_HEAD_DATA_ID,
    GK13_MSG_HEAD_NO,
    GK13_MSG_HEAD_COMPANY,
    GK13_MSG_HEAD_ROWS,
    GK13_MSG_HEAD_ERRORS,
    GK13_MSG_HEAD_WARNINGS,
    GK13_MSG_HEAD_OUTCOME,
    GK13_MSG_STATE_CLEAN,
    GK13_MSG_STATE_ENTRIES,
    GK13_MSG_STATE_FAILED,
    GK13_MSG_STATE_REFUSED,
    GK13_MSG_STATE_NOT_FOUND,
    GK13_MSG_STATE_SKIPPED,
    GK13_MSG_TOTAL,
    GK13_MSG_CHECK_HEAD,
    GK13_MSG_ENTRIES_NOT_KEPT,
    GK13_MSG_WHY_UNREADABLE,
    GK13_MSG_WHY_EMPTY_ID,
    GK13_MSG_WHY_CONTROL_CHAR,
    GK13_MSG_WHY_BAD_CHAR,
    GK13_MSG_WHY_TRAILING,
    GK13_MSG_WHY_DEVICE,
    GK13_MSG_WHY_CASE_TWIN,
    GK13_MSG_WHY_FOLDER,
    GK13_MSG_WHY_NOT_IN_STORE,
    GK13_MSG_WHY_NOT_IN_STORE_UNREADABLE,
    GK13_MSG_LIST_FAILED,
    GK13_MSG_NO_DATA_SETS,
    GK13_MSG_OUT_DIR_NOT_CREATED,
    GK13_MSG_OUT_DIR_NOT_FOLDER,
    GK13_MSG_OUT_DIR_NOT_FULL,
    GK13_MSG_OUT_DIR_CONTROL_CHAR,
    GK13_MSG_OUT_DIR_BAD_CHAR,
    GK13_MSG_OUT_DIR_TRAILING,
    GK13_MSG_OUT_DIR_DEVICE,
    GK13_MSG_OUT_DIR_TOO_LONG,
    GK13_MSG_DATA_SET_NO,
    GK13_MSG_FEWER_JOBS,
    GK13_MSG_NONE_EXPORTED,
    GK13_MSG_NONE_CHECKED,
    GK13_MSG_CHECK_ONLY,
    GK13_MSG_STATE_STOPPED,
    GK13_MSG_STATE_NOT_STARTED,
    GK13_MSG_ALL_STOPPED,
    GK13_MSG_ALL_CHECK_STOPPED,
    // gk13-export's command line.
    GK13_MSG_EXPORT_USAGE,
    GK13_MSG_ALL_OPTIONS,
    GK13_MSG_WITH_ALL_ONLY,
    GK13_MSG_CHECK_WRITES_NOTHING,
    GK13_MSG_OUT_REQUIRED,
    GK13_MSG_OUT_DIR_REQUIRED,
    GK13_MSG_UNKNOWN_ARGUMENT,
    GK13_MSG_NEEDS_VALUE,
    GK13_MSG_BAD_JOBS,
    GK13_MSG_BAD_DATA_NO,
    GK13_MSG_UNKNOWN_EDITION,
    // pelk-ledger.
    GK13_MSG_LEDGER_USAGE,
    GK13_MSG_LEDGER_SEE_HELP,
    GK13_MSG_LEDGER_NO_ARGUMENTS,
    GK13_MSG_LEDGER_CREATED,
    GK13_MSG_LEDGER_DEMO_CREATED,
    GK13_MSG_LEDGER_DEMO_FILLED,
    GK13_MSG_LEDGER_DEMO_REFUSED,
    GK13_MSG_LEDGER_USER_ARGS,
    GK13_MSG_LEDGER_SELECT_ARGS,
    GK13_MSG_LEDGER_FIRST_NUMBER,
    GK13_MSG_LEDGER_NEGATIVE_NO,
    GK13_MSG_LEDGER_NEGATIVE_FIRST,
    GK13_MSG_LEDGER_NO_CURRENT_USER,
    GK13_MSG_LEDGER_DATASET_ARGS,
    GK13_MSG_LEDGER_DATASET_NEEDS,
    GK13_MSG_LEDGER_IMPORT_ARGS,
    GK13_MSG_LEDGER_IMPORT_FILES,
    GK13_MSG_LEDGER_NOTHING_IMPORTED,
    GK13_MSG_LEDGER_GENERATE_ARGS,
    GK13_MSG_LEDGER_FOLDER_ARGS,
    GK13_MSG_LEDGER_STORE_PATH,
    GK13_MSG_LEDGER_NO_COMMAND,
    GK13_MSG_LEDGER_UNKNOWN_COMMAND,
    GK13_MSG_LEDGER_UNKNOWN_OPTION,
    GK13_MSG_LEDGER_NEEDS_VALUE,
    // gk13-verify.
    GK13_MSG_VERIFY_USAGE,
    GK13_MSG_VERIFY_UNKNOWN_ARGUMENT,
    GK13_MSG_VERIFY_NEEDS_VALUE,
    GK13_MSG_VERIFY_BAD_DATA_NO,
    GK13_MSG_VERIFY_UNKNOWN_EDITION,
    GK13_MSG_VERIFY_NO_FILE,
    GK13_MSG_VERIFY_ASSET_FILE,
    GK13_MSG_VERIFY_TYPES_FILE,
    GK13_MSG_VERIFY_ROWS_READ,
    GK13_MSG_VERIFY_MENDED,
    GK13_MSG_VERIFY_MENDED_NOTHING,
    GK13_MSG_VERIFY_WRITTEN,
    GK13_MSG_VERIFY_NOT_MENDED_ONE,
    GK13_MSG_VERIFY_NOT_MENDED,
    GK13_MSG_VERIFY_UNREAD_NOTHING_WRITTEN,
    GK13_MSG_VERIFY_NO_FOLDER,
    GK13_MSG_VERIFY_NO_COPY,
    GK13_MSG_VERIFY_LOCKED,
    GK13_MSG_VERIFY_NOT_WRITTEN,
    GK13_MSG_VERIFY_MEND_ITSELF,
    GK13_MSG_VERIFY_MEND_NOT_FILE,
    GK13_MSG_VERIFY_MEND_STORE,
    GK13_MSG_VERIFY_MEND_COMPANION,
    GK13_MSG_VERIFY_MEND_STAGING,
    GK13_MSG_VERIFY_NO_SUCH_FILE,
    GK13_MSG_VERIFY_NOT_A_FILE,
    GK13_MSG_VERIFY_CANNOT_OPEN,
    GK13_MSG_VERIFY_TYPES_WITH_LEDGER,
    GK13_MSG_VERIFY_UNREAD,
    GK13_MSG_VERIFY_FINDING_FILE,
    GK13_MSG_VERIFY_FINDING_LINE,
    GK13_MSG_VERIFY_FINDING_FIELD,
    GK13_MSG_VERIFY_NO_PROBLEMS,
    GK13_MSG_VERIFY_PROBLEMS,
    GK13_MSG_VERIFY_KIND_FIRST,
    GK13_MSG_VERIFY_KIND_NEXT,
    GK13_MSG_VERIFY_CAPPED,
    GK13_MSG_VERIFY_LEDGER_HEAD,
    GK13_MSG_VERIFY_DATA_SET,
    GK13_MSG_VERIFY_TOTALS_HEAD,
    GK13_MSG_VERIFY_TOTALS_FILE,
    GK13_MSG_VERIFY_TOTALS_LEDGER,
    GK13_MSG_VERIFY_TOTALS_ROWS,
    GK13_MSG_VERIFY_TOTALS_COST,
    GK13_MSG_VERIFY_TOTALS_CLOSING,
    GK13_MSG_VERIFY_MEND_STOPPED,
    GK13_MSG_VERIFY_DAMAGE_KIND,
    GK13_MSG_VERIFY_DAMAGE_NOTE,
    // The problems' kinds as gk13-verify's summary names them, in Gk13Problem order.
    GK13_MSG_VERIFY_P_FILE,
    GK13_MSG_VERIFY_P_BINARY,
    GK13_MSG_VERIFY_P_BOM,
    GK13_MSG_VERIFY_P_ENCODING,
    GK13_MSG_VERIFY_P_LINE_END,
    GK13_MSG_VERIFY_P_LONG_LINE,
    GK13_MSG_VERIFY_P_SAVED,
    GK13_MSG_VERIFY_P_HEADER,
    GK13_MSG_VERIFY_P_COLUMNS,
    GK13_MSG_VERIFY_P_QUOTES,
    GK13_MSG_VERIFY_P_WIDTH,
    GK13_MSG_VERIFY_P_NUMBER,
    GK13_MSG_VERIFY_P_DATE,
    GK13_MSG_VERIFY_P_METHOD,
    GK13_MSG_VERIFY_P_ASSET_KIND,
    GK13_MSG_VERIFY_P_CODE,
    GK13_MSG_VERIFY_P_LEDGER_AMOUNT,
    GK13_MSG_VERIFY_P_LEDGER_EXTRA,
    GK13_MSG_VERIFY_P_LEDGER_MISSING,
    GK13_MSG_VERIFY_P_LEDGER_LUMP_SUM,
    GK13_MSG_VERIFY_P_FOLDER,
    GK13_MSG_VERIFY_P_LEDGER_VALUE,
    GK13_MSG_VERIFY_P_LEDGER_COMPANY,
    GK13_MSG_VERIFY_P_EVALUATED,
    // What a mend restored, in Gk13Mended order.
    GK13_MSG_VERIFY_M_PADDED,
    GK13_MSG_VERIFY_M_COLUMN_NAMES,
    GK13_MSG_VERIFY_M_QUOTES,
    GK13_MSG_VERIFY_M_LINE_ENDS,
    GK13_MSG_VERIFY_M_UTF8,
    GK13_MSG_VERIFY_M_CUT_SHORT,
    GK13_MSG_VERIFY_M_NUMBERS,
    GK13_MSG_VERIFY_M_TYPE_CODES,
    GK13_MSG_VERIFY_M_DATES,
    GK13_MSG_VERIFY_M_CODES,
    GK13_MSG_VERIFY_M_EVALUATED,
    GK13_MSG_VERIFY_M_LATIN1,
    GK13_MSG_VERIFY_M_EXTRA_FIELD,
    GK13_MSG_COUNT
};

struct StGK13MESSAGE {
    int nMessage;             // its Gk13Message: the table is in that order
    const char* pszEnglish;   // UTF-8
    const char* pszJapanese;  // UTF-8
};

// A message's text in a language, unformatted (UTF-8).
const char* Gk13MessageText(int message, int language);

// A reason of the libraries (plain ASCII English, see export/GkReasonText.h)
// in the current language, UTF-8.
std::string Gk13Reason(const std::string& reason);

// Formats a message in the current language with values that Gk13Text has
// checked against its conversions.
std::string Gk13FormatMessage(int message, ...);

namespace gk13_messages {

// The conversions of a printf format as kinds: 's' (%s), 'd' (%d), 'l' (%ld),
// 'z' (%zu); '?' for any other. Flags, width and precision are allowed.
constexpr char NextConversion(const char*& format)
{
    for (; *format != '\0'; ++format) {
        if (*format != '%')
            continue;
        ++format;
        if (*format == '%')
            continue;
        while (*format == '-' || *format == '+' || *format == ' ' || *format == '0' || *format == '#')
            ++format;
        while ((*format >= '0' && *format <= '9') || *format == '.')
            ++format;
        char length = '\0';
        if (*format == 'l' || *format == 'z')
            length = *format++;
        const char conversion = *format;
        if (conversion != '\0')
            ++format;
        if (conversion == 's' && length == '\0')
            return 's';
        if (conversion == 'd' && length == '\0')
            return 'd';
        if (conversion == 'd' && length == 'l')
            return 'l';
        if (conversion == 'u' && length == 'z')
            return 'z';
        return '?';
    }
    return '\0';
}

constexpr bool SameConversions(const char* a, const char* b)
{
    for (;;) {
        const char x = NextConversion(a), y = NextConversion(b);
        if (x != y || x == '?')
            return false;
        if (x == '\0')
            return true;
    }
}

constexpr bool ConversionsAre(const char* format, const char* kinds)
{
    for (;; ++kinds) {
        const char x = NextConversion(format);
        if (x != *kinds || x == '?')
            return false;
        if (x == '\0')
            return true;
    }
}

template <class T>
constexpr char KindOf()
{
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*> || std::is_same_v<D, std::string>)
        return 's';
    else if constexpr (std::is_same_v<D, int>)
        return 'd';
    else if constexpr (std::is_same_v<D, long>)
        return 'l';
    else if constexpr (std::is_same_v<D, size_t>)
        return 'z';
    else
        return '?';
}

template <class T>
T Pass(T value)
{
    return value;
}
inline const char* Pass(const std::string& text)
{
    return text.c_str();
}

}  // namespace gk13_messages

#include "tools/common/Gk13MessageTable.h"

// See the opening comment's second point.
template <int MSG, class... Args>
std::string Gk13Text(const Args&... args)
{
    static_assert(MSG >= 0 && MSG < GK13_MSG_COUNT, "no such message");
    constexpr char kinds[] = {gk13_messages::KindOf<Args>()..., '\0'};
    static_assert(gk13_messages::ConversionsAre(GK13_MESSAGES[MSG].pszEnglish, kinds),
                  "the values do not fit this message's text");
    return Gk13FormatMessage(MSG, gk13_messages::Pass(args)...);
}
