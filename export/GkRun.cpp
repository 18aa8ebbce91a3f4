// The run sequence both front ends share; see GkRun.h.
#include "export/GkRun.h"

#include <cstdio>
#include <cstring>

#include "binding/PelkCmn.h"
#include "binding/PelkFileMgr.h"
#include "binding/PelkLink.h"
#include "binding/PelkMsgMgr.h"
#include "export/GkRunTexts.h"
#include "export/GkSession.h"
#include "fsys/GkFileSys.h"

namespace {

// GkIsPastResults compares a data set's nDataKind with this value, and GkRun refuses a data set of
// this kind with GK_OUTCOME_PAST_RESULTS before anything is exported.
const short DATA_KIND_PAST_RESULTS = 99;

}  // namespace

StGKRUNRESULT::StGKRUNRESULT()
{
    // The other members have default initialisers but the plain record info has none, so it is
    // zeroed here; GkRun relies on this when it resets the result, leaving info all zero when no
    // data set is found.
    memset(&info, 0, sizeof info);
}

long StGKRUNRESULT::Errors() const
{
    // Errors and Warnings split the same GK_LOG_KIND_COUNT counters by GkLogEntryIsError, so
    // together they add up to every log entry counted.
    long n = 0;
    for (int e = 0; e < GK_LOG_KIND_COUNT; ++e)
        n += GkLogEntryIsError(e) ? summary.alEntries[e] : 0;
    return n;
}

long StGKRUNRESULT::Warnings() const
{
    long n = 0;
    for (int e = 0; e < GK_LOG_KIND_COUNT; ++e)
        n += GkLogEntryIsError(e) ? 0 : summary.alEntries[e];
    return n;
}

bool GkSelectedDataNo(const std::string& user, long* dataNo)
{
    // Zeroed so that an ID the user object leaves unfilled reads as empty and the lookup below is
    // skipped; snprintf cuts a longer user ID to 79 bytes and always ends it with a terminator.
    char id[80] = {};
    ClSysUser* users = ClDataMgr::Inst()->GetSysUserObject();
    if (user.empty())
        users->GetCurUserID(id);
    else
        snprintf(id, sizeof id, "%s", user.c_str());
    long first = 0;
    // GetSelectedNo runs only for a non-empty ID, and only its zero return counts as found; the
    // value it writes to first is not used.
    return id[0] != '\0' && users->GetSelectedNo(id, &first, dataNo) == 0;
}

namespace {

std::string IdText(const StDATAINFO& info)
{
    // szDataID may fill its whole array with no terminator, so strnlen keeps the copy inside the
    // array.
    return std::string(info.szDataID, strnlen(info.szDataID, sizeof info.szDataID));
}

}  // namespace

int GkFindDataSet(const std::string& dataId, long dataNo, StDATAINFO* found, std::string* reason, StDATAINFO* twin)
{
    int lookup = GK_LOOKUP_NONE;
    bool walked = GkWalkDataSets(
        [&](const StDATAINFO& record, const std::string& unreadable) {
            // strncmp over the field's size alone would also match an ID longer than the field
            // whose first bytes fill it; the size check rejects that, while a shorter ID matches
            // only when the record's ID ends exactly where it does.
            bool match = dataId.empty() ? record.lDataNo == dataNo
                                        : strncmp(record.szDataID, dataId.c_str(), sizeof record.szDataID) == 0 &&
                                              dataId.size() < sizeof record.szDataID;
            if (!match)
                return true;
            // A record that could not be filled whole is not the data set.
            if (!unreadable.empty()) {
                // Returning false ends the walk, and the failed record is still handed back
                // through found.
                lookup = GK_LOOKUP_FAILED;
                *found = record;
                *reason = unreadable;
                return false;
            }
            // Only a search by number gets here, since a search by ID stops at its first match.
            if (lookup == GK_LOOKUP_FOUND) {
                // IDs are unique; a number is only by agreement: the user
                // would get whichever came first.
                lookup = GK_LOOKUP_AMBIGUOUS;
                *reason = "the data sets " + IdText(*found) + " and " + IdText(record) + " both have the number " +
                          std::to_string(dataNo);
                if (twin)
                    *twin = record;
                return false;
            }
            lookup = GK_LOOKUP_FOUND;
            *found = record;
            // True keeps a search by number walking to find a second data set with the same
            // number; a search by ID stops here.
            return dataId.empty();
        },
        reason);
    // A walk that fails is reported as failed even after a match was found.
    return walked ? lookup : GK_LOOKUP_FAILED;
}

bool GkIsPastResults(const StDATAINFO& info)
{
    return info.nDataKind == DATA_KIND_PAST_RESULTS;
}

int GkSettleLog(const char* logPath)
{
    int kind = GkPathKindOf(logPath);
    if (kind == GK_PATH_OTHER)
        return GK_OUTCOME_FAILED;
    if (kind == GK_PATH_MISSING)
        return GK_OUTCOME_CLEAN;
    // The size from the folder's entry: readable also while another program
    // holds the log.
    uint64_t size = 0;
    if (!GkFileSizeOf(logPath, &size))
        return GK_OUTCOME_FAILED;
    if (size != 0)
        return GK_OUTCOME_ENTRIES;
    // An empty log says nothing: it goes (another program may hold it; it
    // then stays, empty).
    remove(logPath);
    return GK_OUTCOME_CLEAN;
}

