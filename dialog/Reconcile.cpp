// The reconcile behind the office window's 照合 button: the verifier's own
// check of one company's asset data file against the ledger, its findings
// shown by GkShowFindings.
#include "dialog/FindingsDlg.h"

#include "export/GkRunTexts.h"
#include "framework/MessageBox.h"

void GkReconcileAndShow(HWND owner, const std::string& assetsPath, long dataNo, const std::string& heading)
{
    (void)assetsPath;
    (void)dataNo;
    (void)heading;
    // The verifier's library is not part of this build yet.
    GkMessageBox(owner, "照合はこのプログラムではまだ使えません。照合の機能が組み込まれていません。", GK_TITLE,
                 MB_ICONEXCLAMATION | MB_OK);
}
