// The office run; see GkOfficeRun.h.
//
// The rows are listed once, in the order the data-set cursor delivers them,
// and settled before anything runs. Worker threads then take the rows one by
// one (an atomic index), each on a connection of its own; a row is written by
// the worker that took it and read by others only after Run has joined them.
#include "export/GkOfficeRun.h"

#include <algorithm>
#include <cstring>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

#include "binding/LedgerStore.h"
#include "binding/PelkBCore.h"
#include "binding/PelkCmn.h"
#include "binding/SjisText.h"
#include "export/GkInterrupt.h"
#include "export/GkPaths.h"
#include "export/GkSession.h"
#include "export/GkText.h"
#include "fsys/GkFileSys.h"
#include "fsys/GkPathText.h"
#include "fsys/GkScratch.h"

namespace {

// A listed record in one block of its own size: the company name and a zero
// byte, then the record with its runs of zero bytes cut short (a zero byte,
// then the run's length). The fixed-size fields of a data-set record are
// mostly zero, and an office's store may hold thousands of them; the packed
// record covers every byte of it, so it needs no length of its own.
std::unique_ptr<char[]> PackRecord(StDATAINFO info)
{
    char company[sizeof info.szCompanyName];
    const size_t length = strnlen(info.szCompanyName, sizeof info.szCompanyName);
    memcpy(company, info.szCompanyName, length);
    memset(info.szCompanyName, 0, sizeof info.szCompanyName);  // held once, in front
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&info);
    char packed[2 * sizeof info];  // at worst a lone zero byte in every other place
    size_t size = 0;
    for (size_t i = 0; i < sizeof info;) {
        if (bytes[i] != 0) {
            packed[size++] = static_cast<char>(bytes[i++]);
            continue;
        }
        size_t run = 1;
        while (i + run < sizeof info && bytes[i + run] == 0 && run < 255)
            ++run;
        packed[size++] = '\0';
        packed[size++] = static_cast<char>(run);
        i += run;
    }
    std::unique_ptr<char[]> block(new char[length + 1 + size]);
    memcpy(block.get(), company, length);
    block[length] = '\0';
    memcpy(block.get() + length + 1, packed, size);
    return block;
}

StDATAINFO UnpackRecord(const char* block)
{
    StDATAINFO info;
    memset(&info, 0, sizeof info);
    const size_t company = strlen(block);
    const char* packed = block + company + 1;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&info);
    for (size_t at = 0; at < sizeof info; ++packed) {
        if (*packed != '\0')
            bytes[at++] = static_cast<unsigned char>(*packed);
        else
            at += static_cast<unsigned char>(*++packed);  // already zero
    }
    memcpy(info.szCompanyName, block, std::min(company, sizeof info.szCompanyName - 1));
    return info;
}

// The folder name as Windows compares it: the ID in UTF-16, each character
// upper-cased as Windows does for file names (fsys/GkPathText.h), so that
// full-width, Greek and Cyrillic letters fold as the ASCII ones do, and two
// Shift-JIS codes of one character are one name. Two IDs name the same
// folder exactly when their keys are equal. An ID that does not convert is
// its own bytes.
std::u16string FolderKey(const std::string& id)
{
    std::string utf8;
    std::u16string key;
    if (!SjisToUtf8(id, &utf8)) {
        for (char c : id)
            key += GkUpcaseChar(static_cast<unsigned char>(c));
        return key;
    }
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        uint32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; k < n && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += n;
        if (c >= 0x10000) {  // no case outside the BMP that Windows folds
            c -= 0x10000;
            key += static_cast<char16_t>(0xD800 + (c >> 10));
            key += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            key += GkUpcaseChar(static_cast<char16_t>(c));
        }
    }
    return key;
}

// What one worker needs while it runs a row: where its entries go and whom
// to tell of its progress.
struct StJob {
    StGKOFFICEROW* row = nullptr;
    FILE** scratch = nullptr;  // the worker's scratch file, opened with the first entry
    int worker = 0;
    ClGkOfficeObserver* observer = nullptr;
    long reported = 0;  // assets of this row already told
};

