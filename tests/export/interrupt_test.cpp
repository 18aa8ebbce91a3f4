// A stop asked for during a run (an interrupt of gk13-export): the run ends
// as a failure of its own, its temporary files and lock go, nothing is put
// in place and the files of the run before stay byte for byte; the tool says
// so and exits with 2. The job's own steps in this process, and the real
// program sent SIGINT and SIGTERM.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#endif

#include "binding/LedgerStore.h"
#include "export/GkExport.h"
#include "export/GkInterrupt.h"
#include "export/GkRun.h"
#include "export/GkSession.h"
#include "tests/export/tool_support.h"
#include "tools/common/Gk13ExitCodes.h"

namespace fs = std::filesystem;

namespace {

// The names in a folder: what a failed comparison of whole files prints.
std::vector<std::string> Names(const std::map<std::string, std::string>& files)
{
    std::vector<std::string> names;
    for (const auto& file : files)
        names.push_back(file.first);
    return names;
}

// Expects the folder to hold exactly the files it held before, byte for byte.
void ExpectUntouched(const std::string& folder, const std::map<std::string, std::string>& before)
{
    const std::map<std::string, std::string> now = Snapshot(folder);
    EXPECT_EQ(Names(now), Names(before)) << folder;
    EXPECT_TRUE(now == before) << folder << ": a file's content changed";
}

// A store of generated assets, an earlier export of it in out/, and the
// connection; the stop flag is clear before and after each test.
class InterruptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GkClearStop();
        m_store = m_dir.File("g.db");
        MakeStore(m_store, 9000);
        m_out = m_dir.File("out");
        fs::create_directory(m_out);
        ToolRun first = RunGk13Export(m_dir, m_store, {"--out", Out()});
        ASSERT_EQ(first.code, GK13_EXIT_CLEAN) << first.err;
        m_before = Snapshot(m_out);
        ASSERT_EQ(m_before.size(), 2u);
        ClLedgerStore::SetPathOverride(m_store);
        ASSERT_EQ(m_session.Connect(GkFindEdition("Alder")), 0);
    }
    void TearDown() override
    {
        m_session.Close();
        ClLedgerStore::SetPathOverride("");
        GkClearStop();
    }

    std::string Out() const { return (fs::path(m_out) / "assets.csv").string(); }

    ScratchDir m_dir;
    std::string m_store, m_out;
    std::map<std::string, std::string> m_before;
    ClGkSession m_session;
};

void StopAt(void* context, long done, long total)
{
    const long at = *static_cast<const long*>(context);
    if (done == (at < 0 ? total : at))
        GkRequestStop();
}

// Wherever the stop comes before the files are put in place, the run fails
// as stopped and leaves the folder as it was; a stop in the walk also ends
// the walk within a batch of assets.
TEST_F(InterruptTest, AStopBeforeTheInstallFailsTheRunAndLeavesTheEarlierFiles)
{
    StDATAINFO info;
    std::string reason;
    ASSERT_EQ(GkFindDataSet("G1", -1, &info, &reason), GK_LOOKUP_FOUND) << reason;
    StGKRUNREQUEST whole;
    whole.strDataID = "G1";
    whole.bCheckOnly = true;
    StGKRUNRESULT full;
    GkRun(whole, &full);
    ASSERT_EQ(full.nOutcome, GK_OUTCOME_CLEAN);
    const long allRows = full.summary.lAssetRows + full.summary.lSubItemRows;

    const struct {
        const char* what;
        long progressAt;    // the progress report that asks for the stop; -1: the last; 0: none
        bool betweenSteps;  // asked for after the walk, before the asset-type step
        bool check;
        bool cutShort;  // the walk ended before its last asset
    } cases[] = {
        {"in the walk", 4096, false, false, true},
        {"in a check's walk", 4096, false, true, true},
        {"after the walk's last asset", -1, false, false, false},
        {"between the walk and the asset types", 0, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GkClearStop();
        long at = c.progressAt;
        StGKSUMMARY summary;
        {
            ClGkExport job;
            job.SetPath(Out().c_str());
            job.SetDataID("G1");
            if (c.progressAt != 0)
                job.SetProgress(StopAt, &at);
            if (c.check)
                job.SetCheckOnly(nullptr, nullptr);
            job.BeginDataFile(&info);
            job.ExportAssets();
            if (c.betweenSteps)
                GkRequestStop();
            job.ExportAssetTypes(&info);
            EXPECT_TRUE(job.Stopped());
            EXPECT_TRUE(job.HasFailure());
            EXPECT_FALSE(job.GetStoreFailure().bFailed);
            summary = job.GetWriter().GetSummary();
            ExpectUntouched(m_out, m_before);
        }
        const long rows = summary.lAssetRows + summary.lSubItemRows;
        if (c.cutShort)
            EXPECT_LT(rows, allRows * 2 / 3) << "the walk went on after the stop";
        else
            EXPECT_EQ(rows, allRows);
    }

    // The run's result carries the stop to the front end.
    GkClearStop();
    StGKRUNREQUEST request;
    request.strDataID = "G1";
    request.strPath = Out();
    long at = 4096;
    request.pfnProgress = StopAt;
    request.pProgressContext = &at;
    StGKRUNRESULT stopped;
    GkRun(request, &stopped);
    EXPECT_EQ(stopped.nOutcome, GK_OUTCOME_FAILED);
    EXPECT_TRUE(stopped.bStopped);
    ExpectUntouched(m_out, m_before);
}

#ifndef _WIN32

// The real program, as a user runs it and interrupts it. The store's data
// sets are made once for all the tests of the suite.
class InterruptProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new ScratchDir();
        s_store = s_dir->File("office.db");
        MakeStore(s_store, -1);
        AddGeneratedDataSets(s_store, "C", 1, 3, 40000);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // Runs the program to its end: its exit status.
    int Run(const std::vector<std::string>& args)
    {
        std::vector<std::string> all = {"--store", s_store, "--no-progress"};
        all.insert(all.end(), args.begin(), args.end());
        return WaitForProgram(
            StartProgram(GK13_EXPORT_PROGRAM, all, m_dir.File("first-out.txt"), m_dir.File("first-err.txt")));
    }

    // Starts the program, and once a temporary asset data file in `folder`
    // has grown (the walk is under way) sends it sig. Answers its exit status
    // (-1 when it ended before), what it printed in *out and *err.
    int Interrupt(const std::vector<std::string>& args, const std::string& folder, int sig, std::string* out,
                  std::string* err)
    {
        std::vector<std::string> all = {"--store", s_store, "--no-progress"};
        all.insert(all.end(), args.begin(), args.end());
        const std::string outPath = m_dir.File("out.txt"), errPath = m_dir.File("err.txt");
        pid_t pid = StartProgram(GK13_EXPORT_PROGRAM, all, outPath, errPath);
        int status = 0;
        bool walking = WaitForFileGrowing(pid, folder, "~gk13d-", 256 * 1024, &status);
        bool sent = walking && SignalPaused(pid, sig);
        if (walking)
            status = WaitForProgram(pid);
        *out = ReadBytes(outPath);
        *err = ReadBytes(errPath);
        EXPECT_TRUE(walking) << "the run ended before it was interrupted: " << *out << *err;
        EXPECT_TRUE(sent);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by a signal: " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        return walking && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    ScratchDir m_dir;
    static ScratchDir* s_dir;
    static std::string s_store;
};

ScratchDir* InterruptProgramTest::s_dir = nullptr;
std::string InterruptProgramTest::s_store;

const struct {
    const char* name;
    int sig;
} kInterrupts[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}};

