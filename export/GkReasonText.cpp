// The library's reasons in Japanese; see GkReasonText.h. Patterns are tried
// in table order: the specific ones before the general.
#include "export/GkReasonText.h"

#include <vector>

#include "binding/SjisText.h"

namespace {

// clang-format off
const StGKTEXTPATTERN kReasons[] = {  // the Japanese in Shift-JIS
    // Opening and creating the ledger store.
    {"the file does not exist", "ファイルがありません"},
    {"the path is a folder, not a ledger store file", "パスはフォルダで、台帳ファイルではありません"},
    {"the path is not a regular file (a device, pipe or socket), not a ledger store file",
     "パスは通常のファイルではなく（デバイス、パイプまたはソケット）、台帳ファイルではありません"},
    {"the file cannot be opened ({r}: {})", "ファイルを開けません（{1}：{2}）"},
    {"the file cannot be opened ({r})", "ファイルを開けません（{1}）"},
    {"the file cannot be read as a ledger store ({r})", "ファイルを台帳として読み込めません（{1}）"},
    {"the file is not a ledger store", "ファイルは台帳ファイルではありません"},
    {"the store has schema version {}, newer than this program's version {}",
     "台帳の形式のバージョン {1} は、このプログラムのバージョン {2} より新しいものです"},
    {"the store has no schema", "台帳に形式の情報がありません"},
    {"the store is damaged ({r})", "台帳が壊れています（{1}）"},
    {"the file already exists", "ファイルがすでにあります"},
    {"the path cannot be examined", "パスを調べられません"},
    {"its folder cannot be created", "フォルダを作成できません"},
    {"the file cannot be created ({r})", "ファイルを作成できません（{1}）"},
    {"{}: the store is busy: another program is reading it ({r})", "{1}：ほかのプログラムが台帳を読み込み中です（{2}）"},
    {"{}: the store is busy: another program is writing to it ({r})", "{1}：ほかのプログラムが台帳に書き込み中です（{2}）"},
    {"{}: the store is damaged ({r})", "{1}：台帳が壊れています（{2}）"},
    {"{}: the store cannot be written ({r})", "{1}：台帳に書き込めません（{2}）"},
    {"{}: the store cannot be read ({r})", "{1}：台帳を読み込めません（{2}）"},
    {"the file is read-only", "ファイルが読み取り専用です"},
    {"no store is open", "台帳が開かれていません"},
    {"no ledger store is open", "台帳が開かれていません"},
    // SQLite's messages.
    {"database is locked", "データベースがロックされています"},
    {"database table is locked", "データベースの表がロックされています"},
    {"database disk image is malformed", "データベースのディスクイメージが壊れています"},
    {"file is not a database", "データベースのファイルではありません"},
    {"unable to open database file", "データベースのファイルを開けません"},
    {"disk I/O error", "ディスクの入出力エラーです"},
    {"attempt to write a readonly database", "読み取り専用のデータベースに書き込もうとしました"},
    {"database or disk is full", "データベースまたはディスクがいっぱいです"},
    {"out of memory", "メモリが足りません"},
    {"unknown error", "不明なエラーです"},
    // Users, selections and data sets.
    {"no such user", "ユーザーがありません"},
    {"no user is current", "現在のユーザーが決まっていません"},
    {"no user with a selected data set", "データを選択しているユーザーがいません"},
    {"no data set number {}", "データ番号 {1} のデータがありません"},
    {"no data set {}", "データ {1} がありません"},
    {"the store holds no data set {}", "台帳にデータ {1} がありません"},
    {"the data ID is missing or too long", "データIDがないか、長すぎます"},
    {"the data ID is no Shift-JIS text", "データIDを Shift-JIS で表せません"},
    {"the current user cannot be read: {r}", "現在のユーザーを読み込めません：{1}"},
    {"the user's selection cannot be read: {r}", "ユーザーの選択を読み込めません：{1}"},
    {"the selected data set cannot be read: {r}", "選択されているデータを読み込めません：{1}"},
    {"the data sets after the first {} cannot be read: {r}", "{1} 件目より後のデータを読み込めません：{2}"},
    {"the data sets cannot be read: {r}", "データの一覧を読み込めません：{1}"},
    {"the ledger store could not be opened for this data set: {r}", "このデータのために台帳を開けませんでした：{1}"},
    {"the accounting system refused the link", "会計システムとの連携が拒否されました"},
    // The walk over assets, sub-items and asset types.
    {"the assets of data set {} cannot be read: {r}", "データ {1} の資産を読み込めません：{2}"},
    {"the assets of data set {} cannot be read", "データ {1} の資産を読み込めません"},
    {"the asset types of data set {} cannot be read: {r}", "データ {1} の資産種類を読み込めません：{2}"},
    {"the asset types of data set {} cannot be read", "データ {1} の資産種類を読み込めません"},
    {"the assets ended after {} of {}", "資産が {2} 件中 {1} 件で終わっています"},
    {"the asset at index {} of {} cannot be read: {r}", "{2} 件の資産のうち、インデックス {1} の資産を読み込めません：{3}"},
    {"the asset at index {} of {} cannot be read", "{2} 件の資産のうち、インデックス {1} の資産を読み込めません"},
    {"the sub-item at index {} of {} is missing", "{2} 件の内訳のうち、インデックス {1} の内訳がありません"},
    {"the sub-item at index {} of {} cannot be read: {r}", "{2} 件の内訳のうち、インデックス {1} の内訳を読み込めません：{3}"},
    {"the sub-items of asset {} cannot be read: {r}", "資産 {1} の内訳を読み込めません：{2}"},
    {"the sub-items of the asset of row {} cannot be read: {r}", "行 {1} の資産の内訳を読み込めません：{2}"},
    {"the sub-items cannot be read: {r}", "内訳を読み込めません：{1}"},
    {"the sub-items' asset cannot be read: {r}", "内訳の資産を読み込めません：{1}"},
    {"no memory for the asset types", "資産種類のためのメモリが足りません"},
    // A stored value that does not fit its field: the row, the field, the value.
    // Each row's name is spelt out with its field: a name alone ("asset 17")
    // would also match the start of a text it does not name.
    {"asset {}, sub-item {}, field {}: {r}", "資産 {1} の内訳 {2} の項目 {3} の{4}"},
    {"the asset of row {}, sub-item {}, field {}: {r}", "行 {1} の資産の内訳 {2} の項目 {3} の{4}"},
    {"asset type {}, field {}: {r}", "資産種類 {1} の項目 {2} の{3}"},
    {"data set {}, field {}: {r}", "データ {1} の項目 {2} の{3}"},
    {"asset {}, field {}: {r}", "資産 {1} の項目 {2} の{3}"},
    {"no value (NULL)", "値がありません（NULL）"},
    {"'{}' is not a whole number", "値 '{1}' は整数ではありません"},
    {"'{}' is not a date", "値 '{1}' は日付ではありません"},
    {"a blob of {} bytes is not a whole number", "値は {1} バイトのバイナリで、整数ではありません"},
    {"a blob of {} bytes is not a date", "値は {1} バイトのバイナリで、日付ではありません"},
    {"{} is not a whole number", "値 {1} は整数ではありません"},
    {"{} is not a date", "値 {1} は日付ではありません"},
    {"{} is not 0 or 1", "値 {1} は 0 でも 1 でもありません"},
    {"{} is out of range ({} to {})", "値 {1} は範囲（{2}～{3}）の外です"},
    {"text holds a NUL character", "値に NUL 文字が含まれています"},
    {"text is not valid UTF-8", "値が正しい UTF-8 ではありません"},
    {"a character has no Shift-JIS form ({})", "値に Shift-JIS で表せない文字があります（{1}）"},
    // An imported text counts its Shift-JIS bytes; these come before the
    // stored value's form, which would take "text is ..." for its number.
    {"text is more than {} Shift-JIS bytes, at most {} fit",
     "値が Shift-JIS で {1} バイトを超えていて、{2} バイトまでしか入りません"},
    {"text is {} Shift-JIS bytes, at most {} fit", "値が Shift-JIS で {1} バイトあり、{2} バイトまでしか入りません"},
    {"{} bytes, at most {} fit", "値が {1} バイトで、{2} バイトまでしか入りません"},
    // A value given for a field (an import, the ledger tool's options).
    {"malformed number", "数値の形が正しくありません"},
    {"a whole number is required", "整数を指定してください"},
    {"number out of range", "数値が範囲の外です"},
    {"value out of range", "値が範囲の外です"},
    {"more than {} decimals", "小数点以下が {1} 桁を超えています"},
    {"not a date yyyymmdd", "日付（yyyymmdd）ではありません"},
    {"value is more than {} bytes long", "値が {1} バイトを超えています"},
    {"text cannot be represented in Shift-JIS", "Shift-JIS で表せない文字があります"},
};
// clang-format on

struct StCapture {
    // The text taken by one place of the English pattern; captures are kept in pattern order, so
    // Fill's {1} is the first place.
    std::string text;
    bool reason;  // {r}: rendered in turn
};

// Whether text[at..] matches pattern[p..], filling captures.
bool Digits(const std::string& text, size_t from, size_t to)
{
    // True when text[from, to) is all decimal digits, with a '-' allowed only as its first byte.
    for (size_t i = from; i < to; ++i) {
        if (!(text[i] >= '0' && text[i] <= '9') && !(i == from && text[i] == '-'))
            return false;
    }
    return true;
}

// Matches the English pattern against text from at, recursively. A literal byte must equal the
// text's byte exactly, case included. "{}" takes any run, "{r}" takes any run marked for
// translation, and "{n}" takes only digits. An exhausted pattern matches only at the text's end,
// so the whole text must be used.
bool Match(const char* pattern, const std::string& text, size_t at, std::vector<StCapture>* captures)
{
    if (*pattern == '\0')
        return at == text.size();
    if (pattern[0] == '{') {
        const bool reason = pattern[1] == 'r';
        const bool number = pattern[1] == 'n';
        // Any '{' in a pattern starts a place: "{}" is 2 bytes long, while "{r}" and "{n}" are 3.
        const char* rest = pattern + (reason || number ? 3 : 2);
        // A place holds at least one character; the shortest that lets the
        // rest match is taken.
        for (size_t end = at + 1; end <= text.size(); ++end) {
            // The capture grows one byte at a time, so once a non-digit is inside it, every longer
            // capture holds it too, and the search can stop.
            if (number && !Digits(text, at, end))
                return false;
            // Pushed before recursing so that later places are captured after it. Popped after a
            // failed try so that the list holds only the current attempt's captures. For "no data
            // set {}" against "no data set 17", "1" fails because text remains after it, and "17"
            // matches.
            captures->push_back({text.substr(at, end - at), reason});
            if (Match(rest, text, end, captures))
                return true;
            captures->pop_back();
        }
        return false;
    }
    return at < text.size() && text[at] == *pattern && Match(pattern + 1, text, at + 1, captures);
}

// What a nested Render needs besides the text, passed down so that a reason inside a reason uses
// the same table, conversion and fallback.
struct StRendering {
    const StGKTEXTPATTERN* table;
    size_t count;
    bool utf8;  // the Japanese words from Shift-JIS to UTF-8
    // Called on text that no pattern matches; when null, the text is returned as it is.
    std::string (*fallback)(const std::string&);
};

std::string Render(const StRendering& r, const std::string& text, int depth);

// A Japanese text with its places filled.
std::string Fill(const StRendering& r, const char* japanese, const std::vector<StCapture>& captures, int depth)
{
    // The words between places are collected and converted as one run, so no Shift-JIS character
    // is split at a place. Plain captures are appended without conversion.
    std::string out, words;
    auto flushWords = [&]() {
        std::string converted;
        // When UTF-8 is asked for but the conversion fails, the Shift-JIS words are kept.
        out += r.utf8 && SjisToUtf8(words, &converted) ? converted : words;
        words.clear();
    };
    for (const char* c = japanese; *c != '\0'; ++c) {
        // The digit indexes captures directly, so each {N} in a row's Japanese needs at least N
        // places in that row's English.
        if (*c == '{' && c[1] >= '1' && c[1] <= '9' && c[2] == '}') {
            flushWords();
            const StCapture& capture = captures[static_cast<size_t>(c[1] - '1')];
            // A {r} capture is rendered again at depth + 1. So "the store is damaged (disk I/O
            // error)" gives "台帳が壊れています（ディスクの入出力エラーです）".
            out += capture.reason ? Render(r, capture.text, depth + 1) : capture.text;
            // This leaves c on '}', and the loop's ++c steps past it.
            c += 2;
        } else {
            words += *c;
        }
    }
    flushWords();
    return out;
}

std::string Render(const StRendering& r, const std::string& text, int depth)
{
    // Nesting stops past depth 8: a reason nested deeper is returned as it came.
    if (depth > 8)
        return text;
    // The first matching row wins, so table order decides between patterns that would both match.
    // Each row starts from an empty capture list.
    for (size_t i = 0; i < r.count; ++i) {
        std::vector<StCapture> captures;
        if (Match(r.table[i].pszEnglish, text, 0, &captures))
            return Fill(r, r.table[i].pszJapanese, captures, depth);
    }
    return r.fallback ? r.fallback(text) : text;
}

}  // namespace

std::string GkRenderPatterns(const StGKTEXTPATTERN* table, size_t count, const std::string& text, bool sjisToUtf8,
                             std::string (*fallback)(const std::string&))
{
    // Starts at depth 0; sjisToUtf8 decides whether the Japanese words come out in Shift-JIS or
    // UTF-8.
    return Render({table, count, sjisToUtf8, fallback}, text, 0);
}

std::string GkReasonText(const std::string& reason)
{
    // The count comes from sizeof, so a row added to kReasons is searched with no other change.
    return GkRenderPatterns(kReasons, sizeof kReasons / sizeof kReasons[0], reason);
}

std::string GkReasonTextUtf8(const std::string& reason)
{
    // The same table with its Japanese words converted to UTF-8; text captured from the English is
    // passed through without conversion.
    return GkRenderPatterns(kReasons, sizeof kReasons / sizeof kReasons[0], reason, true);
}
