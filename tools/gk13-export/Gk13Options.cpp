// The command line of gk13-export; see Gk13Options.h.
#include "tools/gk13-export/Gk13Options.h"

#include <cstdlib>
#include <cstring>

#include "tools/gk13-export/Gk13Export.h"

namespace {

const char kUsage[] = "Usage: gk13-export --out PATH [OPTIONS]             one data set\n"
                      "       gk13-export --all --out-dir DIR [OPTIONS]    every data set\n"
                      "       gk13-export --check [--all] [OPTIONS]        convert, write nothing\n"
                      "\n"
                      "Writes the asset data file PATH, the asset-type file syurui.SSC and the error\n"
                      "log beside it for the selected data set of the ledger store; with --all, the\n"
                      "same for every data set into DIR/<data id>/assets.csv.\n"
                      "\n"
                      "  --out PATH          the asset data file to write\n"
                      "  --store PATH        the ledger store (default: PELK_LEDGER_STORE, else the\n"
                      "                      per-user store)\n"
                      "  --edition NAME      Alder, Birch or Cedar: the application type declared\n"
                      "                      when connecting and the name of the error log (default:\n"
                      "                      the edition of the program installed beside this tool,\n"
                      "                      else Alder)\n"
                      "  --user USER_ID      take this user's selected data set (default: the current user)\n"
                      "  --data DATA_NO      export the data set of this number instead\n"
                      "  --all               export every data set that is not past results (those\n"
                      "                      are listed as skipped), then print one table\n"
                      "  --out-dir DIR       with --all: the folder of the data sets' folders\n"
                      "  --only ID,...       with --all: only these data sets\n"
                      "  --jobs N            with --all: data sets exported at the same time\n"
                      "                      (default: one per processor)\n"
                      "  --check             run the conversion and print the log entries the export\n"
                      "                      would write; no file is written (no --out or --out-dir)\n"
                      "  --replace-other-company\n"
                      "                      write into a folder that holds another company's export\n"
                      "                      (its syurui.SSC and error log are replaced); refused\n"
                      "                      without this option, as a folder holds one company's export\n"
                      "  --no-progress       no progress bar, even on a terminal\n"
                      "  --help              this text\n"
                      "\n"
                      "The files are put in place only when the whole export succeeded; until then,\n"
                      "and after any failure, the files of an earlier export stay as they were.\n"
                      "\n"
                      "Exit status:\n"
                      "  0  written (or checked); the log was empty and has been deleted\n"
                      "  1  written (or checked); the log has entries (the first 100 are shown, and\n"
                      "     the log is kept); with --all: every data set was written, some with entries\n"
                      "  2  failed: the store, the data set or a file could not be used, or another\n"
                      "     export is writing into the same folder; the message names what failed\n"
                      "     (a past-results data set is refused here too); with --all: a data set\n"
                      "     failed (the others are still exported and reported), or there is none\n"
                      "  3  the command line was not understood\n";

bool ParseLong(const char* text, long* value)
{
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    if (end == text || *end != '\0')
        return false;
    *value = v;
    return true;
}

std::vector<std::string> SplitIds(const std::string& list)
{
    std::vector<std::string> ids;
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(',', start);
        std::string id = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!id.empty())
            ids.push_back(id);
        if (comma == std::string::npos)
            return ids;
        start = comma + 1;
    }
}

// The options that go together; a message and false when they do not.
bool CheckCombination(const Gk13Options& o, FILE* err)
{
    const char* problem = nullptr;
    if (o.all && (o.dataNo >= 0 || !o.user.empty() || !o.out.empty()))
        problem = "--all exports every data set: give --out-dir, not --out, --data or --user";
    else if (!o.all && (!o.outDir.empty() || !o.only.empty() || o.jobs != 0))
        problem = "--out-dir, --only and --jobs go with --all";
    else if (o.check && (!o.out.empty() || !o.outDir.empty()))
        problem = "--check writes no file: give no --out or --out-dir";
    else if (!o.check && !o.all && o.out.empty())
        problem = "--out PATH is required (see --help)";
    else if (!o.check && o.all && o.outDir.empty())
        problem = "--all needs --out-dir DIR (see --help)";
    if (problem)
        fprintf(err, "gk13-export: %s\n", problem);
    return problem == nullptr;
}

}  // namespace

int Gk13ParseOptions(int argc, char** argv, Gk13Options* o, FILE* out, FILE* err)
{
    std::string edition = GkInstalledEdition()->pszName;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            fputs(kUsage, out);
            return GK13_HELP;
        }
        static const struct {
            const char* name;
            bool Gk13Options::*flag;
            bool value;
        } kFlags[] = {
            {"--all", &Gk13Options::all, true},
            {"--check", &Gk13Options::check, true},
            {"--no-progress", &Gk13Options::progress, false},
            {"--replace-other-company", &Gk13Options::replaceOtherCompany, true},
        };
        bool flagged = false;
        for (const auto& f : kFlags) {
            if (a == f.name) {
                o->*f.flag = f.value;
                flagged = true;
            }
        }
        if (flagged)
            continue;
        static const char* const kValued[] = {"--out",     "--out-dir", "--store", "--user",
                                              "--edition", "--data",    "--only",  "--jobs"};
        bool valued = false;
        for (const char* name : kValued)
            valued = valued || a == name;
        if (!valued) {
            fprintf(err, "gk13-export: unknown argument \"%s\" (see --help)\n", a.c_str());
            return GK13_EXIT_USAGE;
        }
        if (i + 1 >= argc) {
            fprintf(err, "gk13-export: %s needs a value\n", a.c_str());
            return GK13_EXIT_USAGE;
        }
        const char* v = argv[++i];
        long number = 0;
        if (a == "--out")
            o->out = v;
        else if (a == "--out-dir")
            o->outDir = v;
        else if (a == "--store")
            o->store = v;
        else if (a == "--user")
            o->user = v;
        else if (a == "--edition")
            edition = v;
        else if (a == "--only")
            o->only = SplitIds(v);
        else if (!ParseLong(v, &number) || (a == "--jobs" && (number < 1 || number > 256))) {
            fprintf(err, "gk13-export: %s needs %s, not \"%s\"\n", a.c_str(),
                    a == "--jobs" ? "a number from 1 to 256" : "a data-set number", v);
            return GK13_EXIT_USAGE;
        } else if (a == "--jobs") {
            o->jobs = static_cast<int>(number);
        } else {
            o->dataNo = number;
        }
    }
    o->edition = GkFindEdition(edition.c_str());
    if (o->edition == nullptr) {
        fprintf(err, "gk13-export: unknown edition \"%s\" (Alder, Birch or Cedar)\n", edition.c_str());
        return GK13_EXIT_USAGE;
    }
    return CheckCombination(*o, err) ? static_cast<int>(GK13_PARSED) : static_cast<int>(GK13_EXIT_USAGE);
}
