// The kinds of error-log entry: for each its severity, a short English label
// for summaries, and its text. Each text opens with a line feed and the kind
// (＜ERROR＞ or ＜WARNING＞) on a line of its own and separates its lines with
// bare line feeds; the log adds CR LF after the whole entry.
//
// Placeholders are printf conversions (%s and %d only; see GkLogEntryTakes). Where the entry shows an 8-character row
// code, the code always has its 8 characters, so a plain %s shows it as a
// zero-filled %08s would. A regular asset's row code is its asset code; a
// lump-sum sub-item's is the asset code and its sub-number.
#pragma once

#include <type_traits>

enum GkLogEntry {
    GK_LOG_CODE_TOO_LONG,         // asset code longer than 6 bytes
    GK_LOG_CODE_NOT_ALNUM,        // asset code not half-width letters and digits
    GK_LOG_CODE_TAKEN,            // asset code written before
    GK_LOG_TYPE_CODE_TOO_LONG,    // asset type code of more than 2 digits
    GK_LOG_NAME_CUT,              // asset name cut to its column
    GK_LOG_QUANTITY_TOO_LARGE,    // quantity beyond the column's digits
    GK_LOG_AMOUNT_TOO_LARGE,      // amount beyond the column's digits
    GK_LOG_MEMO_CUT,              // memo cut to its two lines
    GK_LOG_TOO_MANY_SUB_ITEMS,    // sub-items beyond the 99th are not written
    GK_LOG_ROW_CODE_TOO_LONG,     // asset code and sub-number longer than 8 bytes
    GK_LOG_ROW_CODE_NOT_ALNUM,    // sub-item's row code not half-width letters and digits
    GK_LOG_ROW_CODE_TAKEN,        // sub-item's row code written before
    GK_LOG_ROW_CODE_HOLDS_TAKEN,  // sub-item's row code starts with an asset code written before
    GK_LOG_SUB_ITEM_NAME_CUT,     // sub-item name cut to its column
    GK_LOG_SEPARATOR,             // comma, CR or LF replaced in a text value
    GK_LOG_KIND_COUNT
};

struct StGKLOGKIND {
    int nEntry;             // its GkLogEntry: the table is in that order
    bool bError;            // ＜ERROR＞, else ＜WARNING＞
    const char* pszLabel;   // how a summary names the kind: short, stable English
    const char* pszFormat;  // the entry's text
};

inline constexpr StGKLOGKIND GK_LOG_KINDS[GK_LOG_KIND_COUNT] = {
    {GK_LOG_CODE_TOO_LONG, false, "asset code too long",
     "\n＜WARNING＞\n資産コード｢%s｣は、連携可能最大桁数をオーバーしています。\nデータが、正しく連携されない可能性があります。"},
    {GK_LOG_CODE_NOT_ALNUM, true, "asset code not alphanumeric",
     "\n＜ERROR＞\n資産コード｢%s｣には、半角英数以外の文字が使用されています。"},
    {GK_LOG_CODE_TAKEN, true, "asset code taken",
     "\n＜ERROR＞\n資産コード｢%s｣は、他の資産コードと重複してしまいます。"},
    {GK_LOG_TYPE_CODE_TOO_LONG, false, "type code too long",
     "\n＜WARNING＞\n資産種類コード｢%d｣は、連携可能最大桁数をオーバーしています。\nデータが、正しく連携されない可能性があります。"},
    {GK_LOG_NAME_CUT, false, "asset name cut",
     "\n＜WARNING＞\n資産名称｢%s｣は、\n連携可能最大文字数をオーバーしています。\n超過した文字は、自動的に切り捨てられます。"},
    // The quantity comes as a text with two decimals (GkFixed2Text,
    // GkHundredthsText) rather than as a double, whose printf digits differ
    // between the run-times.
    {GK_LOG_QUANTITY_TOO_LARGE, false, "quantity too large",
     "\n＜WARNING＞\n数量｢%s｣は、連携可能最大桁数をオーバーしています。\n減価償却データが、正しく連携されない可能性があります。"},
    {GK_LOG_AMOUNT_TOO_LARGE, true, "amount too large",
     "\n＜ERROR＞\n金額｢%s｣は、連携可能最大桁数をオーバーしています。"},
    {GK_LOG_MEMO_CUT, false, "memo cut",
     "\n＜WARNING＞\nメモ欄｢%s｣は、\n連携可能最大文字数をオーバーしています。\n超過した文字は、自動的に切り捨てられます。"},
    {GK_LOG_TOO_MANY_SUB_ITEMS, false, "sub-items beyond 99",
     "\n＜WARNING＞\n連携可能な最大内訳件数は99件です。\n100件目から後の内訳は出力されません。"},
    {GK_LOG_ROW_CODE_TOO_LONG, false, "row code too long",
     "\n＜WARNING＞\n資産コード+内訳付番｢%s%s｣は、連携可能最大桁数をオーバーしています。\nデータが、正しく連携されない可能性があります。"},
    {GK_LOG_ROW_CODE_NOT_ALNUM, true, "row code not alphanumeric",
     "\n＜ERROR＞\n資産コード｢%s｣には、半角英数以外の文字が使用されています。"},
    {GK_LOG_ROW_CODE_TAKEN, true, "row code taken",
     "\n＜ERROR＞\n資産コード｢%s｣と内訳付番｢%s｣から構成される\n資産・内訳コード｢%s｣は、\n他の資産･内訳コードと重複しています。"},
    {GK_LOG_ROW_CODE_HOLDS_TAKEN, true, "row code holds a taken code",
     "\n＜ERROR＞\n資産コード+内訳付番｢%s｣は、\n資産コード｢%s｣が他の資産コードと重複してしまいます。"},
    {GK_LOG_SUB_ITEM_NAME_CUT, false, "sub-item name cut",
     "\n＜WARNING＞\n内訳名称｢%s｣は、\n連携可能最大文字数をオーバーしています。\n超過した文字は、自動的に切り捨てられます。"},
    // The row's code (or asset-type code) and the field.
    {GK_LOG_SEPARATOR, false, "separator",
     "\n＜WARNING＞\n%s｢%s｣の%sに、カンマまたは改行が含まれています。\nカンマは全角の｢，｣に、改行は空白に置き換えて連携します。"},
};

