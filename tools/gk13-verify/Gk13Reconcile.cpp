// The reconcile and the mend for a window; see Gk13Reconcile.h.
#include "tools/gk13-verify/Gk13Reconcile.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "binding/SjisText.h"
#include "export/GkExport.h"
#include "export/GkPaths.h"
#include "export/GkRun.h"
#include "fsys/GkFileSys.h"
#include "tools/common/Gk13Report.h"
#include "tools/gk13-verify/Gk13Mend.h"
#include "tools/gk13-verify/Gk13VerifyFile.h"
#include "tools/gk13-verify/Gk13VerifyFolder.h"
#include "tools/gk13-verify/Gk13VerifyLedger.h"
#include "tools/gk13-verify/Gk13VerifyLines.h"

namespace {

// A kind in Japanese, the names of the values a finding of it hands over (in
// the order the report gives them), and whether the mend undoes it.
struct StKindText {
    int kind;
    const char* text;
    const char* labels[3];
    bool mended;
};

const StKindText kKinds[] = {
    {GK13_P_FILE, "出力したファイルの形ではありません", {}, false},
    {GK13_P_BINARY, "テキストのファイルではありません", {}, false},
    {GK13_P_BOM, "ファイルの先頭にバイト順マーク（BOM）があります", {}, true},
    {GK13_P_ENCODING, "文字コードがシフトJISではありません", {}, true},
    {GK13_P_LINE_END, "改行がCR LFではありません", {}, true},
    {GK13_P_LONG_LINE, "行が長すぎて読み込めません", {}, false},
    {GK13_P_SAVED, "表計算ソフトで保存したため形が変わっています", {}, true},
    {GK13_P_HEADER, "見出しの行が出力したときと異なります", {}, true},
    {GK13_P_COLUMNS, "列の数が異なります", {}, true},
    {GK13_P_QUOTES, "引用符（\"）で囲まれた項目があります", {}, true},
    {GK13_P_WIDTH, "文字数が列の幅を超えています", {"値"}, false},
    {GK13_P_NUMBER, "数値の形が正しくありません", {"値"}, true},
    {GK13_P_DATE, "日付の形が正しくありません", {"値"}, true},
    {GK13_P_METHOD, "償却方法が出力する文字と異なります", {"値"}, false},
    {GK13_P_ASSET_KIND, "資産区分が出力する文字と異なります", {"値"}, false},
    {GK13_P_CODE, "資産コードが正しくありません", {"資産コード"}, true},
    {GK13_P_LEDGER_AMOUNT, "金額が台帳と異なります", {"資産コード", "ファイル", "台帳"}, false},
    {GK13_P_LEDGER_EXTRA, "台帳にない資産です", {"資産コード"}, false},
    {GK13_P_LEDGER_MISSING, "台帳の資産がファイルにありません", {"資産コード"}, false},
    {GK13_P_LEDGER_LUMP_SUM, "一括償却資産の明細の合計が台帳と異なります", {"資産コード", "ファイル", "台帳"}, false},
    {GK13_P_FOLDER, "途中で終わった出力のファイルがフォルダーにあります", {"ファイル", "残した名前"}, false},
};
static_assert(sizeof kKinds / sizeof kKinds[0] == GK13_PROBLEM_KINDS, "a Japanese text for every kind");

const char* const kReasons[GK13_REASONS] = {
    "",
    "ファイルがありません",
    "フォルダーまたは装置で、ファイルではありません",
    "ファイルを開けません",
    "資産種類ファイルです。台帳と照合するのは資産データファイルです",
    "ファイルを最後まで読めませんでした",
    "台帳に該当するデータがありません",
    "過年度実績のデータです",
    "同じ番号のデータが複数あります",
    "台帳を読めませんでした",
    "修復したファイルを元のファイルに上書きすることはできません",
    "修復したファイルの名前がフォルダー・装置・リンクを指しています",
    "元に戻せない行があるため修復できません。何も書き込んでいません",
    "修復したファイルを書き込めませんでした。何も書き込んでいません",
    "修復したファイルの名前が台帳ファイルそのものです。何も書き込んでいません",
    "修復したファイルの名前が台帳ファイルとともに台帳が使うファイルです。何も書き込んでいません",
    "修復したファイルの名前が出力中のロックファイルまたは一時ファイル用の名前です。何も書き込んでいません",
};

// The reason of each target the mend refuses; the store's file is named
// where the target would be it or its companion.
const struct {
    int target;
    int reason;
    bool namesStoreFile;
} kTargetRefusals[] = {
    {GK13_TARGET_ITSELF, GK13_R_MEND_ITSELF, false},   {GK13_TARGET_NOT_A_FILE, GK13_R_MEND_NOT_A_FILE, false},
    {GK13_TARGET_STORE, GK13_R_MEND_STORE, true},      {GK13_TARGET_COMPANION, GK13_R_MEND_COMPANION, true},
    {GK13_TARGET_STAGING, GK13_R_MEND_STAGING, false},
};

const char kMendedMark[] = "-修復";

// UTF-8 as Shift-JIS; a character without a Shift-JIS form becomes '?'.
std::string Sjis(const std::string& utf8)
{
    std::string sjis;
    if (Utf8ToSjis(utf8, &sjis))
        return sjis;
    sjis.clear();
    for (unsigned char c : utf8) {
        if (c < 0x80)
            sjis += static_cast<char>(c);
        else if ((c & 0xC0) != 0x80)
            sjis += '?';
    }
    return sjis;
}

// A value as the verifier prints it, an amount's unit in Japanese.
std::string ValueText(const std::string& utf8)
{
    static const char kYen[] = " yen";
    const size_t n = sizeof kYen - 1;
    if (utf8.size() > n && utf8.compare(utf8.size() - n, n, kYen) == 0)
        return Sjis(utf8.substr(0, utf8.size() - n)) + "円";
    return Sjis(utf8);
}

std::string JapaneseOf(int kind, const std::string* values, size_t count)
{
    const StKindText& k = kKinds[kind];
    std::string text = k.text;
    std::string list;
    for (size_t i = 0; i < count && i < 3 && k.labels[i] != nullptr; ++i)
        list += (list.empty() ? "" : "、") + std::string(k.labels[i]) + "：" + ValueText(values[i]);
    return list.empty() ? text : text + "（" + list + "）";
}

// Keeps the first GK13_KEPT_PER_KIND findings of each kind as the window
// shows them.
class ClKeep : public ClGk13FindingSink {
public:
    explicit ClKeep(std::vector<StGK13FINDING>* into) : m_pInto(into) {}

