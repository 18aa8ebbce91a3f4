// pelk-ledger: the accounting side's own command-line tool for the ledger
// store (create it, fill the demo, list data sets, choose the user and the
// selected data set, import and generate data).
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "binding/LedgerStore.h"
#include "tools/ledger/LedgerAdmin.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "fsys/Utf16Text.h"
#endif

namespace {

const char kUsage[] = "Usage: pelk-ledger [--store PATH] COMMAND [OPTIONS]\n"
                      "\n"
                      "The ledger store is PATH, else the file named by PELK_LEDGER_STORE, else\n"
                      "the per-user default.\n"
                      "\n"
                      "Commands:\n"
                      "  create                 create an empty store (refused when the file exists)\n"
                      "  demo                   create the store when missing and add the demo companies\n"
                      "                         DEMO01 (clean), DEMO02 (every log entry) and DEMO99\n"
                      "                         (past results); user \"demo\" selects DEMO01\n"
                      "  list                   list the data sets; * marks the current user's selection\n"
                      "  user USER_ID           make USER_ID the current user\n"
                      "  select [--user USER_ID] [--first N] DATA_NO\n"
                      "                         set the user's selected data-set number (default: the\n"
                      "                         current user; the first number defaults to 0)\n"
                      "  dataset --id ID --no N --name NAME --start YYYYMMDD --end YYYYMMDD\n"
                      "          [--kind K] [--client C]\n"
                      "                         add a data set (kind 99: past results; client 0/1\n"
                      "                         corporation, 3/4 individual)\n"
                      "  import --data ID [--types FILE] [--assets FILE] [--subitems FILE]\n"
                      "                         import UTF-8 CSV files with a header row into a data\n"
                      "                         set; all or nothing (see tools/pelk-ledger/README.md)\n"
                      "  generate --data ID --no N --count N [--seed S] [--datasets K]\n"
                      "                         add a synthetic data set of N assets; with K, K such\n"
                      "                         data sets ID001, ID002, ... numbered from N\n"
                      "  folder TYPE PATH       set application folder 0 (exports) or 1 (settings)\n"
                      "  help                   show this text\n"
                      "\n"
                      "Exit status: 0 success, 1 refused or failed, 2 usage error.\n";

int Usage(const std::string& problem)
{
    std::cerr << "pelk-ledger: " << problem << "\n(see pelk-ledger --help)\n";
    return 2;
}

int Fail(const std::string& problem)
{
    std::cerr << "pelk-ledger: " << problem << "\n";
    return 1;
}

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
    for (size_t i = from; i < args.size(); ++i) {
        if (args[i].compare(0, 2, "--") == 0) {
            bool known = false;
            for (const std::string& n : names)
                known = known || n == args[i];
            if (!known) {
                *problem = "unknown option " + args[i];
                return false;
            }
            if (i + 1 >= args.size()) {
                *problem = args[i] + " needs a value";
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
    *error = path + ": " + *error;
    return false;
}

// A failure of the store itself names the store already; anything else is
// told after the store and what was being done.
std::string AboutStore(const std::string& path, const std::string& doing, const std::string& error)
{
    if (error.compare(0, path.size() + 2, path + ": ") == 0)
        return error;
    return path + ": " + doing + error;
}

// One sub-command's call: the store's path and the words after the command.
struct Invocation {
    std::string path;
    std::vector<std::string> args;  // args[0] is the program, as ParseOptions expects
    size_t first = 1;               // index of the first word after the command
    size_t Count() const { return args.size() - first; }
};

int RunCreate(const Invocation& in)
{
    if (in.Count() != 0)
        return Usage("create takes no arguments");
    ClLedgerStore store;
    std::string error;
    if (!store.Create(in.path, &error))
        return Fail(in.path + ": " + error);
    std::cout << "created " << in.path << "\n";
    return 0;
}

int RunDemo(const Invocation& in)
{
    if (in.Count() != 0)
        return Usage("demo takes no arguments");
    ClLedgerStore store;
    std::string error;
    bool created = false;
    if (!LedgerFileExists(in.path)) {
        if (!store.Create(in.path, &error))
            return Fail(in.path + ": " + error);
        created = true;
    } else if (!OpenStore(store, in.path, &error)) {
        return Fail(error);
    }
    if (!LedgerFillDemo(store, &error))
        return Fail(AboutStore(in.path, "demo data refused: ", error));
    std::cout << (created ? "created " : "filled ") << in.path << " with the demo companies\n";
    return 0;
}

int RunList(const Invocation& in)
{
    if (in.Count() != 0)
        return Usage("list takes no arguments");
    ClLedgerStore store;
    std::string error;
    if (!OpenStore(store, in.path, &error) || !LedgerList(store, std::cout, &error))
        return Fail(error);
    return 0;
}

int RunUser(const Invocation& in)
{
    if (in.Count() != 1)
        return Usage("user takes one USER_ID");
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
    long first = 0, second = 0;
    if (pos.size() != 1 || !ParseLong(pos[0], &second))
        return Usage("select takes one DATA_NO");
    if (opt.count("--first") && !ParseLong(opt["--first"], &first))
        return Usage("--first needs a number");
    // Numbers of data sets start at 1; 0 selects none.
    if (second < 0)
        return Fail("select: DATA_NO " + pos[0] + " is negative: a data-set number is 1 or more (0: none)");
    if (first < 0)
        return Fail("select: --first " + opt["--first"] + " is negative: it is 0 or more");
    ClLedgerStore store;
    std::string error;
    if (!OpenStore(store, in.path, &error))
        return Fail(error);
    std::string user = opt.count("--user") ? opt["--user"] : std::string();
    if (user.empty() && !store.GetSetting("current_user", &user, &error)) {
        if (!error.empty())
            return Fail(store.StoreFault());
        return Fail("no current user: give --user or run 'pelk-ledger user USER_ID' first");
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
        return Usage("dataset takes options only");
    for (const char* required : {"--id", "--no", "--name", "--start", "--end"}) {
        if (!opt.count(required))
            return Usage(std::string("dataset needs ") + required);
    }
    LedgerRow row;
    std::string error;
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
        return Usage("import needs --data ID and options only");
    LedgerImportFiles files{opt["--types"], opt["--assets"], opt["--subitems"]};
    if (files.assetTypes.empty() && files.assets.empty() && files.subItems.empty())
        return Usage("import needs at least one of --types, --assets, --subitems");
    ClLedgerStore store;
    std::string error;
    if (!OpenStore(store, in.path, &error) || !LedgerImport(store, opt["--data"], files, &error))
        return Fail(error + " (nothing imported)");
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
    if (!pos.empty() || !opt.count("--data") || !ParseLong(opt["--no"], &no) || !ParseLong(opt["--count"], &count) ||
        (opt.count("--seed") && !ParseLong(opt["--seed"], &seed)) ||
        (opt.count("--datasets") && !ParseLong(opt["--datasets"], &dataSets))) {
        return Usage("generate needs --data ID --no N --count N [--seed S] [--datasets K]");
    }
    ClLedgerStore store;
    std::string error;
    if (!OpenStore(store, in.path, &error))
        return Fail(error);
    if (!LedgerGenerateMany(store, opt["--data"], no, dataSets, count, static_cast<uint32_t>(seed), &error))
        return Fail(InOptionTerms(error));
    return 0;
}

int RunFolder(const Invocation& in)
{
    long type = 0;
    if (in.Count() != 2 || !ParseLong(in.args[in.first], &type))
        return Usage("folder takes TYPE and PATH");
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
    if (i < args.size() && args[i] == "--store") {
        if (i + 1 >= args.size())
            return Usage("--store needs a path");
        in.path = args[i + 1];
        i += 2;
    }
    if (i >= args.size())
        return Usage("no command given");
    const std::string command = args[i++];
    if (command == "help" || command == "--help" || command == "-h") {
        std::cout << kUsage;
        return 0;
    }
    if (in.path.empty())
        in.path = ClLedgerStore::ResolvePath();
    in.first = i;
    for (const auto& c : kCommands) {
        if (command == c.name)
            return c.run(in);
    }
    return Usage("unknown command " + command);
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
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
    for (int k = 0; wide && k < n; ++k)
        args.push_back(Utf16ToUtf8(wide[k]));
    LocalFree(wide);
    // Output is UTF-8 too; a console shows it as such.
    SetConsoleOutputCP(CP_UTF8);
#else
    args.assign(argv, argv + argc);
#endif
    return Run(args);
}
