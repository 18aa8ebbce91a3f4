// pelk-ledger: the accounting side's own command-line tool for the ledger
// store (create it, fill the demo, list data sets, choose the user and the
// selected data set, import and generate data).
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "binding/LedgerStore.h"
#include "tools/common/Gk13Console.h"
#include "tools/common/Gk13Messages.h"
#include "tools/ledger/LedgerAdmin.h"
#include "tools/ledger/LedgerJapanese.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "fsys/Utf16Text.h"
#endif

namespace {

// A refusal of the ledger's operations or the libraries in the user's language.
std::string Said(const std::string& problem)
{
    return Gk13CurrentLanguage() == GK13_JAPANESE ? LedgerJapanese(problem) : problem;
}

int Usage(const std::string& problem)
{
    // The exit code 2 for a misused command keeps it apart from 1, which Fail returns when an
    // operation itself failed.
    Gk13Put(stderr, "pelk-ledger: " + Said(problem) + "\n" + Gk13Text<GK13_MSG_LEDGER_SEE_HELP>());
    return 2;
}

int Fail(const std::string& problem)
{
    Gk13Put(stderr, "pelk-ledger: " + Said(problem) + "\n");
    return 1;
}

// Accepts only a whole decimal number in the 32-bit range, whatever the width of long. For example
// "3x" leaves end on 'x' and is refused. strtoll clamps an overflowing value to its limit, and the
// range test then refuses it. A leading sign or spaces are accepted.
bool ParseLong(const std::string& text, long* value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || v < -2147483647LL - 1 || v > 2147483647LL)
        return false;
    *value = static_cast<long>(v);
    return true;
}

// Splits "--name value" options from positional arguments.
bool ParseOptions(const std::vector<std::string>& args, size_t from, const std::vector<std::string>& names,
                  std::map<std::string, std::string>* options, std::vector<std::string>* positional,
                  std::string* problem)
{
    // Any word starting with "--" must be one of the names, and the word after it is taken as its
    // value even if it also starts with "--". A repeated option keeps its last value. A word with
    // one dash is positional.
    for (size_t i = from; i < args.size(); ++i) {
        if (args[i].compare(0, 2, "--") == 0) {
            bool known = false;
            for (const std::string& n : names)
                known = known || n == args[i];
            if (!known) {
                *problem = Gk13Text<GK13_MSG_LEDGER_UNKNOWN_OPTION>(args[i]);
                return false;
            }
            if (i + 1 >= args.size()) {
                *problem = Gk13Text<GK13_MSG_LEDGER_NEEDS_VALUE>(args[i]);
                return false;
            }
            (*options)[args[i]] = args[i + 1];
            ++i;
        } else {
            positional->push_back(args[i]);
        }
    }
    return true;
}

// The options of `dataset` and `generate` and the fields they fill: a
// refused value is named by the option the user typed.
const struct {
    const char* field;
    const char* option;
} kDataSetOptions[] = {
    {"data_id", "--id"},     {"data_no", "--no"},     {"company_name", "--name"},  {"period_start", "--start"},
    {"period_end", "--end"}, {"data_kind", "--kind"}, {"client_kind", "--client"},
};

// Replaces field names that stand as whole words by the option that fills them. For example
// "data_no: not a number" becomes "--no: not a number". A name counts as a word only at the start
// or after a space, and only if no letter, digit or '_' follows it, so "data_no_x" is left alone.
std::string InOptionTerms(std::string error)
{
    for (const auto& o : kDataSetOptions) {
        const size_t n = strlen(o.field);
        for (size_t at = error.find(o.field); at != std::string::npos; at = error.find(o.field, at + 1)) {
            const bool startsWord = at == 0 || error[at - 1] == ' ';
            const bool endsWord = at + n == error.size() || (!isalnum(error[at + n]) && error[at + n] != '_');
            bool whole = startsWord && endsWord;
            if (whole)
                error.replace(at, n, o.option);
        }
    }
    return error;
}

