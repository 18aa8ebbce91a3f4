// gk13-export on the demo store: the clean company, the company with every
// log entry, the past-results data set, an unwritable target and bad command
// lines, each with its exit code and report.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/export/tool_support.h"
#include "tools/gk13-export/Gk13Export.h"

namespace {

// Each test gets a fresh scratch folder and a new demo store, so no test sees files or changes
// from another.
class ToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_store = m_dir.File("demo.db");
        MakeStore(m_store);
    }

    ToolRun Run(std::vector<std::string> args) { return RunGk13Export(m_dir, m_store, args); }

    ScratchDir m_dir;
    std::string m_store;
};

// The clean company is the default data set. The type file syurui.SSC goes into the folder of the
// data file.
TEST_F(ToolTest, CleanCompanyPrintsBothPathsAndDeletesTheEmptyLog)
{
    std::string data = m_dir.File("assets.csv");
    ToolRun run = Run({"--out", data});
    EXPECT_EQ(run.code, GK13_EXIT_CLEAN) << run.err;
    EXPECT_NE(run.out.find(u8"減価償却情報の出力が正常に終了しました。"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(u8"償却資産データ ⇒ " + data), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(u8"資産種類データ ⇒ " + m_dir.File("syurui.SSC")), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("log entries: 0 errors, 0 warnings"), std::string::npos) << run.out;
    EXPECT_TRUE(FileExists(data));
    EXPECT_TRUE(FileExists(m_dir.File("syurui.SSC")));
    EXPECT_FALSE(FileExists(m_dir.File("PelkAlderGk13SysErr.txt")));
}

TEST_F(ToolTest, CompanyWithEveryEntryKindShowsTheLogAndKeepsIt)
{
    // Data no. 2 is the company with every log entry. The fourteen kinds listed add up to 16
    // entries, which matches 7 errors plus 9 warnings. The log name carries the edition, here
    // Cedar.
    ToolRun run = Run({"--out", m_dir.File("assets.csv"), "--data", "2", "--edition", "Cedar"});
    EXPECT_EQ(run.code, GK13_EXIT_ENTRIES) << run.err;
    EXPECT_NE(run.out.find(u8"減価償却情報の出力が一応終了しました。"), std::string::npos);
    EXPECT_NE(run.out.find(u8"＜ERROR＞"), std::string::npos);
    EXPECT_NE(run.out.find(u8"エラーログ ⇒ " + m_dir.File("PelkCedarGk13SysErr.txt")), std::string::npos);
    EXPECT_NE(run.out.find("log entries: 7 errors, 9 warnings | asset code too long 1, asset code not alphanumeric 1, "
                           "asset code taken 1, type code too long 1, asset name cut 1, quantity too large 2, "
                           "amount too large 2, memo cut 1, sub-items beyond 99 1, row code too long 1, "
                           "row code not alphanumeric 1, row code taken 1, row code holds a taken code 1, "
                           "sub-item name cut 1\n"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(ReadBytes(m_dir.File("PelkCedarGk13SysErr.txt")).empty());
    // The clean-run wording must not show up next to the partial-success message.
    EXPECT_EQ(run.out.find(u8"正常に終了"), std::string::npos);
}

TEST_F(ToolTest, PastResultsAreRefusedWithTheProgramsMessage)
{
    // Data no. 3 holds past results. It is refused before any data file is written.
    ToolRun run = Run({"--out", m_dir.File("assets.csv"), "--data", "3"});
    EXPECT_EQ(run.code, GK13_EXIT_FAILED);
    EXPECT_NE(run.err.find(u8"過去実績データは、連携の対象として使用できません。"), std::string::npos) << run.err;
    EXPECT_FALSE(FileExists(m_dir.File("assets.csv")));
}

TEST_F(ToolTest, AnUnwritableTargetIsAFailureNamingTheFile)
{
    std::string data = m_dir.File("assets.csv");
    std::filesystem::create_directory(data);  // a folder where the file should go
    ToolRun run = Run({"--out", data});
    EXPECT_EQ(run.code, GK13_EXIT_FAILED);
    // The folder in place of the file makes this a failure (not a usage error), and the message
    // names the path.
    EXPECT_NE(run.err.find(data + ": is a folder or a device, not a file"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find(u8"正常に終了"), std::string::npos) << run.out;
}

TEST_F(ToolTest, CommandLineErrors)
{
    // With no arguments the tool still gets --store and --no-progress from RunGk13Export, but
    // --out is missing.
    EXPECT_EQ(Run({}).code, GK13_EXIT_USAGE);
    EXPECT_EQ(Run({"--out", "x.csv", "--edition", "Oak"}).code, GK13_EXIT_USAGE);
    EXPECT_EQ(Run({"--out", "x.csv", "--data", "two"}).code, GK13_EXIT_USAGE);
    EXPECT_EQ(Run({"--out"}).code, GK13_EXIT_USAGE);
    ToolRun help = Run({"--help"});
    EXPECT_EQ(help.code, GK13_EXIT_CLEAN);
    EXPECT_NE(help.out.find("Exit status"), std::string::npos);
    // Number 42 parses, so this is not a usage error; the run fails because the store has no such
    // data set.
    ToolRun missing = Run({"--out", m_dir.File("a.csv"), "--data", "42"});
    EXPECT_EQ(missing.code, GK13_EXIT_FAILED);
    EXPECT_NE(missing.err.find("no data set number 42"), std::string::npos);
}

}  // namespace
