// The office run's own rules, without a front end: which rows can be chosen,
// that only chosen rows run, what the observer is told, a cancel that leaves
// every company whole or untouched, and the summary.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "export/GkOfficeRun.h"
#include "export/GkPaths.h"
#include "fsys/GkFileSys.h"
#include "tests/export/tool_support.h"
#include "tools/common/Gk13Connection.h"

namespace fs = std::filesystem;

namespace {

// Records what the workers tell, from their threads.
class ClRecorder : public ClGkOfficeObserver {
public:
    void RowChanged(const StGKOFFICECHANGE& change) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_changes.push_back(change);
        if (m_pCancelOn && change.nState == GK_OFFICE_RUNNING)
            m_pCancelOn->Cancel();
    }
    void AssetsDone(long assets) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_lAssets += assets;
    }
    void RangeKnown(long assets) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_ranges.push_back(assets);
        m_bRangeBeforeRows = m_changes.empty();
    }
    void StoreBusy() override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_nBusy;
        if (m_pCancelOnBusy)
            m_pCancelOnBusy->Cancel();
    }

    std::mutex m_lock;
    std::vector<StGKOFFICECHANGE> m_changes;
    long m_lAssets = 0;
    std::vector<long> m_ranges;
    bool m_bRangeBeforeRows = false;
    int m_nBusy = 0;
    ClGkOfficeRun* m_pCancelOn = nullptr;      // cancels as soon as a row starts
    ClGkOfficeRun* m_pCancelOnBusy = nullptr;  // cancels as soon as the store is found busy
};

