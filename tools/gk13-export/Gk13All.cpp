// The run over every data set; see Gk13All.h.
//
// The data sets are listed once, in the order the data-set cursor delivers
// them, and each is settled before any runs: skipped (past results), refused
// (its ID cannot be a folder name, or its folder would be another data set's),
// not found (an --only ID), or to run. Worker threads then take the data sets
// to run one by one, each worker with a connection of its own; a data set's
// files depend on nothing but its own records. The table follows the listing
// order, whatever order the workers finished in.
#include "tools/gk13-export/Gk13All.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "binding/PelkBCore.h"
#include "binding/PelkCmn.h"
#include "binding/PelkLink.h"
#include "binding/PelkMsgMgr.h"
#include "binding/SjisText.h"
#include "export/GkRun.h"
#include "export/GkSession.h"
#include "export/GkText.h"
#include "fsys/GkFileSys.h"
#include "tools/common/Gk13Report.h"
#include "tools/gk13-export/Gk13Export.h"

namespace {

#ifdef _WIN32
const char kSeparator = '\\';
#else
const char kSeparator = '/';
#endif

enum PlanState { PLAN_RUN, PLAN_SKIPPED, PLAN_REFUSED, PLAN_MISSING };

const size_t kCompanyWidth = 24;  // bytes of the company column of the table

// One data set of the run, held small: an office's store may hold thousands,
// and the run's memory must not grow with the size of their records. The
// record itself is kept packed, a clean or logged run only as its counts, and
// a check's entries on disk.
struct Planned {
    std::string record;   // the data set's record as PackRecord packs it; empty: none was read
    long dataNo = 0;      // its number
    std::string company;  // its company name (Shift-JIS) as far as the table shows it
    std::string id;       // Shift-JIS, as the record holds it
    int state = PLAN_RUN;
    std::string why;    // PLAN_REFUSED, PLAN_MISSING
    std::string asked;  // PLAN_MISSING: the ID as given (UTF-8), which may have no Shift-JIS form
    // How the run ended: its outcome and counts, and the whole result of a run
    // that did not end clean or with log entries (for the failure report).
    int outcome = GK_OUTCOME_NO_DATA_SET;
    long rows = 0, errors = 0, warnings = 0;
    std::unique_ptr<StGKRUNRESULT> failure;
    // A check's entries (Shift-JIS): bytes entryStart to entryEnd of the
    // scratch file of worker entryFile (-1: none could be kept).
    long entryCount = 0;
    int entryFile = -1;
    long long entryStart = 0, entryEnd = 0;
};

// A record with its runs of zero bytes cut short (a zero byte, then the run's
// length): the fixed-size fields of a data-set record are mostly zero.
std::string PackRecord(const StDATAINFO& info)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&info);
    std::string packed;
    for (size_t i = 0; i < sizeof info;) {
        if (bytes[i] != 0) {
            packed += static_cast<char>(bytes[i++]);
            continue;
        }
        size_t run = 1;
        while (i + run < sizeof info && bytes[i + run] == 0 && run < 255)
            ++run;
        packed += '\0';
        packed += static_cast<char>(run);
        i += run;
    }
    return packed;
}

StDATAINFO UnpackRecord(const std::string& packed)
{
    StDATAINFO info;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&info);
    memset(&info, 0, sizeof info);
    size_t at = 0;
    for (size_t i = 0; i < packed.size() && at < sizeof info; ++i) {
        if (packed[i] != '\0')
            bytes[at++] = static_cast<unsigned char>(packed[i]);
        else if (++i < packed.size())
            at += static_cast<unsigned char>(packed[i]);  // already zero
    }
    return info;
}

// A data ID (Shift-JIS in the record) as the command line and the file system
// spell it: natively UTF-8, on Windows the ANSI code page, Shift-JIS itself.
std::string NativeForm(const std::string& sjis)
{
#ifdef _WIN32
    return sjis;
#else
    return Gk13Utf8(sjis);
#endif
}

