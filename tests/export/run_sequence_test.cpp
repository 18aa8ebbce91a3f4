// The run sequence both front ends share, on real ledger stores: every
// outcome, what it carries, and a check that writes nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "binding/LedgerStore.h"
#include "binding/PelkLink.h"
#include "export/GkRun.h"
#include "export/GkSession.h"
#include "tests/export/tool_support.h"

namespace fs = std::filesystem;

namespace {

// A demo store (DEMO01 clean and selected, DEMO02 with entries, DEMO99 past
// results), an empty output folder, and the connection to the store.
class RunSequenceTest : public ::testing::Test {
protected:
    RunSequenceTest() { Reset(); }
    ~RunSequenceTest() override { Disconnect(); }

    void Reset()
    {
        Disconnect();
        m_dir.reset(new ScratchDir());
        m_store = m_dir->File("demo.db");
        MakeStore(m_store);
        m_out = m_dir->File("out");
        fs::create_directory(m_out);
    }

    void Disconnect()
    {
        m_session.Close();
        ClLedgerStore::SetPathOverride("");
    }

    // Connects (once) and runs the request.
    StGKRUNRESULT Run(StGKRUNREQUEST request)
    {
        if (!ClPelkConnect::Inst()->IsInitiated()) {
            ClLedgerStore::SetPathOverride(m_store);
            EXPECT_EQ(m_session.Connect(GkFindEdition("Alder")), 0);
        }
        if (request.strPath.empty())
            request.strPath = (fs::path(m_out) / "assets.csv").string();
        StGKRUNRESULT result;
        GkRun(request, &result);
        return result;
    }

    size_t FilesWritten() const
    {
        size_t n = 0;
        for (const auto& entry : fs::directory_iterator(m_out)) {
            (void)entry;
            ++n;
        }
        return n;
    }