// The arguments of an entry are checked against its text when the program is
// built: each %s takes a text (char*), each %d an int, in order, and nothing
// else. GkLogArgsMatch compares a format's conversions with a list of kinds
// ('s', 'd'); GkLogArgKind gives the kind of an argument type ('?' for any
// other type, which matches no conversion).
constexpr bool GkLogArgsMatch(const char* format, const char* kinds)
{
    for (; *format != '\0'; ++format) {
        if (*format != '%')
            continue;
        ++format;
        if (*format == '%')
            continue;
        if (*kinds == '\0' || *format != *kinds)
            return false;
        ++kinds;
    }
    return *kinds == '\0';
}

template <class T>
constexpr char GkLogArgKind()
{
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
        return 's';
    else if constexpr (std::is_same_v<D, int>)
        return 'd';
    else
        return '?';
}

template <int Entry, class... Args>
constexpr bool GkLogEntryTakes()
{
    constexpr char kinds[] = {GkLogArgKind<Args>()..., '\0'};
    return GkLogArgsMatch(GK_LOG_KINDS[Entry].pszFormat, kinds);
}

// True for the entries of kind ERROR, false for WARNING.
inline bool GkLogEntryIsError(int entry)
{
    return GK_LOG_KINDS[entry].bError;
}

namespace gk_messages_check {

constexpr bool StartsWith(const char* text, const char* prefix)
{
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (*text != *prefix)
            return false;
    }
    return true;
}

// Each kind sits at its own index, and its severity is the one its text shows.
constexpr bool KindsAreSound()
{
    for (int e = 0; e < GK_LOG_KIND_COUNT; ++e) {
        const StGKLOGKIND& k = GK_LOG_KINDS[e];
        if (k.nEntry != e || !StartsWith(k.pszFormat, k.bError ? "\n＜ERROR＞\n" : "\n＜WARNING＞\n"))
            return false;
    }
    return true;
}

// A summary lists "label count" pairs after one another, so no label may
// appear inside another from one of its words on ("code taken" would hide in
// "row code taken").
constexpr bool LabelsAreDistinct()
{
    for (int a = 0; a < GK_LOG_KIND_COUNT; ++a) {
        for (int b = 0; b < GK_LOG_KIND_COUNT; ++b) {
            const char* outer = GK_LOG_KINDS[a].pszLabel;
            for (const char* at = outer; *at != '\0'; ++at) {
                const bool wordStart = at == outer || at[-1] == ' ';
                if (wordStart && (a != b || at != outer) && StartsWith(at, GK_LOG_KINDS[b].pszLabel))
                    return false;
            }
        }
    }
    return true;
}

}  // namespace gk_messages_check

static_assert(gk_messages_check::KindsAreSound(), "log kinds in enum order, severity as their texts show");
static_assert(gk_messages_check::LabelsAreDistinct(), "a summary tells every label apart");
