// gk13-verify: the command line, the file's kind and the run; see Gk13Verify.h.
#include "tools/gk13-verify/Gk13Verify.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "export/GkEdition.h"
#include "export/GkStaging.h"
#include "fsys/GkFileSys.h"
#include "tools/common/Gk13Report.h"
#include "tools/gk13-verify/Gk13Mend.h"
#include "tools/gk13-verify/Gk13VerifyFile.h"
#include "tools/gk13-verify/Gk13VerifyLedger.h"
#include "tools/gk13-verify/Gk13VerifyLines.h"

namespace {

const char kUsage[] = "Usage: gk13-verify FILE [--store PATH] [--data DATA_NO] [--edition NAME]\n"
                      "       gk13-verify FILE --mend OUT [--store PATH --data DATA_NO]\n"
                      "\n"
                      "Checks that FILE, an asset data file or syurui.SSC (told by its content, else\n"
                      "by its name), is still as the export writes it: its header lines, column count,\n"
                      "widths, numbers, dates, method and asset-kind texts, asset codes (half-width,\n"
                      "leading zeros, each once), Shift-JIS text, CR LF line ends and no quotes. Each\n"
                      "problem is one line, FILE:LINE:COLUMN (TITLE): what, then a summary.\n"
                      "\n"
                      "  --store PATH        also compare an asset data file with the ledger store\n"
                      "                      (default: PELK_LEDGER_STORE, else the per-user store):\n"
                      "                      each asset present once with its code, acquisition cost\n"
                      "                      and closing book value, and the control totals of both\n"
                      "  --data DATA_NO      the data set to compare with (default: the current user's\n"
                      "                      selection); implies the comparison\n"
                      "  --edition NAME      Alder, Birch or Cedar: how to connect (default: the\n"
                      "                      edition installed beside the tool, else Alder)\n"
                      "  --mend OUT          write OUT, a copy of FILE in the exact layout after a\n"
                      "                      spreadsheet has saved it: header lines, column-name\n"
                      "                      line, CR LF, no quotes, Shift-JIS, numbers and dates in\n"
                      "                      the layout's form, values otherwise as they are. Asset\n"
                      "                      codes that lost their zeros are restored only from the\n"
                      "                      ledger (--store, --data). What cannot be restored is\n"
                      "                      listed and nothing is written; OUT is written whole or\n"
                      "                      not at all, and never over FILE itself (name another\n"
                      "                      file, check it, then replace FILE with it)\n"
                      "  --help              this text\n"
                      "\n"
                      "Exit status:\n"
                      "  0  sound: no problem found\n"
                      "  1  problems were found (and listed); with --mend: FILE could not be\n"
                      "     mended (what could not is listed) and nothing was written\n"
                      "  2  the file, or the ledger, could not be read (with --mend: or OUT\n"
                      "     could not be written; nothing was written)\n"
                      "  3  the command line was not understood\n";

struct Options {
    std::string file, store, mend;
    long dataNo = -1;
    bool ledger = false;
    const StGKEDITION* edition = nullptr;
};

enum { PARSED = -1 };

int Parse(int argc, char** argv, Options* o, FILE* out, FILE* err)
{
    // Installed from a package, the verifier connects as that package's edition.
    std::string edition = GkInstalledEdition()->pszName;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            fputs(kUsage, out);
            return GK13_VERIFY_SOUND;
        }
        bool valued = a == "--store" || a == "--data" || a == "--edition" || a == "--mend";
        if (!valued && (a.empty() || a[0] != '-') && o->file.empty()) {
            o->file = a;
            continue;
        }
        if (!valued) {
            fprintf(err, "gk13-verify: unknown argument \"%s\" (see --help)\n", a.c_str());
            return GK13_VERIFY_USAGE;
        }
        if (i + 1 >= argc) {
            fprintf(err, "gk13-verify: %s needs a value\n", a.c_str());
            return GK13_VERIFY_USAGE;
        }
        const char* v = argv[++i];
        o->ledger = o->ledger || a == "--store" || a == "--data";
        if (a == "--mend") {
            o->mend = v;
        } else if (a == "--store") {
            o->store = v;
        } else if (a == "--edition") {
            edition = v;
        } else {
            char* end = nullptr;
            o->dataNo = strtol(v, &end, 10);
            if (end == v || *end != '\0' || o->dataNo < 0) {
                fprintf(err, "gk13-verify: --data needs a data-set number, not \"%s\"\n", v);
                return GK13_VERIFY_USAGE;
            }
        }
    }
    o->edition = GkFindEdition(edition.c_str());
    if (o->edition == nullptr) {
        fprintf(err, "gk13-verify: unknown edition \"%s\" (Alder, Birch or Cedar)\n", edition.c_str());
        return GK13_VERIFY_USAGE;
    }
    if (o->file.empty()) {
        fprintf(err, "gk13-verify: name the file to check (see --help)\n");
        return GK13_VERIFY_USAGE;
    }
    return PARSED;
}

struct FileCloser {
    void operator()(FILE* f) const { fclose(f); }
};

