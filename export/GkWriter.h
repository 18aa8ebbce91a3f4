// ClGkWriter: writes the three files of one export run.
//
// It owns the four text accessors (with their records), the asset data file,
// the asset-type file, the error log, the registry of the row codes written so
// far, and the row converter that fills the data-row record. Its operations
// write the header block and column-name line of the asset data file, the
// data rows (converted by ClGkRowConverter), the error-log entries, and the
// asset-type file (its rows converted by GkConvertAssetType).
//
// Guarantees:
//   - every line goes out through the accessors, ends in CR LF, and no value
//     reaches beyond its record field;
//   - a text value of a row never carries a comma, CR or LF (which would shift
//     the columns or split the row): they are replaced and logged;
//   - every file that cannot be opened (also because its path would exceed
//     GK_PATH_MAX bytes), written or closed is recorded with its path
//     (GetFileState), so that a front end never reports such a run as a
//     success. The operations themselves still answer as their callers expect;
//   - with a staging (SetStaging) each file is written under its temporary
//     name, and GetFileState still names the file's final path;
//   - with a check sink (SetCheck) no file is opened at all: the lines go to
//     the sink (see GkCheckSink.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "binding/PelkRecords.h"
#include "export/GkAccessors.h"
#include "export/GkAssetCodes.h"
#include "export/GkCheckSink.h"
#include "export/GkMessages.h"
#include "export/GkPaths.h"
#include "export/GkRowConverter.h"
#include "export/GkStaging.h"
#include "textaccessor/TextFile.h"

enum GkFileFailure {
    GK_FAILURE_NONE = 0,
    GK_FAILURE_PATH = 1,      // the path would be longer than GK_PATH_MAX bytes
    GK_FAILURE_OPEN = 2,      // the file could not be created or emptied
    GK_FAILURE_WRITE = 3,     // a line could not be written
    GK_FAILURE_CLOSE = 4,     // the file could not be closed (its last bytes may be lost)
    GK_FAILURE_NOT_FILE = 5,  // a folder or a device has the file's name (also a name Windows keeps for a device)
    GK_FAILURE_SAME = 6,      // the file would be the ledger store or another file of the run (nSameAs)
    GK_FAILURE_BUSY = 7,      // another export is writing into the file's folder
    GK_FAILURE_INSTALL = 8,   // the files could not be put in place (nDetail: a GkInstallResult; strOther: the file;
                              // vecKept: where earlier files are, when not all came back)
    GK_FAILURE_LOCK = 9,      // the folder's lock cannot be taken (nDetail: a GkStageResult; strOther: the lock;
                              // vecKept: where earlier files are, when a killed run's could not all come back)
    GK_FAILURE_LINK = 10,     // the file's name is a symbolic link
    GK_FAILURE_OTHER_COMPANY = 11,  // the folder holds another company's export (strOther, strOtherCompany)
    GK_FAILURE_NO_FOLDER = 12,      // the folder does not exist, or nothing can be created in it (strOther)
};

// What a GK_FAILURE_SAME file would have been besides: a file kind of the run,
// or one of these.
enum {
    GK_SAME_AS_STORE = 3,      // the ledger store
    GK_SAME_AS_STAGING = 4,    // a name the run keeps for its lock or temporary files
    GK_SAME_AS_COMPANION = 5,  // a file the ledger store keeps beside it (strOther: its journal, WAL or index)
};

// What became of one file of the run. The first failure of the file is kept.
struct StGKFILESTATE {
    std::string strPath;  // the path of the file (or, for GK_FAILURE_PATH, the one it would need)
    int nFailure = GK_FAILURE_NONE;
    int nSameAs = -1;             // GK_FAILURE_SAME: what else the file would be
    int nDetail = 0;              // GK_FAILURE_INSTALL, GK_FAILURE_LOCK: see GkFileFailure
    std::string strOther;         // another path the failure concerns (see GkFileFailure)
    std::string strOtherCompany;  // GK_FAILURE_OTHER_COMPANY: that company's name (Shift-JIS)
    int nSystemError = 0;         // GK_FAILURE_OPEN, GK_FAILURE_NO_FOLDER: errno of the failed call (0: none known)
    std::vector<StGKKEPTFILE> vecKept;  // GK_FAILURE_INSTALL, GK_FAILURE_LOCK: earlier files under other names
    bool bOpened = false;
};

// Counts and control totals of the rows written, for a closing summary.
struct StGKSUMMARY {
    long lAssetRows = 0;                     // rows of regular assets
    long lSubItemRows = 0;                   // rows of lump-sum sub-items
    long alEntries[GK_LOG_KIND_COUNT] = {};  // log entries by GkLogEntry
    __int128 acquisitionCost = 0;            // tagCY sum over the rows written (column 21's source)
    __int128 closingBookValue = 0;           // tagCY sum over the regular rows (column 72's source)
};