std::string SjisForm(const std::string& native)
{
#ifdef _WIN32
    return native;
#else
    std::string sjis;
    return Utf8ToSjis(native, &sjis) ? sjis : native;
#endif
}

char Fold(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The folder name as Windows compares it: single-byte letters in one case,
// double-byte characters as they are. Two IDs name the same folder exactly
// when their keys are equal.
std::string FolderKey(const std::string& id)
{
    std::string key = id;
    for (size_t i = 0; i < key.size(); ++i) {
        if (GkIsLeadByte(static_cast<unsigned char>(key[i])) && i + 1 < key.size())
            ++i;
        else
            key[i] = Fold(key[i]);
    }
    return key;
}

std::string IdOf(const StDATAINFO& info)
{
    return std::string(info.szDataID, strnlen(info.szDataID, sizeof info.szDataID));
}

// Settles every data set before any runs (see the top of this file). A
// folder name is compared with every data set of the store, not only those
// asked for: an ID that differs from an earlier one only in letter case
// names the earlier one's folder on Windows, whatever --only says.
//
// The data sets are planned as the one walk over them delivers them (false,
// with the reason, when the walk fails), each held once: planned, then moved
// into the plan.
bool Plan(const Gk13Options& o, std::vector<Planned>* planned, std::string* reason)
{
    std::vector<Planned> all;
    std::vector<std::string> unreadable;                   // why records could not be read whole
    std::unordered_map<std::string, std::string> folders;  // FolderKey of each data set to run: its ID
    bool walked = GkWalkDataSets(
        [&](const StDATAINFO& info, const std::string& unreadableReason) {
            Planned p;
            p.record = PackRecord(info);
            p.dataNo = info.lDataNo;
            const size_t nameLength = strnlen(info.szCompanyName, sizeof info.szCompanyName);
            p.company.assign(info.szCompanyName, GkHeadLength(info.szCompanyName, nameLength, kCompanyWidth));
            p.id = IdOf(info);
            if (!unreadableReason.empty()) {
                // Its ID may be blank or its number zero: the library's reason
                // names the data set as the store holds it.
                p.state = PLAN_REFUSED;
                p.why = "its record cannot be read: " + unreadableReason;
                unreadable.push_back(unreadableReason);
            } else if (GkIsPastResults(info)) {
                p.state = PLAN_SKIPPED;
            } else if (!Gk13FolderNameOk(p.id, &p.why)) {
                p.state = PLAN_REFUSED;
            } else {
                // One look-up per data set, so that planning stays linear in the
                // number of companies.
                auto taken = folders.emplace(FolderKey(p.id), p.id);
                if (!taken.second) {
                    p.state = PLAN_REFUSED;
                    p.why = "its folder would be the one of data set " + Gk13Utf8(taken.first->second) +
                            " (the IDs differ only in letter case)";
                }
            }
            all.push_back(std::move(p));
            return true;
        },
        reason);
    if (!walked)
        return false;
    if (all.empty())
        return true;  // no data sets at all: nothing to look for
    if (o.only.empty()) {
        *planned = std::move(all);
        return true;
    }
    std::vector<Planned>& plan = *planned;
    for (Planned& p : all) {
        bool asked = std::find(o.only.begin(), o.only.end(), NativeForm(p.id)) != o.only.end();
        // A record that could not be read may be the one asked for: it is
        // shown with its reason rather than hidden.
        if (asked && !p.id.empty())
            plan.push_back(std::move(p));
    }
    for (const std::string& wanted : o.only) {
        bool listed = false;
        for (const Planned& p : plan)
            listed = listed || NativeForm(p.id) == wanted;
        if (!listed) {
            Planned p;
            p.id = SjisForm(wanted);
            p.asked = Gk13PathText(wanted);
            p.state = PLAN_MISSING;
            p.why = "the store has no data set " + wanted;
            // The ID asked for may be one whose record cannot be read.
            for (size_t k = 0; k < unreadable.size() && k < 3; ++k)
                p.why += (k ? "; " : " that can be read; a data set's record cannot be read: ") + unreadable[k];
            if (unreadable.size() > 3)
                p.why += "; and " + std::to_string(unreadable.size() - 3) + " more";
            plan.push_back(std::move(p));
        }
    }
    return true;
}

// The assets of the data sets to run, for the progress bar.
long CountAssets(const std::vector<Planned>& plan)
{
    long total = 0;
    for (const Planned& p : plan) {
        if (p.state != PLAN_RUN)
            continue;
        ClRuleGenkashokyaku rule;
        rule.AttachSetMgr(ClDataMgr::Inst()->GetSetMgr());
        rule.SetCurDataID(p.id.c_str());
        long n = 0;
        if (rule.MoveReady(nullptr, 0, 0) == 0 && rule.GetCount(&n) == 0)
            total += n;
        rule.MoveFinish();
    }
    return total;
}

// A file for a check's entries that goes when it is closed.
FILE* OpenScratch()
{
#ifdef _WIN32
    char folder[MAX_PATH + 1] = {}, path[MAX_PATH + 1] = {};
    if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "gk", 0, path))
        return nullptr;
    return fopen(path, "w+bD");  // D: deleted when closed
