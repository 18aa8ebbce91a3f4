// Runs that must fail, and fail whole: a damaged or locked store, a value the
// library cannot put into its record, outputs that would overwrite the ledger
// or one another, a full disk, a killed export, two exports into one folder.
// The user is told that the run failed, never that it succeeded, and the
// files of the run before stay byte for byte as they were.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#ifndef _WIN32
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "binding/LedgerStore.h"
#include "binding/PelkLink.h"
#include "export/GkExport.h"
#include "export/GkRun.h"
#include "tests/export/tool_support.h"
#include "tools/gk13-export/Gk13Export.h"

namespace fs = std::filesystem;

namespace {

void ExpectFailed(const ToolRun& run)
{
    EXPECT_EQ(run.code, GK13_EXIT_FAILED) << run.out << run.err;
    EXPECT_EQ(run.out.find(u8"正常に終了"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(u8"一応終了"), std::string::npos) << run.out;
}

// The connection of the libraries, open on one store for the life of the object.
class Connected {
public:
    explicit Connected(const std::string& store)
    {
        ClLedgerStore::SetPathOverride(store);
        ClPelkConnect::Inst()->m_pszTitle = "test";
        ok = ClPelkConnect::Inst()->Initiate() == 0;
    }
    ~Connected()
    {
        ClPelkConnect::Release();
        ClDataMgr::Release();
        ClLinkMgr::Release();
        ClLedgerStore::SetPathOverride("");
    }
    bool ok = false;
};

// The job's three steps into path for the data set dataId.
// The record of a data set of the connected store.
StDATAINFO InfoOf(const char* dataId)
{
    StDATAINFO info;
    std::string reason;
    if (GkFindDataSet(dataId, -1, &info, &reason) != GK_LOOKUP_FOUND)
        info = NewDataInfo("社", 0);
    return info;
}

// The job's three steps for a data set of the connected store.
void RunJob(ClGkExport& job, const std::string& path, const char* dataId)
{
    StDATAINFO info = InfoOf(dataId);
    job.SetPath(path.c_str());
    job.SetDataID(dataId);
    job.BeginDataFile(&info);
    job.ExportAssets();
    job.ExportAssetTypes(&info);
}

class RunFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_out = m_dir.File("out");
        fs::create_directory(m_out);
    }

    std::string Out(const std::string& name) const { return (fs::path(m_out) / name).string(); }
    ToolRun Export(const std::string& store, std::vector<std::string> args)
    {
        return RunGk13Export(m_dir, store, args);
    }

    // A clean export into out/, whose files a failed run must leave as they are.
    std::map<std::string, std::string> ExportFirst(const std::string& store)
    {
        ToolRun run = Export(store, {"--out", Out("assets.csv")});
        EXPECT_EQ(run.code, GK13_EXIT_CLEAN) << run.err;
        std::map<std::string, std::string> files = Snapshot(m_out);
        EXPECT_EQ(files.size(), 2u);
        return files;
    }

    ScratchDir m_dir;
    std::string m_out;
};

TEST_F(RunFailureTest, ADamagedStoreFailsNamingItAndKeepsTheEarlierFiles)
{
    std::string store = m_dir.File("g.db");
    MakeStore(store, 3000);
    auto before = ExportFirst(store);
    {
        // Four pages of zeros at a fixed place inside the assets.
        std::fstream f(store, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(store) * 6 / 10 / 4096 * 4096));
        f.write(std::string(4 * 4096, '\0').data(), 4 * 4096);
    }
    ToolRun run = Export(store, {"--out", Out("assets.csv")});
    ExpectFailed(run);
    EXPECT_NE(run.err.find("the ledger store could not be read"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(store), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("malformed"), std::string::npos) << run.err;  // SQLite's own reason
    EXPECT_EQ(Snapshot(m_out), before);
}

