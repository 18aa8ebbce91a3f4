// What gk13-export prints about a run; see Gk13Report.h.
#include "tools/common/Gk13Report.h"

#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "binding/SjisText.h"
#include "export/GkPaths.h"
#include "export/GkRunTexts.h"
#include "export/GkText.h"
#include "tools/common/Gk13ExitCodes.h"

namespace {

FILE* g_messages = stderr;

const char* FileFailureText(int failure)
{
    switch (failure) {
    case GK_FAILURE_PATH:
        return "its path would be longer than 260 bytes";
    case GK_FAILURE_OPEN:
        return "could not be created";
    case GK_FAILURE_WRITE:
        return "could not be written completely";
    case GK_FAILURE_CLOSE:
        return "could not be closed (its end may be missing)";
    case GK_FAILURE_NOT_FILE:
        return "is a folder or a device, not a file";
    case GK_FAILURE_LINK:
        return "is a symbolic link: give the path of the file it names";
    case GK_FAILURE_BUSY:
        return "another export is writing into its folder; try again when it has ended";
    default:
        return "";
    }
}

// Why the folder's lock could not be taken (a GkStageResult).
std::string LockText(const StGKFILESTATE& s)
{
    const std::string lock = Gk13PathText(s.strOther);
    switch (s.nDetail) {
    case GK_STAGE_LOCK_LINK:
        return "the folder's lock file " + lock + " is a symbolic link, which the export does not follow; remove it";
    case GK_STAGE_LOCK_OTHER:
        return "the folder's lock file " + lock + " is a folder or a device; remove it";
    case GK_STAGE_LOCK_FOREIGN:
        return lock + " is no export's lock file; the export neither uses nor removes it: move or rename it";
    case GK_STAGE_LOCK_DENIED:
        return "the folder's lock file " + lock +
               " cannot be opened or replaced (another user's, in a folder where this user may not remove it)";
    default:
        return "the file system of " + lock +
               " offers no locks, so another export could write into the folder at the same time";
    }
}

// Why a file of the run would be another file.
std::string SameFileText(const StGKRUNRESULT& run, const StGKFILESTATE& s)
{
    switch (s.nSameAs) {
    case GK_SAME_AS_STORE:
        return "is the ledger store " + run.strStorePath + " itself";
    case GK_SAME_AS_COMPANION:
        return "is a file the ledger store keeps beside it (" + s.strOther + ")";
    case GK_SAME_AS_STAGING:
        return "has a name the export keeps for its lock or temporary files";
    case GK_FILE_SSC:
        return "is the asset-type file that goes beside it";
    case GK_FILE_LOG:
        return "is the error log that goes beside it";
    default:
        return "is another file of the export";
    }
}

// What became of one file, after its path.
std::string FileStateText(const StGKRUNRESULT& run, const StGKFILESTATE& s)
{
    switch (s.nFailure) {
    case GK_FAILURE_SAME:
        return SameFileText(run, s);
    case GK_FAILURE_LOCK:
        return LockText(s);
    case GK_FAILURE_NO_FOLDER:
        return (s.nDetail == 0 ? "its folder " + Gk13PathText(s.strOther) + " does not exist"
                               : "nothing can be created in its folder " + Gk13PathText(s.strOther));
    case GK_FAILURE_OTHER_COMPANY:
        return "the folder holds the export of another company, " + Gk13Utf8(s.strOtherCompany) + " (" +
               Gk13PathText(s.strOther) +
               "); its syurui.SSC and error log would be replaced. Export each company into a folder of its own, "
               "or give --replace-other-company";
    case GK_FAILURE_INSTALL:
        return std::string(s.nDetail == GK_INSTALL_MIXED ? "could not be put in place, and the earlier files could "
                                                           "not all be put back"
                                                         : "could not be replaced: another program may hold it open, "
                                                           "or it is read-only") +
               (s.strOther.empty() || s.strOther == s.strPath ? "" : " (" + Gk13PathText(s.strOther) + ")");
    default:
        return FileFailureText(s.nFailure);
    }
}

// The first words of a failure, by what the run was doing; only an export
// writes files, so only its report says what became of the earlier ones.
const struct {
    const char* failed;
    bool wrote;
} kDoing[] = {
    {"the export failed", true},                              // GK13_DOING_EXPORT
    {"the check failed (nothing was written)", false},        // GK13_DOING_CHECK
    {"reading the ledger for the comparison failed", false},  // GK13_DOING_COMPARE
};

void ReportExportFailure(const StGKRUNRESULT& run, const char* prefix, FILE* err, int doing)
{
    const StGKSTOREFAILURE& store = run.store;
    const char* failed = kDoing[doing].failed;
    if (store.bFailed) {
        fprintf(err, "%s%s: the ledger store could not be read\n  store: %s\n  data set: %s\n", prefix, failed,
                run.strStorePath.c_str(), Gk13Utf8(store.strDataID).c_str());
        // The library's reason says which asset and field; without one, where
        // the walk stood is all there is to tell.
        if (!store.strReason.empty())
            fprintf(err, "  reason: %s\n", store.strReason.c_str());
        else
            fprintf(err, "  reason: %s failed at asset %ld of %ld\n", store.strCall.c_str(), store.lAsset,
                    store.lCount);
    } else {
        fprintf(err, "%s%s:\n", prefix, failed);
    }
    if (run.bRuleMissing)
        fprintf(err, "  the depreciation records could not be read (no rule object)\n");
    bool mixed = false;
    for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG}) {
        const StGKFILESTATE& s = run.files[kind];
        if (s.nFailure != GK_FAILURE_NONE)
            fprintf(err, "  %s: %s%s\n", Gk13PathText(s.strPath).c_str(), FileStateText(run, s).c_str(),
                    s.nSystemError ? (std::string(" (") + strerror(s.nSystemError) + ")").c_str() : "");
        mixed = mixed || (s.nFailure == GK_FAILURE_INSTALL && s.nDetail == GK_INSTALL_MIXED);
    }
    if (mixed)
        fprintf(err, "  the folder now holds new and earlier files side by side: export again\n");
    else if (kDoing[doing].wrote)
        fprintf(err, "  files of an earlier export there were left as they were\n");
}

}  // namespace