#else
    return tmpfile();
#endif
}

// Where in the file a stream stands, and a move there, beyond 2 GB too.
long long Tell(FILE* file)
{
#ifdef _WIN32
    return _ftelli64(file);
#else
    return ftello(file);
#endif
}

bool SeekTo(FILE* file, long long at)
{
#ifdef _WIN32
    return _fseeki64(file, at, SEEK_SET) == 0;
#else
    return fseeko(file, at, SEEK_SET) == 0;
#endif
}

// Where one data set's entries go: its worker's scratch file.
struct EntrySink {
    Planned* p;
    FILE** file;  // the worker's scratch file, opened with the first entry
    int index;    // the worker's number
};

// A check's entries go to disk as they come: memory does not grow with them,
// and every entry can be printed.
void CollectEntry(void* context, const char* entry, size_t length)
{
    EntrySink* sink = static_cast<EntrySink*>(context);
    Planned* p = sink->p;
    ++p->entryCount;
    if (*sink->file == nullptr)
        *sink->file = OpenScratch();
    if (*sink->file == nullptr)
        return;
    if (p->entryFile < 0) {
        p->entryFile = sink->index;
        p->entryStart = p->entryEnd = Tell(*sink->file);
    }
    // Each entry as it came, after its length: printed as the single run
    // prints it, whatever bytes it holds.
    uint32_t n = static_cast<uint32_t>(length);
    fwrite(&n, sizeof n, 1, *sink->file);
    fwrite(entry, 1, length, *sink->file);
    p->entryEnd += sizeof n + length;
}

// Keeps what the table and the failure report need of a run: the counts,
// and the whole result only when the run did not end clean or with entries.
void Settle(Planned& p, StGKRUNRESULT& result)
{
    p.outcome = result.nOutcome;
    p.rows = result.summary.lAssetRows + result.summary.lSubItemRows;
    p.errors = result.Errors();
    p.warnings = result.Warnings();
    if (result.nOutcome != GK_OUTCOME_CLEAN && result.nOutcome != GK_OUTCOME_ENTRIES)
        p.failure.reset(new StGKRUNRESULT(std::move(result)));
}