void GkExportDataSet(const StDATAINFO& info, const StGKRUNREQUEST& request, StGKRUNRESULT* result)
{
    result->info = info;
    result->strStorePath = GkLedgerStorePath();
    ClGkExport job;
    job.SetPath(request.strPath.c_str());
    job.SetEdition(request.pEdition ? request.pEdition : GkDefaultEdition());
    // The job is told the ID only when the request named a data set by ID or by number.
    if (!request.strDataID.empty() || request.lDataNo >= 0) {
        // One byte longer than szDataID and zeroed, so a field filled to its end still reaches
        // SetDataID with a terminator.
        char id[sizeof info.szDataID + 1] = {};
        memcpy(id, info.szDataID, sizeof info.szDataID);
        job.SetDataID(id);
    }
    job.SetProgress(request.pfnProgress, request.pProgressContext);
    job.SetReplaceOtherCompany(request.bReplaceOtherCompany);
    if (request.bCheckOnly)
        job.SetCheckOnly(request.pfnEntry, request.pEntryContext, request.pfnDataLine, request.pDataLineContext);
    // The three steps run in this order; the results below are read from the writer only after all
    // of them.
    job.BeginDataFile(&info);
    job.ExportAssets();
    job.ExportAssetTypes(&info);

    ClGkWriter& writer = job.GetWriter();
    result->summary = writer.GetSummary();
    for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG})
        result->files[kind] = writer.GetFileState(kind);
    result->store = job.GetStoreFailure();
    result->bRuleMissing = job.RuleMissing();
    result->bStopped = job.Stopped();
    // A failure decides first; a check writes no log file, so it is judged by the entries the
    // writer recorded, while a written run is judged by the log on disk.
    if (job.HasFailure()) {
        result->nOutcome = GK_OUTCOME_FAILED;
    } else if (request.bCheckOnly) {
        result->nOutcome = writer.HasLogEntries() ? GK_OUTCOME_ENTRIES : GK_OUTCOME_CLEAN;
    } else {
        result->nOutcome = GkSettleLog(result->files[GK_FILE_LOG].strPath.c_str());
        if (result->nOutcome == GK_OUTCOME_FAILED)
            result->files[GK_FILE_LOG].nFailure = GK_FAILURE_NOT_FILE;
    }
}

void GkRun(const StGKRUNREQUEST& request, StGKRUNRESULT* result)
{
    *result = StGKRUNRESULT();
    result->strStorePath = GkLedgerStorePath();
    long dataNo = request.lDataNo;
    StDATAINFO info;
    memset(&info, 0, sizeof info);
    if (request.pFoundInfo) {
        info = *request.pFoundInfo;
        dataNo = info.lDataNo;
    } else if (request.strDataID.empty() && dataNo < 0 && !GkSelectedDataNo(request.strUserID, &dataNo)) {
        result->strReason = "no user with a selected data set";
        // No user, or users that cannot be read: the selected data set tells
        // the two apart, failing only when the store could not be read.
        ClMsgMgr* messages = ClMsgMgr::Inst();
        // Clearing the last error first means a negative code afterwards comes from
        // GetSelectedInfo alone.
        messages->SetLastError(0, nullptr, 0);
        ClSetData* set = GkDataSets();
        // With no data-set object the outcome stays GK_OUTCOME_NO_DATA_SET with the reason set
        // above.
        if (set)
            set->GetSelectedInfo();
        if (set && messages->GetLastErrorCode() < 0) {
            result->nOutcome = GK_OUTCOME_UNREADABLE;
            result->strReason = messages->GetLastErrorText();
        }
        return;
    }
    switch (request.pFoundInfo ? GK_LOOKUP_FOUND
                               : GkFindDataSet(request.strDataID, dataNo, &info, &result->strReason)) {
    case GK_LOOKUP_NONE:
        result->nOutcome = GK_OUTCOME_NO_DATA_SET;
        result->strReason = request.strDataID.empty() ? "no data set number " + std::to_string(dataNo)
                                                      : "no data set " + request.strDataID;
        return;
    case GK_LOOKUP_FAILED:
        // GkFindDataSet has already put the library's reason in strReason.
        result->nOutcome = GK_OUTCOME_UNREADABLE;
        return;
    case GK_LOOKUP_AMBIGUOUS:
        result->nOutcome = GK_OUTCOME_AMBIGUOUS;
        return;
    default:
        break;
    }
    result->info = info;
    // The callback runs before the past-results check, so a front end also sees a data set that is
    // then refused.
    if (request.pfnFound)
        request.pfnFound(request.pFoundContext, info);
    if (GkIsPastResults(info)) {
        result->nOutcome = GK_OUTCOME_PAST_RESULTS;
        return;
    }
    StGKRUNREQUEST chosen = request;
    chosen.lDataNo = dataNo;  // the data set found is the one the job walks
    GkExportDataSet(info, chosen, result);
}
