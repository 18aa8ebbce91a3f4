// gk13-verify against the ledger: the check run hands over the very lines an
// export writes, a sound file agrees with its data set, and a changed amount,
// a removed row, an added row, a lump-sum asset short of a row and a ledger
// changed since the export are each found and named.
#include <gtest/gtest.h>

#include <algorithm>

#include "binding/LedgerStore.h"
#include "binding/PelkLink.h"
#include "export/GkRun.h"
#include "export/GkSession.h"
#include "tests/export/verify_support.h"
#include "tools/gk13-export/Gk13Export.h"
#include "tools/gk13-verify/Gk13Verify.h"

namespace {

class VerifyLedgerTest : public ::testing::Test {
protected:
    // Exports data set 1 of a fresh demo store and keeps its lines. The 24 lines are 6 header
    // lines, the column-name line and 17 rows. A failed ASSERT here ends the test before its body
    // runs.
    void SetUp() override
    {
        m_store = m_dir.File("demo.db");
        MakeStore(m_store);
        m_file = m_dir.File("assets.csv");
        ToolRun exported = RunGk13Export(m_dir, m_store, {"--data", "1", "--out", m_file});
        ASSERT_EQ(exported.code, GK13_EXIT_CLEAN) << exported.err;
        m_lines = SplitCrLf(ReadBytes(m_file));
        ASSERT_EQ(m_lines.size(), 7u + 17u);
    }

    // The index of the row of a code among m_lines.
    size_t RowOf(const std::string& code) const
    {
        // Rows start at index 7. A row is matched by its code followed by a comma, so "000104"
        // does not match the sub-item row "00010401". On no match it records a failure and returns
        // index 0, a header line.
        for (size_t i = 7; i < m_lines.size(); ++i) {
            if (m_lines[i].compare(0, code.size() + 1, code + ",") == 0)
                return i;
        }
        ADD_FAILURE() << "no row " << code;
        return 0;
    }

    void SetField(const std::string& code, int column, const std::string& value)
    {
        size_t row = RowOf(code);
        std::vector<std::string> fields = SplitCommas(m_lines[row]);
        fields.at(static_cast<size_t>(column)) = value;
        m_lines[row] = JoinCommas(fields);
    }

    // Writes m_lines back over the exported file first, so the check sees the edits made to
    // m_lines. The report names the file "assets.csv".
    ToolRun Verify(const std::string& dataNo = "1")
    {
        WriteBytes(m_file, JoinCrLf(m_lines));
        return RunGk13Verify(m_dir, {m_file, "--store", m_store, "--data", dataNo}, {m_file, "assets.csv"});
    }

