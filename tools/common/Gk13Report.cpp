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
#include "tools/common/Gk13Console.h"
#include "tools/common/Gk13ExitCodes.h"
#include "tools/common/Gk13Messages.h"

namespace {

// The stream that Gk13MessageToStream prints library message boxes to when this thread is not
// capturing them; Gk13SetMessageStream replaces it.
FILE* g_messages = stderr;

std::string FileFailureText(int failure)
{
    // Failures that need no detail beyond their code; any other code, including the ones
    // FileStateText handles itself, gives empty text.
    switch (failure) {
    case GK_FAILURE_PATH:
        return Gk13Text<GK13_MSG_FILE_PATH_TOO_LONG>();
    case GK_FAILURE_OPEN:
        return Gk13Text<GK13_MSG_FILE_NOT_CREATED>();
    case GK_FAILURE_WRITE:
        return Gk13Text<GK13_MSG_FILE_NOT_WRITTEN>();
    case GK_FAILURE_CLOSE:
        return Gk13Text<GK13_MSG_FILE_NOT_CLOSED>();
    case GK_FAILURE_NOT_FILE:
        return Gk13Text<GK13_MSG_FILE_NOT_FILE>();
    case GK_FAILURE_LINK:
        return Gk13Text<GK13_MSG_FILE_LINK>();
    case GK_FAILURE_BUSY:
        return Gk13Text<GK13_MSG_FILE_BUSY>();
    default:
        return "";
    }
}

// Why a file of the run would be another file.
std::string SameFileText(const StGKRUNRESULT& run, const StGKFILESTATE& s)
{
    switch (s.nSameAs) {
    case GK_SAME_AS_STORE:
        return Gk13Text<GK13_MSG_SAME_AS_STORE>(run.strStorePath);
    case GK_SAME_AS_COMPANION:
        return Gk13Text<GK13_MSG_SAME_AS_COMPANION>(s.strOther);
    case GK_SAME_AS_STAGING:
        return Gk13Text<GK13_MSG_SAME_AS_STAGING>();
    case GK_FILE_SSC:
        return Gk13Text<GK13_MSG_SAME_AS_SSC>();
    case GK_FILE_LOG:
        return Gk13Text<GK13_MSG_SAME_AS_LOG>();
    default:
        return Gk13Text<GK13_MSG_SAME_AS_OTHER>();
    }
}

// What became of one file, after its path.
std::string FileStateText(const StGKRUNRESULT& run, const StGKFILESTATE& s)
{
    // Failures that carry a detail or another path get their own text; all other codes go to
    // FileFailureText. For GK_FAILURE_NO_FOLDER, an nDetail of 0 means the folder is missing, and
    // any other value means it is not writable.
    switch (s.nFailure) {
    case GK_FAILURE_SAME:
        return SameFileText(run, s);
    case GK_FAILURE_LOCK:
        return Gk13LockText(s.nDetail, s.strOther);
    case GK_FAILURE_NO_FOLDER:
        return s.nDetail == 0 ? Gk13Text<GK13_MSG_NO_FOLDER>(Gk13PathText(s.strOther))
                              : Gk13Text<GK13_MSG_FOLDER_NOT_WRITABLE>(Gk13PathText(s.strOther));
    case GK_FAILURE_OTHER_COMPANY:
        return Gk13Text<GK13_MSG_OTHER_COMPANY>(Gk13Utf8(s.strOtherCompany), Gk13PathText(s.strOther));
    case GK_FAILURE_INSTALL:
        // The other path is added in parentheses only when it is set and differs from the file's
        // own path, so the same path is not printed twice.
        return (s.nDetail == GK_INSTALL_MIXED ? Gk13Text<GK13_MSG_INSTALL_MIXED>()
                                              : Gk13Text<GK13_MSG_INSTALL_HELD>()) +
               (s.strOther.empty() || s.strOther == s.strPath ? ""
                                                              : Gk13Text<GK13_MSG_IN_PARENS>(Gk13PathText(s.strOther)));
    default:
        return FileFailureText(s.nFailure);
    }
}

// The first words of a failure, by what the run was doing; only an export
// writes files, so only its report says what became of the earlier ones.
const struct {
    int failed;  // a Gk13Message
    // Chooses between the export and the check wording when a run is stopped, and whether the
    // failure report ends by saying the earlier files were kept.
    bool wrote;
} kDoing[] = {
    {GK13_MSG_EXPORT_FAILED, true},    // GK13_DOING_EXPORT
    {GK13_MSG_CHECK_FAILED, false},    // GK13_DOING_CHECK
    {GK13_MSG_COMPARE_FAILED, false},  // GK13_DOING_COMPARE
};

// Prints, in order: a headline naming the store or just the failure, a note when a rule is
// missing, then a line and the kept copies for each of the data, SSC and log files, and finally at
// most one closing note.
void ReportExportFailure(const StGKRUNRESULT& run, const char* prefix, FILE* err, int doing)
{
    const StGKSTOREFAILURE& store = run.store;
    // The run's verb goes into the headline as a %s value, so its unformatted text in the current
    // language is taken.
    const std::string failed = Gk13MessageText(kDoing[doing].failed, Gk13CurrentLanguage());
    if (store.bFailed) {
        Gk13Put(err, Gk13Text<GK13_MSG_STORE_NOT_READ>(prefix, failed, run.strStorePath, Gk13Utf8(store.strDataID)));
        // The library's reason says which asset and field; without one, where
        // the walk stood is all there is to tell.
        if (!store.strReason.empty())
            Gk13Put(err, Gk13Text<GK13_MSG_REASON>(Gk13Reason(store.strReason)));
        else
            Gk13Put(err, Gk13Text<GK13_MSG_REASON_WALK>(store.strCall, store.lAsset, store.lCount));
    } else {
        Gk13Put(err, Gk13Text<GK13_MSG_FAILED_PLAIN>(prefix, failed));
    }
    if (run.bRuleMissing)
        Gk13Put(err, Gk13Text<GK13_MSG_NO_RULE>());
    bool mixed = false, unsettled = false;
    for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG}) {
        const StGKFILESTATE& s = run.files[kind];
        if (s.nFailure != GK_FAILURE_NONE)
            Gk13Put(err, Gk13Text<GK13_MSG_FILE_LINE>(
                             Gk13PathText(s.strPath), FileStateText(run, s),
                             s.nSystemError ? Gk13Text<GK13_MSG_IN_PARENS>(strerror(s.nSystemError)) : ""));
        // Kept copies are listed for each file, including one that did not fail.
        Gk13PutKept(err, s.vecKept);
        mixed = mixed || (s.nFailure == GK_FAILURE_INSTALL && s.nDetail == GK_INSTALL_MIXED);
        unsettled = unsettled || (s.nFailure == GK_FAILURE_LOCK && s.nDetail == GK_STAGE_UNSETTLED);
    }
    // One closing note only: mixed installs come before an unsettled stage, and both come before
    // the plain note that an export kept earlier files.
    if (mixed)
        Gk13Put(err, Gk13Text<GK13_MSG_FILES_MIXED>());
    else if (unsettled)
        Gk13Put(err, Gk13Text<GK13_MSG_FILES_UNSETTLED>());
    else if (kDoing[doing].wrote)
        Gk13Put(err, Gk13Text<GK13_MSG_EARLIER_KEPT>());
}

}  // namespace

