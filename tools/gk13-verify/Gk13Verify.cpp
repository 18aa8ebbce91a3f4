// gk13-verify: the command line, the file's kind and the run; see Gk13Verify.h.
#include "tools/gk13-verify/Gk13Verify.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "export/GkEdition.h"
#include "export/GkStaging.h"
#include "fsys/GkFileSys.h"
#include "tools/common/Gk13Console.h"
#include "tools/common/Gk13Interrupt.h"
#include "tools/common/Gk13Messages.h"
#include "tools/common/Gk13Report.h"
#include "tools/gk13-verify/Gk13Mend.h"
#include "tools/gk13-verify/Gk13VerifyFile.h"
#include "tools/gk13-verify/Gk13VerifyFolder.h"
#include "tools/gk13-verify/Gk13VerifyLedger.h"
#include "tools/gk13-verify/Gk13VerifyLines.h"

namespace {

// The parsed command line. `ledger` turns on when --store or --data is given, and that makes the
// run a reconcile. `dataNo` stays -1 unless --data names a number, because Parse refuses negative
// values.
struct Options {
    std::string file, store, mend;
    long dataNo = -1;
    bool ledger = false;
    const StGKEDITION* edition = nullptr;
};

// Lies outside the exit codes 0 to 3, so Parse and CheckMendTarget can return either "go on" or
// the exit code to stop with.
enum { PARSED = -1 };

// Returns an exit code to stop with, or PARSED. The first argument not starting with '-' is the
// file, and any later one is refused: "a.csv b.csv" exits with GK13_VERIFY_USAGE on b.csv. --help
// returns at once, before later arguments are looked at. A repeated option keeps its last value.
int Parse(int argc, char** argv, Options* o, FILE* out, FILE* err)
{
    // Installed from a package, the verifier connects as that package's edition.
    std::string edition = GkInstalledEdition()->pszName;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Gk13Put(out, Gk13Text<GK13_MSG_VERIFY_USAGE>());
            return GK13_VERIFY_SOUND;
        }
        // These four options take the next argument as their value, even when that value starts
        // with '-'.
        bool valued = a == "--store" || a == "--data" || a == "--edition" || a == "--mend";
        if (!valued && (a.empty() || a[0] != '-') && o->file.empty()) {
            o->file = a;
            continue;
        }
        if (!valued) {
            Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_UNKNOWN_ARGUMENT>(Gk13PathText(a)));
            return GK13_VERIFY_USAGE;
        }
        if (i + 1 >= argc) {
            Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_NEEDS_VALUE>(a));
            return GK13_VERIFY_USAGE;
        }
        const char* v = argv[++i];
        // --mend and --edition alone do not turn on the comparison. --store alone does, with
        // dataNo still -1.
        o->ledger = o->ledger || a == "--store" || a == "--data";
        if (a == "--mend") {
            o->mend = v;
        } else if (a == "--store") {
            o->store = v;
        } else if (a == "--edition") {
            edition = v;
        } else {
            char* end = nullptr;
            // Both the end pointer and the sign are checked: "" and "12x" fail on end, "-3" fails
            // on the sign.
            o->dataNo = strtol(v, &end, 10);
            if (end == v || *end != '\0' || o->dataNo < 0) {
                Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_BAD_DATA_NO>(Gk13PathText(v)));
                return GK13_VERIFY_USAGE;
            }
        }
    }
    // The edition is looked up only after every argument, so the last --edition counts. With no
    // --edition, the installed package's name is used. An unknown name is reported before a
    // missing file.
    o->edition = GkFindEdition(edition.c_str());
    if (o->edition == nullptr) {
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_UNKNOWN_EDITION>(Gk13PathText(edition)));
        return GK13_VERIFY_USAGE;
    }
    if (o->file.empty()) {
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_NO_FILE>());
        return GK13_VERIFY_USAGE;
    }
    return PARSED;
}

// How the summary names the kind of file.
std::string FileKindText(int kind)
{
    // Every kind other than GK13_FILE_TYPES is named as an asset data file, in the current
    // language.
    return Gk13MessageText(kind == GK13_FILE_TYPES ? GK13_MSG_VERIFY_TYPES_FILE : GK13_MSG_VERIFY_ASSET_FILE,
                           Gk13CurrentLanguage());
}