// The run's watch over the ledger store's waits: the store asks it between
// the sleeps of a wait for another program's lock (ClLedgerStore::SetWaitStop).
// A wait tells the observer once, until the run moves on; a cancel ends it.
struct StWaitWatch {
    const std::atomic<bool>* cancel = nullptr;
    ClGkOfficeObserver* observer = nullptr;
    bool (*previous)() = nullptr;  // the process's own test (a command line's interrupt)
    std::atomic<bool> told{false};
    std::atomic<bool> waited{false};  // a wait since the count of a row began
};

std::atomic<StWaitWatch*> g_watch{nullptr};

bool StopWaiting()
{
    StWaitWatch* watch = g_watch;
    if (!watch)
        return false;
    watch->waited = true;
    if (watch->observer && !watch->told.exchange(true))
        watch->observer->StoreBusy();
    return *watch->cancel || (watch->previous && watch->previous());
}

// The run has moved on: the next wait is told again.
void MovedOn()
{
    if (StWaitWatch* watch = g_watch)
        watch->told = false;
}

// Puts the watch in place for one Run and the process's own test back after it.
class ClWaitWatchScope {
public:
    ClWaitWatchScope(const std::atomic<bool>* cancel, ClGkOfficeObserver* observer)
    {
        m_watch.cancel = cancel;
        m_watch.observer = observer;
        m_watch.previous = ClLedgerStore::WaitStop();
        g_watch = &m_watch;
        ClLedgerStore::SetWaitStop(StopWaiting);
    }
    ~ClWaitWatchScope()
    {
        ClLedgerStore::SetWaitStop(m_watch.previous);
        g_watch = nullptr;
    }
    ClWaitWatchScope(const ClWaitWatchScope&) = delete;
    ClWaitWatchScope& operator=(const ClWaitWatchScope&) = delete;

    // Whether the store made anything wait since the last look.
    bool WaitedSinceLastLook() { return m_watch.waited.exchange(false); }

private:
    StWaitWatch m_watch;
};

// A check's entries go to disk as they come: memory does not grow with them,
// and every one can be read back as it came. Each is its length and text,
// then its data-file line (0: about no row) and, for a row, the asset code's
// and the sub-number's lengths (one byte each) and bytes.
void KeepEntry(void* context, const char* entry, size_t length, const StGKENTRYPLACE* place)
{
    StJob* job = static_cast<StJob*>(context);
    StGKOFFICEROW* row = job->row;
    ++row->lEntryCount;
    if (*job->scratch == nullptr)
        *job->scratch = GkOpenScratch();
    FILE* file = *job->scratch;
    if (file == nullptr)
        return;
    if (row->nEntryFile < 0) {
        row->nEntryFile = job->worker;
        row->llEntryStart = row->llEntryEnd = GkTell(file);
    }
    std::string record;
    uint32_t n = static_cast<uint32_t>(length);
    int32_t line = place ? static_cast<int32_t>(place->lDataLine) : 0;
    record.append(reinterpret_cast<const char*>(&n), sizeof n).append(entry, length);
    record.append(reinterpret_cast<const char*>(&line), sizeof line);
    if (place) {
        for (const char* text : {place->pszAssetCode, place->pszSubNumber}) {
            size_t size = strnlen(text, 255);
            record += static_cast<char>(size);
            record.append(text, size);
        }
    }
    fwrite(record.data(), 1, record.size(), file);
    row->llEntryEnd += static_cast<long long>(record.size());
}

void TellProgress(void* context, long done, long)
{
    StJob* job = static_cast<StJob*>(context);
    if (done > job->reported) {
        MovedOn();
        job->observer->AssetsDone(done - job->reported);
        job->reported = done;
    }
}

void Tell(ClGkOfficeObserver* observer, const std::vector<StGKOFFICEROW>& rows, size_t index)
{
    if (!observer)
        return;
    MovedOn();
    StGKOFFICECHANGE change;
    change.index = index;
    change.nState = rows[index].nState;
    change.lRows = rows[index].lRows;
    change.lErrors = rows[index].lErrors;
    change.lWarnings = rows[index].lWarnings;
    observer->RowChanged(change);
}

