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
#include "tools/common/Gk13Messages.h"
#include "tools/gk13-verify/Gk13VerifyFolder.h"
#include "tools/gk13-verify/Gk13VerifyJapanese.h"
#include "tools/gk13-verify/Gk13VerifyLedger.h"
#include "tools/gk13-verify/Gk13VerifyLines.h"

namespace {

// The kinds the mend undoes (Gk13MendUndoes): a spreadsheet's damage.
bool Mended(int kind)
{
    // Whether a kind counts as mended depends only on its section being GK13_S_DAMAGE;
    // Gk13MendUndoes adds the range check.
    return Gk13SectionOf(kind) == GK13_S_DAMAGE;
}

// The table is indexed by the reason codes. Index 0 is the empty text of no reason, and
// Gk13ReasonText guards the range before indexing.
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

// The mark is appended to the stem of every proposed mended name.
const char kMendedMark[] = "-修復";

// UTF-8 as Shift-JIS; a character without a Shift-JIS form becomes '?'.
std::string Sjis(const std::string& utf8)
{
    std::string sjis;
    if (Utf8ToSjis(utf8, &sjis))
        return sjis;
    // If conversion fails, ASCII bytes are kept and each UTF-8 lead byte becomes one '?'.
    // Continuation bytes are dropped, so each multi-byte character yields a single '?'.
    sjis.clear();
    for (unsigned char c : utf8) {
        if (c < 0x80)
            sjis += static_cast<char>(c);
        else if ((c & 0xC0) != 0x80)
            sjis += '?';
    }
    return sjis;
}

// A finding's text in the window: the verifier's own Japanese words (Shift-JIS).
std::string JapaneseOf(const std::string& what)
{
    return Sjis(Gk13FindingJapanese(what));
}

// Keeps the first GK13_KEPT_PER_KIND findings of each kind as the window
// shows them.
class ClKeep : public ClGk13FindingSink {
public:
    explicit ClKeep(std::vector<StGK13FINDING>* into) : m_pInto(into) {}