// One worker: its own connection, then data sets until none is left.
void Work(std::vector<Planned>& plan, std::atomic<size_t>& next, const Gk13Options& o, const std::string& store,
          Gk13Progress* bar, FILE** scratch, int index, const std::string& dir)
{
    // Why this worker's connection failed (too many open files, say) goes
    // with each of its data sets, not once per worker onto the terminal.
    std::string refused;
    Gk13CaptureMessages(&refused);
    ClGkSession session;
    bool connected = session.Open(o.edition);
    Gk13CaptureMessages(nullptr);
    for (size_t i; (i = next++) < plan.size();) {
        Planned& p = plan[i];
        if (p.state != PLAN_RUN)
            continue;
        StGKRUNRESULT result;
        if (!connected) {
            result.nOutcome = GK_OUTCOME_UNREADABLE;
            result.strStorePath = store;
            result.strReason = "the ledger store could not be opened for this data set: " +
                               (refused.empty() ? std::string("the accounting system refused the link") : refused) +
                               " (fewer --jobs may help)";
            Settle(p, result);
            continue;
        }
        const std::string folder = dir + kSeparator + NativeForm(p.id);  // the folder named by the ID
        if (!o.check && !GkMakeFolders(folder)) {
            p.state = PLAN_REFUSED;
            p.why = "its folder " + Gk13PathText(folder) + " cannot be created";
            continue;
        }
        StGKRUNREQUEST request;
        request.strDataID = p.id;
        const StDATAINFO info = UnpackRecord(p.record);
        request.pFoundInfo = &info;  // from the one walk that planned the run
        request.pEdition = o.edition;
        request.strPath = folder + kSeparator + "assets.csv";
        request.bCheckOnly = o.check;
        request.bReplaceOtherCompany = o.replaceOtherCompany;
        EntrySink sink{&p, scratch, index};
        request.pfnEntry = CollectEntry;
        request.pEntryContext = &sink;
        Gk13ProgressOfJob progress{bar};
        if (bar) {
            request.pfnProgress = Gk13Progress::OfJob;
            request.pProgressContext = &progress;
        }
        GkRun(request, &result);
        Settle(p, result);
    }
}

// Bytes of a Shift-JIS text are its width on a terminal: cut and filled to width.
std::string Column(const std::string& sjis, size_t width)
{
    size_t n = GkHeadLength(sjis.data(), sjis.size(), width);
    return Gk13Utf8(sjis.substr(0, n)) + std::string(width - n, ' ');
}

// The data ID as the terminal shows it, cut and filled to width.
std::string IdColumn(const Planned& p, size_t width)
{
    if (p.asked.empty())
        return Column(p.id, width);
    size_t shown = 0, end = 0;
    while (end < p.asked.size() && shown < width) {
        ++end;
        while (end < p.asked.size() && (static_cast<unsigned char>(p.asked[end]) & 0xC0) == 0x80)
            ++end;
        ++shown;
    }
    return p.asked.substr(0, end) + std::string(width - shown, ' ');
}

const char* OutcomeText(const Planned& p)
{
    switch (p.state) {
    case PLAN_SKIPPED:
        return "skipped (past results)";
    case PLAN_REFUSED:
        return "refused";
    case PLAN_MISSING:
        return "not found";
    default:
        break;
    }
    switch (p.outcome) {
    case GK_OUTCOME_CLEAN:
        return "clean";
    case GK_OUTCOME_ENTRIES:
        return "log entries";
    default:
        return "failed";
    }
}

// The data set's files were written (or checked) whole: its counts are real.
bool Ran(const Planned& p)
{
    return p.state == PLAN_RUN && (p.outcome == GK_OUTCOME_CLEAN || p.outcome == GK_OUTCOME_ENTRIES);
}

// The four outcomes the table counts.
enum TableOutcome { TABLE_CLEAN, TABLE_ENTRIES, TABLE_FAILED, TABLE_SKIPPED, TABLE_OUTCOMES };

int TableOutcomeOf(const Planned& p)
{
    if (p.state == PLAN_SKIPPED)
        return TABLE_SKIPPED;
    if (p.state != PLAN_RUN)
        return TABLE_FAILED;
    switch (p.outcome) {
    case GK_OUTCOME_CLEAN:
        return TABLE_CLEAN;
    case GK_OUTCOME_ENTRIES:
        return TABLE_ENTRIES;
    default:
        return TABLE_FAILED;
    }
}