// Keeps what a row needs of its run: the counts, and the whole result only
// when the run did not end clean or with entries.
void Settle(StGKOFFICEROW& row, StGKRUNRESULT& result)
{
    row.lRows = result.summary.lAssetRows + result.summary.lSubItemRows;
    row.lErrors = result.Errors();
    row.lWarnings = result.Warnings();
    switch (result.nOutcome) {
    case GK_OUTCOME_CLEAN:
        row.nState = GK_OFFICE_CLEAN;
        break;
    case GK_OUTCOME_ENTRIES:
        row.nState = GK_OFFICE_ENTRIES;
        break;
    default:
        row.nState = GK_OFFICE_FAILED;
        row.SetFailure(std::move(result));
        break;
    }
}

}  // namespace

bool GkFolderNameOk(const std::string& id, int* why, char* badChar)
{
    static const struct {
        int fault;  // a GkNameFault
        int why;    // its GkOfficeWhy
    } kWhys[] = {
        {GK_NAME_OK, GK_OFFICE_WHY_NONE},
        {GK_NAME_EMPTY, GK_OFFICE_WHY_EMPTY_ID},
        {GK_NAME_CONTROL_CHAR, GK_OFFICE_WHY_CONTROL_CHAR},
        {GK_NAME_BAD_CHAR, GK_OFFICE_WHY_BAD_CHAR},
        {GK_NAME_TRAILING, GK_OFFICE_WHY_TRAILING},
        {GK_NAME_DEVICE, GK_OFFICE_WHY_DEVICE},
    };
    const int fault = GkCheckName(id, badChar);
    *why = GK_OFFICE_WHY_NONE;
    for (const auto& w : kWhys) {
        if (w.fault == fault)
            *why = w.why;
    }
    return fault == GK_NAME_OK;
}

bool GkIsRenamedClient(const StGKRUNRESULT& run, const std::string& dataPath, std::string* oldName)
{
    // The folder is named by the data ID, and the file found is the one the
    // run would replace, not another file put there by hand.
    const StGKFILESTATE& data = run.files[GK_FILE_DATA];
    if (run.nOutcome == GK_OUTCOME_CLEAN || run.nOutcome == GK_OUTCOME_ENTRIES ||
        data.nFailure != GK_FAILURE_OTHER_COMPANY || data.strOther != dataPath)
        return false;
    *oldName = data.strOtherCompany;
    return true;
}

bool GkSameFolderName(const std::string& a, const std::string& b)
{
    return FolderKey(a) == FolderKey(b);
}

size_t GkOfficeRootLimit(const StGKEDITION* edition)
{
    const StGKEDITION& e = edition ? *edition : *GkDefaultEdition();
    const size_t longestName = std::max<size_t>(strlen(e.pszLogName), GK_OFFICE_TEMP_NAME_ROOM);
    return GK_PATH_MAX - GK_OFFICE_ID_ROOM - longestName;
}

StGKROOTCHECK GkCheckOfficeRoot(const std::string& root, bool needFull, const StGKEDITION* edition)
{
    return GkCheckRoot(root, needFull, GkOfficeRootLimit(edition));
}

namespace {

const std::string kNone;

}  // namespace

StGKOFFICENOTE& StGKOFFICEROW::Note()
{
    if (!pNote)
        pNote.reset(new StGKOFFICENOTE);
    return *pNote;
}

const std::string& StGKOFFICEROW::Detail() const
{
    return pNote ? pNote->strDetail : kNone;
}

const std::string& StGKOFFICEROW::Asked() const
{
    return pNote ? pNote->strAsked : kNone;
}

void StGKOFFICEROW::SetDetail(std::string detail)
{
    if (pNote || !detail.empty())
        Note().strDetail = std::move(detail);
}

void StGKOFFICEROW::SetAsked(std::string asked)
{
    if (pNote || !asked.empty())
        Note().strAsked = std::move(asked);
}

void StGKOFFICEROW::SetFailure(StGKRUNRESULT&& result)
{
    Note().pFailure.reset(new StGKRUNRESULT(std::move(result)));
}