TEST_F(InterruptProgramTest, AnInterruptedExportRemovesItsFilesAndLockAndSaysSo)
{
    const std::string folder = m_dir.File("out");
    fs::create_directory(folder);
    const std::string assets = (fs::path(folder) / "assets.csv").string();
    ASSERT_EQ(Run({"--data", "1", "--out", assets}), 0);
    const std::map<std::string, std::string> before = Snapshot(folder);
    ASSERT_EQ(before.size(), 2u);
    for (const auto& interrupt : kInterrupts) {
        SCOPED_TRACE(interrupt.name);
        std::string out, err;
        EXPECT_EQ(Interrupt({"--data", "1", "--out", assets}, folder, interrupt.sig, &out, &err), GK13_EXIT_FAILED)
            << out << err;
        EXPECT_NE(err.find("gk13-export: the export was stopped: nothing was put in place, none of its temporary "
                           "files or its lock is left, and files of an earlier export there were left as they were\n"),
                  std::string::npos)
            << err;
        EXPECT_EQ(out.find("rows"), std::string::npos) << "a stopped run's counts are not shown: " << out;
        EXPECT_FALSE(FileExists((fs::path(folder) / "~gk13.lock").string()));
        ExpectUntouched(folder, before);
    }
}

// --all: the data set in progress is stopped the same way, none is started
// after it, and the table says which.
TEST_F(InterruptProgramTest, AnInterruptedOfficeRunStopsTheDataSetInProgressAndStartsNoOther)
{
    const std::string root = m_dir.File("year-end");
    ASSERT_EQ(Run({"--all", "--out-dir", root}), 0);
    std::map<std::string, std::map<std::string, std::string>> before;
    for (const char* id : {"C1", "C2", "C3"})
        before[id] = Snapshot((fs::path(root) / id).string());
    for (const auto& interrupt : kInterrupts) {
        SCOPED_TRACE(interrupt.name);
        std::string out, err;
        EXPECT_EQ(Interrupt({"--all", "--out-dir", root, "--jobs", "1"}, (fs::path(root) / "C1").string(),
                            interrupt.sig, &out, &err),
                  GK13_EXIT_FAILED)
            << out << err;
        for (const auto& row : {std::make_pair("C1", "  stopped\n"), std::make_pair("C2", "  not started (stopped)\n"),
                                std::make_pair("C3", "  not started (stopped)\n")}) {
            size_t line = out.find(std::string("\n") + row.first + " ");
            ASSERT_NE(line, std::string::npos) << out;
            EXPECT_EQ(out.substr(out.find('\n', line + 1) - strlen(row.second) + 1, strlen(row.second)), row.second)
                << out;
        }
        EXPECT_NE(err.find("gk13-export: stopped (1 data sets in progress, 2 not started); in their folders, files "
                           "of an earlier export were left as they were\n"),
                  std::string::npos)
            << err;
        EXPECT_EQ(err.find("C1: "), std::string::npos) << "said once, not per data set: " << err;
        for (const auto& folder : before)
            ExpectUntouched((fs::path(root) / folder.first).string(), folder.second);
    }
}

#endif

}  // namespace