// --mend: OUT is written whole or not at all (Gk13WriteMended).
int Mend(const Options& o, FILE* file, int kind, ClGk13Ledger* ledger, FILE* out, FILE* err)
{
    const std::string shown = Gk13PathText(o.file);
    const std::string target = Gk13PathText(o.mend);
    ClGk13Report report(out, shown);
    StGk13MendRun run;
    const char* what = kind == GK13_FILE_TYPES ? "asset-type file" : "asset data file";
    switch (Gk13WriteMended(file, kind, ledger, o.mend, report, &run)) {
    case GK13_MEND_WRITTEN:
        fprintf(out, "%s: %s, %ld rows read\n", shown.c_str(), what, run.lRows);
        fprintf(out, "mended: %s\n", run.strSummary.c_str());
        fprintf(out, "written: %s\n", target.c_str());
        return GK13_VERIFY_SOUND;
    case GK13_MEND_REFUSED:
        fprintf(out, "%s: %s, %ld rows read: not mended, nothing written (%ld %s)\n", shown.c_str(), what, run.lRows,
                report.Total(), report.Total() == 1 ? "line cannot be restored" : "lines cannot be restored");
        return GK13_VERIFY_PROBLEMS;
    case GK13_MEND_UNREAD:
        fprintf(err, "gk13-verify: %s: could not be read completely; nothing written\n", shown.c_str());
        return GK13_VERIFY_UNREADABLE;
    case GK13_MEND_NO_FOLDER:
        fprintf(err, "gk13-verify: %s: no file can be created in its folder; nothing written\n", target.c_str());
        return GK13_VERIFY_UNREADABLE;
    case GK13_MEND_NO_COPY:
        fprintf(err, "gk13-verify: %s: no file can be written in its folder; nothing written\n", target.c_str());
        return GK13_VERIFY_UNREADABLE;
    default:
        fprintf(err, "gk13-verify: %s: could not be written; nothing written\n", target.c_str());
        return GK13_VERIFY_UNREADABLE;
    }
}

int CheckMendTarget(const Options& o, FILE* err)
{
    const std::string target = Gk13PathText(o.mend);
    switch (Gk13CheckMendTarget(o.file, o.mend)) {
    case GK13_TARGET_ITSELF:
        fprintf(err,
                "gk13-verify: --mend %s names the file itself: write the copy to another file, check it, "
                "then replace the file with it\n",
                target.c_str());
        return GK13_VERIFY_USAGE;
    case GK13_TARGET_NOT_A_FILE:
        fprintf(err, "gk13-verify: %s: is a folder, a device or a link, not a file; nothing written\n", target.c_str());
        return GK13_VERIFY_UNREADABLE;
    default:
        return PARSED;
    }
}

}  // namespace

int Gk13VerifyMain(int argc, char** argv, FILE* out, FILE* err)
{
    Options o;
    int parsed = Parse(argc, argv, &o, out, err);
    if (parsed != PARSED)
        return parsed;

    const std::string shown = Gk13PathText(o.file);
    const int pathKind = GkPathKindOf(o.file.c_str());
    if (pathKind != GK_PATH_FILE) {
        fprintf(err, "gk13-verify: %s: %s\n", shown.c_str(),
                pathKind == GK_PATH_MISSING ? "no such file" : "is a folder or a device, not a file");
        return GK13_VERIFY_UNREADABLE;
    }
    std::unique_ptr<FILE, FileCloser> file(fopen(o.file.c_str(), "rb"));
    if (!file) {
        fprintf(err, "gk13-verify: %s: cannot be opened\n", shown.c_str());
        return GK13_VERIFY_UNREADABLE;
    }
    const int kind = Gk13KindOfOpenFile(file.get(), o.file);
    if (!o.mend.empty()) {
        const int target = CheckMendTarget(o, err);
        if (target != PARSED)
            return target;
    }
    if (o.ledger && kind != GK13_FILE_ASSETS) {
        fprintf(err, "gk13-verify: %s is an asset-type file; the ledger is compared with an asset data file\n",
                shown.c_str());
        return GK13_VERIFY_USAGE;
    }

    ClGk13Report report(out, shown);
    std::unique_ptr<ClGk13Ledger> ledger;
    if (o.ledger) {
        ledger.reset(new ClGk13Ledger(report));
        if (!ledger->Load(o.store, o.dataNo, o.edition, err))
            return GK13_VERIFY_UNREADABLE;
    }
    if (!o.mend.empty())
        return Mend(o, file.get(), kind, ledger.get(), out, err);
    ClGk13FileCheck check(report, kind);
    if (ledger)
        check.SetRowSink(ledger.get());
    ClGk13FileSource source(file.get());
    ClGk13Lines lines(source);
    check.Run(lines);
    if (lines.Failed()) {
        fprintf(err, "gk13-verify: %s: could not be read completely\n", shown.c_str());
        return GK13_VERIFY_UNREADABLE;
    }
    if (ledger)
        ledger->Finish();
    report.PrintSummary(kind == GK13_FILE_TYPES ? "asset-type file" : "asset data file", check.Rows());
    if (ledger)
        ledger->PrintTotals(out);
    return report.Total() == 0 ? GK13_VERIFY_SOUND : GK13_VERIFY_PROBLEMS;
}
