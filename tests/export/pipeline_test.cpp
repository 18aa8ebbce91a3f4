// The asset walk through the row pipeline: rows written on the pipeline's
// thread come out as rows written one by one on the walk's thread (data file,
// log and summary), whatever the batch size; a read that fails mid-walk, or a
// write that fails mid-run, ends the walk as it does without a thread.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "binding/PelkMsgMgr.h"
#include "export/GkAssetLoop.h"
#include "tests/export/gk_test_support.h"

namespace {

const char kLog[] = "PelkAlderGk13SysErr.txt";

// Assets of every kind of row, with entries scattered over them: codes taken
// again, names too long, bad row codes, lump-sum assets of a few sub-items.
FixtureRule ManyAssets(int count)
{
    FixtureRule rule;
    for (int i = 0; i < count; ++i) {
        char code[16];
        snprintf(code, sizeof code, "%d", i % 7 == 3 ? i - 1 : i);  // every 7th takes the code before it
        const bool lumpSum = i % 11 == 5;
        FixtureAsset a = NewAsset(lumpSum && i % 2 ? std::string("L-") + code : code, lumpSum ? 4 : 1 + i % 3);
        a.asset.acquisitionCost = Yen(1000 + i);
        a.asset.closingBookValue = Yen(i);
        // The year's figures, its last one too, cross to the writer with the asset.
        a.year.computedDepr = Yen(10 + i);
        if (i % 5 == 2)
            a.year.forceEntryAmount = Yen(20 + i);
        SetText(a.asset.assetName, i % 13 == 0 ? std::string(40, 'N') : "name");
        for (int j = 0; lumpSum && j < 1 + i % 4; ++j)
            a.items.push_back(NewItem("item", 10 + j, 100));
        rule.assets.push_back(a);
    }
    return rule;
}

// A fixture whose Move fails at one asset, and which counts the assets read;
// with `repeat`, its first asset that many times.
class FailingRule : public FixtureRule {
public:
    long failAt = -1;
    long moves = 0;
    long repeat = 0;
    long GetCount(long* n) { return repeat ? (*n = repeat, 0) : FixtureRule::GetCount(n); }
    long Move(long i, StKOTEISHISANINFO* a, StKOTEINENINFO* y, StKOTEITSUKIINFO* m)
    {
        ++moves;
        if (i == failAt)
            return ClMsgMgr::Inst()->SetLastError(-1, "fixture", __LINE__, "asset unreadable");
        return FixtureRule::Move(repeat ? 0 : i, a, y, m);
    }
};

struct Written {
    std::string data, log;
    StGKSUMMARY summary;
    StGKWALKEND end;
    bool threaded = false;
    std::string reason;  // the message manager's last error after the walk
};

// One walk into a data file and log in dir, batchRows as ClGkRowPipeline takes it.
template <class Rule>
Written Walk(Rule& rule, int batchRows, const ScratchDir& dir, const char* dataPath = nullptr)
{
    const std::string path = dir.File("assets.csv");
    Written w;
    {
        ClGkWriter writer;
        writer.OpenFile(GK_FILE_LOG, path.c_str());
        writer.OpenFile(GK_FILE_DATA, dataPath ? dataPath : path.c_str());
        ClGkRowPipeline rows(writer, batchRows);
        w.end = GkWalkAssetRows(rule, rows);
        rows.Finish();
        w.threaded = rows.Threaded();
        w.reason = ClMsgMgr::Inst()->GetLastErrorText();
        writer.CloseFile(GK_FILE_DATA);
        writer.CloseFile(GK_FILE_LOG);
        w.summary = writer.GetSummary();
    }
    w.data = ReadBytes(path);
    w.log = ReadBytes(dir.File(kLog));
    return w;
}

void ExpectSameRun(const Written& a, const Written& b)
{
    EXPECT_EQ(a.data, b.data);
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(a.summary.lAssetRows, b.summary.lAssetRows);
    EXPECT_EQ(a.summary.lSubItemRows, b.summary.lSubItemRows);
    for (int k = 0; k < GK_LOG_KIND_COUNT; ++k)
        EXPECT_EQ(a.summary.alEntries[k], b.summary.alEntries[k]) << k;
    EXPECT_TRUE(a.summary.acquisitionCost == b.summary.acquisitionCost);
    EXPECT_EQ(a.end.pszFailedCall == nullptr, b.end.pszFailedCall == nullptr);
    EXPECT_EQ(a.end.lAsset, b.end.lAsset);
}

TEST(RowPipeline, RowsAndEntriesComeOutAsWrittenOneByOne)
{
    FixtureRule rule = ManyAssets(700);
    ScratchDir directDir;
    Written direct = Walk(rule, 0, directDir);
    ASSERT_GT(direct.summary.alEntries[GK_LOG_CODE_TAKEN], 50);
    ASSERT_GT(direct.summary.lSubItemRows, 100);
    for (int batchRows : {1, 3, static_cast<int>(ClGkRowPipeline::kBatchRows), 5000}) {
        SCOPED_TRACE(batchRows);
        ScratchDir dir;
        Written piped = Walk(rule, batchRows, dir);
        // A batch larger than the walk is written at the end, on the walk's thread.
        EXPECT_EQ(piped.threaded, batchRows < 700);
        ExpectSameRun(piped, direct);
    }
}

TEST(RowPipeline, AReadThatFailsMidWalkEndsItAfterTheRowsBefore)
{
    FailingRule rule;
    static_cast<FixtureRule&>(rule) = ManyAssets(600);
    rule.failAt = 450;
    ScratchDir directDir;
    Written direct = Walk(rule, 0, directDir);
    ASSERT_STREQ(direct.end.pszFailedCall, "Move");
    EXPECT_EQ(direct.end.lAsset, 451);
    EXPECT_EQ(direct.reason, "asset unreadable");
    // The rows read before the failure are written after it; the library's
    // reason stays, whichever thread writes them.
    for (int batchRows : {1, 7, 5000}) {
        SCOPED_TRACE(batchRows);
        ScratchDir dir;
        Written piped = Walk(rule, batchRows, dir);
        EXPECT_EQ(piped.threaded, batchRows < 5000);
        EXPECT_STREQ(piped.end.pszFailedCall, "Move");
        EXPECT_EQ(piped.reason, "asset unreadable");
        ExpectSameRun(piped, direct);
    }
}

#ifndef _WIN32
// The data file on a full device: its first buffer that reaches the device
// fails, the walk stops within the batches on their way, and a read failing
// beyond the row that could not be written does not count.
TEST(RowPipeline, AWriteThatFailsStopsTheWalk)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    FailingRule rule;
    rule.assets.push_back(NewAsset("1", 1));
    rule.repeat = 200000;
    rule.failAt = 3000;  // rows are some 150 bytes: the first buffer is full long before
    for (int batchRows : {0, 16}) {
        SCOPED_TRACE(batchRows);
        rule.moves = 0;
        ScratchDir dir;
        Written w = Walk(rule, batchRows, dir, "/dev/full");
        EXPECT_EQ(w.end.pszFailedCall, nullptr);
        EXPECT_LT(rule.moves, rule.failAt);
        EXPECT_LT(w.summary.lAssetRows, rule.failAt);
        EXPECT_GT(w.summary.lAssetRows, 0);
    }
}
#endif

}  // namespace
