// The run over every data set; see Gk13All.h. The office run
// (export/GkOfficeRun.h) lists, settles and runs the data sets; this file
// gives its command line's choices and prints its table, the check's entries
// and the reasons, in the listing's order whatever order the workers finished in.
#include "tools/gk13-export/Gk13All.h"

#include <algorithm>

#include "export/GkOfficeRun.h"
#include "export/GkText.h"
#include "fsys/GkFileSys.h"
#include "tools/common/Gk13Report.h"
#include "tools/gk13-export/Gk13Export.h"

namespace {

const size_t kCompanyWidth = 24;  // bytes of the company column of the table

// The progress bar over the assets of the whole run.
class ClBarObserver : public ClGkOfficeObserver {
public:
    explicit ClBarObserver(Gk13Progress& bar) : m_bar(bar) {}
    void RowChanged(const StGKOFFICECHANGE&) override {}
    void AssetsDone(long assets) override { m_bar.Add(assets, 0); }

private:
    Gk13Progress& m_bar;
};

// Bytes of a Shift-JIS text are its width on a terminal: cut and filled to width.
std::string Column(const std::string& sjis, size_t width)
{
    size_t n = GkHeadLength(sjis.data(), sjis.size(), width);
    return Gk13Utf8(sjis.substr(0, n)) + std::string(width - n, ' ');
}

// The data ID as the terminal shows it, cut and filled to width: an ID asked
// for and not found as it was given (it may have no Shift-JIS form).
std::string IdColumn(const StGKOFFICEROW& row, size_t width)
{
    if (row.nState != GK_OFFICE_NOT_FOUND)
        return Column(row.strDataID, width);
    const std::string asked = Gk13PathText(row.strAsked);
    size_t shown = 0, end = 0;
    while (end < asked.size() && shown < width) {
        ++end;
        while (end < asked.size() && (static_cast<unsigned char>(asked[end]) & 0xC0) == 0x80)
            ++end;
        ++shown;
    }
    return asked.substr(0, end) + std::string(width - shown, ' ');
}

struct StStateText {
    int state;
    const char* text;
};
const StStateText kOutcomeTexts[] = {
    {GK_OFFICE_CLEAN, "clean"},     {GK_OFFICE_ENTRIES, "log entries"}, {GK_OFFICE_FAILED, "failed"},
    {GK_OFFICE_REFUSED, "refused"}, {GK_OFFICE_NOT_FOUND, "not found"}, {GK_OFFICE_SKIPPED, "skipped (past results)"},
};

const char* OutcomeText(const StGKOFFICEROW& row)
{
    for (const StStateText& t : kOutcomeTexts) {
        if (t.state == row.nState)
            return t.text;
    }
    return "failed";
}

bool Ran(const StGKOFFICEROW& row)
{
    return row.nState == GK_OFFICE_CLEAN || row.nState == GK_OFFICE_ENTRIES;
}

void PrintTable(const ClGkOfficeRun& run, FILE* out)
{
    fprintf(out, "%-16s %5s  %s %8s %7s %9s  %s\n", "data id", "no.", Column("company", kCompanyWidth).c_str(), "rows",
            "errors", "warnings", "outcome");
    for (const StGKOFFICEROW& row : run.Rows()) {
        std::string no = row.nState == GK_OFFICE_NOT_FOUND ? "-" : std::to_string(row.lDataNo);
        fprintf(out, "%s %5s  %s", IdColumn(row, 16).c_str(), no.c_str(),
                Column(row.strCompany, kCompanyWidth).c_str());
        // A failed data set wrote no row: its counts are neither shown nor
        // added to the total.
        if (Ran(row))
            fprintf(out, " %8ld %7ld %9ld", row.lRows, row.lErrors, row.lWarnings);
        else
            fprintf(out, " %8s %7s %9s", "-", "-", "-");
        fprintf(out, "  %s\n", OutcomeText(row));
    }
    const StGKOFFICESUMMARY s = run.Summary();
    fprintf(out,
            "total: %zu data sets (%ld clean, %ld with log entries, %ld failed, %ld skipped); rows %ld, errors %ld, "
            "warnings %ld\n",
            run.Rows().size(), s.lClean, s.lEntries, s.lFailed, s.lSkipped, s.lRows, s.lErrors, s.lWarnings);
}

void PrintCheckEntries(const ClGkOfficeRun& run, FILE* out)
{
    for (size_t i = 0; i < run.Rows().size(); ++i) {
        const StGKOFFICEROW& row = run.Rows()[i];
        if (row.lEntryCount == 0)
            continue;
        fprintf(out, "== %s (no. %ld): %ld entries\n", Gk13Utf8(row.strDataID).c_str(), row.lDataNo, row.lEntryCount);
        bool whole = run.ForEachPlacedEntry(i, [out](const StGKOFFICEENTRY& entry) {
            fputs(Gk13Utf8(entry.strText).c_str(), out);
            if (entry.lDataLine > 0)
                fputs(Gk13PlaceNote(entry.strAssetCode.c_str(), entry.strSubNumber.c_str(), entry.lDataLine).c_str(),
                      out);
        });
        if (!whole)
            fprintf(out, "(the entries could not be kept for printing: no room for a temporary file)\n");
        fputc('\n', out);
    }
}

// Why a row was refused or not found, in the command line's words.
std::string WhyText(const StGKOFFICEROW& row)
{
    switch (row.nWhy) {
    case GK_OFFICE_WHY_UNREADABLE:
        return "its record cannot be read: " + row.strDetail;
    case GK_OFFICE_WHY_EMPTY_ID:
        return "an empty data ID names no folder";
    case GK_OFFICE_WHY_CONTROL_CHAR:
        return "the data ID holds a control character, which no folder name may";
    case GK_OFFICE_WHY_BAD_CHAR:
        return std::string("the data ID holds \"") + row.cBadChar + "\", which no folder name may";
    case GK_OFFICE_WHY_TRAILING:
        return "the data ID ends in a dot or a space, which Windows drops from a folder name";
    case GK_OFFICE_WHY_DEVICE:
        return "the data ID is a name Windows keeps for a device";
    case GK_OFFICE_WHY_CASE_TWIN:
        return "its folder would be the one of data set " + Gk13Utf8(row.strDetail) +
               " (the IDs differ only in letter case)";
    case GK_OFFICE_WHY_FOLDER:
        return "its folder " + Gk13PathText(row.strDetail) + " cannot be created";
    case GK_OFFICE_WHY_NOT_IN_STORE:
        return "the store has no data set " + row.strAsked +
               (row.strDetail.empty() ? "" : " that can be read; a data set's record cannot be read: " + row.strDetail);
    default:
        return "";
    }
}

}  // namespace

