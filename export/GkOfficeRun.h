// ClGkOfficeRun: the year-end run of an accounting office over the data sets
// of one ledger store, each company into a folder of its own (ROOT/<data id>/),
// several at a time. gk13-export --all and the Windows program's office window
// are its two front ends; both get the same files for the same companies.
//
// What it guarantees:
//  1. One walk of the data sets lists them all, in the store's order, and
//     settles each before anything runs: past results are skipped; an ID that
//     cannot be a Windows folder name, or names the folder of an earlier data
//     set of the store (letter case does not count, whichever are chosen), or
//     a record the library cannot read whole, is refused with its reason.
//     Letter case is folded as Windows folds it in file names (full-width,
//     Greek and Cyrillic letters too), so twins are found before anything
//     is written. An export's root is checked before anything is created.
//  2. Only chosen rows run; a row that is refused or skipped cannot be chosen.
//  3. Each worker thread has its own connection (ClGkSession) and runs one
//     data set at a time with GkRun; one data set's files depend on nothing
//     but its own records, and are whole or untouched (the job's staging).
//  4. Cancel stops the run after the data sets in progress: none is cut off,
//     the ones not started are marked GK_OFFICE_CANCELLED and left untouched.
//     A stop asked for (export/GkInterrupt.h, a command line's interrupt) does
//     the same, and the data sets in progress fail as stopped (their results'
//     bStopped), their earlier files untouched.
//  5. Every change of a row's state is told to the observer, from the worker
//     that made it, with a copy of the row's progress (never a reference the
//     worker still writes). The rows themselves may be read once Run returns.
//  6. Each Run starts afresh: a Cancel of an earlier run does not carry over.
//  7. No ledger wait happens on the caller of Choose or of the front end's
//     window: Run itself counts the chosen assets first (RangeKnown), on a
//     connection of its own, and a count that a busy store held up is asked
//     again until it is answered or the run is cancelled. While the store is
//     busy the observer hears StoreBusy once a wait, and Cancel ends the wait
//     (a data set that was waiting fails as the store's, its files untouched).
//  8. Memory stays flat in the number of companies: a row is small, holds
//     its record packed in one block with its company name, a finished run
//     only as its counts (the whole result, and any reason, in a note only
//     when there is one), and a check's entries on disk, one scratch file per
//     worker; the listing keeps no index of its own.
//
// Reasons are codes with their values, not texts: each front end says them in
// its own language.
#pragma once

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "binding/PelkRecords.h"
#include "export/GkEdition.h"
#include "export/GkRun.h"
#include "fsys/GkPathText.h"

enum GkOfficeState {
    GK_OFFICE_WAITING = 0,  // to run (chosen), not started yet
    GK_OFFICE_RUNNING,      // a worker runs it now
    GK_OFFICE_CLEAN,        // written (or checked) with an empty log
    GK_OFFICE_ENTRIES,      // written (or checked) with log entries
    GK_OFFICE_FAILED,       // the run failed: pFailure says why
    GK_OFFICE_REFUSED,      // refused before it ran: nWhy says why
    GK_OFFICE_SKIPPED,      // past results: never runs
    GK_OFFICE_NOT_FOUND,    // asked for by an ID the store does not hold
    GK_OFFICE_NOT_CHOSEN,   // left out of this run
    GK_OFFICE_CANCELLED,    // chosen, but the run was cancelled before it started
    GK_OFFICE_STATES
};

// Why a row was refused (GK_OFFICE_REFUSED) or not found.
enum GkOfficeWhy {
    GK_OFFICE_WHY_NONE = 0,
    GK_OFFICE_WHY_UNREADABLE,     // the record cannot be read whole: Detail() is the library's reason
    GK_OFFICE_WHY_EMPTY_ID,       // an empty data ID names no folder
    GK_OFFICE_WHY_CONTROL_CHAR,   // the ID holds a control character
    GK_OFFICE_WHY_BAD_CHAR,       // the ID holds one of < > : " / \ | ? * (cBadChar)
    GK_OFFICE_WHY_TRAILING,       // the ID ends in a dot or a space, which Windows drops
    GK_OFFICE_WHY_DEVICE,         // the ID is a name Windows keeps for a device (CON, COM1, ...)
    GK_OFFICE_WHY_CASE_TWIN,      // its folder is the one of data set Detail() (Shift-JIS ID)
    GK_OFFICE_WHY_FOLDER,         // its folder Detail() (native path) cannot be created
    GK_OFFICE_WHY_NOT_IN_STORE,   // --only named an ID the store does not hold (Detail(): unreadable records' reasons)
    GK_OFFICE_WHY_NO_CONNECTION,  // the worker's connection failed: Detail() is the library's message
    GK_OFFICE_WHY_RENAMED,        // failed: its own asset data file names it as Detail() (Shift-JIS), the
                                  // company name it had before the ledger renamed it; runs again with
                                  // bReplaceOtherCompany
};

