// gk13-export: the command line over the run sequence the Windows program
// uses too (export/GkRun.h). It connects as the program does (title, the
// edition's application type, Initiate, ExpSysLink), then exports, or only
// checks, one data set (the user's selection or the one named by --data), or
// every data set of the store (Gk13All.cpp), and reports each outcome.
#include "tools/gk13-export/Gk13Export.h"

#include <cstring>
#include <string>

#include "export/GkInterrupt.h"
#include "export/GkRun.h"
#include "export/GkRunTexts.h"
#include "tools/common/Gk13Connection.h"
#include "tools/common/Gk13Console.h"
#include "tools/common/Gk13Messages.h"
#include "tools/common/Gk13Report.h"
#include "tools/gk13-export/Gk13All.h"
#include "tools/gk13-export/Gk13Options.h"

namespace {

void PrintDataSet(void* context, const StDATAINFO& info)
{
    char id[sizeof info.szDataID + 1] = {};
    memcpy(id, info.szDataID, sizeof info.szDataID);
    char company[sizeof info.szCompanyName + 1] = {};
    memcpy(company, info.szCompanyName, sizeof info.szCompanyName);
    Gk13Put(static_cast<FILE*>(context),
            Gk13Text<GK13_MSG_DATA_SET_FOUND>(Gk13Utf8(id), static_cast<long>(info.lDataNo), Gk13Utf8(company),
                                              static_cast<int>(info.lPeriodStart), static_cast<int>(info.lPeriodEnd)));
}

// A check's entries are printed as they come, each with the row it is about.
void PrintEntry(void* context, const char* entry, size_t length, const StGKENTRYPLACE* place)
{
    FILE* out = static_cast<FILE*>(context);
    Gk13Put(out, Gk13Utf8(std::string(entry, length)));
    if (place)
        Gk13Put(out, Gk13PlaceNote(place->pszAssetCode, place->pszSubNumber, place->lDataLine));
}

// The report of a written run, as the completion report gives it.
int ReportWritten(const StGKRUNRESULT& run, FILE* out, FILE* err)
{
    const std::string& log = run.files[GK_FILE_LOG].strPath;
    if (run.nOutcome == GK_OUTCOME_CLEAN) {
        Gk13Put(out, Gk13Utf8(GK_DONE_CLEAN_HEAD) + "\n" + Gk13Utf8(GK_DATA_LABEL) +
                         Gk13PathText(run.files[GK_FILE_DATA].strPath) + "\n" + Gk13Utf8(GK_TYPES_LABEL) +
                         Gk13PathText(run.files[GK_FILE_SSC].strPath) + "\n");
        return GK13_EXIT_CLEAN;
    }
    Gk13Put(out, Gk13Utf8(GK_DONE_ENTRIES_HEAD) + "\n");
    if (!Gk13PrintLogEntries(log, out)) {
        Gk13Put(err, Gk13Text<GK13_MSG_LOG_UNREADABLE>(Gk13PathText(log)));
        return GK13_EXIT_FAILED;
    }
    Gk13Put(out, Gk13Utf8(GK_LOG_LABEL) + Gk13PathText(log) + "\n");
    return GK13_EXIT_ENTRIES;
}

int RunOne(const Gk13Options& o, FILE* out, FILE* err)
{
    StGKRUNREQUEST request;
    request.lDataNo = o.dataNo;
    request.strUserID = o.user;
    request.pEdition = o.edition;
    request.strPath = o.out;
    request.bCheckOnly = o.check;
    request.bReplaceOtherCompany = o.replaceOtherCompany;
    request.pfnEntry = PrintEntry;
    request.pEntryContext = out;
    request.pfnFound = PrintDataSet;
    request.pFoundContext = out;
    Gk13Progress bar(err, -1);
    Gk13ProgressOfJob progress{&bar};
    if (o.progress && Gk13IsTerminal(err)) {
        request.pfnProgress = Gk13Progress::OfJob;
        request.pProgressContext = &progress;
    }
    StGKRUNRESULT run;
    GkRun(request, &run);
    bar.Finish();

    int code = Gk13ExitCode(run.nOutcome);
    // A stop may also have ended a wait for the store before the job ran,
    // failing the run in another way: the user hears of the stop they asked
    // for. Its partial counts are not shown.
    const bool stopped = code == GK13_EXIT_FAILED && (run.bStopped || GkStopRequested());
    if (stopped)
        Gk13ReportStopped("gk13-export: ", err, o.check ? GK13_DOING_CHECK : GK13_DOING_EXPORT);
    else if (code == GK13_EXIT_FAILED)
        Gk13ReportFailure(run, "gk13-export: ", err, o.check ? GK13_DOING_CHECK : GK13_DOING_EXPORT);
    else if (o.check)
        Gk13Put(out, Gk13Text<GK13_MSG_CHECK_ONLY_ENTRIES>(run.Errors() + run.Warnings()));
    else
        code = ReportWritten(run, out, err);
    if (!stopped &&
        (run.nOutcome == GK_OUTCOME_CLEAN || run.nOutcome == GK_OUTCOME_ENTRIES || run.nOutcome == GK_OUTCOME_FAILED))
        Gk13PrintSummary(run, !o.check && code != GK13_EXIT_FAILED, out);
    return code;
}

}  // namespace

int Gk13ExportMain(int argc, char** argv, FILE* out, FILE* err)
{
    Gk13Options o;
    int parsed = Gk13ParseOptions(argc, argv, &o, out, err);
    if (parsed == GK13_HELP)
        return GK13_EXIT_CLEAN;
    if (parsed != GK13_PARSED)
        return parsed;

    Gk13Connection connection;
    if (!connection.Open(o.store, o.edition, "gk13-export", err))
        return GK13_EXIT_FAILED;
    return o.all ? Gk13RunAll(o, out, err) : RunOne(o, out, err);
}