void PrintTable(const std::vector<Planned>& plan, FILE* out)
{
    fprintf(out, "%-16s %5s  %s %8s %7s %9s  %s\n", "data id", "no.", Column("company", kCompanyWidth).c_str(), "rows",
            "errors", "warnings", "outcome");
    long rows = 0, errors = 0, warnings = 0, counts[TABLE_OUTCOMES] = {};
    for (const Planned& p : plan) {
        std::string no = p.state == PLAN_MISSING ? "-" : std::to_string(p.dataNo);
        fprintf(out, "%s %5s  %s", IdColumn(p, 16).c_str(), no.c_str(), Column(p.company, kCompanyWidth).c_str());
        if (Ran(p)) {
            // A failed data set wrote no row: its counts are neither shown
            // nor added to the total.
            fprintf(out, " %8ld %7ld %9ld", p.rows, p.errors, p.warnings);
            rows += p.rows;
            errors += p.errors;
            warnings += p.warnings;
        } else {
            fprintf(out, " %8s %7s %9s", "-", "-", "-");
        }
        fprintf(out, "  %s\n", OutcomeText(p));
        ++counts[TableOutcomeOf(p)];
    }
    fprintf(out,
            "total: %zu data sets (%ld clean, %ld with log entries, %ld failed, %ld skipped); rows %ld, errors %ld, "
            "warnings %ld\n",
            plan.size(), counts[TABLE_CLEAN], counts[TABLE_ENTRIES], counts[TABLE_FAILED], counts[TABLE_SKIPPED], rows,
            errors, warnings);
}

void PrintCheckEntries(const std::vector<Planned>& plan, const std::vector<FILE*>& scratches, FILE* out)
{
    for (const Planned& p : plan) {
        if (p.entryCount == 0)
            continue;
        fprintf(out, "== %s (no. %ld): %ld entries\n", Gk13Utf8(p.id).c_str(), p.dataNo, p.entryCount);
        FILE* file = p.entryFile >= 0 ? scratches[p.entryFile] : nullptr;
        bool whole = file != nullptr && fflush(file) == 0 && SeekTo(file, p.entryStart);
        std::string entry;
        uint32_t n = 0;
        for (long long at = p.entryStart; whole && at < p.entryEnd; at += sizeof n + n) {
            whole = fread(&n, sizeof n, 1, file) == 1;
            entry.resize(n);
            whole = whole && (n == 0 || fread(&entry[0], 1, n, file) == n);
            if (whole)
                fputs(Gk13Utf8(entry).c_str(), out);
        }
        whole = whole && !ferror(file);
        if (!whole)
            fprintf(out, "(the entries could not be kept for printing: no room for a temporary file)\n");
        fputc('\n', out);
    }
}

}  // namespace

bool Gk13FolderNameOk(const std::string& id, std::string* why)
{
    if (id.empty()) {
        *why = "an empty data ID names no folder";
        return false;
    }
    for (size_t i = 0; i < id.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(id[i]);
        if (GkIsLeadByte(c) && i + 1 < id.size()) {
            ++i;  // the second byte of a double-byte character may be any byte
            continue;
        }
        if (c < 0x20 || strchr("<>:\"/\\|?*", c) != nullptr) {
            *why = c < 0x20
                       ? "the data ID holds a control character, which no folder name may"
                       : std::string("the data ID holds \"") + static_cast<char>(c) + "\", which no folder name may";
            return false;
        }
    }
    if (id.back() == '.' || id.back() == ' ') {
        *why = "the data ID ends in a dot or a space, which Windows drops from a folder name";
        return false;
    }
    std::string base = id.substr(0, id.find('.'));
    for (char& c : base)
        c = Fold(c);
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    bool device = std::find(std::begin(kDevices), std::end(kDevices), base) != std::end(kDevices) ||
                  (base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
                   base[3] >= '1' && base[3] <= '9');
    if (device) {
        *why = "the data ID is a name Windows keeps for a device";
        return false;
    }
    return true;
}