// Whether a run failed only because the data set's own asset data file
// (dataPath, in the folder its ID names) holds another company name: the
// same client, renamed in the ledger since. The old name in *oldName.
bool GkIsRenamedClient(const StGKRUNRESULT& run, const std::string& dataPath, std::string* oldName);

// Whether a data ID (Shift-JIS) can name a folder on Windows; the reason
// (a GkOfficeWhy) and, for GK_OFFICE_WHY_BAD_CHAR, the character when not.
bool GkFolderNameOk(const std::string& id, int* why, char* badChar);
// Whether two folder names are one folder on Windows: letter case does not
// count, as Windows folds it (full-width, Greek and Cyrillic letters too).
bool GkSameFolderName(const std::string& a, const std::string& b);

// Room below the root for a company: a separator, the longest data ID and a
// separator; and for the longest temporary name of the export's files.
enum { GK_OFFICE_ID_ROOM = 1 + 15 + 1, GK_OFFICE_TEMP_NAME_ROOM = 19 };

// The check of a root (fsys/GkPathText.h) with room for every company's
// folder and the edition's longest file name (null: the default edition).
// needFull: a relative root is refused (the window's).
StGKROOTCHECK GkCheckOfficeRoot(const std::string& root, bool needFull, const StGKEDITION* edition);
// The longest root in bytes that leaves that room.
size_t GkOfficeRootLimit(const StGKEDITION* edition);

// What only some rows have: why one was refused, failed or was not found,
// and the whole result of a failed run. A row holds it behind a pointer, so
// that the rows of a large office stay small.
struct StGKOFFICENOTE {
    std::string strDetail;
    std::string strAsked;  // GK_OFFICE_NOT_FOUND: the ID as it was asked for (native form)
    std::unique_ptr<const StGKRUNRESULT> pFailure;
};

// One data set of the store, as listed and as its run left it.
struct StGKOFFICEROW {
    // As listed (Shift-JIS texts, as the record holds them).
    std::string strDataID;
    long lDataNo = 0;
    long lPeriodStart = 0, lPeriodEnd = 0;  // yyyymmdd
    int nClientKind = 0;                    // the record's cClientKind: 0/1 corporation, 3/4 individual
    bool bPastResults = false;

    // The state and, when refused or not found, why (the rest of why in Detail).
    char cBadChar = 0;
    int nState = GK_OFFICE_NOT_CHOSEN;
    int nWhy = GK_OFFICE_WHY_NONE;

    // After its run: the counts (rows written or checked, log entries, assets
    // converted); the whole result of a failed run is its Failure.
    long lRows = 0, lErrors = 0, lWarnings = 0, lAssets = 0;

    // A check's entries: how many, and where they wait (see ForEachEntry):
    // a stretch of one worker's scratch file.
    long lEntryCount = 0;
    int nEntryFile = -1;
    long long llEntryStart = 0, llEntryEnd = 0;

    // The company name as listed (Shift-JIS); empty for a row the store did not list.
    const char* Company() const { return pListed ? pListed.get() : ""; }
    // The detail of nWhy (see GkOfficeWhy), the ID asked for, the failed
    // run's result (null when none): empty when the row has none.
    const std::string& Detail() const;
    const std::string& Asked() const;
    const StGKRUNRESULT* Failure() const { return pNote ? pNote->pFailure.get() : nullptr; }
    void SetDetail(std::string detail);
    void SetAsked(std::string asked);
    void SetFailure(StGKRUNRESULT&& result);
    // Forgets what the last run said of it (the detail and the failure).
    void ForgetRun();

    bool IsChoosable() const;  // not refused, skipped or unreadable

    // The company name, a zero byte, then the record packed (see GkOfficeRun.cpp),
    // in one block; null for a row the store did not list.
    std::unique_ptr<char[]> pListed;
    std::unique_ptr<StGKOFFICENOTE> pNote;  // null while the row has nothing to note

private:
    StGKOFFICENOTE& Note();
};

// A check's log entry with the row it is about: the asset's code and a
// lump-sum sub-item's number (Shift-JIS), and the line of the asset data file
// (0: the entry is about no row).
struct StGKOFFICEENTRY {
    std::string strText;
    std::string strAssetCode, strSubNumber;
    long lDataLine = 0;
};

// A row's progress as a worker reports it.
struct StGKOFFICECHANGE {
    size_t index = 0;  // the row
    int nState = GK_OFFICE_WAITING;
    long lRows = 0, lErrors = 0, lWarnings = 0;
};