std::string Gk13Utf8(const std::string& sjis)
{
    std::string out;
    if (SjisToUtf8(sjis, &out))
        return out;
    out.clear();
    size_t start = 0;
    while (start < sjis.size()) {
        size_t end = start + 1;
        if (GkIsLeadByte(static_cast<unsigned char>(sjis[start])) && end < sjis.size())
            ++end;
        std::string piece;
        if (SjisToUtf8(sjis.substr(start, end - start), &piece))
            out += piece;
        else
            out += '?';
        start = end;
    }
    return out;
}

std::string Gk13PathText(const std::string& path)
{
#ifdef _WIN32
    return Gk13Utf8(path);
#else
    return path;
#endif
}

std::string Gk13PathOfSjis(const std::string& sjis)
{
    return GkNativePathOfSjis(sjis);
}

void Gk13SetMessageStream(FILE* err)
{
    g_messages = err;
}

namespace {
thread_local std::string* t_captured = nullptr;
}  // namespace

void Gk13CaptureMessages(std::string* into)
{
    t_captured = into;
}

int Gk13MessageToStream(void*, const char* text, const char* caption, unsigned int)
{
    if (t_captured) {
        // One line: the library's line breaks separate its parts.
        std::string line = Gk13Utf8(text ? text : "");
        for (size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at))
            line.replace(at, 1, " ");
        *t_captured += (t_captured->empty() ? "" : "; ") + line;
        return 1;  // IDOK
    }
    fprintf(g_messages, "%s: %s\n", Gk13Utf8(caption ? caption : "").c_str(), Gk13Utf8(text ? text : "").c_str());
    return 1;  // IDOK
}

int Gk13ExitCode(int outcome)
{
    switch (outcome) {
    case GK_OUTCOME_CLEAN:
        return GK13_EXIT_CLEAN;
    case GK_OUTCOME_ENTRIES:
        return GK13_EXIT_ENTRIES;
    default:
        return GK13_EXIT_FAILED;
    }
}

void Gk13ReportFailure(const StGKRUNRESULT& run, const char* prefix, FILE* err, int doing)
{
    switch (run.nOutcome) {
    case GK_OUTCOME_FAILED:
        ReportExportFailure(run, prefix, err, doing);
        break;
    case GK_OUTCOME_PAST_RESULTS:
        Gk13MessageToStream(nullptr, GK_PAST_RESULTS_TEXT, GK_TITLE, 0);
        break;
    case GK_OUTCOME_NO_DATA_SET:
        if (run.strReason.compare(0, 7, "no user") == 0)
            fprintf(err, "%s%s (give --user or --data)\n", prefix, run.strReason.c_str());
        else
            fprintf(err, "%sthe store has %s\n", prefix, run.strReason.c_str());
        break;
    case GK_OUTCOME_AMBIGUOUS:
        fprintf(err, "%s%s: a number must name one data set (give each its own number with pelk-ledger)\n", prefix,
                Gk13Utf8(run.strReason).c_str());
        break;
    case GK_OUTCOME_UNREADABLE:
        fprintf(err, "%sthe ledger store could not be read\n  store: %s\n  %s\n", prefix, run.strStorePath.c_str(),
                run.strReason.empty() ? "(no reason given)" : run.strReason.c_str());
        break;
    default:
        break;
    }
}

