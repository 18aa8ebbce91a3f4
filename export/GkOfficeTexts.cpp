/*
 * Turns the office window's codes into Japanese text: row states, refusal and failure reasons,
 * root checks, run summaries, log entries and reconcile findings. Each code is looked up in a
 * fixed table, and any detail is joined around the table's words. GkOfficeRowStateText starts from
 * GkOfficeStateText and then, by state, adds GkOfficeWhyText, GkOfficeRenamedText or
 * GkOfficeFailureText after a colon. Library reasons pass through GkReasonText. Every number is
 * written by the local Digits. A code with no table row answers "不明", except in GkOfficeRootText,
 * which answers an empty string.
 */
#include "export/GkOfficeTexts.h"

#include "export/GkReasonText.h"

namespace {

// Builds the digits from the last one forward, working on the unsigned magnitude so that even the
// most negative long long converts: 0ULL minus its cast gives 9223372036854775808. For -42 the
// magnitude is 42, the loop gives "42", and the sign makes "-42".
std::string Digits(long long value)
{
    bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    std::string text;
    // A do-while so that zero still yields "0": the body runs once before the test.
    do {
        text.insert(text.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return negative ? "-" + text : text;
}

struct StStateText {
    int nState;
    const char* pszText;
};

// A row with entries is said by its counts (EntriesText); a refused or failed
// one gets its reason after the colon (GkOfficeRowStateText).
const StStateText kStates[] = {
    {GK_OFFICE_WAITING, "待機中"},
    {GK_OFFICE_RUNNING, "実行中"},
    {GK_OFFICE_CLEAN, "正常"},
    {GK_OFFICE_ENTRIES, "ログあり"},
    {GK_OFFICE_FAILED, "失敗"},
    {GK_OFFICE_REFUSED, "失敗"},
    {GK_OFFICE_SKIPPED, "スキップ (過年度実績)"},
    {GK_OFFICE_NOT_FOUND, "失敗"},
    {GK_OFFICE_NOT_CHOSEN, ""},
    {GK_OFFICE_CANCELLED, "中止"},
};
// The table must hold exactly GK_OFFICE_STATES rows, so adding a state without a text fails to
// compile; the assert counts rows only and does not check that each state value appears once.
static_assert(sizeof kStates / sizeof kStates[0] == GK_OFFICE_STATES, "one text per state");

// How a reason's detail joins the words around it: none, the refused
// character, a text copied as it is (an ID, a path), or the library's reason,
// which is English and is said in Japanese.
enum { DETAIL_NONE, DETAIL_CHAR, DETAIL_TEXT, DETAIL_REASON };

// A reason's text is pszBefore, then the detail chosen by nDetail, then pszAfter, so the detail is
// concatenated rather than searched for inside the Shift-JIS words.
struct StWhyText {
    int nWhy;
    const char* pszBefore;
    int nDetail;
    const char* pszAfter;
};

// Rows with DETAIL_NONE ignore the character and the detail passed in. The GK_OFFICE_WHY_RENAMED
// row here shows only the folder's old name; a failed row with that reason is said by
// GkOfficeRenamedText instead, with both names.
const StWhyText kWhys[] = {
    {GK_OFFICE_WHY_UNREADABLE, "データを読み込めません: ", DETAIL_REASON, ""},
    {GK_OFFICE_WHY_EMPTY_ID, "データIDが空のため、フォルダ名にできません", DETAIL_NONE, ""},
    {GK_OFFICE_WHY_CONTROL_CHAR, "データIDに制御文字があり、フォルダ名にできません", DETAIL_NONE, ""},
    {GK_OFFICE_WHY_BAD_CHAR, "データIDの文字「", DETAIL_CHAR, "」はフォルダ名に使えません"},
    {GK_OFFICE_WHY_TRAILING, "データIDの末尾のピリオドまたは空白はフォルダ名に使えません", DETAIL_NONE, ""},
    {GK_OFFICE_WHY_DEVICE, "データIDがWindowsのデバイス名のため、フォルダ名にできません", DETAIL_NONE, ""},
    {GK_OFFICE_WHY_CASE_TWIN, "データID ", DETAIL_TEXT, " と大文字・小文字だけが違い、同じフォルダになります"},
    {GK_OFFICE_WHY_FOLDER, "フォルダを作成できません: ", DETAIL_TEXT, ""},
    {GK_OFFICE_WHY_NOT_IN_STORE, "台帳にないデータIDです", DETAIL_NONE, ""},
    {GK_OFFICE_WHY_NO_CONNECTION, "台帳に接続できません: ", DETAIL_REASON, ""},
    {GK_OFFICE_WHY_RENAMED, "顧問先名が変わっています（フォルダの出力「", DETAIL_TEXT, "」）"},
};

struct StFailureText {
    int nFailure;
    const char* pszText;
};

// Plain texts per GK_FAILURE value, used when no kDetailedFailures row matches both the failure
// and the file's nDetail.
const StFailureText kFailures[] = {
    {GK_FAILURE_PATH, "パスが260バイトを超えます"},
    {GK_FAILURE_OPEN, "ファイルを作成できません"},
    {GK_FAILURE_WRITE, "ファイルに書き込めません"},
    {GK_FAILURE_CLOSE, "ファイルを閉じられません"},
    {GK_FAILURE_NOT_FILE, "ファイル名のフォルダまたはデバイスがあります"},
    {GK_FAILURE_SAME, "出力先が台帳またはほかの出力ファイルと同じです"},
    {GK_FAILURE_BUSY, "同じフォルダへの出力がほかで実行中です"},
    {GK_FAILURE_INSTALL, "ファイルを置き換えられません"},
    {GK_FAILURE_LOCK, "フォルダをロックできません"},
    {GK_FAILURE_LINK, "ファイル名がショートカット（シンボリックリンク）です"},
    {GK_FAILURE_OTHER_COMPANY, "フォルダに別の顧問先のデータがあります"},
    {GK_FAILURE_NO_FOLDER, "フォルダにファイルを作成できません"},
};

// Failures whose detail changes what the user must know: an earlier file is
// not where it belongs, or another user's or a killed run's files hold the
// folder.
const struct {
    // nDetail is compared with the failed file's own nDetail. GK_FAILURE_LOCK therefore gets its
    // own text for GK_STAGE_LOCK_USER and for GK_STAGE_UNSETTLED, and the plain kFailures text for
    // any other detail.
    int nFailure;
    int nDetail;
    const char* pszText;
} kDetailedFailures[] = {
    {GK_FAILURE_INSTALL, GK_INSTALL_MIXED, "ファイルを置き換えられず、以前のファイルの一部を別の名前で残しています"},
    {GK_FAILURE_LOCK, GK_STAGE_LOCK_USER, "途中で終わったほかのユーザーの出力がフォルダにあります"},
    {GK_FAILURE_LOCK, GK_STAGE_UNSETTLED, "途中で終わった出力のファイルを元に戻せません"},
};

// Returned for a code with no table row, so an unexpected value still fills its cell.
const char kUnknown[] = "不明";

// Errors 2 and warnings 3 give "エラー 2 件、警告 3 件"; errors 0 and warnings 1 give "警告 1 件", since the
// separator is added only after an error part. Zero or negative counts are left out.
std::string EntriesText(long errors, long warnings)
{
    std::string text;
    if (errors > 0)
        text = "エラー " + Digits(errors) + " 件";
    if (warnings > 0)
        text += (text.empty() ? "" : "、") + std::string("警告 ") + Digits(warnings) + " 件";
    // Entries of other kinds only (notes): the log still has to be read.
    return text.empty() ? "ログあり" : text;
}

}  // namespace

// GK_OFFICE_ENTRIES is handled before the table so that its counts replace the table's generic
// "ログあり". Every other state is its kStates text, which is empty for GK_OFFICE_NOT_CHOSEN.
std::string GkOfficeStateText(int state, long errors, long warnings)
{
    if (state == GK_OFFICE_ENTRIES)
        return EntriesText(errors, warnings);
    for (const StStateText& entry : kStates) {
        if (entry.nState == state)
            return entry.pszText;
    }
    return kUnknown;
}

// Finds why's row and joins its detail. DETAIL_CHAR appends the one badChar byte, DETAIL_TEXT
// appends detail as given, and DETAIL_REASON appends detail translated by GkReasonText. For
// example, GK_OFFICE_WHY_BAD_CHAR with '*' gives "データIDの文字「*」はフォルダ名に使えません".
std::string GkOfficeWhyText(int why, char badChar, const std::string& detail)
{
    for (const StWhyText& entry : kWhys) {
        if (entry.nWhy != why)
            continue;
        std::string text = entry.pszBefore;
        if (entry.nDetail == DETAIL_CHAR)
            text += badChar;
        else if (entry.nDetail == DETAIL_TEXT)
            text += detail;
        else if (entry.nDetail == DETAIL_REASON)
            text += GkReasonText(detail);
        return text + entry.pszAfter;
    }
    return kUnknown;
}

// A ledger store failure outranks the file failures. Among the files, the first with a failure
// decides the text, and its detailed text is tried before the plain one. A missing depreciation
// rule is named only when neither the store nor any file failed.
std::string GkOfficeFailureText(const StGKRUNRESULT& run)
{
    if (run.store.bFailed) {
        // Without a reason, the library call that failed is named as it is.
        std::string reason = run.store.strReason.empty() ? run.store.strCall : GkReasonText(run.store.strReason);
        // When both strReason and strCall are empty, the words stand alone, without a colon.
        return "台帳を読み込めません" + (reason.empty() ? std::string() : ": " + reason);
    }
    // This order (data, log, then asset-type file) decides which failure is reported when several
    // files failed.
    static const short kinds[] = {GK_FILE_DATA, GK_FILE_LOG, GK_FILE_SSC};
    for (short kind : kinds) {
        int failure = run.files[kind].nFailure;
        if (failure == GK_FAILURE_NONE)
            continue;
        for (const auto& entry : kDetailedFailures) {
            if (entry.nFailure == failure && entry.nDetail == run.files[kind].nDetail)
                return entry.pszText;
        }
        for (const StFailureText& entry : kFailures) {
            if (entry.nFailure == failure)
                return entry.pszText;
        }
        // A failure code absent from both tables still ends the scan: the files after it are not
        // looked at.
        return kUnknown;
    }
    if (run.bRuleMissing)
        return "減価償却データを読み込めません";
    return kUnknown;
}

// A refused or not-found row always gets its why text after a colon. A failed row gets the first
// that applies: the rename text, the run's failure text when Failure() gives one, or its why text.
// Every other state, GK_OFFICE_ENTRIES with its counts included, is the state text alone.
std::string GkOfficeRowStateText(const StGKOFFICEROW& row)
{
    std::string text = GkOfficeStateText(row.nState, row.lErrors, row.lWarnings);
    switch (row.nState) {
    case GK_OFFICE_REFUSED:
    case GK_OFFICE_NOT_FOUND:
        return text + ": " + GkOfficeWhyText(row.nWhy, row.cBadChar, row.Detail());
    case GK_OFFICE_FAILED:
        // Checked before the run's failure so that a renamed client is reported with both names.
        if (row.nWhy == GK_OFFICE_WHY_RENAMED)
            return text + ": " + GkOfficeRenamedText(row.Detail(), row.Company());
        if (row.Failure())
            return text + ": " + GkOfficeFailureText(*row.Failure());
        if (row.nWhy != GK_OFFICE_WHY_NONE)
            return text + ": " + GkOfficeWhyText(row.nWhy, row.cBadChar, row.Detail());
        return text;
    default:
        return text;
    }
}

std::string GkOfficeRenamedText(const std::string& oldName, const std::string& newName)
{
    return "顧問先名が変わっています（フォルダの出力「" + oldName + "」、台帳「" + newName + "」）";
}

// Each value is a yyyymmdd number. For 12340506 the year is 12340506 / 10000 = 1234, the month
// 12340506 % 10000 / 100 = 5 and the day 6, written "1234/05/06". Month and day get one leading
// zero below 10; the year gets none.
std::string GkOfficePeriodText(long start, long end)
{
    auto date = [](long d) {
        std::string month = Digits(d % 10000 / 100), day = Digits(d % 100);
        return Digits(d / 10000) + "/" + (month.size() < 2 ? "0" : "") + month + "/" + (day.size() < 2 ? "0" : "") +
               day;
    };
    return date(start) + "～" + date(end);
}

const char* GkOfficeClientKindText(int clientKind)
{
    // Codes 0 and 1 read 法人 and 3 and 4 read 個人; 2 and any other value read 不明.
    switch (clientKind) {
    case 0:
    case 1:
        return "法人";
    case 3:
    case 4:
        return "個人";
    default:
        return kUnknown;
    }
}

// The four outcome counts are written even when zero; cancelled appears only when above zero. The
// row, error and warning counts follow after a full-width space.
std::string GkOfficeSummaryText(const StGKOFFICESUMMARY& summary, bool checkOnly)
{
    std::string text = checkOnly ? "点検結果: " : "出力結果: ";
    text += "正常 " + Digits(summary.lClean) + " 件、ログあり " + Digits(summary.lEntries) + " 件、失敗 " +
            Digits(summary.lFailed) + " 件、スキップ " + Digits(summary.lSkipped) + " 件";
    if (summary.lCancelled > 0)
        text += "、中止 " + Digits(summary.lCancelled) + " 件";
    text += "　行数 " + Digits(summary.lRows) + "、エラー " + Digits(summary.lErrors) + "、警告 " +
            Digits(summary.lWarnings);
    return text;
}

// An entry whose data line is 0 or below is its text alone. Otherwise the place goes on a second
// line after CR LF, indented by a full-width space, and the sub-number is added only when it is
// non-empty.
std::string GkOfficeEntryText(const StGKOFFICEENTRY& entry)
{
    if (entry.lDataLine <= 0)
        return entry.strText;
    std::string place = "資産コード " + entry.strAssetCode;
    if (!entry.strSubNumber.empty())
        place += " 内訳付番 " + entry.strSubNumber;
    return entry.strText + "\r\n　（" + place + "、償却資産データの " + Digits(entry.lDataLine) + " 行目）";
}

std::string GkOfficeFindingLine(const std::string& file, const StGKOFFICEFINDING& finding)
{
    std::string text = file;
    if (finding.lLine > 0) {
        text += ":" + Digits(finding.lLine);
        if (finding.lColumn > 0)
            text += ":" + Digits(finding.lColumn);
    }
    if (!finding.strTitle.empty())
        text += " (" + finding.strTitle + ")";
    return text + ": " + finding.strText;
}

// Every line, the no-findings line included, ends in CR LF, so the texts of several files can be
// joined as they are.
std::string GkOfficeFindingsText(const std::string& file, const std::vector<StGKOFFICEFINDING>& findings)
{
    if (findings.empty())
        return file + ": 問題はありません\r\n";
    std::string text;
    for (const StGKOFFICEFINDING& finding : findings)
        text += GkOfficeFindingLine(file, finding) + "\r\n";
    return text;
}

namespace {

// Why a root was refused: the words before and after the detail (the limit,
// the character or the level), then the root itself below an empty line.
struct StRootText {
    int nFault;  // a GkRootFault
    const char* pszBefore;
    const char* pszAfter;
};
// GK_ROOT_BAD_CHAR's words go around the refused character, GK_ROOT_TRAILING's around the
// offending level, and GK_ROOT_TOO_LONG's around the byte limit. The other faults take no detail.
const StRootText kRootTexts[] = {
    {GK_ROOT_EMPTY, "出力先フォルダを入力してください。", ""},
    {GK_ROOT_NOT_FULL,
     "出力先フォルダは、ドライブから（C:\\…）またはネットワークのパス（\\\\サーバー\\共有\\…）で入力してください。",
     ""},
    {GK_ROOT_CONTROL_CHAR, "出力先フォルダに、制御文字は使えません。", ""},
    {GK_ROOT_BAD_CHAR, "出力先フォルダの名前に、文字「", "」は使えません。"},
    {GK_ROOT_TRAILING, "出力先フォルダの名前「",
     "」はピリオドまたは空白で終わっています。Windowsが末尾から取り除くため、使えません。"},
    {GK_ROOT_DEVICE, "出力先フォルダに、Windowsがデバイスのために予約している名前（CON、NUL、COM1 など）は使えません。",
     ""},
    {GK_ROOT_TOO_LONG, "出力先フォルダのパスが長すぎます。顧問先のフォルダとファイルを置けるように、",
     "バイト以内にしてください。"},
};

}  // namespace

// Answers "" for a fault with no row, GK_ROOT_OK among them. The root follows after two LF (not CR
// LF) except for GK_ROOT_EMPTY. For example, GK_ROOT_TOO_LONG with limit 200 gives the before
// words, "200", the after words, a blank line, and then the root.
std::string GkOfficeRootText(const StGKROOTCHECK& check, size_t limit)
{
    for (const StRootText& t : kRootTexts) {
        if (t.nFault != check.nFault)
            continue;
        std::string detail;
        if (check.nFault == GK_ROOT_BAD_CHAR)
            detail.assign(1, check.cBadChar);
        else if (check.nFault == GK_ROOT_TRAILING)
            detail = check.strLevel;
        else if (check.nFault == GK_ROOT_TOO_LONG)
            detail = Digits(static_cast<long long>(limit));
        std::string text = t.pszBefore + detail + t.pszAfter;
        return check.nFault == GK_ROOT_EMPTY ? text : text + "\n\n" + check.strRoot;
    }
    return "";
}