void StGKOFFICEROW::ForgetRun()
{
    if (!pNote)
        return;
    pNote->strDetail.clear();
    pNote->pFailure.reset();
    if (pNote->strAsked.empty())
        pNote.reset();
}

bool StGKOFFICEROW::IsChoosable() const
{
    switch (nState) {
    case GK_OFFICE_SKIPPED:
    case GK_OFFICE_NOT_FOUND:
    case GK_OFFICE_RUNNING:
        return false;
    case GK_OFFICE_REFUSED:
        // A folder that could not be created may be creatable next time; an
        // ID or a record stays what it is.
        return nWhy == GK_OFFICE_WHY_FOLDER;
    default:
        return true;
    }
}

ClGkOfficeRun::ClGkOfficeRun() = default;

ClGkOfficeRun::~ClGkOfficeRun()
{
    for (FILE* scratch : m_scratches) {
        if (scratch)
            fclose(scratch);
    }
}

// A folder name is compared with every data set of the store, not only those
// chosen: an ID that differs from an earlier one only in letter case names the
// earlier one's folder on Windows, whichever are run.
bool ClGkOfficeRun::List(std::string* reason)
{
    m_rows.clear();
    bool walked = GkWalkDataSets(
        [&](const StDATAINFO& info, const std::string& unreadable) {
            m_rows.emplace_back();
            StGKOFFICEROW& row = m_rows.back();
            row.pListed = PackRecord(info);
            row.strDataID.assign(info.szDataID, strnlen(info.szDataID, sizeof info.szDataID));
            row.lDataNo = info.lDataNo;
            row.lPeriodStart = info.lPeriodStart;
            row.lPeriodEnd = info.lPeriodEnd;
            row.nClientKind = info.cClientKind;
            row.bPastResults = GkIsPastResults(info);
            row.nState = GK_OFFICE_WAITING;
            if (!unreadable.empty()) {
                // Its ID may be blank or its number zero: the library's
                // reason names the data set as the store holds it.
                row.nState = GK_OFFICE_REFUSED;
                row.nWhy = GK_OFFICE_WHY_UNREADABLE;
                row.SetDetail(unreadable);
            } else if (row.bPastResults) {
                row.nState = GK_OFFICE_SKIPPED;
            } else if (!GkFolderNameOk(row.strDataID, &row.nWhy, &row.cBadChar)) {
                row.nState = GK_OFFICE_REFUSED;
            }
            return true;
        },
        reason);
    RefuseCaseTwins();
    return walked;
}

// The rows that may run, sorted by folder name as Windows compares it (the
// store's order kept among equal names), meet their twins side by side: the
// first of each name keeps its folder and every later one is refused. The
// listing needs no index of the IDs beside the rows, and stays within
// N log N comparisons of IDs.
void ClGkOfficeRun::RefuseCaseTwins()
{
    std::vector<size_t> runnable;
    runnable.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].nState == GK_OFFICE_WAITING)
            runnable.push_back(i);
    }
    std::stable_sort(runnable.begin(), runnable.end(), [this](size_t a, size_t b) {
        return FolderKey(m_rows[a].strDataID) < FolderKey(m_rows[b].strDataID);
    });
    size_t first = 0;
    for (size_t k = 1; k < runnable.size(); ++k) {
        const StGKOFFICEROW& owner = m_rows[runnable[first]];
        StGKOFFICEROW& row = m_rows[runnable[k]];
        if (!GkSameFolderName(owner.strDataID, row.strDataID)) {
            first = k;
            continue;
        }
        row.nState = GK_OFFICE_REFUSED;
        row.nWhy = GK_OFFICE_WHY_CASE_TWIN;
        row.SetDetail(owner.strDataID);
    }
}

void ClGkOfficeRun::Choose(size_t index, bool chosen)
{
    StGKOFFICEROW& row = m_rows[index];
    if (row.IsChoosable())
        row.nState = chosen ? GK_OFFICE_WAITING : GK_OFFICE_NOT_CHOSEN;
}