std::string Gk13LockText(int stage, const std::string& lockPath)
{
    const std::string lock = Gk13PathText(lockPath);
    // GK_STAGE_BUSY leaves out the lock path. Any stage not listed here is reported as no lock,
    // with the path.
    switch (stage) {
    case GK_STAGE_LOCK_LINK:
        return Gk13Text<GK13_MSG_LOCK_LINK>(lock);
    case GK_STAGE_LOCK_OTHER:
        return Gk13Text<GK13_MSG_LOCK_OTHER>(lock);
    case GK_STAGE_LOCK_FOREIGN:
        return Gk13Text<GK13_MSG_LOCK_FOREIGN>(lock);
    case GK_STAGE_LOCK_DENIED:
        return Gk13Text<GK13_MSG_LOCK_DENIED>(lock);
    case GK_STAGE_LOCK_USER:
        return Gk13Text<GK13_MSG_LOCK_USER>(lock);
    case GK_STAGE_UNSETTLED:
        return Gk13Text<GK13_MSG_LOCK_UNSETTLED>(lock);
    case GK_STAGE_BUSY:
        return Gk13Text<GK13_MSG_FILE_BUSY>();
    default:
        return Gk13Text<GK13_MSG_LOCK_NONE>(lock);
    }
}

void Gk13PutKept(FILE* err, const std::vector<StGKKEPTFILE>& kept)
{
    for (const StGKKEPTFILE& k : kept)
        Gk13Put(err, Gk13Text<GK13_MSG_KEPT_AS>(Gk13PathText(k.strTarget), Gk13PathText(k.strKept)));
}

std::string Gk13Utf8(const std::string& sjis)
{
    std::string out;
    // If the whole text converts, that result is used. Otherwise each character is converted on
    // its own, two bytes when a lead byte has a following byte, and a piece that does not convert
    // becomes '?'. A lead byte at the very end has no partner and forms a one-byte piece.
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
    // On Windows a path is narrow text like the store's and is converted; elsewhere it is printed
    // unchanged.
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
// Held per thread, so jobs running in parallel each collect their own library messages; null means
// print them to g_messages.
thread_local std::string* t_captured = nullptr;
}  // namespace

