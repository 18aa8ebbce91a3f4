// GkRun: the run sequence that the Windows program and gk13-export share.
//
//   GkSelectedDataNo the data-set number a user has selected;
//   GkFindDataSet    walks the data sets for one (by data ID or by number),
//                    telling "there is none" from "the store cannot be read";
//   GkIsPastResults  whether a data set holds past results only;
//   GkExportDataSet  the job's three steps for a data set, and the outcome;
//   GkRun            all of it for one data set: find, refuse past results,
//                    export (or check);
//   GkSettleLog      the rule that judges a written run by its error log.
//
// The connection they run on is a ClGkSession (export/GkSession.h).
//
// A run ends in one GkOutcome with everything a front end reports: the data
// set, the counts and control totals, the files and what became of them, and
// the store's failure. The Windows program shows the dialog between finding
// the data set and exporting it; gk13-export runs GkRun, once or for every
// data set. In the stand-in the library objects are per thread, so several
// threads may each connect and run at the same time.
#pragma once

#include <string>

#include "binding/PelkRecords.h"
#include "export/GkCheckSink.h"
#include "export/GkEdition.h"
#include "export/GkExport.h"

enum GkOutcome {
    GK_OUTCOME_CLEAN = 0,         // written (or checked): no log entry; an empty log is deleted
    GK_OUTCOME_ENTRIES = 1,       // written (or checked): the log has entries, and is kept
    GK_OUTCOME_FAILED = 2,        // a file, or the ledger, failed, or the run was stopped: see files, store,
                                  // bRuleMissing, bStopped
    GK_OUTCOME_PAST_RESULTS = 3,  // refused: the data set holds past results only
    GK_OUTCOME_NO_DATA_SET = 4,   // no data set is chosen, or none has that ID or number (strReason)
    GK_OUTCOME_UNREADABLE = 5,    // the data sets could not be read (strReason: the library's reason)
    GK_OUTCOME_AMBIGUOUS = 6,     // several data sets have the number asked for (strReason names them)
};

// Called once the data set of a run has been found, before it is exported.
typedef void (*GkFoundFn)(void* context, const StDATAINFO& info);

struct StGKRUNREQUEST {
    std::string strDataID;                  // the data set of this ID; else
    long lDataNo = -1;                      // the first data set of this number; else the user's selection
    std::string strUserID;                  // whose selection (Shift-JIS); empty: the current user
    const StGKEDITION* pEdition = nullptr;  // null: the edition built in
    std::string strPath;                    // the asset data file to write; not used by a check
    bool bCheckOnly = false;                // convert without writing any file; the entries go to pfnEntry
    bool bReplaceOtherCompany = false;      // the files may replace another company's export in the folder
    GkEntryFn pfnEntry = nullptr;
    void* pEntryContext = nullptr;
    GkDataLineFn pfnDataLine = nullptr;  // a check: each line the asset data file would hold
    void* pDataLineContext = nullptr;
    GkProgressFn pfnProgress = nullptr;
    void* pProgressContext = nullptr;
    GkFoundFn pfnFound = nullptr;
    void* pFoundContext = nullptr;
    // The data set as the caller's own walk of the data sets already found
    // it: it is taken as it is, and the data sets are not walked again (a run
    // over every company would otherwise walk them all once per company).
    const StDATAINFO* pFoundInfo = nullptr;
};

struct StGKRUNRESULT {
    int nOutcome = GK_OUTCOME_NO_DATA_SET;
    StDATAINFO info;         // the data set; all zero when none was found
    std::string strReason;   // why there is no data set, or why they could not be read (ASCII)
    StGKSUMMARY summary;     // rows, log entries by kind, control totals
    StGKFILESTATE files[3];  // by file kind, as the job left them
    StGKSTOREFAILURE store;  // the ledger could not be read during the run
    bool bRuleMissing = false;
    bool bStopped = false;     // GK_OUTCOME_FAILED: a stop asked for ended the run (export/GkInterrupt.h)
    std::string strStorePath;  // the store's full path (UTF-8)

    StGKRUNRESULT();
    long Errors() const;    // log entries of kind ERROR
    long Warnings() const;  // log entries of kind WARNING
};

// user empty: the current user. False when there is no such user.
bool GkSelectedDataNo(const std::string& user, long* dataNo);

enum GkLookup { GK_LOOKUP_FOUND, GK_LOOKUP_NONE, GK_LOOKUP_FAILED, GK_LOOKUP_AMBIGUOUS };
// The data set whose ID is dataId (when not empty), else whose number is
// dataNo, walked as the data-set cursor delivers them. A walk that fails, or
// a record the library could not fill whole, is GK_LOOKUP_FAILED with the
// library's reason, never "none". A number that several data sets have names
// none of them: GK_LOOKUP_AMBIGUOUS, with the reason naming the first two
// (found is the first, twin, when given, the second).
int GkFindDataSet(const std::string& dataId, long dataNo, StDATAINFO* found, std::string* reason,
                  StDATAINFO* twin = nullptr);

bool GkIsPastResults(const StDATAINFO& info);

// The export (or check) of a found data set. The job walks the data set of
// info's ID when the request names one (by ID or number), else the one the
// library reports as the user's selection.
void GkExportDataSet(const StDATAINFO& info, const StGKRUNREQUEST& request, StGKRUNRESULT* result);

void GkRun(const StGKRUNREQUEST& request, StGKRUNRESULT* result);

// The outcome of a run whose files were written, from its error log: missing
// or empty, GK_OUTCOME_CLEAN (an empty log is deleted); with entries,
// GK_OUTCOME_ENTRIES; a log path that is no regular file, GK_OUTCOME_FAILED.
int GkSettleLog(const char* logPath);