// Another program's exclusive lock on the store, held until released.
class ClStoreLock {
public:
    explicit ClStoreLock(const std::string& path)
    {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~ClStoreLock() { Release(); }
    void Release()
    {
        if (!m_db)
            return;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
};

long ElapsedMs(std::chrono::steady_clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// The demo companies (DEMO01 clean, DEMO02 with entries, DEMO99 past
// results), three generated ones (G1 to G3), and IDs no folder can have.
class OfficeRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_store = m_dir.File("office.db");
        MakeStore(m_store);
        AddGeneratedDataSets(m_store, "G", 10, 3, 40);
        StoreSql(m_store, "INSERT INTO data_sets(data_id, data_no, company_name, walk_order) VALUES"
                          "('a:b', 21, 'c', 21), ('demo01', 23, 'c', 23)");
        ASSERT_TRUE(m_connection.Open(m_store, nullptr, "test", stderr));
        std::string reason;
        ASSERT_TRUE(m_run.List(&reason)) << reason;
        m_root = m_dir.File("year-end");
    }

    size_t Row(const char* id) const
    {
        for (size_t i = 0; i < m_run.Rows().size(); ++i) {
            if (m_run.Rows()[i].strDataID == id)
                return i;
        }
        ADD_FAILURE() << "no row " << id;
        return 0;
    }
    int State(const char* id) const { return m_run.Rows()[Row(id)].nState; }

    bool Run(bool check, ClGkOfficeObserver* observer, unsigned jobs = 2)
    {
        StGKOFFICEOPTIONS o;
        o.strRoot = m_root;
        o.bCheckOnly = check;
        o.nJobs = jobs;
        return m_run.Run(o, observer);
    }

    ScratchDir m_dir;
    std::string m_store, m_root;
    Gk13Connection m_connection;
    ClGkOfficeRun m_run;
};

TEST_F(OfficeRunTest, TheListingSettlesEachRowInTheStoresOrder)
{
    struct Expected {
        const char* id;
        int state;
        int why;
    };
    const Expected expected[] = {
        {"DEMO01", GK_OFFICE_WAITING, GK_OFFICE_WHY_NONE},  {"DEMO02", GK_OFFICE_WAITING, GK_OFFICE_WHY_NONE},
        {"DEMO99", GK_OFFICE_SKIPPED, GK_OFFICE_WHY_NONE},  {"G1", GK_OFFICE_WAITING, GK_OFFICE_WHY_NONE},
        {"G2", GK_OFFICE_WAITING, GK_OFFICE_WHY_NONE},      {"G3", GK_OFFICE_WAITING, GK_OFFICE_WHY_NONE},
        {"a:b", GK_OFFICE_REFUSED, GK_OFFICE_WHY_BAD_CHAR}, {"demo01", GK_OFFICE_REFUSED, GK_OFFICE_WHY_CASE_TWIN},
    };
    ASSERT_EQ(m_run.Rows().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const StGKOFFICEROW& row = m_run.Rows()[i];
        EXPECT_EQ(row.strDataID, expected[i].id);
        EXPECT_EQ(row.nState, expected[i].state) << row.strDataID;
        EXPECT_EQ(row.nWhy, expected[i].why) << row.strDataID;
    }
    EXPECT_EQ(m_run.Rows()[Row("a:b")].cBadChar, ':');
    EXPECT_EQ(m_run.Rows()[Row("demo01")].Detail(), "DEMO01");
    const StGKOFFICEROW& demo = m_run.Rows()[Row("DEMO01")];
    EXPECT_EQ(demo.lDataNo, 1);
    EXPECT_STRNE(demo.Company(), "");
    EXPECT_GT(demo.lPeriodEnd, demo.lPeriodStart);
}

// Every later twin names the first data set of its folder, however far apart
// in the store; a data set that cannot run (past results, a bad ID) keeps no
// folder from another.
TEST_F(OfficeRunTest, EachLaterTwinNamesTheFirstDataSetOfItsFolder)
{
    StoreSql(m_store, "INSERT INTO data_sets(data_id, data_no, company_name, walk_order) VALUES"
                      "('Demo01', 24, 'c', 24), ('g1', 25, 'c', 25), ('demo99', 26, 'c', 26), ('A:b', 27, 'c', 27)");
    std::string reason;
    ASSERT_TRUE(m_run.List(&reason)) << reason;
    const struct {
        const char* id;
        int state;
        const char* detail;
    } expected[] = {
        {"DEMO01", GK_OFFICE_WAITING, ""},       {"G1", GK_OFFICE_WAITING, ""},
        {"demo01", GK_OFFICE_REFUSED, "DEMO01"}, {"Demo01", GK_OFFICE_REFUSED, "DEMO01"},
        {"g1", GK_OFFICE_REFUSED, "G1"},         {"demo99", GK_OFFICE_WAITING, ""},
        {"A:b", GK_OFFICE_REFUSED, ""},
    };
    for (const auto& e : expected) {
        const StGKOFFICEROW& row = m_run.Rows()[Row(e.id)];
        EXPECT_EQ(row.nState, e.state) << e.id;
        EXPECT_EQ(row.Detail(), e.detail) << e.id;
    }
    EXPECT_EQ(m_run.Rows()[Row("A:b")].nWhy, GK_OFFICE_WHY_BAD_CHAR);
}

TEST_F(OfficeRunTest, OnlyChosenRowsRunAndSkippedOrRefusedOnesCannotBeChosen)
{
    m_run.ChooseAll(false);
    m_run.Choose(Row("G2"), true);
    m_run.Choose(Row("DEMO99"), true);  // past results
    m_run.Choose(Row("a:b"), true);     // refused
    EXPECT_EQ(State("DEMO99"), GK_OFFICE_SKIPPED);
    EXPECT_EQ(State("a:b"), GK_OFFICE_REFUSED);
    EXPECT_EQ(m_run.CountChosenAssets(), 40);

    ClRecorder recorder;
    ASSERT_TRUE(Run(false, &recorder));
    EXPECT_EQ(State("G2"), GK_OFFICE_CLEAN);
    EXPECT_EQ(State("G1"), GK_OFFICE_NOT_CHOSEN);
    EXPECT_TRUE(fs::exists(m_run.AssetsPathOf(Row("G2"))));
    EXPECT_EQ(fs::path(m_run.FolderOf(Row("G2"))).filename(), "G2");
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(m_root))
        folders.push_back(entry.path().filename().string());
    EXPECT_EQ(folders, std::vector<std::string>{"G2"});

    // Told: running, then clean with its counts; the assets add up.
    ASSERT_EQ(recorder.m_changes.size(), 2u);
    EXPECT_EQ(recorder.m_changes[0].nState, GK_OFFICE_RUNNING);
    EXPECT_EQ(recorder.m_changes[1].nState, GK_OFFICE_CLEAN);
    EXPECT_EQ(recorder.m_changes[1].index, Row("G2"));
    EXPECT_EQ(recorder.m_changes[1].lRows, m_run.Rows()[Row("G2")].lRows);
    EXPECT_GT(recorder.m_changes[1].lRows, 0);
    EXPECT_EQ(recorder.m_lAssets, 40);
}