    std::unique_ptr<ScratchDir> m_dir;
    ClGkSession m_session;
    std::string m_store, m_out;
};

TEST_F(RunSequenceTest, EveryOutcomeWithWhatItCarries)
{
    struct Case {
        const char* what;
        std::function<void(StGKRUNREQUEST&, const std::string& store, const std::string& out)> prepare;
        int outcome;
        const char* dataId;  // the data set the result names ("" for none)
        size_t files;        // files in out/ afterwards
    } cases[] = {
        {"the user's selection, clean", [](StGKRUNREQUEST&, const std::string&, const std::string&) {},
         GK_OUTCOME_CLEAN, "DEMO01", 2},
        {"by number, with entries", [](StGKRUNREQUEST& r, const std::string&, const std::string&) { r.lDataNo = 2; },
         GK_OUTCOME_ENTRIES, "DEMO02", 3},
        {"by ID", [](StGKRUNREQUEST& r, const std::string&, const std::string&) { r.strDataID = "DEMO01"; },
         GK_OUTCOME_CLEAN, "DEMO01", 2},
        {"past results", [](StGKRUNREQUEST& r, const std::string&, const std::string&) { r.lDataNo = 3; },
         GK_OUTCOME_PAST_RESULTS, "DEMO99", 0},
        {"no such number", [](StGKRUNREQUEST& r, const std::string&, const std::string&) { r.lDataNo = 42; },
         GK_OUTCOME_NO_DATA_SET, "", 0},
        {"no such ID", [](StGKRUNREQUEST& r, const std::string&, const std::string&) { r.strDataID = "DEMO0"; },
         GK_OUTCOME_NO_DATA_SET, "", 0},
        {"a file that cannot be written",
         [](StGKRUNREQUEST&, const std::string&, const std::string& out) {
             fs::create_directory(fs::path(out) / "assets.csv");
         },
         GK_OUTCOME_FAILED, "DEMO01", 1},
        {"a value the library cannot fill",
         [](StGKRUNREQUEST&, const std::string& store, const std::string&) {
             StoreSql(store, "UPDATE assets SET quantity = x'ff' WHERE data_id = 'DEMO01' AND asset_no = 3");
         },
         GK_OUTCOME_FAILED, "DEMO01", 0},
        {"a data set that cannot be read",
         [](StGKRUNREQUEST&, const std::string& store, const std::string&) {
             StoreSql(store, "UPDATE data_sets SET period_end = 20250230 WHERE data_id = 'DEMO01'");
         },
         GK_OUTCOME_UNREADABLE, "", 0},
    };
    for (const Case& c : cases) {
        Reset();
        StGKRUNREQUEST request;
        c.prepare(request, m_store, m_out);
        StGKRUNRESULT result = Run(request);
        EXPECT_EQ(result.nOutcome, c.outcome) << c.what << ": " << result.strReason;
        EXPECT_STREQ(result.info.szDataID, c.dataId) << c.what;
        EXPECT_EQ(FilesWritten(), c.files) << c.what;
        EXPECT_EQ(result.strStorePath.empty(), false) << c.what;
        if (c.outcome == GK_OUTCOME_CLEAN) {
            EXPECT_EQ(result.summary.lAssetRows + result.summary.lSubItemRows, 17) << c.what;
        } else if (c.outcome == GK_OUTCOME_ENTRIES) {
            EXPECT_GT(result.Errors() + result.Warnings(), 0) << c.what;
        } else if (c.outcome == GK_OUTCOME_UNREADABLE) {
            EXPECT_NE(result.strReason.find("period_end"), std::string::npos) << result.strReason;
        }
    }
}

TEST_F(RunSequenceTest, AFailedRunNamesTheFileOrTheStore)
{
    fs::create_directory(fs::path(m_out) / "assets.csv");
    StGKRUNRESULT file = Run(StGKRUNREQUEST());
    EXPECT_EQ(file.files[GK_FILE_DATA].nFailure, GK_FAILURE_NOT_FILE);
    EXPECT_EQ(file.files[GK_FILE_DATA].strPath, (fs::path(m_out) / "assets.csv").string());
    EXPECT_FALSE(file.store.bFailed);
    fs::remove(fs::path(m_out) / "assets.csv");

    StoreSql(m_store, "UPDATE assets SET acquisition_date = 20240230 WHERE data_id = 'DEMO01' AND asset_no = 1");
    StGKRUNRESULT store = Run(StGKRUNREQUEST());
    EXPECT_EQ(store.nOutcome, GK_OUTCOME_FAILED);
    EXPECT_TRUE(store.store.bFailed);
    EXPECT_EQ(store.store.strDataID, "DEMO01");
    EXPECT_NE(store.store.strReason.find("acquisition_date"), std::string::npos) << store.store.strReason;
    EXPECT_EQ(FilesWritten(), 0u);
}

// The run dates the asset-type file with its own local date; a test of the
// writer alone passes a fixed one.
TEST_F(RunSequenceTest, TheAssetTypeFileIsDatedTheDayOfTheRun)
{
    time_t before = time(nullptr);
    ASSERT_EQ(Run(StGKRUNREQUEST()).nOutcome, GK_OUTCOME_CLEAN);
    time_t after = time(nullptr);
    const std::string ssc = ReadBytes((fs::path(m_out) / "syurui.SSC").string());
    const std::string label = ";日付\t\t：";
    size_t start = ssc.find(label);
    ASSERT_NE(start, std::string::npos);
    const std::string line = ssc.substr(start, ssc.find("\r\n", start) - start);
    std::vector<std::string> accepted;
    for (time_t t : {before, after}) {
        struct tm local = *localtime(&t);
        char text[64];
        snprintf(text, sizeof text, "%s%d/%d/%d", label.c_str(), local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        accepted.push_back(text);
    }
    EXPECT_TRUE(line == accepted[0] || line == accepted[1]) << line;
}

// Another program's save, made on a connection of its own: it starts
// while the export reads and commits as soon as the export's read lets it,
// as the accounting side's save does.
class ConcurrentSave {
public:
    ConcurrentSave(const std::string& store, const std::string& sql) : m_store(store), m_sql(sql) {}
    ~ConcurrentSave() { Join(); }

    // Starts the save and answers once its commit waits for the export's
    // read: false when it never came to wait.
    bool StartAndWait()
    {
        m_thread = std::thread([this] { Save(); });
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_waiting || m_done; }) && m_waiting;
    }

    // SQLITE_OK once the save has been committed.
    int Join()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_result;
    }