    void Finding(int kind, long line, int column, const std::string& title, const std::string& what,
                 const std::string* values, size_t count) override
    {
        if (m_pInto == nullptr || ++m_alKept[kind] > GK13_KEPT_PER_KIND)
            return;
        StGK13FINDING f;
        f.nKind = kind;
        f.lLine = line;
        f.nColumn = column;
        f.strTitle = Sjis(title);
        f.strWhat = what;
        f.strJapanese = JapaneseOf(kind, values, count);
        m_pInto->push_back(std::move(f));
    }

private:
    std::vector<StGK13FINDING>* m_pInto;
    long m_alKept[GK13_PROBLEM_KINDS] = {};
};

struct FileCloser {
    void operator()(FILE* f) const { fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

void Fail(int reason, const std::string& more, int* nReason, std::string* text)
{
    *nReason = reason;
    *text = kReasons[reason];
    if (!more.empty())
        *text += "（" + more + "）";
}

// The file, open at its start, and its kind; GK13_R_NONE or why not.
int OpenFile(const std::string& path, FilePtr* file, int* kind)
{
    const int pathKind = GkPathKindOf(path.c_str());
    if (pathKind == GK_PATH_MISSING)
        return GK13_R_NO_FILE;
    if (pathKind != GK_PATH_FILE)
        return GK13_R_NOT_A_FILE;
    file->reset(fopen(path.c_str(), "rb"));
    if (!*file)
        return GK13_R_CANNOT_OPEN;
    *kind = Gk13KindOfOpenFile(file->get(), path);
    return GK13_R_NONE;
}

// The reason of a check run that gave no rows, and the detail it has.
int LedgerReason(const StGKRUNRESULT& run, std::string* more)
{
    switch (run.nOutcome) {
    case GK_OUTCOME_NO_DATA_SET:
        *more = Sjis(run.strReason);
        return GK13_R_NO_DATA_SET;
    case GK_OUTCOME_PAST_RESULTS:
        return GK13_R_PAST_RESULTS;
    case GK_OUTCOME_AMBIGUOUS:
        *more = run.strReason;  // Shift-JIS already: the data sets' IDs
        return GK13_R_AMBIGUOUS;
    default:
        *more = Sjis(run.store.bFailed && !run.store.strReason.empty() ? run.store.strReason : run.strReason);
        return GK13_R_LEDGER_UNREAD;
    }
}

// Loads the ledger's rows of dataNo on this thread's connection.
int LoadLedger(ClGk13Ledger* ledger, long dataNo, const StGKEDITION* edition, std::string* more)
{
    StGKRUNRESULT run;
    return ledger->LoadConnected(dataNo, edition, &run) ? GK13_R_NONE : LedgerReason(run, more);
}

}  // namespace

const char* Gk13ReasonText(int reason)
{
    return reason >= 0 && reason < GK13_REASONS ? kReasons[reason] : "";
}

bool Gk13MendUndoes(int kind)
{
    return kind >= 0 && kind < GK13_PROBLEM_KINDS && kKinds[kind].mended;
}

bool Gk13Reconcile(const std::string& assetsPath, long dataNo, StGK13RECONCILE* out, const StGKEDITION* edition)
{
    *out = StGK13RECONCILE();
    FilePtr file;
    int kind = GK13_FILE_ASSETS;
    std::string more;
    int reason = OpenFile(assetsPath, &file, &kind);
    if (reason == GK13_R_NONE && kind != GK13_FILE_ASSETS)
        reason = GK13_R_NOT_ASSETS;
    ClKeep keep(&out->findings);
    ClGk13Report report(nullptr, Gk13PathText(assetsPath));
    report.SetSink(&keep);
    ClGk13Ledger ledger(report);
    if (reason == GK13_R_NONE)
        reason = LoadLedger(&ledger, dataNo, edition, &more);
    if (reason != GK13_R_NONE) {
        Fail(reason, more, &out->nReason, &out->strReason);
        return false;
    }
    Gk13CheckFolder(assetsPath, report);
    ClGk13FileCheck check(report, kind);
    check.SetRowSink(&ledger);
    ClGk13FileSource source(file.get());
    ClGk13Lines lines(source);
    check.Run(lines);
    if (lines.Failed()) {
        out->findings.clear();
        Fail(GK13_R_FILE_UNREAD, std::string(), &out->nReason, &out->strReason);
        return false;
    }
    ledger.Finish();
    out->bRead = true;
    out->lTotal = report.Total();
    out->lRows = check.Rows();
    bool undoable = false;
    for (int k = 0; k < GK13_PROBLEM_KINDS; ++k)
        undoable = undoable || (report.Count(k) > 0 && Gk13MendUndoes(k));
    if (undoable) {
        rewind(file.get());
        out->bMendable = Gk13MendWouldChange(file.get(), kind, &ledger);
    }
    return true;
}

bool Gk13MendInto(const std::string& assetsPath, long dataNo, const std::string& newPath, std::string* reason,
                  const StGKEDITION* edition)
{
    FilePtr file;
    int kind = GK13_FILE_ASSETS;
    std::string more;
    int code = OpenFile(assetsPath, &file, &kind);
    if (code == GK13_R_NONE) {
        // The store guarded is the one the window is connected to.
        std::string storeFile;
        const int target = Gk13CheckMendTarget(assetsPath, newPath, GkLedgerStorePath(), &storeFile);
        for (const auto& refusal : kTargetRefusals) {
            if (refusal.target == target) {
                code = refusal.reason;
                if (refusal.namesStoreFile)
                    more = Sjis(storeFile);
            }
        }
    }
    // Only the refusals are reported; the first is told in the reason.
    std::vector<StGK13FINDING> refusals;
    ClKeep keep(&refusals);
    ClGk13Report report(nullptr, Gk13PathText(assetsPath));
    report.SetSink(&keep);
    std::unique_ptr<ClGk13Ledger> ledger;
    if (code == GK13_R_NONE && kind == GK13_FILE_ASSETS) {
        ledger.reset(new ClGk13Ledger(report));
        code = LoadLedger(ledger.get(), dataNo, edition, &more);
    }
    if (code == GK13_R_NONE) {
        StGk13MendRun run;
        switch (Gk13WriteMended(file.get(), kind, ledger.get(), newPath, report, &run)) {
        case GK13_MEND_WRITTEN:
            break;
        case GK13_MEND_REFUSED:
            code = GK13_R_MEND_REFUSED;
            if (!refusals.empty())
                more = (refusals[0].lLine > 0 ? std::to_string(refusals[0].lLine) + "行目：" : std::string()) +
                       refusals[0].strJapanese +
                       (report.Total() > 1 ? "ほか" + std::to_string(report.Total() - 1) + "件" : "");
            break;
        case GK13_MEND_UNREAD:
            code = GK13_R_FILE_UNREAD;
            break;
        default:
            code = GK13_R_MEND_NOT_WRITTEN;
            break;
        }
    }
    int ignored = 0;
    if (code != GK13_R_NONE)
        Fail(code, more, &ignored, reason);
    return code == GK13_R_NONE;
}

std::string Gk13ProposeMendedName(const std::string& assetsPath)
{
    const size_t nameAt = GkFileNameStart(assetsPath.c_str());
    const std::string folder = assetsPath.substr(0, nameAt);
    const std::string name = assetsPath.substr(nameAt);
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    // The mark in every proposal keeps it off the names an export writes
    // (assets.csv, syurui.SSC, the error log), whatever the file is called.
    const std::string mark = Gk13PathOfSjis(kMendedMark);
    for (int n = 1; n <= 999; ++n) {
        const std::string candidate = stem + mark + (n == 1 ? std::string() : "-" + std::to_string(n)) + extension;
        if (GkPathKindOf((folder + candidate).c_str()) == GK_PATH_MISSING)
            return folder + candidate;
    }
    return std::string();
}