bool Gk13PrintLogEntries(const std::string& log, FILE* out)
{
    FILE* f = fopen(log.c_str(), "rb");
    if (f == nullptr)
        return false;
    std::string entry;
    long entries = 0;
    char buffer[65536];
    size_t n;
    bool cr = false;
    auto endEntry = [&]() {
        if (++entries <= GK13_SHOWN_ENTRIES)
            fputs(Gk13Utf8(entry).c_str(), out);
        entry.clear();
    };
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) {
        for (size_t i = 0; i < n; ++i) {
            char c = buffer[i];
            bool afterCr = cr;
            cr = c == '\r';
            if (cr)
                continue;  // a CR is never shown
            if (c == '\n' && afterCr)
                endEntry();
            else if (entries < GK13_SHOWN_ENTRIES && entry.size() < 4096)
                entry += c;
        }
    }
    bool ok = !ferror(f);
    fclose(f);
    if (!entry.empty())
        endEntry();
    fputc('\n', out);
    if (entries > GK13_SHOWN_ENTRIES)
        fprintf(out, "\xE2\x80\xA6 and %ld more (see the log)\n", entries - GK13_SHOWN_ENTRIES);
    return ok;
}

std::string Gk13Yen(__int128 tenThousandths)
{
    bool negative = tenThousandths < 0;
    unsigned __int128 m =
        negative ? -static_cast<unsigned __int128>(tenThousandths) : static_cast<unsigned __int128>(tenThousandths);
    unsigned fraction = static_cast<unsigned>(m % 10000);
    m /= 10000;
    std::string digits;
    int n = 0;
    do {
        if (n > 0 && n % 3 == 0)
            digits.insert(digits.begin(), ',');
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
        ++n;
    } while (m != 0);
    if (fraction != 0) {
        char f[8];
        snprintf(f, sizeof f, ".%04u", fraction);
        digits += f;
    }
    return (negative ? "-" : "") + digits + " yen";
}

void Gk13PrintSummary(const StGKRUNRESULT& run, bool written, FILE* out)
{
    const StGKSUMMARY& s = run.summary;
    const char* rows = run.nOutcome == GK_OUTCOME_FAILED ? "converted before the failure (none written)"
                       : written                         ? "written"
                                                         : "converted (none written: a check)";
    fprintf(out, "rows %s: %ld (assets %ld, lump-sum sub-items %ld)\n", rows, s.lAssetRows + s.lSubItemRows,
            s.lAssetRows, s.lSubItemRows);
    std::string kinds;
    for (int e = 0; e < GK_LOG_KIND_COUNT; ++e) {
        if (s.alEntries[e] == 0)
            continue;
        char item[80];
        // Labels are several words: a comma keeps one count from reading as the next label's.
        snprintf(item, sizeof item, "%s %s %ld", kinds.empty() ? "" : ",", GK_LOG_KINDS[e].pszLabel, s.alEntries[e]);
        kinds += item;
    }
    fprintf(out, "log entries: %ld errors, %ld warnings%s%s\n", run.Errors(), run.Warnings(), kinds.empty() ? "" : " |",
            kinds.c_str());
    fprintf(out, "control totals: acquisition cost %s, closing book value %s\n", Gk13Yen(s.acquisitionCost).c_str(),
            Gk13Yen(s.closingBookValue).c_str());
}

std::string Gk13PlaceNote(const char* assetCode, const char* subNumber, long dataLine)
{
    std::string note = "\n  (asset " + Gk13Utf8(assetCode);
    if (subNumber && *subNumber)
        note += std::string(" sub-item ") + subNumber;
    return note + ", line " + std::to_string(dataLine) + " of the asset data file)";
}

bool Gk13IsTerminal(FILE* stream)
{
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

void Gk13Progress::Add(long assets, long jobTotal)
{
    long done = m_lDone += assets;
    long total = m_lTotal < 0 ? jobTotal : m_lTotal;
    int shown = total > 0 ? static_cast<int>(static_cast<double>(done) / total * 1000) : 1000;
    std::lock_guard<std::mutex> drawing(m_drawing);
    if (shown <= m_nShown)
        return;
    m_nShown = shown;
    const int width = 40;
    int filled = shown * width / 1000;
    fprintf(m_err, "\r[%.*s%*s] %3d%%  %ld/%ld assets", filled, "########################################",
            width - filled, "", shown / 10, done, total);
    fflush(m_err);
}

void Gk13Progress::Finish()
{
    if (m_nShown >= 0)
        fputc('\n', m_err);
}

void Gk13Progress::OfJob(void* context, long done, long total)
{
    Gk13ProgressOfJob* job = static_cast<Gk13ProgressOfJob*>(context);
    long added = done - job->reported;
    job->reported = done;
    if (added > 0)
        job->bar->Add(added, total);
}
