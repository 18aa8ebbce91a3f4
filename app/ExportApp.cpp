#include "app/ExportApp.h"

#include <cstdio>
#include <cstring>

#include "app/Edition.h"
#include "binding/PelkLink.h"
#include "binding/PelkMsgMgr.h"
#include "dialog/ExportCondDlg.h"
#include "export/GkPaths.h"
#include "export/GkRun.h"
#include "export/GkRunTexts.h"
#include "framework/Mbcs.h"
#include "framework/MessageBox.h"

namespace {
enum { LABEL_SIZE = 256 };
}  // namespace

CExportApp::CExportApp() {}

BOOL CExportApp::InitInstance()
{
    if (m_session.Connect(AppEdition()) != 0)
        return FALSE;

    // The program's own folder becomes the current directory: the level
    // check reads its definition file from there.
    char programPath[GK_PATH_SIZE] = {};
    GetModuleFileNameA(nullptr, programPath, GK_PATH_SIZE - 1);
    char* lastBackslash = std::strrchr(programPath, '\\');
    if (lastBackslash)
        lastBackslash[1] = '\0';
    SetCurrentDirectoryA(programPath);

    if (!CheckProgramLevel(1))
        return FALSE;
    if (m_session.Link() != 0)
        return FALSE;
    if (IsOfficeCommandLine(GetCommandLineA()))
        return RunOffice();

    CExportCondDlg dialog(nullptr);
    StDATAINFO info;
    std::memset(&info, 0, sizeof info);
    GetSelectedDataInfo(&info);
    if (!m_strLookupFailure.empty()) {
        // A store that cannot be read is no empty data set: say so and end.
        std::string text = "減価償却情報の出力を開始できません。\n\n" + m_strLookupFailure + "\n\n" + GK_CLOSING_TEXT;
        GkMessageBox(nullptr, text.c_str(), GK_TITLE, MB_ICONEXCLAMATION | MB_OK);
        return FALSE;
    }

    ClSysUser* user = ClDataMgr::Inst()->GetSysUserObject();
    user->GetCurUserID(dialog.m_szUserID);
    user->GetSelectedNo(dialog.m_szUserID, &dialog.m_lSelectedNo1, &dialog.m_lSelectedNo2);
    dialog.m_bPastResults = GkIsPastResults(info) ? 1 : 0;
    dialog.m_strCompanyName = GetLabelText(0, &info);
    dialog.m_strPeriod = GetLabelText(1, &info);
    dialog.m_strSettingsName = AppEdition()->pszSettingsName;
    dialog.m_pDataInfo = &info;

    if (dialog.DoModal() == IDC_CANCEL)
        return FALSE;

    // The path goes on whole: a cut one would name another file. The dialog
    // accepts none that is longer.
    char path[GK_PATH_SIZE] = {};
    if (dialog.m_strOutputPath.GetLength() > GK_PATH_MAX) {
        StGKRUNRESULT refused;
        refused.nOutcome = GK_OUTCOME_FAILED;
        refused.files[GK_FILE_DATA].nFailure = GK_FAILURE_PATH;
        refused.files[GK_FILE_DATA].strPath = dialog.m_strOutputPath.GetString();
        ReportCompletion(dialog.m_strOutputPath, DescribeFailure(refused).c_str());
        return TRUE;
    }
    std::memcpy(path, dialog.m_strOutputPath, dialog.m_strOutputPath.GetLength());

    BeginWaitCursor();
    StGKRUNREQUEST request;  // the user's selection, as the dialog showed it
    request.pEdition = AppEdition();
    request.strPath = path;
    request.bReplaceOtherCompany = dialog.m_bReplaceOtherCompany;  // the user said Yes to replacing it
    StGKRUNRESULT run;
    GkExportDataSet(info, request, &run);
    RestoreWaitCursor();

    // A path is proposed again only when its export wrote its files: a
    // refused one (the ledger store itself, say) would be offered next time.
    if (run.nOutcome == GK_OUTCOME_CLEAN || run.nOutcome == GK_OUTCOME_ENTRIES)
        dialog.SaveRememberedPath(path);
    std::string failure = DescribeFailure(run);
    ReportCompletion(path, failure.empty() ? nullptr : failure.c_str());

    EndWaitCursor();
    return TRUE;
}

int CExportApp::ExitInstance()
{
    m_session.Close();
    return CWinApp::ExitInstance();
}

int CExportApp::GetSelectedDataInfo(StDATAINFO* out)
{
    if (!out)
        return 0;
    std::memset(out, 0, sizeof *out);

    // The second selection number names the data set. A walk that fails is
    // not "no data set", a record the library could not fill whole is not the
    // data set, and a number two data sets share names neither: each is kept
    // as a failure for the run to report.
    m_strLookupFailure.clear();
    long second = 0;
    GkSelectedDataNo(std::string(), &second);
    std::string reason;
    StDATAINFO twin;
    std::memset(&twin, 0, sizeof twin);
    switch (GkFindDataSet(std::string(), second, out, &reason, &twin)) {
    case GK_LOOKUP_FAILED:
        m_strLookupFailure = DescribeStoreFailure("", reason);
        break;
    case GK_LOOKUP_AMBIGUOUS:
        m_strLookupFailure = DescribeSharedNumber(second, *out, twin);
        break;
    default:
        return 1;
    }
    std::memset(out, 0, sizeof *out);
    return 1;
}

const char* CExportApp::GetLabelText(short kind, const StDATAINFO* info)
{
    static char label[LABEL_SIZE];
    std::memset(label, 0, sizeof label);
    if (!info)
        return label;
    if (kind == 0) {
        // A name that fills its field does not fit the label: it is cut at
        // the last whole character that does.
        const char* name = info->szCompanyName;
        size_t room = sizeof label - 2;  // after the space, before the NUL
        size_t length = 0;
        size_t limit = strnlen(name, sizeof info->szCompanyName);
        while (length < limit) {
            size_t step = gkfw::CharLength(name + length);
            if (length + step > room || length + step > limit)
                break;
            length += step;
        }
        label[0] = ' ';
        std::memcpy(label + 1, name, length);
    } else if (kind == 1) {
        const int32_t s = info->lPeriodStart;
        const int32_t e = info->lPeriodEnd;
        std::snprintf(label, sizeof label, " %04d/%02d/%02d～%04d/%02d/%02d", s / 10000, s % 10000 / 100, s % 100,
                      e / 10000, e % 10000 / 100, e % 100);
    }
    return label;
}