bool OpenStore(ClLedgerStore& store, const std::string& path, std::string* error)
{
    if (store.Open(path, error))
        return true;
    *error = path + ": " + Said(*error);
    return false;
}

// A failure of the store itself names the store already; anything else is
// told after the store and what was being done.
std::string AboutStore(const std::string& path, const std::string& doing, const std::string& error)
{
    // Compares the first path.size()+2 characters with "path: ". For example with path a.db, the
    // error "a.db: locked" is returned unchanged.
    if (error.compare(0, path.size() + 2, path + ": ") == 0)
        return error;
    return path + ": " + doing + Said(error);
}

// One sub-command's call: the store's path and the words after the command.
struct Invocation {
    std::string path;
    std::vector<std::string> args;  // args[0] is the program, as ParseOptions expects
    // Run sets this after the command word, so it is never past args.size() and Count cannot wrap.
    size_t first = 1;               // index of the first word after the command
    size_t Count() const { return args.size() - first; }
};

int RunCreate(const Invocation& in)
{
    if (in.Count() != 0)
        return Usage(Gk13Text<GK13_MSG_LEDGER_NO_ARGUMENTS>("create"));
    ClLedgerStore store;
    std::string error;
    if (!store.Create(in.path, &error))
        return Fail(in.path + ": " + Said(error));
    Gk13Put(stdout, Gk13Text<GK13_MSG_LEDGER_CREATED>(in.path));
    return 0;
}

int RunDemo(const Invocation& in)
{
    if (in.Count() != 0)
        return Usage(Gk13Text<GK13_MSG_LEDGER_NO_ARGUMENTS>("demo"));
    ClLedgerStore store;
    std::string error;
    bool created = false;
    // A missing store is created before the demo is filled. An existing one is opened, and the
    // message printed afterwards tells which case happened.
    if (!LedgerFileExists(in.path)) {
        if (!store.Create(in.path, &error))
            return Fail(in.path + ": " + Said(error));
        created = true;
    } else if (!OpenStore(store, in.path, &error)) {
        return Fail(error);
    }
    if (!LedgerFillDemo(store, &error))
        return Fail(AboutStore(in.path, Gk13Text<GK13_MSG_LEDGER_DEMO_REFUSED>(), error));
    Gk13Put(stdout,
            created ? Gk13Text<GK13_MSG_LEDGER_DEMO_CREATED>(in.path) : Gk13Text<GK13_MSG_LEDGER_DEMO_FILLED>(in.path));
    return 0;
}

int RunList(const Invocation& in)
{
    if (in.Count() != 0)
        return Usage(Gk13Text<GK13_MSG_LEDGER_NO_ARGUMENTS>("list"));
    ClLedgerStore store;
    std::string error;
    std::ostringstream list;
    // The list is only tried when the store opened, and either failure leaves its text in error.
    if (!OpenStore(store, in.path, &error) || !LedgerList(store, list, &error))
        return Fail(error);
    Gk13Put(stdout, list.str());
    return 0;
}

int RunUser(const Invocation& in)
{
    if (in.Count() != 1)
        return Usage(Gk13Text<GK13_MSG_LEDGER_USER_ARGS>());
    ClLedgerStore store;
    std::string error;
    if (!OpenStore(store, in.path, &error) || !LedgerSetCurrentUser(store, in.args[in.first], &error))
        return Fail(error);
    return 0;
}

