// The reconcile and the mend as a window calls them, on the test thread's own
// connection: a sound export has no finding, a changed amount is one finding
// at its line and column that no mend undoes, a file a spreadsheet saved is
// mendable and is mended into the very bytes gk13-verify --mend writes, the
// findings kept are bounded while all are counted, and what cannot be read or
// written is refused with its reason.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "binding/LedgerStore.h"
#include "export/GkSession.h"
#include "tests/export/verify_support.h"
#include "tools/common/Gk13Report.h"
#include "tools/gk13-export/Gk13Export.h"
#include "tools/gk13-verify/Gk13Reconcile.h"
#include "tools/gk13-verify/Gk13Verify.h"
#include "tools/gk13-verify/Gk13VerifyReport.h"

namespace {

namespace fs = std::filesystem;

class ReconcileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_store = m_dir.File("demo.db");
        MakeStore(m_store);
        m_file = m_dir.File("assets.csv");
        ToolRun exported = RunGk13Export(m_dir, m_store, {"--data", "1", "--out", m_file});
        ASSERT_EQ(exported.code, GK13_EXIT_CLEAN) << exported.err;
    }
    void TearDown() override { Disconnect(); }

    // As the window's thread is: connected before it reconciles.
    void Connect()
    {
        ClLedgerStore::SetPathOverride(m_store);
        ASSERT_TRUE(m_session.Open(GkFindEdition("Alder")));
    }
    void Disconnect()
    {
        m_session.Close();
        ClLedgerStore::SetPathOverride("");
    }

    ScratchDir m_dir;
    std::string m_store, m_file;
    ClGkSession m_session;
};

// The window says what gk13-verify says of a folder an unfinished export left.
TEST_F(ReconcileTest, AFolderAnUnfinishedExportLeftIsAFindingOfItsOwn)
{
    LeaveUnfinishedInstall(m_dir.Path() + "/");
    Connect();
    StGK13RECONCILE r;
    ASSERT_TRUE(Gk13Reconcile(m_file, 1, &r)) << r.strReason;
    long folder = 0;
    for (const StGK13FINDING& f : r.findings) {
        if (f.nKind != GK13_P_FOLDER)
            continue;
        ++folder;
        EXPECT_NE(f.strJapanese.find("途中で終わった出力"), std::string::npos) << f.strJapanese;
        EXPECT_NE(f.strWhat.find("is kept as ~gk13x-"), std::string::npos) << f.strWhat;
    }
    EXPECT_EQ(folder, 1);    // syurui.SSC aside
    EXPECT_EQ(r.lTotal, 1);  // the file itself is the export's, whole
}

TEST_F(ReconcileTest, ASoundExportHasNoFinding)
{
    Connect();
    StGK13RECONCILE r;
    ASSERT_TRUE(Gk13Reconcile(m_file, 1, &r)) << r.strReason;
    EXPECT_TRUE(r.bRead);
    EXPECT_TRUE(r.findings.empty());
    EXPECT_EQ(r.lTotal, 0);
    EXPECT_EQ(r.lRows, 17);
    EXPECT_FALSE(r.bMendable);
}

TEST_F(ReconcileTest, OneChangedAmountIsOneFindingNoMendUndoes)
{
    std::vector<std::string> lines = SplitCrLf(ReadBytes(m_file));
    ASSERT_EQ(lines.size(), 24u);
    std::vector<std::string> fields = SplitCommas(lines[13]);
    ASSERT_EQ(fields[0], "000105");
    fields[21] = "12500000";
    lines[13] = JoinCommas(fields);
    WriteBytes(m_file, JoinCrLf(lines));

    Connect();
    StGK13RECONCILE r;
    ASSERT_TRUE(Gk13Reconcile(m_file, 1, &r)) << r.strReason;
    ASSERT_EQ(r.findings.size(), 1u);
    EXPECT_EQ(r.lTotal, 1);
    const StGK13FINDING& f = r.findings[0];
    EXPECT_EQ(f.nKind, GK13_P_LEDGER_AMOUNT);
    EXPECT_EQ(f.lLine, 14);
    EXPECT_EQ(f.nColumn, 21);
    EXPECT_EQ(f.strTitle, "取得価額");
    EXPECT_EQ(f.strWhat, "row 000105: 12,500,000 yen in the file, 12,000,000 yen in the ledger");
    // The window's words are the command line's.
    EXPECT_EQ(f.strJapanese, "行 000105：ファイルでは 12,500,000円、台帳では 12,000,000円 です");
    EXPECT_FALSE(r.bMendable);
    ASSERT_TRUE(r.bTotals);
    EXPECT_EQ(r.file.lRows, 17);
    EXPECT_EQ(r.file.strCost, "109,990,000円");
    EXPECT_EQ(r.ledger.strCost, "109,490,000円");
}