void ClGkOfficeRun::ChooseAll(bool chosen)
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        Choose(i, chosen);
}

void ClGkOfficeRun::KeepOnly(const std::vector<std::string>& ids)
{
    std::vector<std::string> unreadable;
    for (const StGKOFFICEROW& row : m_rows) {
        if (row.nWhy == GK_OFFICE_WHY_UNREADABLE)
            unreadable.push_back(row.Detail());
    }
    std::vector<StGKOFFICEROW> kept;
    for (StGKOFFICEROW& row : m_rows) {
        // A record that could not be read may be the one asked for: it is
        // shown with its reason rather than hidden.
        bool asked = std::find(ids.begin(), ids.end(), GkNativePathOfSjis(row.strDataID)) != ids.end();
        if (asked && !row.strDataID.empty())
            kept.push_back(std::move(row));
    }
    for (const std::string& wanted : ids) {
        bool listed = std::any_of(kept.begin(), kept.end(), [&](const StGKOFFICEROW& row) {
            return GkNativePathOfSjis(row.strDataID) == wanted;
        });
        if (listed)
            continue;
        StGKOFFICEROW row;
        row.strDataID = GkSjisOfNativePath(wanted);
        row.SetAsked(wanted);
        row.nState = GK_OFFICE_NOT_FOUND;
        row.nWhy = GK_OFFICE_WHY_NOT_IN_STORE;
        // The ID asked for may be one whose record cannot be read.
        std::string detail;
        for (size_t k = 0; k < unreadable.size() && k < 3; ++k)
            detail += (k ? "; " : "") + unreadable[k];
        if (unreadable.size() > 3)
            detail += "; and " + std::to_string(unreadable.size() - 3) + " more";
        row.SetDetail(std::move(detail));
        kept.push_back(std::move(row));
    }
    m_rows = std::move(kept);
}

long ClGkOfficeRun::CountChosenAssets(ClGkOfficeObserver* observer) const
{
    StWaitWatch* watch = g_watch;
    long total = 0;
    for (const StGKOFFICEROW& row : m_rows) {
        if (row.nState != GK_OFFICE_WAITING)
            continue;
        for (;;) {
            if (watch)
                watch->waited = false;
            ClRuleGenkashokyaku rule;
            rule.AttachSetMgr(ClDataMgr::Inst()->GetSetMgr());
            rule.SetCurDataID(row.strDataID.c_str());
            long n = 0;
            bool counted = rule.MoveReady(nullptr, 0, 0) == 0 && rule.GetCount(&n) == 0;
            rule.MoveFinish();
            if (counted) {
                total += n;
                break;
            }
            // Only a count that waited for the store is asked again: a data
            // set that cannot be read fails the same way in its run.
            if (!observer || !watch || !watch->waited || m_bCancel)
                break;
        }
        if (m_bCancel)
            break;
    }
    return total;
}

