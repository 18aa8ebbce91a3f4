// ClGkExport: one export run, in three steps called once each, in order:
//   BeginDataFile     checks the output files, creates the error log and the
//                     asset data file, writes the header block and the
//                     column-name line;
//   ExportAssets      walks every fixed asset through the rule object and writes
//                     its row (or one per lump-sum sub-item, up to the 99th),
//                     loads the asset types, then closes the data file and
//                     the log;
//   ExportAssetTypes  writes the asset-type file syurui.SSC from the types
//                     loaded, dated with the local date of the step, and,
//                     when the whole run has succeeded, puts the three files
//                     in place.
// All three files lie in the folder of the output path (see GkPaths.h).
//
// The job owns the rule object (created on first need, attached once, used by
// both walks) and its writer. The asset types are read inside the asset
// walk's read of the ledger, so both files show one state of it even when
// the accounting side saves during the run; the job holds them until
// ExportAssetTypes writes them. That read ends with ExportAssets, so the
// accounting side can save while the user reads the outcome.
// Destruction ends the rule's walk, removes the files of a run that did not
// succeed, destroys the writer, then deletes the rule object.
//
// Guarantees (see GkStaging.h for how):
//   - the files appear whole or not at all, and on the disk: until the last
//     step succeeds the files of an earlier run stay untouched (or, when even
//     putting them back fails, the file state names where each one is kept);
//     a clean run leaves no log, and no log of an earlier run either;
//   - before anything is opened, a run whose files would be the ledger store,
//     or one another, or a folder or device, is refused; so is a second run
//     into a folder another run is writing. What a killed run left in the
//     folder is settled next, and only then is the folder looked at for
//     another company's export and anything written;
//   - both files come from one state of the ledger: the asset types are read
//     in the walk's read;
//   - a ledger the walk cannot read (a damaged store, a lock held past the
//     wait, a value that does not fit its record) stops the walk at once and
//     fails the run (GetStoreFailure), naming the data set, the asset and the
//     library's reason;
//   - a stop asked for (GkInterrupt.h) ends the run as a failure of its own
//     (Stopped): the walk looks at it once a batch of assets, the asset-type
//     step and the last moment before the files are put in place look again;
//     the run's temporary files and lock then go, and the earlier run's files
//     stay. Once the files are being put in place, a stop is not looked at:
//     that finishes, or is undone, whole;
//   - a check (SetCheckOnly) converts everything as an export does and writes
//     no file: each log entry, and if asked each line of the asset data file,
//     goes to the caller as it is written.
//
// The steps answer 1, or 0 when the rule object cannot be created. Whether the
// run reached the disk whole is !HasFailure(). A front end must report a
// failed run as failed, naming the file (GetWriter().GetFileState) or the
// store (GetStoreFailure), never as success.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "binding/PelkBCore.h"
#include "export/GkAssetLoop.h"
#include "export/GkEdition.h"
#include "export/GkStaging.h"
#include "export/GkWriter.h"

// Why the ledger could not be read.
struct StGKSTOREFAILURE {
    bool bFailed = false;
    std::string strDataID;  // the data set walked
    long lAsset = 0;        // 1-based position of the asset being read; 0: not at an asset
    long lCount = 0;        // assets in the walk
    std::string strCall;    // the library operation that failed
    std::string strReason;  // the library's reason (ASCII), may be empty
};

// The full path (UTF-8) of the ledger store the connection has open; empty
// when none is.
std::string GkLedgerStorePath();

// Today's local date, yyyymmdd: the date a run writes into its asset-type file.
int32_t GkLocalDate();

class ClGkExport {
public:
    ClGkExport();
    virtual ~ClGkExport();

    ClGkExport(const ClGkExport&) = delete;
    ClGkExport& operator=(const ClGkExport&) = delete;

    void SetPath(const char* path) { m_strPath = path ? path : ""; }
    void SetEdition(const StGKEDITION* edition) { m_writer.SetLogName(edition->pszLogName); }
    // The data set the rule object walks; by default the one the library
    // reports as the current user's selection.
    void SetDataID(const char* dataId) { m_strDataID = dataId ? dataId : ""; }
    // Whether the files may replace those of another company's export in the
    // folder (by default that is refused, GK_FAILURE_OTHER_COMPANY).
    void SetReplaceOtherCompany(bool allow) { m_bReplaceOtherCompany = allow; }
    void SetProgress(GkProgressFn progress, void* context)
    {
        m_pfnProgress = progress;
        m_pProgressContext = context;
    }
    // Makes the run a check; call before BeginDataFile. The data file's lines
    // go to dataLine when one is given.
    void SetCheckOnly(GkEntryFn entry, void* context, GkDataLineFn dataLine = nullptr, void* dataContext = nullptr);

    int BeginDataFile(const StDATAINFO* info);
    int ExportAssets();
    int ExportAssetTypes(const StDATAINFO* info);
    ClRuleGenkashokyaku* CreateRule();

    ClGkWriter& GetWriter() { return m_writer; }
    bool RuleMissing() const { return m_bRuleMissing; }
    const StGKSTOREFAILURE& GetStoreFailure() const { return m_storeFailure; }
    // Whether a stop asked for ended the run.
    bool Stopped() const { return m_bStopped; }
    bool HasFailure() const { return m_bRuleMissing || m_bStopped || m_storeFailure.bFailed || m_writer.HasFailure(); }

private:
    bool AttachRule();
    bool PrepareFiles(const StDATAINFO* info);
    void CheckSameFiles(const std::string finals[3], const int verdicts[3], const std::string companions[3]);
    std::vector<std::string> OtherEditionLogs(const std::string finals[3]) const;
    void NoteStoreFailure(const char* call, long asset, long count);
    void LoadAssetTypes();
    bool LookForStop();
    void Finish();

    struct TypesDeleter {
        void operator()(StSHISANKUBUNINFO* types) const { CoTaskMemFree(types); }
    };

    std::string m_strPath;
    std::unique_ptr<ClRuleGenkashokyaku> m_pRule;  // deleted after the writer
    ClGkStaging m_staging;                         // after the writer's files are closed
    std::unique_ptr<ClGkCheckSink> m_pCheck;       // a check's sink, outliving the writer's use of it
    ClGkWriter m_writer;

    std::string m_strDataID;
    std::string m_strWalkedID;
    std::string m_strStorePath;
    bool m_bRuleMissing = false;
    bool m_bReplaceOtherCompany = false;
    bool m_bRefused = false;  // the files were refused before anything was opened
    bool m_bStopped = false;  // a stop asked for ended the run
    StGKSTOREFAILURE m_storeFailure;
    // The asset types as the library delivered them, from ExportAssets until
    // ExportAssetTypes has written them.
    std::unique_ptr<StSHISANKUBUNINFO, TypesDeleter> m_pTypes;
    long m_lTypes = 0;
    GkProgressFn m_pfnProgress = nullptr;
    void* m_pProgressContext = nullptr;
};