bool Gk13SameFolderName(const std::string& a, const std::string& b)
{
    return FolderKey(a) == FolderKey(b);
}

int Gk13RunAll(const Gk13Options& o, FILE* out, FILE* err)
{
    std::string dir = o.outDir;
    while (dir.size() > 1 && (dir.back() == kSeparator || dir.back() == '/'))
        dir.pop_back();
    if (!o.check && !GkMakeFolders(dir)) {
        fprintf(err, "gk13-export: %s %s\n", Gk13PathText(o.outDir).c_str(),
                GkIsFolder(dir) || GkPathKindOf(dir.c_str()) == GK_PATH_MISSING ? "cannot be created as a folder"
                                                                                : "is not a folder");
        return GK13_EXIT_FAILED;
    }
    std::vector<Planned> plan;
    std::string reason;
    if (!Plan(o, &plan, &reason)) {
        fprintf(err, "gk13-export: the data sets of the ledger store could not be read\n  store: %s\n  %s\n",
                GkLedgerStorePath().c_str(), reason.empty() ? "(no reason given)" : reason.c_str());
        return GK13_EXIT_FAILED;
    }
    if (plan.empty()) {
        fprintf(err, "gk13-export: the store %s has no data sets\n", GkLedgerStorePath().c_str());
        return GK13_EXIT_FAILED;
    }
    const std::string store = GkLedgerStorePath();

    bool showBar = o.progress && Gk13IsTerminal(err);
    Gk13Progress bar(err, showBar ? CountAssets(plan) : 0);
    unsigned jobs = o.jobs > 0 ? static_cast<unsigned>(o.jobs) : std::max(1u, std::thread::hardware_concurrency());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    // A scratch file per worker for a check's entries: a worker runs one data
    // set at a time, so each data set's entries lie in one stretch of one file.
    std::vector<FILE*> scratches(std::min<size_t>(jobs, plan.size()), nullptr);
    for (unsigned j = 0; j < scratches.size(); ++j)
        workers.emplace_back(Work, std::ref(plan), std::ref(next), std::cref(o), std::cref(store),
                             showBar ? &bar : nullptr, &scratches[j], static_cast<int>(j), std::cref(dir));
    for (std::thread& worker : workers)
        worker.join();
    bar.Finish();

    if (o.check)
        PrintCheckEntries(plan, scratches, out);
    PrintTable(plan, out);
    int code = GK13_EXIT_CLEAN;
    for (const Planned& p : plan) {
        // A record whose ID could not be read is named by its number.
        std::string prefix = "gk13-export: " +
                             (!p.asked.empty() ? p.asked
                              : p.id.empty()   ? "data set no. " + std::to_string(p.dataNo)
                                               : Gk13Utf8(p.id)) +
                             ": ";
        if (p.state == PLAN_REFUSED || p.state == PLAN_MISSING)
            fprintf(err, "%s%s\n", prefix.c_str(), p.why.c_str());
        else if (p.state == PLAN_RUN && p.failure)
            Gk13ReportFailure(*p.failure, prefix.c_str(), err, o.check ? GK13_DOING_CHECK : GK13_DOING_EXPORT);
        int status = p.state == PLAN_SKIPPED ? GK13_EXIT_CLEAN
                     : p.state == PLAN_RUN   ? Gk13ExitCode(p.outcome)
                                             : GK13_EXIT_FAILED;
        code = std::max(code, status);
    }
    for (FILE* scratch : scratches) {
        if (scratch)
            fclose(scratch);
    }
    bool anyRan = std::any_of(plan.begin(), plan.end(), [](const Planned& p) { return p.state == PLAN_RUN; });
    if (!anyRan) {
        fprintf(err, "gk13-export: no data set was %s: each was skipped, refused or not found\n",
                o.check ? "checked" : "exported");
        code = GK13_EXIT_FAILED;
    }
    if (o.check)
        fprintf(out, "check only: no file was written\n");
    return code;
}
