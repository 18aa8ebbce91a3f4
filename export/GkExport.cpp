// ClGkExport: the three steps of one export run; see GkExport.h.
#include "export/GkExport.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>

#include "binding/LedgerStore.h"
#include "binding/PelkMsgMgr.h"
#include "export/GkInterrupt.h"
#include "export/GkOtherCompany.h"
#include "export/GkPaths.h"
#include "export/GkTarget.h"
#include "fsys/GkFileSys.h"

std::string GkLedgerStorePath()
{
    ClLedgerStore* store = ClDataMgr::Inst()->GetSetMgr()->GetStore();
    return store && store->IsOpen() ? store->FullPath() : std::string();
}

int32_t GkLocalDate()
{
    time_t now = time(nullptr);
    struct tm local;
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

ClGkExport::ClGkExport() = default;

ClGkExport::~ClGkExport()
{
    if (m_pRule)
        m_pRule->MoveFinish();
}

ClRuleGenkashokyaku* ClGkExport::CreateRule()
{
    m_pRule.reset(new (std::nothrow) ClRuleGenkashokyaku());
    return m_pRule.get();
}

void ClGkExport::NoteStoreFailure(const char* call, long asset, long count)
{
    if (m_storeFailure.bFailed)
        return;
    m_storeFailure.bFailed = true;
    m_storeFailure.strDataID = m_strWalkedID;
    m_storeFailure.lAsset = asset;
    m_storeFailure.lCount = count;
    m_storeFailure.strCall = call;
    m_storeFailure.strReason = ClMsgMgr::Inst()->GetLastErrorText();
}

// Creates the rule object when there is none yet and attaches it to the
// selected data set; false when it cannot be created, or when the selected
// data set cannot be read.
bool ClGkExport::AttachRule()
{
    if (m_pRule)
        return true;
    if (CreateRule() == nullptr) {
        m_bRuleMissing = true;
        return false;
    }
    ClDataMgr* data = ClDataMgr::Inst();
    m_pRule->AttachSetMgr(data->GetSetMgr());
    if (!m_strDataID.empty()) {
        m_strWalkedID = m_strDataID;
    } else {
        // An all-zero record also stands for "nothing selected"; only the
        // message manager tells a selection that could not be read.
        ClMsgMgr::Inst()->SetLastError(0, nullptr, 0);
        ClSetData* set = static_cast<ClSetData*>(data->GetSetObject(PELK_SET_KIND_DATA, PELK_SET_SUB_DATA));
        StDATAINFO* selected = set ? set->GetSelectedInfo() : nullptr;
        char id[sizeof selected->szDataID + 1] = {};
        if (selected)
            memcpy(id, selected->szDataID, sizeof selected->szDataID);
        m_strWalkedID = id;
        if (ClMsgMgr::Inst()->GetLastErrorCode() < 0) {
            NoteStoreFailure("GetSelectedInfo", 0, 0);
            return false;
        }
    }
    m_pRule->SetCurDataID(m_strWalkedID.c_str());
    m_pRule->AttachOptLink(ClLinkMgr::Inst()->GetOptLink());
    return true;
}

// Settles where the files go before any of them is opened: each must fit its
// path, be no folder, device or link, and be neither the ledger store (nor one
// of its companion files) nor another file of the run; then the folder's lock
// is taken, which settles what a killed run left there; only then is the
// folder looked at for another company's export, and only then is anything
// written.
bool ClGkExport::PrepareFiles(const StDATAINFO* info)
{
    m_strStorePath = GkLedgerStorePath();
    std::string finals[3];
    int verdicts[3] = {};
    std::string companions[3];
    const size_t nameStart = GkFileNameStart(m_strPath.c_str());
    for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG}) {
        if (!m_writer.PlanFile(kind, m_strPath.c_str(), &finals[kind]))
            continue;
        verdicts[kind] = GkJudgeTarget(finals[kind], m_strStorePath, &companions[kind]);
        if (verdicts[kind] == GK_TARGET_NOT_FILE)
            m_writer.NoteFailure(kind, GK_FAILURE_NOT_FILE);
        else if (verdicts[kind] == GK_TARGET_LINK)
            m_writer.NoteFailure(kind, GK_FAILURE_LINK);
    }
    if (!m_writer.HasFailure())
        CheckSameFiles(finals, verdicts, companions);
    if (m_writer.HasFailure())
        return false;
    const std::string folder = m_strPath.substr(0, nameStart);
    errno = 0;
    int staged = m_staging.Lock(folder);
    int systemError = errno;  // why the lock or a temporary file could not be made
    if (staged == GK_STAGE_OK && !m_bReplaceOtherCompany && info != nullptr) {
        StGKOTHEREXPORT other;
        if (GkFindOtherCompanyExport(m_strPath, *info, &other)) {
            StGKFILESTATE* state = m_writer.NoteFailureOf(GK_FILE_DATA, GK_FAILURE_OTHER_COMPANY);
            state->strOther = other.strFile;
            state->strOtherCompany = other.strCompany;
            m_staging.Discard();
            return false;
        }
    }
    if (staged == GK_STAGE_OK) {
        errno = 0;
        staged = m_staging.CreateFiles();
        systemError = errno;
    }
    if (staged == GK_STAGE_OK) {
        m_writer.SetStaging(&m_staging);
        return true;
    }
    if (staged == GK_STAGE_BUSY) {
        m_writer.NoteFailure(GK_FILE_DATA, GK_FAILURE_BUSY);
    } else if (staged == GK_STAGE_NO_FOLDER) {
        StGKFILESTATE* state = m_writer.NoteFailureOf(GK_FILE_DATA, GK_FAILURE_NO_FOLDER);
        state->strOther = folder.empty() ? std::string(".") : folder;
        state->nDetail = GkPathKindOf(state->strOther.c_str()) == GK_PATH_MISSING ? 0 : 1;
        // A missing file on the way says nothing about an existing folder.
        state->nSystemError = state->nDetail && systemError != ENOENT ? systemError : 0;
    } else {
        StGKFILESTATE* state = m_writer.NoteFailureOf(GK_FILE_DATA, GK_FAILURE_LOCK);
        state->nDetail = staged;
        state->strOther = m_staging.LockPath();
        state->vecKept = m_staging.Kept();
    }
    return false;
}