TEST_F(RunFailureTest, AValueTheLibraryCannotFillFailsNamingTheAssetAndField)
{
    std::string store = m_dir.File("demo.db");
    MakeStore(store);
    auto before = ExportFirst(store);
    StoreSql(store, "UPDATE assets SET acquisition_cost = 'abc' WHERE data_id = 'DEMO01' AND asset_no = 2");
    ToolRun run = Export(store, {"--out", Out("assets.csv")});
    ExpectFailed(run);
    EXPECT_NE(run.err.find("acquisition_cost"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("asset 2"), std::string::npos) << run.err;
    EXPECT_EQ(Snapshot(m_out), before);
}

// The data set's own record cannot be filled whole: no export of a record
// with a field left out.
TEST_F(RunFailureTest, ADataSetRecordTheLibraryCannotFillFailsTheRun)
{
    std::string store = m_dir.File("demo.db");
    MakeStore(store);
    StoreSql(store, "UPDATE data_sets SET period_start = 20240231 WHERE data_id = 'DEMO01'");
    ToolRun run = Export(store, {"--out", Out("assets.csv")});
    ExpectFailed(run);
    EXPECT_NE(run.err.find("the ledger store could not be read"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("period_start"), std::string::npos) << run.err;
    EXPECT_TRUE(Snapshot(m_out).empty());
    // Another data set's record is no reason to refuse this one.
    EXPECT_EQ(Export(store, {"--out", Out("assets.csv"), "--data", "2"}).code, GK13_EXIT_ENTRIES);
}

// A store that cannot be read is named as such, whatever part of it is
// damaged and whatever the run was doing: never "no user", never files of an
// earlier export when nothing was to be written.
TEST_F(RunFailureTest, ADamagedStoreIsNamedForWhatTheRunWasDoing)
{
    struct Case {
        const char* what;
        const char* table;  // damaged
        std::vector<std::string> args;
        const char* said;
        const char* never;
    } cases[] = {
        {"the users of the selection",
         "users",
         {"--out", "assets.csv"},
         "the user's selection cannot be read",
         "no user with a selected data set"},
        {"a check",
         "assets",
         {"--data", "1", "--check"},
         "the check failed (nothing was written)",
         "files of an earlier export"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string store = m_dir.File(std::string(c.table) + ".db");
        MakeStore(store);
        DamageTable(store, c.table);
        std::vector<std::string> args = c.args;
        for (std::string& a : args)
            a = a == "assets.csv" ? Out(a) : a;
        ToolRun run = Export(store, args);
        EXPECT_EQ(run.code, GK13_EXIT_FAILED);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("the ledger store could not be read"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("malformed"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(store), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(c.never), std::string::npos) << run.err;
        EXPECT_TRUE(Snapshot(m_out).empty());
    }
}

// The ledger store under its own name, through a hard link, under another
// spelling of its path, and in the output folder under the names of the two
// files that go beside the asset data file.
TEST_F(RunFailureTest, NoOutputFileMayBeTheLedgerStore)
{
    struct Case {
        const char* what;
        const char* storeName;
        std::function<std::string(const ScratchDir&)> out;
    } cases[] = {
        {"the store itself", "demo.db", [](const ScratchDir& d) { return d.File("demo.db"); }},
        {"a hard link", "demo.db",
         [](const ScratchDir& d) {
             fs::create_hard_link(d.File("demo.db"), d.File("linked.csv"));
             return d.File("linked.csv");
         }},
        {"another spelling", "demo.db",
         [](const ScratchDir& d) { return (fs::path(d.Path()) / "." / "x" / ".." / "demo.db").string(); }},
        {"a relative path", "demo.db",
         [](const ScratchDir& d) {
             fs::current_path(d.File("x"));
             return (fs::path("..") / "demo.db").string();
         }},
        {"syurui.SSC", "syurui.SSC", [](const ScratchDir& d) { return d.File("assets.csv"); }},
        {"the log", "PelkAlderGk13SysErr.txt", [](const ScratchDir& d) { return d.File("assets.csv"); }},
    };
    const fs::path cwd = fs::current_path();
    for (const Case& c : cases) {
        ScratchDir dir;
        fs::create_directory(dir.File("x"));
        std::string store = dir.File(c.storeName);
        MakeStore(store);
        std::string before = ReadBytes(store);
        ToolRun run = RunGk13Export(dir, store, {"--out", c.out(dir)});
        fs::current_path(cwd);
        ExpectFailed(run);
        EXPECT_NE(run.err.find("is the ledger store " + store + " itself"), std::string::npos) << c.what << run.err;
        EXPECT_EQ(ReadBytes(store), before) << c.what;
        EXPECT_FALSE(FileExists(dir.File("assets.csv"))) << c.what;
    }
}

TEST_F(RunFailureTest, TheAssetDataFileMayNotBeOneOfTheFilesBesideIt)
{
    std::string store = m_dir.File("demo.db");
    MakeStore(store);
    struct Case {
        const char* name;
        const char* why;
    } cases[] = {
        {"syurui.SSC", "is the asset-type file that goes beside it"},
        {"PelkAlderGk13SysErr.txt", "is the error log that goes beside it"},
        {"~gk13.lock", "has a name the export keeps for its lock or temporary files"},
        {"~gk13d-0123abcd.tmp", "has a name the export keeps for its lock or temporary files"},
#ifdef _WIN32
        {"SYURUI.ssc", "is the asset-type file that goes beside it"},  // one name to Windows
        {"syurui.SSC.", "is the asset-type file that goes beside it"},
#endif
    };
    for (const Case& c : cases) {
        ToolRun run = Export(store, {"--out", Out(c.name)});
        ExpectFailed(run);
        EXPECT_NE(run.err.find(Out(c.name) + ": " + c.why), std::string::npos) << run.err;
        EXPECT_TRUE(Snapshot(m_out).empty()) << c.name;
    }
}

TEST_F(RunFailureTest, ACleanRunLeavesNoLogOfAnEarlierRun)
{
    std::string store = m_dir.File("demo.db");
    MakeStore(store);
    ToolRun entries = Export(store, {"--out", Out("assets.csv"), "--data", "2"});
    ASSERT_EQ(entries.code, GK13_EXIT_ENTRIES) << entries.err;
    ASSERT_TRUE(FileExists(Out("PelkAlderGk13SysErr.txt")));
    // DEMO01 over DEMO02: another company's files, replaced by consent.
    ToolRun clean = Export(store, {"--out", Out("assets.csv"), "--replace-other-company"});
    EXPECT_EQ(clean.code, GK13_EXIT_CLEAN) << clean.err;
    auto files = Snapshot(m_out);
    EXPECT_EQ(files.size(), 2u);
    EXPECT_EQ(files.count("PelkAlderGk13SysErr.txt"), 0u);
}

// Every asset in error: the report shows the first hundred entries and how
// many more the log holds.
TEST_F(RunFailureTest, ALargeLogIsShownBounded)
{
    std::string store = m_dir.File("g.db");
    MakeStore(store, 400);
    StoreSql(store, "UPDATE assets SET code = 'A-' || asset_no");
    ToolRun run = Export(store, {"--out", Out("assets.csv")});
    EXPECT_EQ(run.code, GK13_EXIT_ENTRIES) << run.err;
    std::string log = ReadBytes(Out("PelkAlderGk13SysErr.txt"));
    long entries = 0;
    for (size_t at = log.find("\r\n"); at != std::string::npos; at = log.find("\r\n", at + 2))
        ++entries;
    ASSERT_GT(entries, 300);
    long shown = 0;
    for (size_t at = run.out.find(u8"＜ERROR＞"); at != std::string::npos; at = run.out.find(u8"＜ERROR＞", at + 1))
        ++shown;
    for (size_t at = run.out.find(u8"＜WARNING＞"); at != std::string::npos; at = run.out.find(u8"＜WARNING＞", at + 1))
        ++shown;
    EXPECT_EQ(shown, 100);
    EXPECT_NE(run.out.find(u8"… and " + std::to_string(entries - 100) + " more (see the log)\n"), std::string::npos)
        << run.out.substr(run.out.size() > 400 ? run.out.size() - 400 : 0);
    EXPECT_NE(run.out.find(u8"エラーログ ⇒ " + Out("PelkAlderGk13SysErr.txt")), std::string::npos);
}

// Another program takes the store's write lock after the data set was looked
// up and before the walk: the walk cannot read, and the run fails.
TEST_F(RunFailureTest, ALockTakenBeforeTheWalkFailsTheRun)
{
    std::string store = m_dir.File("demo.db");
    MakeStore(store);
    Connected connection(store);
    ASSERT_TRUE(connection.ok);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ClDataMgr::Inst()->GetSetMgr()->GetStore()->SetBusyTimeout(50);
    {
        ClGkExport job;
        RunJob(job, Out("assets.csv"), "DEMO01");
        EXPECT_TRUE(job.HasFailure());
        EXPECT_TRUE(job.GetStoreFailure().bFailed);
        EXPECT_EQ(job.GetStoreFailure().strDataID, "DEMO01");
        EXPECT_NE(job.GetStoreFailure().strReason.find("locked"), std::string::npos) << job.GetStoreFailure().strReason;
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(Snapshot(m_out).empty());  // no file, no temporary file, no lock left
}

// One export holds the folder while a second one starts: the second is
// refused before it writes anything, and the first ends whole.
TEST_F(RunFailureTest, ASecondExportIntoTheSameFolderIsRefused)
{
    std::string store = m_dir.File("demo.db");
    MakeStore(store);
    Connected connection(store);
    ASSERT_TRUE(connection.ok);
    std::string reference = m_dir.File("reference");
    fs::create_directory(reference);
    {
        ClGkExport job;
        RunJob(job, (fs::path(reference) / "assets.csv").string(), "DEMO01");
        ASSERT_FALSE(job.HasFailure());
    }
    StDATAINFO info = InfoOf("DEMO01");
    ClGkExport first;
    first.SetPath(Out("assets.csv").c_str());
    first.SetDataID("DEMO01");
    first.BeginDataFile(&info);
    first.ExportAssets();
    {
        ClGkExport second;
        RunJob(second, Out("other.csv"), "DEMO02");
        EXPECT_EQ(second.GetWriter().GetFileState(GK_FILE_DATA).nFailure, GK_FAILURE_BUSY);
        EXPECT_TRUE(second.HasFailure());
    }
    first.ExportAssetTypes(&info);
    EXPECT_FALSE(first.HasFailure());
    EXPECT_EQ(Snapshot(m_out), Snapshot(reference));
}

#ifndef _WIN32

// A child process that runs the job into path and lets `atProgress` act at
// its first progress report (after 4096 assets); answers its pid.
pid_t StartChildJob(const std::string& store, const std::string& path, void (*atProgress)(void*, long, long))
{
    fflush(nullptr);
    pid_t child = fork();
    if (child != 0)
        return child;
    Connected connection(store);
    ClGkExport job;
    job.SetProgress(atProgress, nullptr);
    RunJob(job, path, "G1");
    _exit(job.HasFailure() ? 2 : 0);
}

int WaitFor(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST_F(RunFailureTest, AnExportKilledMidWalkLeavesTheEarlierFilesAndTheNextRunCleansUp)
{
    std::string store = m_dir.File("g.db");
    MakeStore(store, 9000);
    auto before = ExportFirst(store);
    int status = WaitFor(StartChildJob(store, Out("assets.csv"), [](void*, long, long) { kill(getpid(), SIGKILL); }));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    auto killed = Snapshot(m_out);
    EXPECT_EQ(killed["assets.csv"], before["assets.csv"]);
    EXPECT_EQ(killed["syurui.SSC"], before["syurui.SSC"]);
    size_t killedBytes = 0;  // the kill came in the middle of the walk
    for (const auto& file : killed)
        killedBytes += file.first.compare(0, 7, "~gk13d-") == 0 ? file.second.size() : 0;
    EXPECT_GT(killedBytes, 0u);
    EXPECT_EQ(killed.count("~gk13.lock"), 1u);  // the killed run's journal
    EXPECT_EQ(killed.count("PelkAlderGk13SysErr.txt"), 0u);

    ToolRun again = Export(store, {"--out", Out("assets.csv")});
    EXPECT_EQ(again.code, GK13_EXIT_CLEAN) << again.err;
    EXPECT_EQ(Snapshot(m_out), before);  // and nothing of the killed run is left
}

// Two processes: the first is held in the middle of its walk while the second
// starts on the same folder.
int g_toParent[2], g_toChild[2];

TEST_F(RunFailureTest, TwoExportProcessesIntoOneFolder)
{
    std::string store = m_dir.File("g.db");
    MakeStore(store, 9000);
    int status = WaitFor(StartChildJob(store, Out("assets.csv"), [](void*, long, long) {}));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    auto reference = Snapshot(m_out);
    fs::remove(Out("assets.csv"));
    fs::remove(Out("syurui.SSC"));
    ASSERT_EQ(pipe(g_toParent), 0);
    ASSERT_EQ(pipe(g_toChild), 0);
    pid_t child = StartChildJob(store, Out("assets.csv"), [](void*, long done, long) {
        if (done != 4096)
            return;
        char c = 'w';
        if (write(g_toParent[1], &c, 1) != 1 || read(g_toChild[0], &c, 1) != 1)
            _exit(3);
    });
    char c = 0;
    ASSERT_EQ(read(g_toParent[0], &c, 1), 1);
    ToolRun second = Export(store, {"--out", Out("other.csv")});
    ExpectFailed(second);
    EXPECT_NE(second.err.find("another export is writing into its folder"), std::string::npos) << second.err;
    ASSERT_EQ(write(g_toChild[1], &c, 1), 1);
    status = WaitFor(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Snapshot(m_out), reference);
    for (int fd : {g_toParent[0], g_toParent[1], g_toChild[0], g_toChild[1]})
        close(fd);
}

// A file system that fills up during the run: a small tmpfs where this
// process may mount one, else a limit on the size of the files it writes.
TEST_F(RunFailureTest, AFullDiskFailsTheRunAndKeepsTheEarlierFiles)
{
    std::string store = m_dir.File("g.db");
    MakeStore(store, 2000);
    std::string folder = m_out;
    bool mounted = mount("gk13-test", folder.c_str(), "tmpfs", 0, "size=2m") == 0;
    struct Unmount {
        bool mounted;
        std::string folder;
        ~Unmount()
        {
            if (mounted)
                umount(folder.c_str());
        }
    } unmount{mounted, folder};
    auto before = ExportFirst(store);
    ToolRun run;
    if (mounted) {
        // Leave room for less than the new asset data file.
        std::ofstream filler(Out("filler"), std::ios::binary);
        std::string block(4096, 'f');
        uintmax_t room = fs::space(folder).available;
        for (uintmax_t n = 0; n + 100 * 1024 < room && filler.write(block.data(), block.size()); n += block.size()) {
        }
        filler.close();
        before = Snapshot(m_out);
        run = Export(store, {"--out", Out("assets.csv")});
    } else {
        std::string report = m_dir.File("child.txt");
        fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {100 * 1024, 100 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            ToolRun inChild = RunGk13Export(m_dir, store, {"--out", Out("assets.csv")});
            std::ofstream(report, std::ios::binary) << inChild.out << inChild.err;
            _exit(inChild.code);
        }
        int status = WaitFor(child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        run.code = WEXITSTATUS(status);
        run.out = ReadBytes(report);
    }
    ExpectFailed(run);
    EXPECT_NE((run.out + run.err).find(Out("assets.csv") + ": could not be"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(Snapshot(m_out), before);
}

#endif

}  // namespace