// Deleter for the unique_ptr in Gk13VerifyMain, so every return path there closes the opened file.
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
    const std::string what = FileKindText(kind);
    // A large copy takes a while: an interrupt stops it and removes it
    // (a plain check writes nothing, and an interrupt ends it at once).
    Gk13StopOnInterrupt stopOnInterrupt;
    // Only a written copy exits sound. A refusal exits GK13_VERIFY_PROBLEMS, with its findings
    // counted. Every other outcome, including ones not listed, goes to err as
    // GK13_VERIFY_UNREADABLE.
    switch (Gk13WriteMended(file, kind, ledger, o.mend, report, &run)) {
    case GK13_MEND_WRITTEN:
        Gk13Put(out, Gk13Text<GK13_MSG_VERIFY_ROWS_READ>(shown, what, run.lRows));
        Gk13Put(out, Gk13Text<GK13_MSG_VERIFY_MENDED>(run.strSummary));
        Gk13Put(out, Gk13Text<GK13_MSG_VERIFY_WRITTEN>(target));
        return GK13_VERIFY_SOUND;
    case GK13_MEND_REFUSED:
        // A separate message is used when exactly one finding blocked the mend.
        Gk13Put(out, report.Total() == 1
                         ? Gk13Text<GK13_MSG_VERIFY_NOT_MENDED_ONE>(shown, what, run.lRows, report.Total())
                         : Gk13Text<GK13_MSG_VERIFY_NOT_MENDED>(shown, what, run.lRows, report.Total()));
        return GK13_VERIFY_PROBLEMS;
    case GK13_MEND_UNREAD:
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_UNREAD_NOTHING_WRITTEN>(shown));
        return GK13_VERIFY_UNREADABLE;
    case GK13_MEND_NO_FOLDER:
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_NO_FOLDER>(target));
        return GK13_VERIFY_UNREADABLE;
    case GK13_MEND_NO_COPY:
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_NO_COPY>(target));
        return GK13_VERIFY_UNREADABLE;
    case GK13_MEND_LOCKED:
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_LOCKED>(target, Gk13LockText(run.nStage, run.strLock)));
        // After the lock message, err also lists what the copy kept.
        Gk13PutKept(err, run.vecKept);
        return GK13_VERIFY_UNREADABLE;
    case GK13_MEND_STOPPED:
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_MEND_STOPPED>(target));
        return GK13_VERIFY_UNREADABLE;
    default:
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_NOT_WRITTEN>(target));
        return GK13_VERIFY_UNREADABLE;
    }
}

// Refuses a target the copy may not replace, before anything is read or
// written; with no --store, the store guarded is the one the tools open by
// default.
int CheckMendTarget(const Options& o, FILE* err)
{
    const std::string target = Gk13PathText(o.mend);
    std::string storeFile;  // UTF-8, as the store's paths are shown
    // Returns PARSED when the target is acceptable. A target that is the file, the store, a
    // companion or a staging name is a usage error (3). A target that is not a file is unreadable
    // (2). storeFile is set for the store and companion messages.
    switch (Gk13CheckMendTarget(o.file, o.mend, o.store, &storeFile)) {
    case GK13_TARGET_ITSELF:
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_MEND_ITSELF>(target));
        return GK13_VERIFY_USAGE;
    case GK13_TARGET_NOT_A_FILE:
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_MEND_NOT_FILE>(target));
        return GK13_VERIFY_UNREADABLE;
    case GK13_TARGET_STORE:
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_MEND_STORE>(target, storeFile));
        return GK13_VERIFY_USAGE;
    case GK13_TARGET_COMPANION:
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_MEND_COMPANION>(target, storeFile));
        return GK13_VERIFY_USAGE;
    case GK13_TARGET_STAGING:
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_MEND_STAGING>(target));
        return GK13_VERIFY_USAGE;
    default:
        return PARSED;
    }
}