namespace {

// One worker: its own connection, then rows until none is left.
void Work(std::vector<StGKOFFICEROW>& rows, std::atomic<size_t>& next, const std::atomic<bool>& cancel,
          const StGKOFFICEOPTIONS& o, const std::string& root, ClGkOfficeObserver* observer, FILE** scratch, int worker)
{
    // Why this worker's connection failed (too many open files, say) goes
    // with each of its rows.
    std::string refused;
    if (o.pfnCaptureMessages)
        o.pfnCaptureMessages(&refused);
    ClGkSession session;
    bool connected = session.Open(o.pEdition);
    if (o.pfnCaptureMessages)
        o.pfnCaptureMessages(nullptr);
    for (size_t i; (i = next++) < rows.size();) {
        StGKOFFICEROW& row = rows[i];
        if (row.nState != GK_OFFICE_WAITING)
            continue;
        // A stop asked for (GkInterrupt.h) also ends the data sets in
        // progress: each job looks at it and fails as stopped.
        if (cancel || GkStopRequested()) {
            row.nState = GK_OFFICE_CANCELLED;
            Tell(observer, rows, i);
            continue;
        }
        row.nState = GK_OFFICE_RUNNING;
        Tell(observer, rows, i);
        StGKRUNRESULT result;
        if (!connected) {
            result.nOutcome = GK_OUTCOME_UNREADABLE;
            result.strStorePath = GkLedgerStorePath();
            result.strReason = "the ledger store could not be opened for this data set: " +
                               (refused.empty() ? std::string("the accounting system refused the link") : refused);
            Settle(row, result);
            row.nWhy = GK_OFFICE_WHY_NO_CONNECTION;
            row.SetDetail(refused);
            Tell(observer, rows, i);
            continue;
        }
        const std::string folder = GkJoinPath(root, GkNativePathOfSjis(row.strDataID));  // the folder named by the ID
        if (!o.bCheckOnly && !GkMakeFolders(folder)) {
            row.nState = GK_OFFICE_REFUSED;
            row.nWhy = GK_OFFICE_WHY_FOLDER;
            row.SetDetail(folder);
            Tell(observer, rows, i);
            continue;
        }
        StGKRUNREQUEST request;
        request.strDataID = row.strDataID;
        // The record from the one walk that listed the rows; a row the store
        // did not list is looked up by the run itself.
        const StDATAINFO info = row.pListed ? UnpackRecord(row.pListed.get()) : StDATAINFO{};
        request.pFoundInfo = row.pListed ? &info : nullptr;
        request.pEdition = o.pEdition;
        request.strPath = GkJoinPath(folder, "assets.csv");
        request.bCheckOnly = o.bCheckOnly;
        request.bReplaceOtherCompany = o.bReplaceOtherCompany;
        StJob job;
        job.row = &row;
        job.scratch = scratch;
        job.worker = worker;
        job.observer = observer;
        if (o.bCheckOnly) {
            request.pfnEntry = KeepEntry;
            request.pEntryContext = &job;
        }
        if (observer) {
            request.pfnProgress = TellProgress;
            request.pProgressContext = &job;
        }
        GkRun(request, &result);
        row.lAssets = job.reported;
        std::string oldName;
        const bool renamed = GkIsRenamedClient(result, request.strPath, &oldName);
        Settle(row, result);
        if (renamed) {
            row.nWhy = GK_OFFICE_WHY_RENAMED;
            row.SetDetail(oldName);
        }
        Tell(observer, rows, i);
    }
}

}  // namespace

bool ClGkOfficeRun::Run(const StGKOFFICEOPTIONS& o, ClGkOfficeObserver* observer)
{
    m_bCancel = false;
    // A root with a level Windows cannot name is refused before anything
    // is made; a check writes nothing and needs none.
    m_rootCheck = GkCheckOfficeRoot(o.strRoot, false, o.pEdition);
    if (!o.bCheckOnly && m_rootCheck.nFault != GK_ROOT_OK)
        return false;
    const std::string root = m_rootCheck.strRoot;
    if (!o.bCheckOnly && !GkMakeFolders(root))
        return false;
    m_strRoot = root;
    for (FILE* scratch : m_scratches) {
        if (scratch)
            fclose(scratch);
    }
    for (StGKOFFICEROW& row : m_rows) {
        if (row.nState != GK_OFFICE_WAITING)
            continue;
        row.lRows = row.lErrors = row.lWarnings = row.lAssets = row.lEntryCount = 0;
        row.nEntryFile = -1;
        row.nWhy = GK_OFFICE_WHY_NONE;  // what the last run said of it
        row.ForgetRun();
    }
    ClWaitWatchScope watch(&m_bCancel, observer);
    if (observer) {
        // On a connection of its own, on a thread of its own: the caller's
        // thread may hold its connection (a command line) or none (a window).
        // A connection that a busy store refused is made again, as a count is.
        long total = 0;
        std::thread counter([&] {
            std::string refused;
            if (o.pfnCaptureMessages)
                o.pfnCaptureMessages(&refused);
            for (watch.WaitedSinceLastLook();;) {
                ClGkSession session;
                if (session.Open(o.pEdition)) {
                    total = CountChosenAssets(observer);
                    break;
                }
                if (!watch.WaitedSinceLastLook() || m_bCancel)
                    break;
            }
            if (o.pfnCaptureMessages)
                o.pfnCaptureMessages(nullptr);
        });
        counter.join();
        observer->RangeKnown(total);
    }
    unsigned jobs = o.nJobs > 0 ? o.nJobs : std::max(1u, std::thread::hardware_concurrency());
    std::atomic<size_t> next{0};
    // A scratch file per worker for a check's entries: a worker runs one row
    // at a time, so each row's entries lie in one stretch of one file.
    m_scratches.assign(std::max<size_t>(1, std::min<size_t>(jobs, m_rows.size())), nullptr);
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < m_scratches.size(); ++j)
        workers.emplace_back(Work, std::ref(m_rows), std::ref(next), std::cref(m_bCancel), std::cref(o),
                             std::cref(m_strRoot), observer, &m_scratches[j], static_cast<int>(j));
    for (std::thread& worker : workers)
        worker.join();
    return true;
}