int RunSelect(const Invocation& in)
{
    std::map<std::string, std::string> opt;
    std::vector<std::string> pos;
    std::string problem;
    if (!ParseOptions(in.args, in.first, {"--user", "--first"}, &opt, &pos, &problem))
        return Usage(problem);
    // The positional number is the second one; --first is optional and stays 0 when absent.
    long first = 0, second = 0;
    if (pos.size() != 1 || !ParseLong(pos[0], &second))
        return Usage(Gk13Text<GK13_MSG_LEDGER_SELECT_ARGS>());
    // Syntax is checked before the sign. For example "--first -2" passes ParseLong and is then
    // refused as negative, as a failure rather than as a usage error.
    if (opt.count("--first") && !ParseLong(opt["--first"], &first))
        return Usage(Gk13Text<GK13_MSG_LEDGER_FIRST_NUMBER>());
    // Numbers of data sets start at 1; 0 selects none.
    if (second < 0)
        return Fail(Gk13Text<GK13_MSG_LEDGER_NEGATIVE_NO>(pos[0]));
    if (first < 0)
        return Fail(Gk13Text<GK13_MSG_LEDGER_NEGATIVE_FIRST>(opt["--first"]));
    ClLedgerStore store;
    std::string error;
    if (!OpenStore(store, in.path, &error))
        return Fail(error);
    // An empty --user value counts the same as no --user, so the stored current user is used.
    std::string user = opt.count("--user") ? opt["--user"] : std::string();
    if (user.empty() && !store.GetSetting("current_user", &user, &error)) {
        // A false result with an empty error means that no current user was set. A non-empty error
        // is a fault of the store.
        if (!error.empty())
            return Fail(store.StoreFault());
        return Fail(Gk13Text<GK13_MSG_LEDGER_NO_CURRENT_USER>());
    }
    if (!LedgerSelect(store, user, first, second, &error))
        return Fail(error);
    return 0;
}

int RunDataSet(const Invocation& in)
{
    std::map<std::string, std::string> opt;
    std::vector<std::string> pos;
    std::string problem;
    if (!ParseOptions(in.args, in.first, {"--id", "--no", "--name", "--start", "--end", "--kind", "--client"}, &opt,
                      &pos, &problem)) {
        return Usage(problem);
    }
    if (!pos.empty())
        return Usage(Gk13Text<GK13_MSG_LEDGER_DATASET_ARGS>());
    for (const char* required : {"--id", "--no", "--name", "--start", "--end"}) {
        if (!opt.count(required))
            return Usage(Gk13Text<GK13_MSG_LEDGER_DATASET_NEEDS>(required));
    }
    LedgerRow row;
    std::string error;
    // The row is built and checked before the store is opened, so bad values are refused without
    // touching the store. Kind and client default to "0".
    if (!LedgerMakeRow(kDataSetTable,
                       {{"data_id", opt["--id"]},
                        {"data_no", opt["--no"]},
                        {"company_name", opt["--name"]},
                        {"period_start", opt["--start"]},
                        {"period_end", opt["--end"]},
                        {"data_kind", opt.count("--kind") ? opt["--kind"] : "0"},
                        {"client_kind", opt.count("--client") ? opt["--client"] : "0"}},
                       &row, &error)) {
        return Fail(InOptionTerms(error));
    }
    ClLedgerStore store;
    if (!OpenStore(store, in.path, &error))
        return Fail(error);
    if (!LedgerAddDataSet(store, row, &error))
        return Fail(InOptionTerms(error));
    return 0;
}

int RunImport(const Invocation& in)
{
    std::map<std::string, std::string> opt;
    std::vector<std::string> pos;
    std::string problem;
    if (!ParseOptions(in.args, in.first, {"--data", "--types", "--assets", "--subitems"}, &opt, &pos, &problem))
        return Usage(problem);
    if (!pos.empty() || !opt.count("--data"))
        return Usage(Gk13Text<GK13_MSG_LEDGER_IMPORT_ARGS>());
    // Indexing the map with an option that was not given inserts an empty string, so each file not
    // named is empty. At least one of the three must be given.
    LedgerImportFiles files{opt["--types"], opt["--assets"], opt["--subitems"]};
    if (files.assetTypes.empty() && files.assets.empty() && files.subItems.empty())
        return Usage(Gk13Text<GK13_MSG_LEDGER_IMPORT_FILES>());
    ClLedgerStore store;
    std::string error;
    if (!OpenStore(store, in.path, &error) || !LedgerImport(store, opt["--data"], files, &error))
        return Fail(Said(error) + Gk13Text<GK13_MSG_LEDGER_NOTHING_IMPORTED>());
    return 0;
}

