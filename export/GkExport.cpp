// ClGkExport: the three steps of one export run; see GkExport.h.
#include "export/GkExport.h"

#include <cstring>
#include <ctime>
#include <new>

#include "binding/LedgerStore.h"
#include "binding/PelkMsgMgr.h"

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
        ClSetData* set = static_cast<ClSetData*>(data->GetSetObject(5, 1));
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
// path, be no folder or device, be neither the ledger store nor another file
// of the run, and its folder must not be written by another export.
bool ClGkExport::PrepareFiles()
{
    m_strStorePath = GkLedgerStorePath();
    std::string finals[3];
    for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG}) {
        if (m_writer.PlanFile(kind, m_strPath.c_str(), &finals[kind]) &&
            GkPathKindOf(finals[kind].c_str()) == GK_PATH_OTHER)
            m_writer.NoteFailure(kind, GK_FAILURE_NOT_FILE);
    }
    if (!m_writer.HasFailure())
        CheckSameFiles(finals);
    if (m_writer.HasFailure())
        return false;
    if (m_staging.Begin(m_strPath.substr(0, GkFileNameStart(m_strPath.c_str()))) == GK_STAGE_BUSY) {
        m_writer.NoteFailure(GK_FILE_DATA, GK_FAILURE_BUSY);
        return false;
    }
    m_writer.SetStaging(&m_staging);
    return true;
}

// Files are compared by identity where they exist (a hard link or another
// spelling of a path is the same file), and by name within their folder
// where they do not yet.
void ClGkExport::CheckSameFiles(const std::string finals[3])
{
    StGKFILEID store;
    bool haveStore = !m_strStorePath.empty() && GkFileIdentityUtf8(m_strStorePath, &store);
    StGKFILEID ids[3];
    bool have[3];
    const size_t nameStart = GkFileNameStart(m_strPath.c_str());
    for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG}) {
        have[kind] = GkFileIdentity(finals[kind].c_str(), &ids[kind]);
        if (have[kind] && haveStore && ids[kind] == store)
            m_writer.NoteFailure(kind, GK_FAILURE_SAME, GK_SAME_AS_STORE);
        else if (GkIsStagingName(finals[kind].c_str() + nameStart))
            m_writer.NoteFailure(kind, GK_FAILURE_SAME, GK_SAME_AS_STAGING);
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
    if (!PrepareFiles()) {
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
    // A failed run writes nothing more: its files never replace anything.
    if (HasFailure()) {
        Finish();
        return m_bRuleMissing ? 0 : 1;
    }
    m_writer.OpenFile(GK_FILE_SSC, m_strPath.c_str());
    m_writer.WriteAssetTypeHeader(info, GkLocalDate());
    if (!AttachRule()) {
        Finish();
        return m_bRuleMissing ? 0 : 1;
    }
    bool failed = false;
    StSHISANKUBUNINFO* types = GkWalkAssetTypes(*m_pRule, m_writer, &failed);
    if (failed)
        NoteStoreFailure("LoadShisanKubunInfo", 0, 0);
    if (types != nullptr)
        CoTaskMemFree(types);
    Finish();
    return 1;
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
    if (HasFailure()) {
        m_staging.Discard();
        return;
    }
    std::string finals[3];
    for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG})
        finals[kind] = m_writer.GetFileState(kind).strPath;
    short failedKind = GK_FILE_DATA;
    if (!m_staging.Install(finals, m_writer.HasLogEntries(), &failedKind))
        m_writer.NoteFailure(failedKind, GK_FAILURE_INSTALL);
}