private:
    // The commit's wait for the readers: the first call says it waits.
    static int Busy(void* context, int count)
    {
        ConcurrentSave* self = static_cast<ConcurrentSave*>(context);
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            if (self->m_committing && !self->m_waiting) {
                self->m_waiting = true;
                self->m_changed.notify_all();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return count < 20000;
    }

    void Save()
    {
        sqlite3* db = nullptr;
        int rc = sqlite3_open(m_store.c_str(), &db);
        if (rc == SQLITE_OK)
            rc = sqlite3_busy_handler(db, Busy, this);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, ("BEGIN IMMEDIATE;" + m_sql).c_str(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_committing = true;
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_result = rc;
        m_done = true;
        m_changed.notify_all();
    }

    std::string m_store, m_sql;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_committing = false, m_waiting = false, m_done = false;
    int m_result = -1;
};

// A save of both the assets and the asset types, made while the walk holds
// its read (at its last progress report, after its last asset), commits
// once the run has read the ledger: both files show the ledger before it,
// not the assets before it and the types after it.
TEST_F(RunSequenceTest, ASaveDuringTheRunReachesNeitherFile)
{
    ASSERT_EQ(Run(StGKRUNREQUEST()).nOutcome, GK_OUTCOME_CLEAN);
    const std::string data = (fs::path(m_out) / "assets.csv").string();
    const std::string ssc = (fs::path(m_out) / "syurui.SSC").string();
    const std::string dataBefore = ReadBytes(data), sscBefore = ReadBytes(ssc);

    struct Saving {
        ConcurrentSave save;
        bool waited = false;
    } saving{ConcurrentSave(m_store, "UPDATE assets SET name = 'SAVED' WHERE data_id = 'DEMO01';"
                                     "UPDATE asset_types SET name = 'SAVED' WHERE data_id = 'DEMO01';"),
             false};
    StGKRUNREQUEST request;
    request.pfnProgress = [](void* context, long done, long total) {
        Saving* s = static_cast<Saving*>(context);
        if (done == total)
            s->waited = s->save.StartAndWait();
    };
    request.pProgressContext = &saving;
    ASSERT_EQ(Run(request).nOutcome, GK_OUTCOME_CLEAN);
    EXPECT_TRUE(saving.waited) << "the save did not wait for the run's read";
    ASSERT_EQ(saving.save.Join(), SQLITE_OK);
    // Whole files, compared without printing them.
    EXPECT_TRUE(ReadBytes(data) == dataBefore) << "assets.csv is not the ledger before the save";
    EXPECT_TRUE(ReadBytes(ssc) == sscBefore) << "syurui.SSC is not the ledger before the save";

    // The save did reach the ledger: the next run shows it in both files.
    ASSERT_EQ(Run(StGKRUNREQUEST()).nOutcome, GK_OUTCOME_CLEAN);
    EXPECT_NE(ReadBytes(data).find(",SAVED,"), std::string::npos);
    EXPECT_NE(ReadBytes(ssc).find("SAVED"), std::string::npos);
}

struct Collected {
    std::vector<std::string> entries;
    std::vector<std::pair<std::string, long>> places;  // asset code and data-file line; line 0: none
};

void Collect(void* context, const char* entry, size_t length, const StGKENTRYPLACE* place)
{
    Collected* c = static_cast<Collected*>(context);
    c->entries.emplace_back(entry, length);
    c->places.emplace_back(place ? place->pszAssetCode : "", place ? place->lDataLine : 0);
}

// A check lists exactly the entries a real run writes to its log, and writes
// no file at all.
TEST_F(RunSequenceTest, ACheckListsTheLogsEntriesAndWritesNothing)
{
    StGKRUNREQUEST check;
    check.lDataNo = 2;
    check.bCheckOnly = true;
    Collected collected;
    check.pfnEntry = Collect;
    check.pEntryContext = &collected;
    StGKRUNRESULT checked = Run(check);
    EXPECT_EQ(checked.nOutcome, GK_OUTCOME_ENTRIES);
    EXPECT_EQ(FilesWritten(), 0u);

    StGKRUNREQUEST real;
    real.lDataNo = 2;
    StGKRUNRESULT written = Run(real);
    ASSERT_EQ(written.nOutcome, GK_OUTCOME_ENTRIES);
    std::string log = ReadBytes((fs::path(m_out) / "PelkAlderGk13SysErr.txt").string());
    std::string joined;
    for (const std::string& entry : collected.entries)
        joined += entry + "\r\n";
    EXPECT_EQ(joined, log);
    EXPECT_EQ(checked.summary.lAssetRows, written.summary.lAssetRows);
    EXPECT_EQ(checked.Errors(), written.Errors());
    EXPECT_EQ(static_cast<long>(collected.entries.size()), written.Errors() + written.Warnings());

    // Each entry names the row it is about: the amount entry, whose text
    // names no asset, points at the line that holds its asset's row.
    std::vector<std::string> lines = {""};  // 1-based
    std::string data = ReadBytes((fs::path(m_out) / "assets.csv").string());
    for (size_t at = 0, end; (end = data.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(data.substr(at, end - at));
    bool amountSeen = false;
    for (size_t i = 0; i < collected.entries.size(); ++i) {
        const auto& place = collected.places[i];
        ASSERT_GT(place.second, 7) << collected.entries[i];  // after six header lines and the column names
        ASSERT_LE(place.second, static_cast<long>(lines.size())) << collected.entries[i];
        if (collected.entries[i].find("\x8b\xe0\x8a\x7a") != std::string::npos) {  // 金額
            EXPECT_EQ(lines[static_cast<size_t>(place.second)].substr(0, place.first.size() + 1), place.first + ",");
            amountSeen = true;
        }
    }
    EXPECT_TRUE(amountSeen);
}

}  // namespace