int RunGenerate(const Invocation& in)
{
    std::map<std::string, std::string> opt;
    std::vector<std::string> pos;
    std::string problem;
    if (!ParseOptions(in.args, in.first, {"--data", "--no", "--count", "--seed", "--datasets"}, &opt, &pos, &problem))
        return Usage(problem);
    long no = 0, count = 0, seed = 1, dataSets = 1;
    // --no and --count are needed because opt[] yields an empty string for them when absent, and
    // ParseLong refuses an empty string. seed and datasets default to 1.
    if (!pos.empty() || !opt.count("--data") || !ParseLong(opt["--no"], &no) || !ParseLong(opt["--count"], &count) ||
        (opt.count("--seed") && !ParseLong(opt["--seed"], &seed)) ||
        (opt.count("--datasets") && !ParseLong(opt["--datasets"], &dataSets))) {
        return Usage(Gk13Text<GK13_MSG_LEDGER_GENERATE_ARGS>());
    }
    ClLedgerStore store;
    std::string error;
    if (!OpenStore(store, in.path, &error))
        return Fail(error);
    // The seed is converted to 32 bits without a sign, so for example -1 becomes 4294967295.
    if (!LedgerGenerateMany(store, opt["--data"], no, dataSets, count, static_cast<uint32_t>(seed), &error))
        return Fail(InOptionTerms(error));
    return 0;
}

int RunFolder(const Invocation& in)
{
    long type = 0;
    // Exactly two words are expected: the folder type as a number, then the folder.
    if (in.Count() != 2 || !ParseLong(in.args[in.first], &type))
        return Usage(Gk13Text<GK13_MSG_LEDGER_FOLDER_ARGS>());
    ClLedgerStore store;
    std::string error;
    if (!OpenStore(store, in.path, &error) ||
        !LedgerSetFolder(store, static_cast<int>(type), in.args[in.first + 1], &error))
        return Fail(error);
    return 0;
}

// The sub-commands, as the usage text lists them.
const struct {
    const char* name;
    int (*run)(const Invocation&);
} kCommands[] = {
    {"create", RunCreate}, {"demo", RunDemo},         {"list", RunList},
    {"user", RunUser},     {"select", RunSelect},     {"dataset", RunDataSet},
    {"import", RunImport}, {"generate", RunGenerate}, {"folder", RunFolder},
};

int Run(const std::vector<std::string>& args)
{
    Invocation in;
    in.args = args;
    size_t i = 1;
    // --store is recognized only as the first word after the program.
    if (i < args.size() && args[i] == "--store") {
        if (i + 1 >= args.size())
            return Usage(Gk13Text<GK13_MSG_LEDGER_STORE_PATH>());
        in.path = args[i + 1];
        i += 2;
    }
    if (i >= args.size())
        return Usage(Gk13Text<GK13_MSG_LEDGER_NO_COMMAND>());
    const std::string command = args[i++];
    // Help is answered before the store path is resolved, so it works without any store.
    if (command == "help" || command == "--help" || command == "-h") {
        Gk13Put(stdout, Gk13Text<GK13_MSG_LEDGER_USAGE>());
        return 0;
    }
    if (in.path.empty())
        in.path = ClLedgerStore::ResolvePath();
    in.first = i;
    for (const auto& c : kCommands) {
        if (command == c.name)
            return c.run(in);
    }
    // A command not in kCommands is a usage error, exit code 2.
    return Usage(Gk13Text<GK13_MSG_LEDGER_UNKNOWN_COMMAND>(command));
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args;
#ifdef _WIN32
    // Arguments in UTF-8 whatever the code page of the console.
    (void)argc;
    (void)argv;
    int n = 0;
    // The wide command line is split by the system and each argument is converted to UTF-8, so
    // args matches the POSIX branch.
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
    for (int k = 0; wide && k < n; ++k)
        args.push_back(Utf16ToUtf8(wide[k]));
    LocalFree(wide);
#else
    args.assign(argv, argv + argc);
#endif
    // Everything is printed in the console's encoding (the ANSI code page
    // when redirected on Windows).
    Gk13UseConsoleEncoding();
    return Run(args);
}