TEST_F(OfficeRunTest, ACheckWritesNothingAndKeepsEachRowsEntries)
{
    ASSERT_TRUE(Run(true, nullptr));
    EXPECT_FALSE(fs::exists(m_root));
    EXPECT_EQ(State("DEMO01"), GK_OFFICE_CLEAN);
    EXPECT_EQ(State("DEMO02"), GK_OFFICE_ENTRIES);
    const size_t demo02 = Row("DEMO02");
    std::vector<std::string> entries;
    EXPECT_TRUE(m_run.ForEachEntry(demo02, [&](const std::string& e) { entries.push_back(e); }));
    EXPECT_EQ(static_cast<long>(entries.size()), m_run.Rows()[demo02].lEntryCount);
    EXPECT_EQ(static_cast<long>(entries.size()), m_run.Rows()[demo02].lErrors + m_run.Rows()[demo02].lWarnings);
    for (const std::string& e : entries)
        EXPECT_TRUE(!e.empty() && e.back() != '\n') << e;
    // Kept with the row each is about, as a single check tells it.
    long placed = 0;
    EXPECT_TRUE(m_run.ForEachPlacedEntry(demo02, [&](const StGKOFFICEENTRY& e) {
        EXPECT_EQ(e.strText, entries[static_cast<size_t>(placed++)]);
        EXPECT_GT(e.lDataLine, 7);
        EXPECT_FALSE(e.strAssetCode.empty());
    }));
    EXPECT_EQ(placed, static_cast<long>(entries.size()));

    // Refused and skipped rows count as the table counts them.
    const StGKOFFICESUMMARY s = m_run.Summary();
    EXPECT_EQ(s.lClean, 4);  // DEMO01, G1-G3
    EXPECT_EQ(s.lEntries, 1);
    EXPECT_EQ(s.lFailed, 2);  // a:b, demo01
    EXPECT_EQ(s.lSkipped, 1);
    EXPECT_EQ(s.lCancelled, 0);
    EXPECT_EQ(s.lErrors, m_run.Rows()[demo02].lErrors);
}

TEST_F(OfficeRunTest, ACancelLetsTheRowInProgressEndWholeAndStartsNoOther)
{
    ClRecorder recorder;
    recorder.m_pCancelOn = &m_run;
    ASSERT_TRUE(Run(false, &recorder, 1));
    EXPECT_TRUE(m_run.Cancelled());
    EXPECT_EQ(State("DEMO01"), GK_OFFICE_CLEAN);  // the one in progress
    for (const char* id : {"DEMO02", "G1", "G2", "G3"})
        EXPECT_EQ(State(id), GK_OFFICE_CANCELLED) << id;
    EXPECT_TRUE(fs::exists(m_run.AssetsPathOf(Row("DEMO01"))));
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(m_root))
        names.push_back(fs::relative(entry.path(), m_root).generic_string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DEMO01", "DEMO01/assets.csv", "DEMO01/syurui.SSC"}));
    EXPECT_EQ(m_run.Summary().lCancelled, 4);
}

TEST_F(OfficeRunTest, ARootThatCannotBeAFolderRunsNothing)
{
    std::string file = m_dir.File("a-file");
    FILE* f = fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    StGKOFFICEOPTIONS o;
    o.strRoot = file;
    EXPECT_FALSE(m_run.Run(o, nullptr));
    EXPECT_EQ(State("DEMO01"), GK_OFFICE_WAITING);
}

// A window runs again and again: a cancel of one run, or one asked for
// before a run began, never stops the next.
TEST_F(OfficeRunTest, ARunAfterACancelRunsEveryChosenRow)
{
    ClRecorder canceller;
    canceller.m_pCancelOn = &m_run;
    ASSERT_TRUE(Run(true, &canceller, 1));
    ASSERT_EQ(m_run.Summary().lCancelled, 4);

    for (bool check : {true, false}) {
        SCOPED_TRACE(check ? "check" : "export");
        m_run.Cancel();
        m_run.ChooseAll(true);
        ASSERT_TRUE(Run(check, nullptr));
        EXPECT_FALSE(m_run.Cancelled());
        const StGKOFFICESUMMARY s = m_run.Summary();
        EXPECT_EQ(s.lCancelled, 0);
        EXPECT_EQ(s.lClean + s.lEntries, 5);
    }
    EXPECT_TRUE(fs::exists(m_run.AssetsPathOf(Row("G3"))));
}