    ScratchDir m_dir;
    std::string m_store, m_file;
    std::vector<std::string> m_lines;
};

// Collect is handed as a plain function pointer, so the lines gather in this global. The test
// clears it before each run.
std::vector<std::string> g_collected;
void Collect(void*, const char* line, size_t length)
{
    g_collected.emplace_back(line, length);
}

TEST_F(VerifyLedgerTest, ACheckRunHandsOverTheLinesAnExportWrites)
{
    // Data set 2 has log entries, so its export may end with the entries code; ASSERT_LE allows
    // that.
    for (long dataNo : {1L, 2L}) {
        std::string written = m_dir.File("written.csv");
        ToolRun exported = RunGk13Export(
            m_dir, m_store, {"--data", std::to_string(dataNo), "--out", written, "--replace-other-company"});
        ASSERT_LE(exported.code, GK13_EXIT_ENTRIES) << exported.err;

        // The in-process run reads the test's store through this override, which is set back once
        // the session is closed.
        ClLedgerStore::SetPathOverride(m_store);
        ClGkSession session;
        ASSERT_EQ(session.Connect(GkFindEdition("Alder")), 0);
        StGKRUNREQUEST request;
        request.lDataNo = dataNo;
        // In a check run the data lines come through pfnDataLine. Joined with CRLF they must equal
        // the exported file byte for byte.
        request.bCheckOnly = true;
        request.pfnDataLine = Collect;
        StGKRUNRESULT result;
        g_collected.clear();
        GkRun(request, &result);
        session.Close();
        ClLedgerStore::SetPathOverride("");
        EXPECT_LE(result.nOutcome, GK_OUTCOME_ENTRIES);
        EXPECT_EQ(JoinCrLf(g_collected), ReadBytes(written)) << "data set " << dataNo;
    }
}

TEST_F(VerifyLedgerTest, ASoundFileAgreesWithItsDataSet)
{
    ToolRun run = Verify();
    EXPECT_EQ(run.code, GK13_VERIFY_SOUND) << run.err;
    EXPECT_EQ(run.out, "assets.csv: asset data file, 17 rows read\n"
                       "problems: none\n"
                       "ledger: data set DEMO01 (no. 1), as the export would write it now\n"
                       "control totals        file                    ledger\n"
                       "  rows                17                      17\n"
                       "  acquisition cost    109,490,000 yen         109,490,000 yen\n"
                       "  closing book value  57,301,390 yen          57,301,390 yen\n");
}

TEST_F(VerifyLedgerTest, AChangedAmountARemovedRowAndAnAddedRow)
{
    // 000105's acquisition cost (column 22) goes from 12,000,000 to 12,500,000 yen. One row is
    // removed and one added, so the file still has 17 rows.
    SetField("000105", 21, "12500000");
    // Copied under the new code 000999 before the erase below moves later rows up.
    std::string added = m_lines[RowOf("000112")];
    added.replace(0, 6, "000999");
    m_lines.erase(m_lines.begin() + static_cast<long>(RowOf("000106")));
    m_lines.push_back(added);
    ToolRun run = Verify();
    EXPECT_EQ(run.code, GK13_VERIFY_PROBLEMS);
    EXPECT_EQ(run.out,
              u8"assets.csv:14:22 (取得価額): row 000105: 12,500,000 yen in the file, 12,000,000 yen in the ledger\n"
              u8"assets.csv:24:1 (資産コード): row 000999 is not in the ledger\n"
              u8"assets.csv: row 000106 of the ledger is not in the file\n"
              "assets.csv: asset data file, 17 rows read\n"
              "problems: 3 | ledger amount 1, not in the ledger 1, not in the file 1\n"
              "ledger: data set DEMO01 (no. 1), as the export would write it now\n"
              "control totals        file                    ledger\n"
              "  rows                17                      17\n"
              "  acquisition cost    110,490,000 yen         109,490,000 yen\n"
              "  closing book value  57,501,390 yen          57,301,390 yen\n");
}

TEST_F(VerifyLedgerTest, ALumpSumAssetShortOfARow)
{
    // The lump sum's rows sum to 540,000 yen in the ledger and 390,000 in the file, so the removed
    // sub-item carried 150,000 yen.
    m_lines.erase(m_lines.begin() + static_cast<long>(RowOf("00010402")));
    ToolRun run = Verify();
    EXPECT_EQ(run.code, GK13_VERIFY_PROBLEMS);
    EXPECT_NE(run.out.find("assets.csv: row 00010402 of the ledger is not in the file\n"
                           "assets.csv: lump-sum asset 000104: its rows sum to 390,000 yen in the file, "
                           "540,000 yen in the ledger\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("problems: 2 | not in the file 1, lump-sum total 1\n"), std::string::npos) << run.out;
}

TEST_F(VerifyLedgerTest, RowsInAnotherOrderAndOneTwice)
{
    std::swap(m_lines[7], m_lines[23]);
    m_lines.insert(m_lines.begin() + 10, m_lines[8]);
    ToolRun run = Verify();
    EXPECT_EQ(run.code, GK13_VERIFY_PROBLEMS);
    EXPECT_EQ(run.out.substr(0, run.out.find("ledger:")),
              // The difference from the ledger first, then the check's own finding.
              u8"assets.csv:11:1 (資産コード): row 000102 is in the file more often than in the ledger\n"
              u8"assets.csv:11:1 (資産コード): asset code \"000102\" is repeated\n"
              "(what a spreadsheet changed: --mend puts back what it can tell for certain and names the rest)\n"
              "assets.csv: asset data file, 18 rows read\n"
              "problems: 2 | asset code 1, not in the ledger 1\n");
}

TEST_F(VerifyLedgerTest, ALedgerChangedSinceTheExport)
{
    // 27000000000 in the store is reported as 2,700,000 yen, 10,000 units to the yen. The file
    // keeps 2,764,800 yen, so the ledger total is 64,800 yen lower: 57,301,390 against 57,236,590.
    StoreSql(m_store,
             "UPDATE assets SET closing_book_value = 27000000000 WHERE data_id = 'DEMO01' AND code = '000105'");
    ToolRun run = Verify();
    EXPECT_EQ(run.code, GK13_VERIFY_PROBLEMS);
    EXPECT_NE(run.out.find(u8"assets.csv:14:73 (期末帳簿価額): row 000105: 2,764,800 yen in the file, "
                           "2,700,000 yen in the ledger\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  closing book value  57,301,390 yen          57,236,590 yen\n"), std::string::npos)
        << run.out;
}

TEST_F(VerifyLedgerTest, ADataSetThatCannotBeComparedIsAFailure)
{
    // An unknown data set number and data set 3 both fail before any report: the unreadable code,
    // with the reason on stderr.
    ToolRun missing = Verify("42");
    EXPECT_EQ(missing.code, GK13_VERIFY_UNREADABLE);
    EXPECT_NE(missing.err.find("no data set number 42"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");
    ToolRun past = Verify("3");
    EXPECT_EQ(past.code, GK13_VERIFY_UNREADABLE);
    EXPECT_NE(past.err.find(u8"過去実績データ"), std::string::npos) << past.err;
    // An asset-type file has nothing to compare with a ledger, so --store with it is refused as
    // usage.
    ToolRun types = RunGk13Verify(m_dir, {m_dir.File("syurui.SSC"), "--store", m_store});
    EXPECT_EQ(types.code, GK13_VERIFY_USAGE);
    EXPECT_NE(types.err.find("asset-type file"), std::string::npos) << types.err;
}

// The comparison with a ledger that cannot be read says what it was doing:
// it exported nothing, and a damaged users page is no missing user.
TEST_F(VerifyLedgerTest, ADamagedLedgerIsNamedAsTheComparisonsFailure)
{
    // The assets case names data set 1. The users case gives no --data, so the tool has to read
    // the user's selection from the damaged users table.
    struct Case {
        const char* table;  // damaged
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {"assets", {"--data", "1"}, "reading the ledger for the comparison failed: the ledger store could not be read"},
        {"users", {}, "the user's selection cannot be read: database disk image is malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        std::string store = m_dir.File(std::string(c.table) + ".db");
        MakeStore(store);
        DamageTable(store, c.table);
        std::vector<std::string> args = {m_file, "--store", store};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ToolRun run = RunGk13Verify(m_dir, args, {m_file, "assets.csv"});
        EXPECT_EQ(run.code, GK13_VERIFY_UNREADABLE);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // The message must not borrow the export's wording for its own failures, for an earlier
        // export's files or for a missing user.
        EXPECT_EQ(run.err.find("export failed"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("files of an earlier export"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("no user with a selected data set"), std::string::npos) << run.err;
    }
}

}  // namespace