// The file against the ledger: another company's file is said and nothing
// more; otherwise the user's changes first, then the other problems, then
// what a spreadsheet changed, one line a kind, and the totals side by side.
int Reconcile(const Options& o, FILE* file, ClGk13Ledger* ledger, ClGk13Report& report, FILE* out, FILE* err)
{
    // Findings are held and printed by kind, at most GK13_SHOWN_PER_KIND each, instead of one line
    // as each is found.
    report.SetOrdered(GK13_SHOWN_PER_KIND);
    const std::string what = FileKindText(GK13_FILE_ASSETS);
    std::string company;
    // Another company's file is not checked row by row and always exits with problems.
    if (ledger->OtherCompany(file, &company)) {
        ledger->ReportOtherCompany(company);
        report.PrintOrdered();
        return GK13_VERIFY_PROBLEMS;
    }
    Gk13CheckFolder(o.file, report);
    ClGk13FileCheck check(report, GK13_FILE_ASSETS);
    // Each row the check reads is handed to the ledger as well, so the file is read only once for
    // both the check and the comparison.
    check.SetRowSink(ledger);
    ClGk13FileSource source(file);
    ClGk13Lines lines(source);
    check.Run(lines);
    // On a failed read the run returns before Finish and before any printing. Only the unread
    // message appears, with no findings or totals.
    if (lines.Failed()) {
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_UNREAD>(Gk13PathText(o.file)));
        return GK13_VERIFY_UNREADABLE;
    }
    // Finish runs after the last row has reached the ledger and before the ordered findings are
    // printed.
    ledger->Finish();
    report.PrintOrdered();
    report.PrintSummary(what.c_str(), check.Rows());
    ledger->PrintTotals(out);
    return report.Total() == 0 ? GK13_VERIFY_SOUND : GK13_VERIFY_PROBLEMS;
}

}  // namespace

// The order matters. The path is checked, the file is opened and its kind found, and a mend target
// is refused before the ledger store is loaded. Then exactly one of mend, reconcile or plain check
// runs.
int Gk13VerifyMain(int argc, char** argv, FILE* out, FILE* err)
{
    Options o;
    int parsed = Parse(argc, argv, &o, out, err);
    if (parsed != PARSED)
        return parsed;

    const std::string shown = Gk13PathText(o.file);
    const int pathKind = GkPathKindOf(o.file.c_str());
    if (pathKind != GK_PATH_FILE) {
        Gk13Put(err, pathKind == GK_PATH_MISSING ? Gk13Text<GK13_MSG_VERIFY_NO_SUCH_FILE>(shown)
                                                 : Gk13Text<GK13_MSG_VERIFY_NOT_A_FILE>(shown));
        return GK13_VERIFY_UNREADABLE;
    }
    std::unique_ptr<FILE, FileCloser> file(fopen(o.file.c_str(), "rb"));
    if (!file) {
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_CANNOT_OPEN>(shown));
        return GK13_VERIFY_UNREADABLE;
    }
    const int kind = Gk13KindOfOpenFile(file.get(), o.file);
    // Checked before the ledger is loaded, so a bad target costs no store read.
    if (!o.mend.empty()) {
        const int target = CheckMendTarget(o, err);
        if (target != PARSED)
            return target;
    }
    // An asset-type file can still be checked or mended without a ledger. Only the comparison
    // needs an asset data file.
    if (o.ledger && kind != GK13_FILE_ASSETS) {
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_TYPES_WITH_LEDGER>(shown));
        return GK13_VERIFY_USAGE;
    }

    ClGk13Report report(out, shown);
    std::unique_ptr<ClGk13Ledger> ledger;
    if (o.ledger) {
        ledger.reset(new ClGk13Ledger(report));
        // Load reports its own failure on err.
        if (!ledger->Load(o.store, o.dataNo, o.edition, err))
            return GK13_VERIFY_UNREADABLE;
    }
    // With --mend, the mend runs instead of the reconcile. The ledger, which is null without
    // --store or --data, goes with it.
    if (!o.mend.empty())
        return Mend(o, file.get(), kind, ledger.get(), out, err);
    if (ledger)
        return Reconcile(o, file.get(), ledger.get(), report, out, err);
    // The plain check leaves the report unordered, unlike Reconcile.
    Gk13CheckFolder(o.file, report);
    ClGk13FileCheck check(report, kind);
    ClGk13FileSource source(file.get());
    ClGk13Lines lines(source);
    check.Run(lines);
    if (lines.Failed()) {
        Gk13Put(err, Gk13Text<GK13_MSG_VERIFY_UNREAD>(shown));
        return GK13_VERIFY_UNREADABLE;
    }
    report.PrintSummary(FileKindText(kind).c_str(), check.Rows());
    return report.Total() == 0 ? GK13_VERIFY_SOUND : GK13_VERIFY_PROBLEMS;
}