StGKOFFICESUMMARY ClGkOfficeRun::Summary() const
{
    StGKOFFICESUMMARY s;
    for (const StGKOFFICEROW& row : m_rows) {
        switch (row.nState) {
        case GK_OFFICE_CLEAN:
        case GK_OFFICE_ENTRIES:
            ++(row.nState == GK_OFFICE_CLEAN ? s.lClean : s.lEntries);
            // Only a data set that ran whole adds its counts.
            s.lRows += row.lRows;
            s.lErrors += row.lErrors;
            s.lWarnings += row.lWarnings;
            break;
        case GK_OFFICE_FAILED:
        case GK_OFFICE_REFUSED:
        case GK_OFFICE_NOT_FOUND:
            ++s.lFailed;
            break;
        case GK_OFFICE_SKIPPED:
            ++s.lSkipped;
            break;
        case GK_OFFICE_CANCELLED:
            ++s.lCancelled;
            break;
        default:
            break;  // left out, or not run yet
        }
    }
    return s;
}

std::string ClGkOfficeRun::FolderOf(size_t index) const
{
    return GkJoinPath(m_strRoot, GkNativePathOfSjis(m_rows[index].strDataID));
}

std::string ClGkOfficeRun::AssetsPathOf(size_t index) const
{
    return GkJoinPath(FolderOf(index), "assets.csv");
}

bool ClGkOfficeRun::ForEachEntry(size_t index, const std::function<void(const std::string& entry)>& visit) const
{
    return ForEachPlacedEntry(index, [&visit](const StGKOFFICEENTRY& entry) { visit(entry.strText); });
}

bool ClGkOfficeRun::ForEachPlacedEntry(size_t index,
                                       const std::function<void(const StGKOFFICEENTRY& entry)>& visit) const
{
    const StGKOFFICEROW& row = m_rows[index];
    if (row.lEntryCount == 0)
        return true;
    FILE* file = row.nEntryFile >= 0 && static_cast<size_t>(row.nEntryFile) < m_scratches.size()
                     ? m_scratches[static_cast<size_t>(row.nEntryFile)]
                     : nullptr;
    bool whole = file != nullptr && fflush(file) == 0 && GkSeekTo(file, row.llEntryStart);
    StGKOFFICEENTRY entry;
    auto readText = [file](std::string* text, size_t n) {
        text->resize(n);
        return n == 0 || fread(&(*text)[0], 1, n, file) == n;
    };
    while (whole && GkTell(file) < row.llEntryEnd) {
        uint32_t n = 0;
        int32_t line = 0;
        whole =
            fread(&n, sizeof n, 1, file) == 1 && readText(&entry.strText, n) && fread(&line, sizeof line, 1, file) == 1;
        entry.lDataLine = line;
        entry.strAssetCode.clear();
        entry.strSubNumber.clear();
        for (std::string* text : {&entry.strAssetCode, &entry.strSubNumber}) {
            int size = line > 0 && whole ? fgetc(file) : 0;
            whole = whole && size != EOF && readText(text, static_cast<size_t>(size));
        }
        if (whole)
            visit(entry);
    }
    return whole && !ferror(file);
}