// What the workers tell while they run; called on their threads, so an
// implementation must be thread-safe (the window posts it to itself).
class ClGkOfficeObserver {
public:
    virtual ~ClGkOfficeObserver() = default;
    virtual void RowChanged(const StGKOFFICECHANGE& change) = 0;
    // assets: how many more assets of the run have been converted.
    virtual void AssetsDone(long assets) = 0;
    // The assets of the chosen rows, counted before any row starts.
    virtual void RangeKnown(long /*assets*/) {}
    // The ledger store is held by another program and the run waits for it;
    // told again after the run has moved on (a row or assets told since).
    virtual void StoreBusy() {}
};

struct StGKOFFICEOPTIONS {
    const StGKEDITION* pEdition = nullptr;  // null: the edition built in
    std::string strRoot;                    // the root folder (native path); each company into ROOT/<data id>/
    bool bCheckOnly = false;                // convert without writing; entries kept for ForEachEntry
    bool bReplaceOtherCompany = false;
    unsigned nJobs = 0;  // 0: one per processor
    // Turns the capture of this thread's library message boxes on (into) and
    // off (null): a worker's failed connection is then told with its row
    // instead of in a box no one is waiting for. Null: left to the library.
    void (*pfnCaptureMessages)(std::string* into) = nullptr;
};

// The run's counts, for a summary line.
struct StGKOFFICESUMMARY {
    long lClean = 0, lEntries = 0, lFailed = 0, lSkipped = 0, lCancelled = 0;
    long lRows = 0, lErrors = 0, lWarnings = 0;  // of the data sets that ran whole
};

class ClGkOfficeRun {
public:
    ClGkOfficeRun();
    ~ClGkOfficeRun();
    ClGkOfficeRun(const ClGkOfficeRun&) = delete;
    ClGkOfficeRun& operator=(const ClGkOfficeRun&) = delete;

    // Lists every data set of the store with one walk, on the calling
    // thread's connection; every choosable row is chosen (GK_OFFICE_WAITING).
    // False, with the library's reason, when the walk fails.
    bool List(std::string* reason);

    std::vector<StGKOFFICEROW>& Rows() { return m_rows; }
    const std::vector<StGKOFFICEROW>& Rows() const { return m_rows; }

    // Chooses a row or leaves it out; a row that is not choosable stays as it is.
    void Choose(size_t index, bool chosen);
    void ChooseAll(bool chosen);
    // Keeps only the data sets of these IDs (native forms, as a command line
    // gives them) and adds a GK_OFFICE_NOT_FOUND row for each ID the store
    // does not hold; the other rows are dropped from the run and the table.
    void KeepOnly(const std::vector<std::string>& ids);

    // The assets of the chosen data sets, on the calling thread's connection
    // (for a progress bar over the whole run). A count a busy store held up
    // is asked again while observer (when given) is told and the run is not
    // cancelled; a data set whose count fails otherwise counts none.
    long CountChosenAssets(ClGkOfficeObserver* observer = nullptr) const;

    // Runs every chosen row (GK_OFFICE_WAITING) and returns when all have
    // ended or the run was cancelled. The root folder is created for an
    // export; false, with nothing run and every row as it was, when it
    // cannot be, or when the root is refused (RootCheck() says why; nothing
    // is created then). A Cancel before Run begins is forgotten: the flag is
    // cleared as the run starts.
    bool Run(const StGKOFFICEOPTIONS& options, ClGkOfficeObserver* observer);
    // The check of the last Run's root.
    const StGKROOTCHECK& RootCheck() const { return m_rootCheck; }
    // From any thread: no data set starts after this; those running finish.
    void Cancel() { m_bCancel = true; }
    bool Cancelled() const { return m_bCancel; }

    StGKOFFICESUMMARY Summary() const;

    // Where a row's files go under the root of the last Run (native paths):
    // ROOT/<data id> and its asset data file.
    std::string FolderOf(size_t index) const;
    std::string AssetsPathOf(size_t index) const;

    // A check's entries of a row, each as the log would hold it (Shift-JIS,
    // without the CR LF that ends it there). False when they could not be kept (no room for a
    // temporary file) or read back.
    bool ForEachEntry(size_t index, const std::function<void(const std::string& entry)>& visit) const;
    // The same with the row each entry is about (see StGKENTRYPLACE).
    bool ForEachPlacedEntry(size_t index, const std::function<void(const StGKOFFICEENTRY& entry)>& visit) const;

private:
    void RefuseCaseTwins();

    std::vector<StGKOFFICEROW> m_rows;
    std::vector<FILE*> m_scratches;  // one per worker of the last check
    std::string m_strRoot;           // the root of the last Run, without a trailing separator
    StGKROOTCHECK m_rootCheck;
    std::atomic<bool> m_bCancel{false};
};