// A file of another company is said to be that, and nothing is compared.
TEST_F(ReconcileTest, AnotherCompanysFileIsNamedAndNotCompared)
{
    const std::string other = m_dir.File("other.csv");
    fs::create_directory(m_dir.File("b"));
    // (On Windows the path's '/' is not a separator to the export's own
    // check: it is told the other company's file is meant.)
    ToolRun exported =
        RunGk13Export(m_dir, m_store, {"--data", "2", "--out", m_dir.File("b/assets.csv"), "--replace-other-company"});
    ASSERT_LE(exported.code, GK13_EXIT_ENTRIES) << exported.err;
    WriteBytes(other, ReadBytes(m_dir.File("b/assets.csv")));

    Connect();
    StGK13RECONCILE r;
    ASSERT_TRUE(Gk13Reconcile(other, 1, &r)) << r.strReason;
    ASSERT_EQ(r.findings.size(), 1u);
    EXPECT_EQ(r.findings[0].nKind, GK13_P_LEDGER_COMPANY);
    EXPECT_TRUE(r.bOtherCompany);
    EXPECT_FALSE(r.bTotals);
    EXPECT_FALSE(r.bMendable);
    EXPECT_NE(r.findings[0].strJapanese.find("照合していません"), std::string::npos) << r.findings[0].strJapanese;
}

// Every row's amount changed: the findings kept stop at the bound, the count
// does not.
TEST(Reconcile, KeepsABoundedNumberOfFindingsAndCountsAll)
{
    ScratchDir dir;
    const std::string store = dir.File("big.db"), file = dir.File("assets.csv");
    const long assets = GK13_KEPT_PER_KIND + 50;
    MakeStore(store, assets);
    ToolRun exported = RunGk13Export(dir, store, {"--data", "1", "--out", file});
    ASSERT_LE(exported.code, GK13_EXIT_ENTRIES) << exported.err;
    std::vector<std::string> lines = SplitCrLf(ReadBytes(file));
    for (size_t i = 7; i < lines.size(); ++i) {
        std::vector<std::string> fields = SplitCommas(lines[i]);
        fields[21] = "1";
        lines[i] = JoinCommas(fields);
    }
    WriteBytes(file, JoinCrLf(lines));

    ClLedgerStore::SetPathOverride(store);
    ClGkSession session;
    ASSERT_TRUE(session.Open(GkFindEdition("Alder")));
    StGK13RECONCILE r;
    const bool read = Gk13Reconcile(file, 1, &r);
    session.Close();
    ClLedgerStore::SetPathOverride("");
    ASSERT_TRUE(read) << r.strReason;
    EXPECT_EQ(r.lRows, static_cast<long>(lines.size()) - 7);
    EXPECT_GE(r.lTotal, assets);
    std::vector<long> amountLines;
    for (const StGK13FINDING& f : r.findings) {
        if (f.nKind == GK13_P_LEDGER_AMOUNT)
            amountLines.push_back(f.lLine);
    }
    // The first ones in the file's order: one a row from line 8.
    ASSERT_EQ(amountLines.size(), static_cast<size_t>(GK13_KEPT_PER_KIND));
    EXPECT_EQ(amountLines.front(), 8);
    EXPECT_EQ(amountLines.back(), 7 + GK13_KEPT_PER_KIND);
}