// A file that would be the store, one of its companions or a staging name is
// refused as the judge says (GkTarget.h); the run's files are then compared
// with one another by identity where they exist (a hard link or another
// spelling of a path is the same file), and by name within their folder.
void ClGkExport::CheckSameFiles(const std::string finals[3], const int verdicts[3], const std::string companions[3])
{
    static const struct {
        int verdict;
        int sameAs;
    } kSame[] = {
        {GK_TARGET_STORE, GK_SAME_AS_STORE},
        {GK_TARGET_STAGING, GK_SAME_AS_STAGING},
        {GK_TARGET_COMPANION, GK_SAME_AS_COMPANION},
    };
    StGKFILEID ids[3];
    bool have[3];
    const size_t nameStart = GkFileNameStart(m_strPath.c_str());
    for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG}) {
        have[kind] = GkFileIdentity(finals[kind].c_str(), &ids[kind]);
        for (const auto& same : kSame) {
            if (verdicts[kind] != same.verdict)
                continue;
            if (StGKFILESTATE* state = m_writer.NoteFailureOf(kind, GK_FAILURE_SAME)) {
                state->nSameAs = same.sameAs;
                if (same.verdict == GK_TARGET_COMPANION)
                    state->strOther = companions[kind];
            }
        }
    }
    // The data file is the one the user named: it carries the report.
    static const short kPairs[][2] = {
        {GK_FILE_DATA, GK_FILE_SSC}, {GK_FILE_DATA, GK_FILE_LOG}, {GK_FILE_LOG, GK_FILE_SSC}};
    for (const auto& pair : kPairs) {
        short a = pair[0], b = pair[1];
        if (GkSameFileName(finals[a].c_str() + nameStart, finals[b].c_str() + nameStart) ||
            (have[a] && have[b] && ids[a] == ids[b]))
            m_writer.NoteFailure(a, GK_FAILURE_SAME, b);
    }
}

void ClGkExport::SetCheckOnly(GkEntryFn entry, void* context, GkDataLineFn dataLine, void* dataContext)
{
    m_pCheck.reset(new ClGkCheckSink(entry, context, dataLine, dataContext));
    m_writer.SetCheck(m_pCheck.get());
}

int ClGkExport::BeginDataFile(const StDATAINFO* info)
{
    if (m_pCheck) {
        m_writer.WriteDataFileHeader(info);
        return 1;
    }
    if (!PrepareFiles(info)) {
        // Nothing is opened, and the later steps write nothing.
        m_bRefused = true;
        return 1;
    }
    m_writer.OpenFile(GK_FILE_LOG, m_strPath.c_str());
    m_writer.OpenFile(GK_FILE_DATA, m_strPath.c_str());
    m_writer.WriteDataFileHeader(info);
    return 1;
}