// The range comes from the run, before any row, on its own connection; a
// store another program holds makes the run wait (told) and then go on, or
// end at once when cancelled, long before a wait's timeout.
TEST_F(OfficeRunTest, TheRunCountsItsAssetsAndWaitsForABusyStoreUntilFreedOrCancelled)
{
    const long chosen = m_run.CountChosenAssets();
    ASSERT_GT(chosen, 0);
    {
        ClRecorder recorder;
        ClStoreLock lock(m_store);
        std::thread release([&lock] {
            std::this_thread::sleep_for(std::chrono::milliseconds(6500));  // longer than one wait
            lock.Release();
        });
        const bool ran = Run(false, &recorder);
        release.join();
        ASSERT_TRUE(ran);
        EXPECT_GE(recorder.m_nBusy, 1);
        EXPECT_EQ(recorder.m_ranges, std::vector<long>{chosen});
        EXPECT_TRUE(recorder.m_bRangeBeforeRows);
        EXPECT_EQ(recorder.m_lAssets, chosen);
        EXPECT_EQ(m_run.Summary().lClean + m_run.Summary().lEntries, 5);
    }
    {
        ClRecorder recorder;
        recorder.m_pCancelOnBusy = &m_run;
        ClStoreLock lock(m_store);
        m_run.ChooseAll(true);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(Run(true, &recorder));
        EXPECT_LT(ElapsedMs(start), 3000);  // a single wait lasts 5 s
        EXPECT_GE(recorder.m_nBusy, 1);
        EXPECT_EQ(m_run.Summary().lCancelled, 5);
    }
}

// A client renamed in the ledger meets its own earlier file under the old
// name: told as renamed (with that name), and written once the run may
// replace it. Another company's file beside it is not a rename.
TEST_F(OfficeRunTest, ARenamedClientIsToldByItsOldNameAndRunsWhenItsFolderMayBeReplaced)
{
    m_run.ChooseAll(false);
    m_run.Choose(Row("G1"), true);
    ASSERT_TRUE(Run(false, nullptr));
    ASSERT_EQ(State("G1"), GK_OFFICE_CLEAN);
    const std::string oldName = m_run.Rows()[Row("G1")].Company();
    StoreSql(m_store, "UPDATE data_sets SET company_name = 'Renamed ' WHERE data_id = 'G1'");
    std::string reason;
    ASSERT_TRUE(m_run.List(&reason)) << reason;
    m_run.ChooseAll(false);
    m_run.Choose(Row("G1"), true);
    ASSERT_TRUE(Run(false, nullptr));
    const StGKOFFICEROW& row = m_run.Rows()[Row("G1")];
    EXPECT_EQ(row.nState, GK_OFFICE_FAILED);
    EXPECT_EQ(row.nWhy, GK_OFFICE_WHY_RENAMED);
    EXPECT_EQ(row.Detail(), oldName);

    StGKOFFICEOPTIONS o;
    o.strRoot = m_root;
    o.bReplaceOtherCompany = true;
    m_run.Choose(Row("G1"), true);
    ASSERT_TRUE(m_run.Run(o, nullptr));
    EXPECT_EQ(State("G1"), GK_OFFICE_CLEAN);
    EXPECT_EQ(m_run.Rows()[Row("G1")].nWhy, GK_OFFICE_WHY_NONE);

    // Another company's file copied in beside it: refused, but not a rename.
    fs::copy_file(m_run.AssetsPathOf(Row("G1")), m_run.FolderOf(Row("G1")) + "/copy.csv");
    StoreSql(m_store, "UPDATE data_sets SET company_name = 'Third' WHERE data_id = 'G1'");
    ASSERT_TRUE(m_run.List(&reason)) << reason;
    m_run.ChooseAll(false);
    m_run.Choose(Row("G1"), true);
    fs::remove(m_run.AssetsPathOf(Row("G1")));
    ASSERT_TRUE(Run(false, nullptr));
    EXPECT_EQ(State("G1"), GK_OFFICE_FAILED);
    EXPECT_NE(m_run.Rows()[Row("G1")].nWhy, GK_OFFICE_WHY_RENAMED);
}

}  // namespace

namespace {

// Names of everything below a folder, relative to it, sorted.
std::vector<std::string> TreeBelow(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).generic_u8string());
    std::sort(names.begin(), names.end());
    return names;
}