void Gk13CaptureMessages(std::string* into)
{
    t_captured = into;
}

namespace {

// A library message box's text in UTF-8, its reason lines (the library's
// English, after its own Japanese words) in the current language.
std::string MessageText(const char* text)
{
    const std::string utf8 = Gk13Utf8(text ? text : "");
    std::string out;
    size_t start = 0;
    for (;;) {
        // Each line goes through Gk13Reason on its own, and the line breaks are put back between
        // them. A null text is treated as empty, and a trailing '\n' leaves an empty last line.
        size_t end = utf8.find('\n', start);
        out += Gk13Reason(utf8.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return out;
        out += '\n';
        start = end + 1;
    }
}

}  // namespace

// Has the form of a message-box callback: the first and last arguments are ignored, and it always
// answers 1. While this thread is capturing, line breaks become spaces and messages are joined
// with "; ": "a\nb" and then "c" give "a b; c".
int Gk13MessageToStream(void*, const char* text, const char* caption, unsigned int)
{
    if (t_captured) {
        // One line: the library's line breaks separate its parts.
        std::string line = MessageText(text);
        for (size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at))
            line.replace(at, 1, " ");
        *t_captured += (t_captured->empty() ? "" : "; ") + line;
        return 1;  // IDOK
    }
    Gk13Put(g_messages, Gk13Utf8(caption ? caption : "") + ": " + MessageText(text) + "\n");
    return 1;  // IDOK
}

int Gk13ExitCode(int outcome)
{
    // Every outcome other than clean and entries exits as failed, including past results, no data
    // set, ambiguous and unreadable.
    switch (outcome) {
    case GK_OUTCOME_CLEAN:
        return GK13_EXIT_CLEAN;
    case GK_OUTCOME_ENTRIES:
        return GK13_EXIT_ENTRIES;
    default:
        return GK13_EXIT_FAILED;
    }
}

void Gk13ReportStopped(const char* prefix, FILE* err, int doing)
{
    Gk13Put(err,
            kDoing[doing].wrote ? Gk13Text<GK13_MSG_EXPORT_STOPPED>(prefix) : Gk13Text<GK13_MSG_CHECK_STOPPED>(prefix));
}

void Gk13ReportFailure(const StGKRUNRESULT& run, const char* prefix, FILE* err, int doing)
{
    // Outcomes that are not failures fall to the default case and print nothing.
    switch (run.nOutcome) {
    case GK_OUTCOME_FAILED:
        if (run.bStopped)
            Gk13ReportStopped(prefix, err, doing);
        else
            ReportExportFailure(run, prefix, err, doing);
        break;
    case GK_OUTCOME_PAST_RESULTS:
        // Goes through the message-box path, so the text ends up in the capture or in g_messages,
        // not in err.
        Gk13MessageToStream(nullptr, GK_PAST_RESULTS_TEXT, GK_TITLE, 0);
        break;
    case GK_OUTCOME_NO_DATA_SET:
        // Compares the first 7 characters of the reason with "no user"; a shorter reason never
        // matches.
        if (run.strReason.compare(0, 7, "no user") == 0)
            Gk13Put(err, Gk13Text<GK13_MSG_NO_SELECTION>(prefix));
        else
            Gk13Put(err, Gk13Text<GK13_MSG_STORE_HAS_NOT>(prefix, Gk13Reason(run.strReason)));
        break;
    case GK_OUTCOME_AMBIGUOUS:
        Gk13Put(err, Gk13Text<GK13_MSG_AMBIGUOUS>(prefix, Gk13Utf8(run.strReason)));
        break;
    case GK_OUTCOME_UNREADABLE:
        Gk13Put(err, Gk13Text<GK13_MSG_UNREADABLE>(prefix, run.strStorePath,
                                                   run.strReason.empty() ? Gk13Text<GK13_MSG_NO_REASON>()
                                                                         : Gk13Reason(run.strReason)));
        break;
    default:
        break;
    }
}

