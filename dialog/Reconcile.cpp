// The reconcile behind the office window's 照合 button: the verifier's own
// check of one company's asset data file against the ledger, on the window's
// connection, its findings shown by GkShowFindings with the mend where the
// verifier finds a spreadsheet's damage.
#include "dialog/FindingsDlg.h"

#include "export/GkRunTexts.h"
#include "framework/MessageBox.h"
#include "tools/gk13-verify/Gk13Reconcile.h"

void GkReconcileAndShow(HWND owner, const std::string& assetsPath, long dataNo, const std::string& heading,
                        const StGKEDITION* edition)
{
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32514)));  // IDC_WAIT: a large file takes a moment
    StGK13RECONCILE reconcile;
    bool read = Gk13Reconcile(assetsPath, dataNo, &reconcile, edition);
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));  // IDC_ARROW
    if (!read) {
        std::string text = "照合できませんでした。\n\n" + heading + "\n" + assetsPath + "\n\n" + reconcile.strReason;
        GkMessageBox(owner, text.c_str(), GK_TITLE, MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    StFINDINGSDLGDATA data;
    data.strHeading = heading;
    data.strFile = assetsPath;
    data.lTotal = reconcile.lTotal;
    for (const StGK13FINDING& finding : reconcile.findings) {
        data.findings.push_back({finding.lLine, finding.nColumn + 1L, finding.strTitle, finding.strJapanese});
        data.lListed += finding.lCount;
    }
    // The control totals side by side, as the command line prints them.
    if (reconcile.bTotals) {
        const StGK13TOTALS &f = reconcile.file, &l = reconcile.ledger;
        data.totals.push_back(
            {0, 0, "検算用の合計", "行数：ファイル " + std::to_string(f.lRows) + "、台帳 " + std::to_string(l.lRows)});
        data.totals.push_back({0, 0, "検算用の合計", "取得価額：ファイル " + f.strCost + "、台帳 " + l.strCost});
        data.totals.push_back(
            {0, 0, "検算用の合計", "期末帳簿価額：ファイル " + f.strClosing + "、台帳 " + l.strClosing});
    }
    data.bMendable = reconcile.bMendable;
    data.pfnMend = [assetsPath, dataNo, edition](std::string* newPath, std::string* reason) {
        *newPath = Gk13ProposeMendedName(assetsPath);
        if (newPath->empty()) {
            *reason = "修復したファイルの名前を決められません（同じ名前のファイルが多すぎます）。";
            return false;
        }
        return Gk13MendInto(assetsPath, dataNo, *newPath, reason, edition);
    };
    GkShowFindings(owner, data);
}