TEST_F(ReconcileTest, ASpreadsheetsSaveIsMendedAsTheVerifierMendsIt)
{
    const std::string saved = m_dir.File("saved.csv");
    WriteBytes(saved, ReadBytes(VerifyFixture("calc-default.csv")));
    // What the command line writes, on a connection of its own (before this
    // thread connects).
    ToolRun cli = RunGk13Verify(m_dir, {saved, "--mend", m_dir.File("cli.csv"), "--store", m_store, "--data", "1"});
    ASSERT_EQ(cli.code, GK13_VERIFY_SOUND) << cli.out << cli.err;

    Connect();
    StGK13RECONCILE r;
    ASSERT_TRUE(Gk13Reconcile(saved, 1, &r)) << r.strReason;
    EXPECT_TRUE(r.bMendable);
    // No change of the user's: the save's damage, one line a kind with its count.
    ASSERT_EQ(r.findings.size(), 4u);
    long listed = 0;
    for (const StGK13FINDING& f : r.findings)
        listed += f.lCount;
    EXPECT_EQ(listed, r.lTotal);
    const StGK13FINDING& padded = r.findings[1];
    EXPECT_EQ(padded.nKind, GK13_P_SAVED);
    EXPECT_EQ(padded.lLine, 1);
    EXPECT_EQ(padded.nColumn, -1);
    EXPECT_EQ(padded.lCount, 2);
    EXPECT_EQ(padded.strWhat, "the header lines were padded with empty fields, as a spreadsheet saves them");
    EXPECT_EQ(
        padded.strJapanese,
        "表計算ソフトでの保存 全 2 件。最初の1件：見出しの行に空の項目が付け足されています（表計算ソフトで保存した形です）");
    const StGK13FINDING& code = r.findings[2];
    EXPECT_EQ(code.nKind, GK13_P_CODE);
    EXPECT_EQ(code.lLine, 8);
    EXPECT_EQ(code.nColumn, 0);
    EXPECT_EQ(code.lCount, 17);
    EXPECT_EQ(code.strTitle, "資産コード");
    EXPECT_EQ(
        code.strJapanese,
        "資産コード 全 17 件。最初の1件：資産コード 000101 が数値 \"101\" として読まれています。台帳の行から元に戻せます");

    // The name proposed is beside the file, and a taken one is passed over.
    const std::string first = Gk13ProposeMendedName(saved);
    EXPECT_EQ(fs::path(first).parent_path(), fs::path(saved).parent_path());
    EXPECT_EQ(first, m_dir.File(Gk13PathOfSjis("saved-修復.csv")));
    WriteBytes(first, "taken");
    const std::string second = Gk13ProposeMendedName(saved);
    EXPECT_EQ(second, m_dir.File(Gk13PathOfSjis("saved-修復-2.csv")));

    std::string reason;
    ASSERT_TRUE(Gk13MendInto(saved, 1, second, &reason)) << reason;
    EXPECT_EQ(ReadBytes(second), ReadBytes(m_dir.File("cli.csv")));
    EXPECT_EQ(ReadBytes(first), "taken");

    StGK13RECONCILE again;
    ASSERT_TRUE(Gk13Reconcile(second, 1, &again)) << again.strReason;
    EXPECT_EQ(again.lTotal, 0) << again.findings[0].strWhat;
    EXPECT_FALSE(again.bMendable);
}