// A root with a level Windows cannot name is refused with its reason before
// anything is made; one that ends in separators is the folder it names.
TEST_F(OfficeRunTest, ARootWindowsCannotNameIsRefusedAndNothingIsMade)
{
    const struct {
        const char* below;  // below the test's folder
        int fault;
        const char* level;
    } cases[] = {
        {"a:b", GK_ROOT_BAD_CHAR, "a:b"},         {"x/q?/y", GK_ROOT_BAD_CHAR, "q?"},
        {"x/a|b", GK_ROOT_BAD_CHAR, "a|b"},       {"out ", GK_ROOT_TRAILING, "out "},
        {"x./y", GK_ROOT_TRAILING, "x."},         {"CON .A", GK_ROOT_DEVICE, "CON .A"},
        {"x/CONIN$/y", GK_ROOT_DEVICE, "CONIN$"}, {"AUX .x", GK_ROOT_DEVICE, "AUX .x"},
    };
    const std::vector<std::string> before = TreeBelow(m_dir.Path());
    for (const auto& c : cases) {
        StGKOFFICEOPTIONS o;
        o.strRoot = m_dir.File(c.below);
        o.nJobs = 1;
        EXPECT_FALSE(m_run.Run(o, nullptr)) << c.below;
        EXPECT_EQ(m_run.RootCheck().nFault, c.fault) << c.below;
        EXPECT_EQ(m_run.RootCheck().strLevel, c.level) << c.below;
        EXPECT_EQ(State("DEMO01"), GK_OFFICE_WAITING) << c.below;
    }
    EXPECT_EQ(TreeBelow(m_dir.Path()), before);

    // 決算表, whose last byte on Windows is the backslash's.
    const std::string root = m_dir.File(GkNativePathOfSjis("\x8C\x88\x8E\x5A\x95\x5C"));
    m_run.ChooseAll(false);
    m_run.Choose(Row("DEMO01"), true);
    StGKOFFICEOPTIONS o;
    o.strRoot = root + "//";
    ASSERT_TRUE(m_run.Run(o, nullptr));
    EXPECT_EQ(State("DEMO01"), GK_OFFICE_CLEAN);
    EXPECT_EQ(m_run.AssetsPathOf(Row("DEMO01")), GkJoinPath(GkJoinPath(root, "DEMO01"), "assets.csv"));
    EXPECT_EQ(GkPathKindOf(GkJoinPath(GkJoinPath(root, "DEMO01"), "syurui.SSC").c_str()), GK_PATH_FILE);
    EXPECT_EQ(TreeBelow(m_dir.Path()).size(), before.size() + 4);  // the root, DEMO01 and its two files
}

// IDs that Windows takes for one folder name (full-width, Greek, Cyrillic
// letters in either case) are found when listed: the later one is refused
// naming the first, and only the first one's folder is written.
TEST_F(OfficeRunTest, CaseTwinsOfFullWidthGreekAndCyrillicLettersAreRefusedUpFront)
{
    StoreSql(m_store, u8"INSERT INTO data_sets(data_id, data_no, company_name, walk_order) VALUES"
                      u8"('ＡＢ', 31, 'c', 31), ('ａｂ', 32, 'c', 32), ('Αβ', 33, 'c', 33), ('αΒ', 34, 'c', 34),"
                      u8"('Жё', 35, 'c', 35), ('жЁ', 36, 'c', 36), ('ａｃ', 37, 'c', 37)");
    std::string reason;
    ASSERT_TRUE(m_run.List(&reason)) << reason;
    const struct {
        const char* id;  // Shift-JIS
        int state;
        const char* detail;
    } expected[] = {
        {"\x82\x60\x82\x61", GK_OFFICE_WAITING, ""},                  // ＡＢ
        {"\x82\x81\x82\x82", GK_OFFICE_REFUSED, "\x82\x60\x82\x61"},  // ａｂ
        {"\x83\x9F\x83\xC0", GK_OFFICE_WAITING, ""},                  // Αβ
        {"\x83\xBF\x83\xA0", GK_OFFICE_REFUSED, "\x83\x9F\x83\xC0"},  // αΒ
        {"\x84\x47\x84\x76", GK_OFFICE_WAITING, ""},                  // Жё
        {"\x84\x77\x84\x46", GK_OFFICE_REFUSED, "\x84\x47\x84\x76"},  // жЁ
        {"\x82\x81\x82\x83", GK_OFFICE_WAITING, ""},                  // ａｃ
    };
    for (const auto& e : expected) {
        const StGKOFFICEROW& row = m_run.Rows()[Row(e.id)];
        EXPECT_EQ(row.nState, e.state) << row.lDataNo;
        EXPECT_EQ(row.nWhy, e.state == GK_OFFICE_REFUSED ? GK_OFFICE_WHY_CASE_TWIN : GK_OFFICE_WHY_NONE) << row.lDataNo;
        EXPECT_EQ(row.Detail(), e.detail) << row.lDataNo;
    }
    for (size_t i = 0; i < m_run.Rows().size(); ++i)
        m_run.Choose(i, m_run.Rows()[i].lDataNo > 30);
    ASSERT_TRUE(Run(false, nullptr));
    EXPECT_EQ(TreeBelow(m_root).size(), 4u * 3);  // four folders, each with its two files
    EXPECT_EQ(GkPathKindOf(m_run.AssetsPathOf(Row("\x82\x60\x82\x61")).c_str()), GK_PATH_FILE);
    EXPECT_EQ(GkPathKindOf(m_run.AssetsPathOf(Row("\x83\x9F\x83\xC0")).c_str()), GK_PATH_FILE);
}

}  // namespace