int ClGkExport::ExportAssets()
{
    if (m_bRefused)
        return 1;
    if (!AttachRule()) {
        m_writer.CloseFile(GK_FILE_DATA);
        m_writer.CloseFile(GK_FILE_LOG);
        return m_bRuleMissing ? 0 : 1;
    }
    StGKWALKEND end;
    if (!HasFailure())
        end = GkWalkAssets(*m_pRule, m_writer, m_pfnProgress, m_pProgressContext);
    if (end.pszFailedCall)
        NoteStoreFailure(end.pszFailedCall, end.lAsset, end.lCount);
    m_bStopped = m_bStopped || end.bStopped;
    LookForStop();
    if (!HasFailure())
        LoadAssetTypes();
    // The walk's read of the ledger ends here, not when the job goes: the
    // accounting side may save while the outcome is shown.
    m_pRule->MoveFinish();
    m_writer.CloseFile(GK_FILE_DATA);
    m_writer.CloseFile(GK_FILE_LOG);
    return 1;
}

int ClGkExport::ExportAssetTypes(const StDATAINFO* info)
{
    if (m_bRefused)
        return 1;
    LookForStop();
    // A failed run writes nothing more: its files never replace anything.
    if (HasFailure()) {
        Finish();
        return m_bRuleMissing ? 0 : 1;
    }
    m_writer.OpenFile(GK_FILE_SSC, m_strPath.c_str());
    m_writer.WriteAssetTypeHeader(info, GkLocalDate());
    GkWriteAssetTypes(m_writer, m_pTypes.get(), m_lTypes);
    m_pTypes.reset();
    Finish();
    return 1;
}

// The asset types, read while the asset walk still holds its read of the
// ledger (the store's reads nest): a save the accounting side makes during
// the run then reaches neither file, rather than only syurui.SSC.
void ClGkExport::LoadAssetTypes()
{
    StSHISANKUBUNINFO* types = nullptr;
    long count = 0;
    bool loaded = GkLoadAssetTypes(*m_pRule, &types, &count);
    m_pTypes.reset(types);
    m_lTypes = count;
    if (!loaded) {
        // Taken before the walk ends: its reason is the library's last error.
        NoteStoreFailure("LoadShisanKubunInfo", 0, 0);
        m_pTypes.reset();
        m_lTypes = 0;
    }
}

// Whether a stop was asked for, now or before; a stop ends the run as a
// failure of its own.
bool ClGkExport::LookForStop()
{
    m_bStopped = m_bStopped || GkStopRequested();
    return m_bStopped;
}

// Closes the files and puts them in place when the run succeeded; otherwise
// the earlier run's files stay and this run's are removed.
void ClGkExport::Finish()
{
    m_writer.CloseFile(GK_FILE_SSC);
    // A type row may have reopened the log for an entry.
    m_writer.CloseFile(GK_FILE_LOG);
    m_writer.CloseFile(GK_FILE_DATA);
    if (!m_staging.IsActive())
        return;
    // The last look: once the files are being put in place, that finishes
    // or is undone whole.
    LookForStop();
    if (HasFailure()) {
        m_staging.Discard();
        return;
    }
    std::string finals[3];
    for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG})
        finals[kind] = m_writer.GetFileState(kind).strPath;
    short failedKind = GK_FILE_DATA;
    std::string failedPath;
    int installed =
        m_staging.Install(finals, m_writer.HasLogEntries(), OtherEditionLogs(finals), &failedKind, &failedPath);
    if (installed != GK_INSTALL_DONE) {
        StGKFILESTATE* state = m_writer.NoteFailureOf(failedKind, GK_FAILURE_INSTALL);
        if (state) {
            state->nDetail = installed;
            state->strOther = failedPath;
            state->vecKept = m_staging.Kept();
        }
    }
}

// The logs other editions wrote into the folder: they tell of files this run
// replaces, so they go with them.
std::vector<std::string> ClGkExport::OtherEditionLogs(const std::string finals[3]) const
{
    std::vector<std::string> logs;
    const size_t nameStart = GkFileNameStart(m_strPath.c_str());
    int count = 0;
    const StGKEDITION* editions = GkEditions(&count);
    for (const StGKEDITION* edition = editions; edition < editions + count; ++edition) {
        std::string log = m_strPath.substr(0, nameStart) + edition->pszLogName;
        bool target = false;
        for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG})
            target = target || GkSameFileName(log.c_str() + nameStart, finals[kind].c_str() + nameStart);
        if (!target && GkPathKindOf(log.c_str()) == GK_PATH_FILE)
            logs.push_back(log);
    }
    return logs;
}
