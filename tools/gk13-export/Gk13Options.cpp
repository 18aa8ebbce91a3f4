// The command line of gk13-export; see Gk13Options.h.
#include "tools/gk13-export/Gk13Options.h"

#include <cstdlib>
#include <cstring>

#include "tools/common/Gk13Console.h"
#include "tools/common/Gk13Messages.h"
#include "tools/common/Gk13Report.h"
#include "tools/gk13-export/Gk13Export.h"

namespace {

// Accepts only a base-10 number that fills the whole text, so "12x" and "" both fail; *value is
// left untouched on failure.
bool ParseLong(const char* text, long* value)
{
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    if (end == text || *end != '\0')
        return false;
    *value = v;
    return true;
}

// Splits on commas and drops empty pieces, so "a,,b," gives {"a", "b"} and an empty list gives no
// IDs.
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
    // The checks run in order and only the first failing one is reported; -1 means every option
    // fits with the others.
    int problem = -1;  // a Gk13Message
    // For example, "--all --out x" stops here with GK13_MSG_ALL_OPTIONS, before the check that
    // --all needs --out-dir.
    if (o.all && (o.dataNo >= 0 || !o.user.empty() || !o.out.empty()))
        problem = GK13_MSG_ALL_OPTIONS;
    else if (!o.all && (!o.outDir.empty() || !o.only.empty() || o.jobs != 0))
        problem = GK13_MSG_WITH_ALL_ONLY;
    else if (o.check && (!o.out.empty() || !o.outDir.empty()))
        problem = GK13_MSG_CHECK_WRITES_NOTHING;
    else if (!o.check && !o.all && o.out.empty())
        problem = GK13_MSG_OUT_REQUIRED;
    else if (!o.check && o.all && o.outDir.empty())
        problem = GK13_MSG_OUT_DIR_REQUIRED;
    if (problem >= 0)
        Gk13Put(err, std::string("gk13-export: ") + Gk13MessageText(problem, Gk13CurrentLanguage()) + "\n");
    return problem < 0;
}

}  // namespace

int Gk13ParseOptions(int argc, char** argv, Gk13Options* o, FILE* out, FILE* err)
{
    // The installed edition's name is the default; the name is looked up only after every argument
    // is read, so a later --edition overrides an earlier one.
    std::string edition = GkInstalledEdition()->pszName;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Gk13Put(out, Gk13Text<GK13_MSG_EXPORT_USAGE>());
            return GK13_HELP;
        }
        // Each entry sets a bool member through a member pointer; --no-progress stores false in
        // progress, while the other three store true.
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
        // Each of these takes the next argument as its value, even one that starts with "--".
        static const char* const kValued[] = {"--out",     "--out-dir", "--store", "--user",
                                              "--edition", "--data",    "--only",  "--jobs"};
        bool valued = false;
        for (const char* name : kValued)
            valued = valued || a == name;
        if (!valued) {
            Gk13Put(err, Gk13Text<GK13_MSG_UNKNOWN_ARGUMENT>(Gk13PathText(a)));
            return GK13_EXIT_USAGE;
        }
        if (i + 1 >= argc) {
            Gk13Put(err, Gk13Text<GK13_MSG_NEEDS_VALUE>(a));
            return GK13_EXIT_USAGE;
        }
        // The pre-increment consumes the value, so the loop does not read it again as an option.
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
            // Only --data and --jobs reach this branch. --jobs must be 1 to 256, so "--jobs 0"
            // fails here. --data takes any whole number that ParseLong reads.
            Gk13Put(err, a == "--jobs" ? Gk13Text<GK13_MSG_BAD_JOBS>(a, Gk13PathText(v))
                                       : Gk13Text<GK13_MSG_BAD_DATA_NO>(a, Gk13PathText(v)));
            return GK13_EXIT_USAGE;
        } else if (a == "--jobs") {
            o->jobs = static_cast<int>(number);
        } else {
            o->dataNo = number;
        }
    }
    // An unknown name is refused here even if no --edition was given.
    o->edition = GkFindEdition(edition.c_str());
    if (o->edition == nullptr) {
        Gk13Put(err, Gk13Text<GK13_MSG_UNKNOWN_EDITION>(Gk13PathText(edition)));
        return GK13_EXIT_USAGE;
    }
    // The combination is judged once, after every argument, so the order of the options never
    // matters.
    return CheckCombination(*o, err) ? static_cast<int>(GK13_PARSED) : static_cast<int>(GK13_EXIT_USAGE);
}
