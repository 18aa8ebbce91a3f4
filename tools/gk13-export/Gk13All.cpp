// The run over every data set; see Gk13All.h. The office run
// (export/GkOfficeRun.h) lists, settles and runs the data sets; this file
// gives its command line's choices and prints its table, the check's entries
// and the reasons, in the listing's order whatever order the workers finished in.
#include "tools/gk13-export/Gk13All.h"

#include <algorithm>

#include "binding/SjisText.h"
#include "export/GkOfficeRun.h"
#include "export/GkText.h"
#include "fsys/GkFileSys.h"
#include "tools/common/Gk13Console.h"
#include "tools/common/Gk13Messages.h"
#include "tools/common/Gk13Report.h"
#include "tools/gk13-export/Gk13Export.h"

namespace {

// Counted in Shift-JIS bytes, which Column treats as terminal columns, so the heading padded to
// this width in terminal columns lines up with the cells.
const size_t kCompanyWidth = 24;  // bytes of the company column of the table

// The progress bar over the assets of the whole run.
class ClBarObserver : public ClGkOfficeObserver {
public:
    // Holds a reference: the bar must outlive the observer, as in Gk13RunAll, where both are
    // locals and the bar is declared first.
    explicit ClBarObserver(Gk13Progress& bar) : m_bar(bar) {}
    // Row changes are not drawn; the table is printed from Rows() once the run is over.
    void RowChanged(const StGKOFFICECHANGE&) override {}
    // The 0 passes no job total: in the office run the bar's total comes from RangeKnown.
    void AssetsDone(long assets) override { m_bar.Add(assets, 0); }
    void RangeKnown(long assets) override { m_bar.SetTotal(assets); }

private:
    Gk13Progress& m_bar;
};

// Bytes of a Shift-JIS text are its width on a terminal: cut and filled to width.
std::string Column(const std::string& sjis, size_t width)
{
    // n is at most width, so the padding never goes negative; the cell is always exactly width
    // bytes, e.g. a 10-byte name at width 24 gets 14 spaces.
    size_t n = GkHeadLength(sjis.data(), sjis.size(), width);
    return Gk13Utf8(sjis.substr(0, n)) + std::string(width - n, ' ');
}

// The data ID as the terminal shows it, cut and filled to width: an ID asked
// for and not found as it was given (it may have no Shift-JIS form).
std::string IdColumn(const StGKOFFICEROW& row, size_t width)
{
    // A data set that was not found has no Shift-JIS ID, so the text as asked is shown and
    // measured in UTF-8 characters instead of bytes.
    if (row.nState != GK_OFFICE_NOT_FOUND)
        return Column(row.strDataID, width);
    const std::string asked = Gk13PathText(row.Asked());
    size_t shown = 0, end = 0;
    // Each pass takes one UTF-8 character: a lead byte, then every continuation byte (10xxxxxx).
    // E.g. a three-byte character moves end by 3 and shown by 1.
    while (end < asked.size() && shown < width) {
        ++end;
        while (end < asked.size() && (static_cast<unsigned char>(asked[end]) & 0xC0) == 0x80)
            ++end;
        ++shown;
    }
    // shown never exceeds width, so the fill is never negative; each character counts as one
    // column here.
    return asked.substr(0, end) + std::string(width - shown, ' ');
}

// A UTF-8 text's width on a terminal: its Shift-JIS bytes (a full-width
// character takes two columns), else its characters.
size_t Width(const std::string& utf8)
{
    // A negative length means the text has no Shift-JIS form, and the count falls back to
    // characters. E.g. "ABC" is 3, and a full-width character is 2.
    long bytes = SjisLength(utf8);
    if (bytes >= 0)
        return static_cast<size_t>(bytes);
    size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte, that is, one per character.
    for (char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Pads on the right; a text already at or over width is returned whole, not cut.
std::string Left(const std::string& utf8, size_t width)
{
    size_t w = Width(utf8);
    return utf8 + std::string(w < width ? width - w : 0, ' ');
}

// Pads on the left, for the number columns; a wider text is returned whole.
std::string Right(const std::string& utf8, size_t width)
{
    size_t w = Width(utf8);
    return std::string(w < width ? width - w : 0, ' ') + utf8;
}

// The language is looked up on each call.
std::string Message(int message)
{
    return Gk13MessageText(message, Gk13CurrentLanguage());
}

struct StStateText {
    int state;
    int message;  // a Gk13Message
};
// CANCELLED is absent: OutcomeText handles it, and the stop case, before searching here.
const StStateText kOutcomeTexts[] = {
    {GK_OFFICE_CLEAN, GK13_MSG_STATE_CLEAN},         {GK_OFFICE_ENTRIES, GK13_MSG_STATE_ENTRIES},
    {GK_OFFICE_FAILED, GK13_MSG_STATE_FAILED},       {GK_OFFICE_REFUSED, GK13_MSG_STATE_REFUSED},
    {GK_OFFICE_NOT_FOUND, GK13_MSG_STATE_NOT_FOUND}, {GK_OFFICE_SKIPPED, GK13_MSG_STATE_SKIPPED},
};

// A data set a stop ended while it ran.
bool StoppedWhileRunning(const StGKOFFICEROW& row)
{
    // Failure() is tested for null before it is read.
    return row.nState == GK_OFFICE_FAILED && row.Failure() != nullptr && row.Failure()->bStopped;
}

// The stop test must come first: a stopped data set is also FAILED and would otherwise read as
// failed.
std::string OutcomeText(const StGKOFFICEROW& row)
{
    // Here only a stop leaves a data set not started.
    if (StoppedWhileRunning(row))
        return Message(GK13_MSG_STATE_STOPPED);
    if (row.nState == GK_OFFICE_CANCELLED)
        return Message(GK13_MSG_STATE_NOT_STARTED);
    for (const StStateText& t : kOutcomeTexts) {
        if (t.state == row.nState)
            return Message(t.message);
    }
    // A state with no text is shown as failed.
    return Message(GK13_MSG_STATE_FAILED);
}

// Only these states carry row, error and warning counts.
bool Ran(const StGKOFFICEROW& row)
{
    return row.nState == GK_OFFICE_CLEAN || row.nState == GK_OFFICE_ENTRIES;
}

void PrintTable(const ClGkOfficeRun& run, FILE* out)
{
    Gk13Put(out, Left(Message(GK13_MSG_HEAD_DATA_ID), 16) + " " + Right(Message(GK13_MSG_HEAD_NO), 5) + "  " +
                     Left(Message(GK13_MSG_HEAD_COMPANY), kCompanyWidth) + " " + Right(Message(GK13_MSG_HEAD_ROWS), 8) +
                     " " + Right(Message(GK13_MSG_HEAD_ERRORS), 7) + " " + Right(Message(GK13_MSG_HEAD_WARNINGS), 9) +
                     "  " + Message(GK13_MSG_HEAD_OUTCOME) + "\n");
    // Rows are printed in the listing's order, whatever order the workers finished in.
    for (const StGKOFFICEROW& row : run.Rows()) {
        // A data set that was not found has no number, so "-" is shown.
        std::string no = row.nState == GK_OFFICE_NOT_FOUND ? "-" : std::to_string(row.lDataNo);
        std::string line = IdColumn(row, 16) + " " + Right(no, 5) + "  " + Column(row.Company(), kCompanyWidth);
        // A failed data set wrote no row: its counts are neither shown nor
        // added to the total.
        if (Ran(row))
            line += " " + Right(std::to_string(row.lRows), 8) + " " + Right(std::to_string(row.lErrors), 7) + " " +
                    Right(std::to_string(row.lWarnings), 9);
        else
            line += " " + Right("-", 8) + " " + Right("-", 7) + " " + Right("-", 9);
        Gk13Put(out, line + "  " + OutcomeText(row) + "\n");
    }
    const StGKOFFICESUMMARY s = run.Summary();
    // The totals come from Summary(); the first count is every listed row, whatever its state.
    Gk13Put(out, Gk13Text<GK13_MSG_TOTAL>(run.Rows().size(), s.lClean, s.lEntries, s.lFailed, s.lSkipped, s.lRows,
                                          s.lErrors, s.lWarnings));
}

void PrintCheckEntries(const ClGkOfficeRun& run, FILE* out)
{
    // Walks by index because ForEachPlacedEntry takes the row's index.
    for (size_t i = 0; i < run.Rows().size(); ++i) {
        const StGKOFFICEROW& row = run.Rows()[i];
        // Data sets without entries print nothing, not even a heading.
        if (row.lEntryCount == 0)
            continue;
        Gk13Put(out, Gk13Text<GK13_MSG_CHECK_HEAD>(Gk13Utf8(row.strDataID), row.lDataNo, row.lEntryCount));
        // whole is false when not every entry was kept; a note then follows the printed ones.
        bool whole = run.ForEachPlacedEntry(i, [out](const StGKOFFICEENTRY& entry) {
            Gk13Put(out, Gk13Utf8(entry.strText));
            // A line of 0 or less means the entry is not placed at a row of the data file, so no
            // place note is printed.
            if (entry.lDataLine > 0)
                Gk13Put(out, Gk13PlaceNote(entry.strAssetCode.c_str(), entry.strSubNumber.c_str(), entry.lDataLine));
        });
        if (!whole)
            Gk13Put(out, Gk13Text<GK13_MSG_ENTRIES_NOT_KEPT>());
        // A blank line separates the data sets.
        Gk13Put(out, "\n");
    }
}

// Why a row was refused or not found, in the command line's words.
std::string WhyText(const StGKOFFICEROW& row)
{
    // Detail() means something different for each reason: a reason text, a Shift-JIS ID, or a
    // path.
    switch (row.nWhy) {
    case GK_OFFICE_WHY_UNREADABLE:
        return Gk13Text<GK13_MSG_WHY_UNREADABLE>(Gk13Reason(row.Detail()));
    case GK_OFFICE_WHY_EMPTY_ID:
        return Gk13Text<GK13_MSG_WHY_EMPTY_ID>();
    case GK_OFFICE_WHY_CONTROL_CHAR:
        return Gk13Text<GK13_MSG_WHY_CONTROL_CHAR>();
    case GK_OFFICE_WHY_BAD_CHAR:
        return Gk13Text<GK13_MSG_WHY_BAD_CHAR>(std::string(1, row.cBadChar));
    case GK_OFFICE_WHY_TRAILING:
        return Gk13Text<GK13_MSG_WHY_TRAILING>();
    case GK_OFFICE_WHY_DEVICE:
        return Gk13Text<GK13_MSG_WHY_DEVICE>();
    case GK_OFFICE_WHY_CASE_TWIN:
        return Gk13Text<GK13_MSG_WHY_CASE_TWIN>(Gk13Utf8(row.Detail()));
    case GK_OFFICE_WHY_FOLDER:
        return Gk13Text<GK13_MSG_WHY_FOLDER>(Gk13PathText(row.Detail()));
    case GK_OFFICE_WHY_NOT_IN_STORE:
        // An empty detail means the ID is simply not in the store; otherwise the detail holds why
        // the store could not be read.
        return row.Detail().empty()
                   ? Gk13Text<GK13_MSG_WHY_NOT_IN_STORE>(row.Asked())
                   : Gk13Text<GK13_MSG_WHY_NOT_IN_STORE_UNREADABLE>(row.Asked(), Gk13Reason(row.Detail()));
    // Other reasons have no text here; failed data sets are reported through Gk13ReportFailure
    // instead.
    default:
        return "";
    }
}

// Why the root (--out-dir) was refused; nothing was created.
std::string RootFaultText(const StGKROOTCHECK& check, const std::string& outDir, const StGKEDITION* edition)
{
    const std::string dir = Gk13PathText(outDir);
    const std::string level = Gk13PathText(check.strLevel);
    switch (check.nFault) {
    case GK_ROOT_NOT_FULL:
        return Gk13Text<GK13_MSG_OUT_DIR_NOT_FULL>(dir);
    case GK_ROOT_CONTROL_CHAR:
        return Gk13Text<GK13_MSG_OUT_DIR_CONTROL_CHAR>(dir);
    case GK_ROOT_BAD_CHAR:
        return Gk13Text<GK13_MSG_OUT_DIR_BAD_CHAR>(dir, level, std::string(1, check.cBadChar));
    case GK_ROOT_TRAILING:
        return Gk13Text<GK13_MSG_OUT_DIR_TRAILING>(dir, level);
    case GK_ROOT_DEVICE:
        return Gk13Text<GK13_MSG_OUT_DIR_DEVICE>(dir, level);
    case GK_ROOT_TOO_LONG:
        // The length limit depends on the edition.
        return Gk13Text<GK13_MSG_OUT_DIR_TOO_LONG>(dir, GkOfficeRootLimit(edition));
    default:
        return Gk13Text<GK13_MSG_OUT_DIR_NOT_CREATED>(dir);
    }
}

}  // namespace

bool Gk13FolderNameOk(const std::string& id, std::string* why)
{
    StGKOFFICEROW row;
    // Fills a throwaway row's reason fields so that WhyText words the reason exactly as the office
    // run does. why is written only on failure, so it must be non-null then.
    if (GkFolderNameOk(id, &row.nWhy, &row.cBadChar))
        return true;
    *why = WhyText(row);
    return false;
}

bool Gk13SameFolderName(const std::string& a, const std::string& b)
{
    return GkSameFolderName(a, b);
}

int Gk13RunAll(const Gk13Options& o, FILE* out, FILE* err)
{
    ClGkOfficeRun run;
    std::string reason;
    // An empty reason is replaced by the generic no-reason text.
    if (!run.List(&reason)) {
        Gk13Put(err, Gk13Text<GK13_MSG_LIST_FAILED>(GkLedgerStorePath(), reason.empty() ? Gk13Text<GK13_MSG_NO_REASON>()
                                                                                        : Gk13Reason(reason)));
        return GK13_EXIT_FAILED;
    }
    // An empty store is a failure (exit 2), checked before --only narrows the rows.
    if (run.Rows().empty()) {
        Gk13Put(err, Gk13Text<GK13_MSG_NO_DATA_SETS>(GkLedgerStorePath()));
        return GK13_EXIT_FAILED;
    }
    if (!o.only.empty())
        run.KeepOnly(o.only);

    StGKOFFICEOPTIONS options;
    options.pEdition = o.edition;
    options.strRoot = o.outDir;
    options.bCheckOnly = o.check;
    options.bReplaceOtherCompany = o.replaceOtherCompany;
    // A job count of 0 or less is passed as 0.
    options.nJobs = o.jobs > 0 ? static_cast<unsigned>(o.jobs) : 0;
    // Lets each worker thread gather its own message boxes instead of printing them while others
    // run.
    options.pfnCaptureMessages = Gk13CaptureMessages;
    bool showBar = o.progress && Gk13IsTerminal(err);
    // The total stays 0 until RangeKnown sets it; the observer is passed only when the bar is
    // drawn.
    Gk13Progress bar(err, 0);  // the run counts its assets (RangeKnown)
    ClBarObserver observer(bar);
    if (!run.Run(options, showBar ? &observer : nullptr)) {
        if (run.RootCheck().nFault != GK_ROOT_OK) {
            Gk13Put(err, RootFaultText(run.RootCheck(), o.outDir, o.edition));
            return GK13_EXIT_FAILED;
        }
        std::string dir = o.outDir;
        // If a folder or nothing is at the path, it could not be created; anything else there is
        // not a folder.
        Gk13Put(err, GkIsFolder(dir) || GkPathKindOf(dir.c_str()) == GK_PATH_MISSING
                         ? Gk13Text<GK13_MSG_OUT_DIR_NOT_CREATED>(Gk13PathText(o.outDir))
                         : Gk13Text<GK13_MSG_OUT_DIR_NOT_FOLDER>(Gk13PathText(o.outDir)));
        return GK13_EXIT_FAILED;
    }
    // Ends the bar's line so that the first printed line does not start on it.
    bar.Finish();

    if (o.check)
        PrintCheckEntries(run, out);
    PrintTable(run, out);
    int code = GK13_EXIT_CLEAN;
    bool anyRan = false;
    long stopped = 0, notStarted = 0;  // by a stop asked for: said once, after the table
    for (const StGKOFFICEROW& row : run.Rows()) {
        // A record whose ID could not be read is named by its number.
        std::string prefix = "gk13-export: " +
                             (row.nState == GK_OFFICE_NOT_FOUND ? Gk13PathText(row.Asked())
                              : row.strDataID.empty()           ? Gk13Text<GK13_MSG_DATA_SET_NO>(row.lDataNo)
                                                                : Gk13Utf8(row.strDataID)) +
                             ": ";
        // Every state not set below (refused, not found, cancelled, failed) counts as exit 2.
        int status = GK13_EXIT_FAILED;
        switch (row.nState) {
        case GK_OFFICE_SKIPPED:
            // A skipped data set does not raise the exit status.
            status = GK13_EXIT_CLEAN;
            break;
        case GK_OFFICE_REFUSED:
        case GK_OFFICE_NOT_FOUND:
            Gk13Put(err, prefix + WhyText(row) + "\n");
            break;
        case GK_OFFICE_CANCELLED:
            ++notStarted;
            break;
        case GK_OFFICE_FAILED:
            if (StoppedWhileRunning(row)) {
                ++stopped;
            } else if (row.nWhy == GK_OFFICE_WHY_NO_CONNECTION) {
                // A copy, so that the row keeps its own reason; the copied reason gains the advice
                // to run fewer jobs.
                StGKRUNRESULT failure = *row.Failure();
                failure.strReason = Gk13Reason(failure.strReason) + Gk13Text<GK13_MSG_FEWER_JOBS>();
                Gk13ReportFailure(failure, prefix.c_str(), err, o.check ? GK13_DOING_CHECK : GK13_DOING_EXPORT);
            } else {
                Gk13ReportFailure(*row.Failure(), prefix.c_str(), err, o.check ? GK13_DOING_CHECK : GK13_DOING_EXPORT);
            }
            // A failed data set counts as run, so the "none exported" line is not added after its
            // reason.
            anyRan = true;
            break;
        default:
            status = Gk13ExitCode(row.nState == GK_OFFICE_CLEAN ? GK_OUTCOME_CLEAN : GK_OUTCOME_ENTRIES);
            anyRan = true;
            break;
        }
        // The worst status wins: statuses 0, 1 and 2 give 2.
        code = std::max(code, status);
    }
    // A stop is reported once here, in place of the "none" line; cancelled rows have already made
    // the code 2.
    if (stopped > 0 || notStarted > 0) {
        Gk13Put(err, o.check ? Gk13Text<GK13_MSG_ALL_CHECK_STOPPED>(stopped, notStarted)
                             : Gk13Text<GK13_MSG_ALL_STOPPED>(stopped, notStarted));
    } else if (!anyRan) {
        Gk13Put(err, o.check ? Gk13Text<GK13_MSG_NONE_CHECKED>() : Gk13Text<GK13_MSG_NONE_EXPORTED>());
        code = GK13_EXIT_FAILED;
    }
    // The check-only note is printed last, on the output stream.
    if (o.check)
        Gk13Put(out, Gk13Text<GK13_MSG_CHECK_ONLY>());
    return code;
}
