// A stop asked for during a run (an interrupt of gk13-export): the run ends
// as a failure of its own, its temporary files and lock go, nothing is put
// in place and the files of the run before stay byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

}  // namespace