bool Gk13FolderNameOk(const std::string& id, std::string* why)
{
    StGKOFFICEROW row;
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
    if (!run.List(&reason)) {
        fprintf(err, "gk13-export: the data sets of the ledger store could not be read\n  store: %s\n  %s\n",
                GkLedgerStorePath().c_str(), reason.empty() ? "(no reason given)" : reason.c_str());
        return GK13_EXIT_FAILED;
    }
    if (run.Rows().empty()) {
        fprintf(err, "gk13-export: the store %s has no data sets\n", GkLedgerStorePath().c_str());
        return GK13_EXIT_FAILED;
    }
    if (!o.only.empty())
        run.KeepOnly(o.only);

    StGKOFFICEOPTIONS options;
    options.pEdition = o.edition;
    options.strRoot = o.outDir;
    options.bCheckOnly = o.check;
    options.bReplaceOtherCompany = o.replaceOtherCompany;
    options.nJobs = o.jobs > 0 ? static_cast<unsigned>(o.jobs) : 0;
    options.pfnCaptureMessages = Gk13CaptureMessages;
    bool showBar = o.progress && Gk13IsTerminal(err);
    Gk13Progress bar(err, showBar ? run.CountChosenAssets() : 0);
    ClBarObserver observer(bar);
    if (!run.Run(options, showBar ? &observer : nullptr)) {
        std::string dir = o.outDir;
        fprintf(err, "gk13-export: %s %s\n", Gk13PathText(o.outDir).c_str(),
                GkIsFolder(dir) || GkPathKindOf(dir.c_str()) == GK_PATH_MISSING ? "cannot be created as a folder"
                                                                                : "is not a folder");
        return GK13_EXIT_FAILED;
    }
    bar.Finish();

    if (o.check)
        PrintCheckEntries(run, out);
    PrintTable(run, out);
    int code = GK13_EXIT_CLEAN;
    bool anyRan = false;
    for (const StGKOFFICEROW& row : run.Rows()) {
        // A record whose ID could not be read is named by its number.
        std::string prefix = "gk13-export: " +
                             (row.nState == GK_OFFICE_NOT_FOUND ? Gk13PathText(row.strAsked)
                              : row.strDataID.empty()           ? "data set no. " + std::to_string(row.lDataNo)
                                                                : Gk13Utf8(row.strDataID)) +
                             ": ";
        int status = GK13_EXIT_FAILED;
        switch (row.nState) {
        case GK_OFFICE_SKIPPED:
            status = GK13_EXIT_CLEAN;
            break;
        case GK_OFFICE_REFUSED:
        case GK_OFFICE_NOT_FOUND:
            fprintf(err, "%s%s\n", prefix.c_str(), WhyText(row).c_str());
            break;
        case GK_OFFICE_FAILED:
            if (row.nWhy == GK_OFFICE_WHY_NO_CONNECTION) {
                StGKRUNRESULT failure = *row.pFailure;
                failure.strReason += " (fewer --jobs may help)";
                Gk13ReportFailure(failure, prefix.c_str(), err, o.check ? GK13_DOING_CHECK : GK13_DOING_EXPORT);
            } else {
                Gk13ReportFailure(*row.pFailure, prefix.c_str(), err, o.check ? GK13_DOING_CHECK : GK13_DOING_EXPORT);
            }
            anyRan = true;
            break;
        default:
            status = Gk13ExitCode(row.nState == GK_OFFICE_CLEAN ? GK_OUTCOME_CLEAN : GK_OUTCOME_ENTRIES);
            anyRan = true;
            break;
        }
        code = std::max(code, status);
    }
    if (!anyRan) {
        fprintf(err, "gk13-export: no data set was %s: each was skipped, refused or not found\n",
                o.check ? "checked" : "exported");
        code = GK13_EXIT_FAILED;
    }
    if (o.check)
        fprintf(out, "check only: no file was written\n");
    return code;
}
