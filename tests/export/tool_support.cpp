/*
 * Test helpers that run the export tool's main function inside this process and read back what it
 * printed, build ledger stores and alter them, and, outside Windows, start the real program as a
 * child process and steer it with signals. RunGk13Export feeds RunToolMain, which gives the tool
 * two FILE streams and reads them back after closing them. MakeStore and AddGeneratedDataSets go
 * through the ledger library's own operations. StoreSql and DamageTable work on the file directly
 * with SQLite and plain writes. A child from StartProgram is watched with WaitForFileGrowing,
 * signalled with SignalPaused and reaped with WaitForProgram.
 */
#include "tests/export/tool_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Read by StartProgram to copy this process's environment for the child.
extern char** environ;
#endif

#include "binding/LedgerStore.h"
#include "tools/common/Gk13Messages.h"
#include "tools/gk13-export/Gk13Export.h"
#include "tools/ledger/LedgerAdmin.h"

namespace {
// The tests compare the tools' English texts, whatever the desk's language.
const bool kEnglish = (Gk13SetLanguage(GK13_ENGLISH), true);
}  // namespace

ToolRun RunToolMain(const ScratchDir& dir, int (*toolMain)(int, char**, FILE*, FILE*), std::vector<std::string> args)
{
    // The pointers point into the by-value args, so args must stay alive until toolMain returns.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    // args[0] names the capture files, so args must not be empty; for "gk13-export" they are
    // gk13-export-out.txt and gk13-export-err.txt.
    std::string outPath = dir.File(args[0] + "-out.txt"), errPath = dir.File(args[0] + "-err.txt");
    FILE* out = fopen(outPath.c_str(), "wb");
    FILE* err = fopen(errPath.c_str(), "wb");
    ToolRun run;
    run.code = toolMain(static_cast<int>(argv.size()), argv.data(), out, err);
    // The streams are closed before reading, so everything the tool buffered is in the files;
    // removing the files afterwards lets later runs in the same folder reuse the names.
    fclose(out);
    fclose(err);
    run.out = ReadBytes(outPath);
    run.err = ReadBytes(errPath);
    remove(outPath.c_str());
    remove(errPath.c_str());
    return run;
}

ToolRun RunGk13Export(const ScratchDir& dir, const std::string& store, std::vector<std::string> args)
{
    // For example, {"--out", "a.csv"} becomes {"gk13-export", "--store", store, "--no-progress",
    // "--out", "a.csv"}.
    args.insert(args.begin(), {"gk13-export", "--store", store, "--no-progress"});
    return RunToolMain(dir, Gk13ExportMain, std::move(args));
}

void MakeStore(const std::string& path, long assets)
{
    ClLedgerStore store;
    std::string error;
    ASSERT_TRUE(store.Create(path, &error)) << error;
    // A negative count leaves the newly created store with no data set.
    if (assets < 0)
        return;
    if (assets == 0) {
        ASSERT_TRUE(LedgerFillDemo(store, &error)) << error;
        return;
    }
    // A positive count makes one generated data set "G1" as data no. 1, then sets user "u" and
    // selects data no. 1 for that user.
    ASSERT_TRUE(LedgerGenerate(store, "G1", 1, assets, 7, &error)) << error;
    ASSERT_TRUE(LedgerSetCurrentUser(store, "u", &error)) << error;
    ASSERT_TRUE(LedgerSelect(store, "u", 0, 1, &error)) << error;
}

void AddGeneratedDataSets(const std::string& path, const char* id, long dataNo, long sets, long assets)
{
    ClLedgerStore store;
    std::string error;
    ASSERT_TRUE(store.Open(path, &error)) << error;
    ASSERT_TRUE(LedgerGenerateMany(store, id, dataNo, sets, assets, 11, &error)) << error;
}

void StoreSql(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    // sqlite3_exec runs every statement in the text. The check is EXPECT rather than ASSERT, so a
    // failing statement still reaches sqlite3_close.
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

void DamageTable(const std::string& path, const char* table)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    std::string sql = std::string("SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                                  "WHERE type='table' AND name='") +
                      table + "'";
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // rootpage is numbered from 1, so the table starts at (page - 1) * size. For example, root
    // page 5 with 4096-byte pages starts at byte 16384.
    const long page = sqlite3_column_int(st, 0), size = sqlite3_column_int(st, 1);
    sqlite3_finalize(st);
    // The read-only connection is closed before the file is opened for writing.
    sqlite3_close(db);
    FILE* f = fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    // The page header: the table's rows cannot be found any more.
    const std::string garbage(64, '\xFF');
    ASSERT_EQ(fseek(f, (page - 1) * size, SEEK_SET), 0);
    ASSERT_EQ(fwrite(garbage.data(), 1, garbage.size(), f), garbage.size());
    fclose(f);
}

#ifndef _WIN32

pid_t StartProgram(const std::string& program, const std::vector<std::string>& args, const std::string& outPath,
                   const std::string& errPath)
{
    // Everything the child needs is made before fork: after it, only calls
    // that are safe in a child of a threaded process.
    std::vector<std::string> texts = args;
    texts.insert(texts.begin(), program);
    std::vector<char*> argv;
    for (std::string& t : texts)
        argv.push_back(&t[0]);
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    // Any inherited GK13_LANGUAGE is dropped. The prefix length 14 is the length of
    // "GK13_LANGUAGE=".
    for (char** e = environ; *e; ++e) {
        if (strncmp(*e, "GK13_LANGUAGE=", 14) != 0)
            variables.push_back(*e);
    }
    variables.push_back("GK13_LANGUAGE=en");
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(&v[0]);
    envp.push_back(nullptr);
    // Pending stdio output is written out before fork, so the child starts with empty copies of
    // the buffers.
    fflush(nullptr);
    pid_t child = fork();
    // The parent returns here with the child's pid, or with -1 when fork fails.
    if (child != 0)
        return child;
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Exit code 126 means the output files could not be set up; 127 at the end means execve
    // failed.
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
        _exit(126);
    // Ignored signals and the blocked mask both survive execve, so they are reset here to give the
    // program the defaults.
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
}

bool WaitForFileGrowing(pid_t pid, const std::string& folder, const std::string& prefix, long long bytes, int* ended)
{
    namespace fs = std::filesystem;
    for (;;) {
        std::error_code ec;
        // An error while reading the folder ends this pass quietly. An entry whose size cannot be
        // read is skipped.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code sizeError;
            const auto size = it->file_size(sizeError);
            if (it->path().filename().string().compare(0, prefix.size(), prefix) == 0 && !sizeError &&
                static_cast<long long>(size) >= bytes)
                return true;
        }
        // WNOHANG returns the pid only once the child has ended, and stores its status in *ended.
        // Files are checked first, so a file that reached the size just before the exit still
        // gives true.
        if (waitpid(pid, ended, WNOHANG) == pid)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

bool SignalPaused(pid_t pid, int sig)
{
    int status = 0;
    // WUNTRACED makes waitpid report the stop, so sig is sent only once the program is known to be
    // paused.
    if (kill(pid, SIGSTOP) != 0 || waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status))
        return false;
    // A signal sent to a stopped process waits, and is taken as it goes on.
    return kill(pid, sig) == 0 && kill(pid, SIGCONT) == 0;
}

int WaitForProgram(pid_t pid)
{
    int status = 0;
    // If waitpid fails, the status stays 0.
    waitpid(pid, &status, 0);
    return status;
}

#endif