TEST_F(ReconcileTest, WhatCannotBeReadIsRefusedWithItsReason)
{
    fs::create_directory(m_dir.File("folder"));
    WriteBytes(m_dir.File("syurui.SSC"), ReadBytes(VerifyFixture("sound.SSC")));
    struct Case {
        std::string path;
        long dataNo;
        int reason;
    } cases[] = {
        {m_dir.File("missing.csv"), 1, GK13_R_NO_FILE},
        {m_dir.File("folder"), 1, GK13_R_NOT_A_FILE},
        {m_dir.File("syurui.SSC"), 1, GK13_R_NOT_ASSETS},
        {m_file, 42, GK13_R_NO_DATA_SET},
        {m_file, 3, GK13_R_PAST_RESULTS},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.dataNo));
        StGK13RECONCILE r;
        EXPECT_FALSE(Gk13Reconcile(c.path, c.dataNo, &r));
        EXPECT_FALSE(r.bRead);
        EXPECT_EQ(r.nReason, c.reason);
        EXPECT_EQ(r.strReason.compare(0, strlen(Gk13ReasonText(c.reason)), Gk13ReasonText(c.reason)), 0) << r.strReason;
        EXPECT_TRUE(r.findings.empty());
    }
}

TEST_F(ReconcileTest, TheMendRefusesWhatTheVerifierRefusesAndWritesNothing)
{
    const std::string saved = m_dir.File("saved.csv");
    std::string calc = ReadBytes(VerifyFixture("calc-default.csv"));
    WriteBytes(saved, calc);
    fs::create_directory(m_dir.File("folder"));
    // A two-digit year cannot be told without guessing.
    const std::string twoDigitYear = m_dir.File("year.csv");
    const size_t date = calc.find(",19980401,");
    ASSERT_NE(date, std::string::npos);
    WriteBytes(twoDigitYear, calc.replace(date, 10, ",98/4/1,"));
    WriteBytes(m_dir.File("out.csv"), "earlier");
    struct Case {
        std::string file, target;
        const char* reason;  // the start of the reason
    } cases[] = {
        {saved, saved, Gk13ReasonText(GK13_R_MEND_ITSELF)},
        {saved, m_dir.Path() + "/./saved.csv", Gk13ReasonText(GK13_R_MEND_ITSELF)},
        {saved, m_dir.File("folder"), Gk13ReasonText(GK13_R_MEND_NOT_A_FILE)},
        {saved, m_dir.File("nul"), Gk13ReasonText(GK13_R_MEND_NOT_A_FILE)},
        // The store the window is connected to, what it keeps beside it, and
        // the names an export keeps.
        {saved, m_store, Gk13ReasonText(GK13_R_MEND_STORE)},
        {saved, m_store + "-journal", Gk13ReasonText(GK13_R_MEND_COMPANION)},
        {saved, m_dir.File("~gk13.lock"), Gk13ReasonText(GK13_R_MEND_STAGING)},
        {m_dir.File("missing.csv"), m_dir.File("out.csv"), Gk13ReasonText(GK13_R_NO_FILE)},
        {twoDigitYear, m_dir.File("out.csv"),
         "元に戻せない行があるため修復できません。何も書き込んでいません（8行目：日付 \"98/4/1\" は年が2桁のため、"
         "世紀がわかりません。元に戻していません）"},
    };
    Connect();
    const std::string store = ReadBytes(m_store);
    // Damage the mend undoes, with a line it refuses: not offered.
    StGK13RECONCILE r;
    ASSERT_TRUE(Gk13Reconcile(twoDigitYear, 1, &r)) << r.strReason;
    EXPECT_GT(r.lTotal, 0);
    EXPECT_FALSE(r.bMendable);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        std::string reason;
        EXPECT_FALSE(Gk13MendInto(c.file, 1, c.target, &reason));
        EXPECT_EQ(reason.compare(0, strlen(c.reason), c.reason), 0) << reason;
    }
    EXPECT_EQ(ReadBytes(saved), ReadBytes(VerifyFixture("calc-default.csv")));
    EXPECT_EQ(ReadBytes(m_dir.File("out.csv")), "earlier");
    EXPECT_EQ(ReadBytes(m_store), store);
    EXPECT_FALSE(fs::exists(m_store + "-journal"));
    for (const auto& entry : fs::directory_iterator(m_dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find("~gk13"), std::string::npos) << entry.path();
}

}  // namespace