    void Finding(int kind, long line, int column, const std::string& title, const std::string& what,
                 const std::string* /*values*/, size_t /*count*/) override
    {
        // The count is raised before the test, so findings past GK13_KEPT_PER_KIND of a kind are
        // counted but not stored. With no target vector, nothing is kept.
        if (m_pInto == nullptr || ++m_alKept[kind] > GK13_KEPT_PER_KIND)
            return;
        StGK13FINDING f;
        f.nKind = kind;
        f.lLine = line;
        f.nColumn = column;
        f.strTitle = Sjis(title);
        f.strWhat = what;
        // The English text is kept as it is, while the title and the Japanese words are converted
        // to Shift-JIS for the window.
        f.strJapanese = JapaneseOf(what);
        m_pInto->push_back(std::move(f));
    }

private:
    std::vector<StGK13FINDING>* m_pInto;
    long m_alKept[GK13_PROBLEM_KINDS] = {};
};

// As the unique_ptr deleter, this closes the file on every early return of the callers.
struct FileCloser {
    void operator()(FILE* f) const { fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Extra detail, when there is any, is appended in full-width parentheses after the reason's text.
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
    // The path is tested in order: missing, then not a plain file, then failing to open. *kind is
    // written only when the file opened.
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
    // A store that failed with a reason of its own is preferred over the run's general reason.
    default:
        *more = Sjis(run.store.bFailed && !run.store.strReason.empty() ? run.store.strReason : run.strReason);
        return GK13_R_LEDGER_UNREAD;
    }
}

StGK13TOTALS Totals(const ClGk13Ledger::Side& side)
{
    StGK13TOTALS t;
    t.lRows = side.rows;
    // The window's words are Japanese whatever the process's language.
    t.strCost = JapaneseOf(Gk13Yen(side.cost * 10000));
    t.strClosing = JapaneseOf(Gk13Yen(side.closing * 10000));
    return t;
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
    return kind >= 0 && kind < GK13_PROBLEM_KINDS && Mended(kind);
}

bool Gk13Reconcile(const std::string& assetsPath, long dataNo, StGK13RECONCILE* out, const StGKEDITION* edition)
{
    *out = StGK13RECONCILE();
    FilePtr file;
    int kind = GK13_FILE_ASSETS;
    std::string more;
    int reason = OpenFile(assetsPath, &file, &kind);
    // A file that opened but is not an assets file is refused before the ledger is loaded.
    if (reason == GK13_R_NONE && kind != GK13_FILE_ASSETS)
        reason = GK13_R_NOT_ASSETS;
    ClGk13Report report(nullptr, Gk13PathText(assetsPath));
    report.SetOrdered(GK13_KEPT_PER_KIND);
    ClGk13Ledger ledger(report);
    if (reason == GK13_R_NONE)
        reason = LoadLedger(&ledger, dataNo, edition, &more);
    if (reason != GK13_R_NONE) {
        Fail(reason, more, &out->nReason, &out->strReason);
        return false;
    }
    std::string company;
    // The company check reads the open file before any comparison. Another company's file skips
    // the check and the totals, but its report is still returned.
    out->bOtherCompany = ledger.OtherCompany(file.get(), &company);
    long rows = 0;
    if (out->bOtherCompany) {
        // Another company's file: said, and nothing compared.
        ledger.ReportOtherCompany(company);
        out->strCompany = company;
    } else {
        Gk13CheckFolder(assetsPath, report);
        ClGk13FileCheck check(report, kind);
        // The file check hands each row it reads to the ledger, so checking and comparing happen
        // in a single pass over the lines.
        check.SetRowSink(&ledger);
        ClGk13FileSource source(file.get());
        ClGk13Lines lines(source);
        check.Run(lines);
        // An unfinished read abandons the result before any findings or totals are filled in.
        if (lines.Failed()) {
            Fail(GK13_R_FILE_UNREAD, std::string(), &out->nReason, &out->strReason);
            return false;
        }
        // The ledger is finished after all rows are fed and before its totals are read.
        ledger.Finish();
        rows = check.Rows();
        out->file = Totals(ledger.FileTotals());
        out->ledger = Totals(ledger.LedgerTotals());
        out->bTotals = true;
    }
    for (const ClGk13Report::Shown& shown : report.Ordered(GK13_KEPT_PER_KIND)) {
        const StGk13Kept& k = *shown.kept;
        StGK13FINDING f;
        f.nKind = k.kind;
        f.lLine = k.line;
        f.nColumn = k.column;
        f.lCount = shown.count;
        f.strTitle = Sjis(k.title);
        f.strWhat = k.what;
        const std::string japanese = Gk13FindingJapanese(k.what);
        // A finding seen more than once is shown as a summary of its kind with the count;
        // otherwise it is shown as its single Japanese text.
        f.strJapanese =
            Sjis(shown.count > 1 ? Gk13DamageKindText(GK13_JAPANESE, k.kind, shown.count, japanese) : japanese);
        out->findings.push_back(std::move(f));
    }
    out->bRead = true;
    out->lTotal = report.Total();
    out->lRows = rows;
    bool undoable = false;
    // The file is mendable only if a damage kind the mend undoes was actually found.
    for (int k = 0; k < GK13_PROBLEM_KINDS; ++k)
        undoable = undoable || (report.Count(k) > 0 && Gk13MendUndoes(k));
    if (undoable && !out->bOtherCompany) {
        // The check consumed both the file and the ledger, so both are rewound before the dry run
        // that asks whether a mend would change anything.
        rewind(file.get());
        ledger.Rewind();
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
        // The target's kind, judged against the connected store's path, picks the refusal reason
        // from kTargetRefusals. For store and companion targets, the store's file is named in the
        // detail.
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
    // The ledger is loaded only for an assets file. A file of another kind is mended with no
    // ledger.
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
            // The detail is built from the first kept refusal: its line number as "N行目：" when it
            // is above 0, its Japanese text, and "ほかk件" for the remaining findings in the report.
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
    // Only the reason's text is returned to the caller; the code itself is dropped.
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
    // A name whose only dot is at its start keeps the whole name as its stem and gets no
    // extension.
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    // The mark in every proposal keeps it off the names an export writes
    // (assets.csv, syurui.SSC, the error log), whatever the file is called.
    const std::string mark = Gk13PathOfSjis(kMendedMark);
    // Names are tried in turn, such as "data-修復.csv" and then "data-修復-2.csv". The first missing
    // path is returned, and an empty string if all 999 are taken.
    for (int n = 1; n <= 999; ++n) {
        const std::string candidate = stem + mark + (n == 1 ? std::string() : "-" + std::to_string(n)) + extension;
        if (GkPathKindOf((folder + candidate).c_str()) == GK_PATH_MISSING)
            return folder + candidate;
    }
    return std::string();
}