struct StGKHEADERLINE;
struct StGKHEADERTAILS;

// Header line `index` (0 to 5) of the asset data file of a data set, as the
// writer writes it (without its line end).
std::string GkDataHeaderText(int index, const StDATAINFO* info);

class ClGkWriter {
public:
    ClGkWriter();
    virtual ~ClGkWriter();

    ClGkWriter(const ClGkWriter&) = delete;
    ClGkWriter& operator=(const ClGkWriter&) = delete;

    // The edition's error-log name (default: the built edition's).
    void SetLogName(const char* name);

    int OpenFile(short kind, const char* path);  // 1 opened, 0 not
    int CloseFile(short kind);                   // 1
    // The final path of the file of a kind for output path P, recorded in its
    // state; false (and a GK_FAILURE_PATH) when it would exceed GK_PATH_MAX.
    bool PlanFile(short kind, const char* path, std::string* final);
    // Records a failure found before the file is opened (the first one counts).
    void NoteFailure(short kind, int failure, int sameAs = -1);
    // The same with what else it concerns; the state to complete (or null
    // when the file had failed already).
    StGKFILESTATE* NoteFailureOf(short kind, int failure);
    // Files are written under the staging's temporary names from now on.
    void SetStaging(const ClGkStaging* staging) { m_pStaging = staging; }
    // No file is opened from now on; every line goes to the sink.
    void SetCheck(ClGkCheckSink* sink) { m_pCheck = sink; }
    bool IsCheck() const { return m_pCheck != nullptr; }

    int WriteDataFileHeader(const StDATAINFO* info);
    long WriteAssetRow(const StKOTEISHISANINFO* asset, const StKOTEINENINFO* year, const StKOTEITSUKIINFO* months,
                       const StIKKATSUINFO* item);
    int WriteErrorLog(const char* message);
    // One entry of a kind (GkLogEntry) with its placeholders' values, counted
    // for the summary. Values that do not fit the kind's text do not build.
    template <int Entry, class... Args>
    void LogEntry(Args... args)
    {
        static_assert(GkLogEntryTakes<Entry, Args...>(), "the values do not fit this log entry's text");
        FormatLogEntry(Entry, args...);
    }
    static bool IsHalfWidthAlnum(const char* text);
    int RegisterAssetCode(const char* code);  // a GkCodeAnswer
    // Sizes the code registry for about `codes` codes before the first.
    void ReserveAssetCodes(long codes);
    // The header lines of the asset-type file, dated `date` (yyyymmdd).
    int WriteAssetTypeHeader(const StDATAINFO* info, int32_t date);
    int WriteAssetTypeRow(const StSHISANKUBUNINFO* record);

    const StGKFILESTATE& GetFileState(short kind) const { return m_aState[kind]; }
    bool HasFailure() const;
    // Whether any entry reached the error log.
    bool HasLogEntries() const { return m_bLogEntries; }
    const StGKSUMMARY& GetSummary() const { return m_summary; }

private:
    // Formats and writes an entry whose values LogEntry has checked.
    void FormatLogEntry(int entry, ...);
    ClTextFile& FileOf(short kind);
    void AttachTo(short kind, ClTextAccessor& accessor);
    void NoteWrite(short kind, long result);
    void NotePlace(const StKOTEISHISANINFO& asset, const char* subNumber);
    bool EnsureLogOpen();
    void WriteHeaderLines(short kind, const StGKHEADERLINE* lines, int count, const StGKHEADERTAILS& tails);

    // Members in the order of construction.
    ClGInfoAccessor m_accInfo;
    ClGHeadAccessor m_accHead;
    ClGHeaderAccessor m_accHeader;
    ClGSscAccessor m_accSsc;
    ClTextFile m_fileData;
    ClTextFile m_fileSsc;
    ClTextFile m_fileLog;
    ClGkAssetCodes m_listCodes;
    ClGkRowConverter m_rows;  // fills m_accInfo's record

    const char* m_pszLogName;
    StGKFILESTATE m_aState[3];
    std::string m_astrOpened[3];  // the path each file was opened under
    const ClGkStaging* m_pStaging = nullptr;
    ClGkCheckSink* m_pCheck = nullptr;
    // A check's place of the row being converted (see StGKENTRYPLACE).
    char m_szPlaceCode[17] = {}, m_szPlaceSub[14] = {};
    StGKENTRYPLACE m_place = {m_szPlaceCode, m_szPlaceSub, 0};
    bool m_bLogEntries = false;
    StGKSUMMARY m_summary;
};