// Returns false when the log cannot be opened (nothing is printed) or after a read error. An entry
// ends at CR LF. A lone LF stays inside its entry, and every CR is dropped. Only the first
// GK13_SHOWN_ENTRIES entries are printed, each cut at 4096 bytes; later entries are only counted.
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
            Gk13Put(out, Gk13Utf8(entry));
        entry.clear();
    };
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) {
        for (size_t i = 0; i < n; ++i) {
            char c = buffer[i];
            bool afterCr = cr;
            // The CR flag carries over between reads, so a CR LF split across two reads still ends
            // the entry.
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
    // A last entry without a final CR LF is still counted and printed.
    if (!entry.empty())
        endEntry();
    Gk13Put(out, "\n");
    if (entries > GK13_SHOWN_ENTRIES)
        Gk13Put(out, Gk13Text<GK13_MSG_MORE_ENTRIES>(entries - GK13_SHOWN_ENTRIES));
    return ok;
}

// Takes an amount in ten-thousandths of a yen. The negation is done in unsigned arithmetic so that
// the most negative value does not overflow. For -12345678: fraction is 5678 and m is 1234, the
// loop builds "4", "34", "234", ",234", "1,234", and the result is "-1,234.5678". A zero fraction
// is left out: 50000 gives "5".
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
    return Gk13Text<GK13_MSG_YEN>((negative ? "-" : "") + digits);
}

void Gk13PrintSummary(const StGKRUNRESULT& run, bool written, FILE* out)
{
    const StGKSUMMARY& s = run.summary;
    const long rows = s.lAssetRows + s.lSubItemRows;
    // A failed run reports the rows made before it failed, whether or not files were written.
    if (run.nOutcome == GK_OUTCOME_FAILED)
        Gk13Put(out, Gk13Text<GK13_MSG_ROWS_BEFORE_FAILURE>(rows, s.lAssetRows, s.lSubItemRows));
    else if (written)
        Gk13Put(out, Gk13Text<GK13_MSG_ROWS_WRITTEN>(rows, s.lAssetRows, s.lSubItemRows));
    else
        Gk13Put(out, Gk13Text<GK13_MSG_ROWS_CHECKED>(rows, s.lAssetRows, s.lSubItemRows));
    std::string kinds;
    for (int e = 0; e < GK_LOG_KIND_COUNT; ++e) {
        if (s.alEntries[e] == 0)
            continue;
        // Labels are several words: a comma keeps one count from reading as the next label's.
        const std::string label = Gk13MessageText(GK13_MSG_KIND_CODE_TOO_LONG + e, Gk13CurrentLanguage());
        kinds += kinds.empty() ? Gk13Text<GK13_MSG_KIND_FIRST>(label, s.alEntries[e])
                               : Gk13Text<GK13_MSG_KIND_NEXT>(label, s.alEntries[e]);
    }
    Gk13Put(out, Gk13Text<GK13_MSG_LOG_ENTRIES>(run.Errors(), run.Warnings(),
                                                kinds.empty() ? kinds : Gk13Text<GK13_MSG_KINDS_BAR>() + kinds));
    Gk13Put(out, Gk13Text<GK13_MSG_CONTROL_TOTALS>(Gk13Yen(s.acquisitionCost), Gk13Yen(s.closingBookValue)));
}

std::string Gk13PlaceNote(const char* assetCode, const char* subNumber, long dataLine)
{
    // The sub-item form is used only when a sub number is given and is not empty.
    if (subNumber && *subNumber)
        return Gk13Text<GK13_MSG_PLACE_SUB_ITEM>(Gk13Utf8(assetCode), subNumber, dataLine);
    return Gk13Text<GK13_MSG_PLACE>(Gk13Utf8(assetCode), dataLine);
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
    // A negative m_lTotal means there is no overall total, so the job's own total is used. A total
    // of zero shows as complete.
    long total = m_lTotal < 0 ? jobTotal : m_lTotal;
    int shown = total > 0 ? static_cast<int>(static_cast<double>(done) / total * 1000) : 1000;
    std::lock_guard<std::mutex> drawing(m_drawing);
    // shown is in tenths of a percent (0 to 1000). The bar is redrawn only when it rises, under
    // the lock, so parallel jobs never draw it backwards.
    if (shown <= m_nShown)
        return;
    m_nShown = shown;
    const int width = 40;
    // For 250 of 1000: shown is 250, 10 of the 40 cells are filled, and the text shows 25 percent.
    // The leading '\r' draws over the previous bar.
    int filled = shown * width / 1000;
    Gk13Put(m_err, "\r[" + std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(width - filled), ' ') + "] " +
                       Gk13Text<GK13_MSG_PROGRESS>(shown / 10, done, total));
    fflush(m_err);
}

void Gk13Progress::Finish()
{
    // Ends the bar's line only after Add has drawn one, which sets m_nShown to 0 or more.
    if (m_nShown >= 0)
        Gk13Put(m_err, "\n");
}

void Gk13Progress::OfJob(void* context, long done, long total)
{
    Gk13ProgressOfJob* job = static_cast<Gk13ProgressOfJob*>(context);
    // A job reports how much it has done so far, so only the increase since its last report is
    // added: reports of 10 and then 25 add 10 and then 15. A report that does not advance adds
    // nothing.
    long added = done - job->reported;
    job->reported = done;
    if (added > 0)
        job->bar->Add(added, total);
}
