// What gk13-export writes, gk13-verify finds sound: both files of every demo
// data set the export takes, in every edition, and of a generated store. The
// one exception is the export's own: a file whose log names code errors has
// exactly those rows reported, and nothing else.
#include <gtest/gtest.h>

#include <regex>

#include "tests/export/verify_support.h"
#include "tools/gk13-export/Gk13Export.h"
#include "tools/gk13-verify/Gk13Verify.h"

namespace {

class VerifyExportTest : public ::testing::Test {
protected:
    ToolRun Export(const std::string& store, const std::string& dataNo, const std::string& edition)
    {
        // One folder for every data set in turn: each replaces the last one's files.
        return RunGk13Export(
            m_dir, store,
            {"--data", dataNo, "--edition", edition, "--out", m_dir.File("assets.csv"), "--replace-other-company"});
    }

    ScratchDir m_dir;
};

// The counts of the log's entries by kind, from the export's summary line
// ("log entries: 7 errors, 9 warnings | asset code too long 1, asset code not
// alphanumeric 1, ...").
long EntriesOf(const std::string& exportOut, const std::string& kind)
{
    std::smatch m;
    std::regex entry(" " + kind + " ([0-9]+)");
    return std::regex_search(exportOut, m, entry) ? std::stol(m[1]) : 0;
}

TEST_F(VerifyExportTest, EveryDemoDataSetInEveryEdition)
{
    const std::string store = m_dir.File("demo.db");
    MakeStore(store);
    for (const char* edition : {"Alder", "Birch", "Cedar"}) {
        SCOPED_TRACE(edition);
        ToolRun clean = Export(store, "1", edition);
        ASSERT_EQ(clean.code, GK13_EXIT_CLEAN) << clean.err;
        for (const char* file : {"assets.csv", "syurui.SSC"}) {
            ToolRun run = RunGk13Verify(m_dir, {m_dir.File(file)});
            EXPECT_EQ(run.code, GK13_VERIFY_SOUND) << run.out;
            EXPECT_NE(run.out.find("problems: none"), std::string::npos) << run.out;
        }

        ToolRun entries = Export(store, "2", edition);
        ASSERT_EQ(entries.code, GK13_EXIT_ENTRIES) << entries.err;
        EXPECT_EQ(RunGk13Verify(m_dir, {m_dir.File("syurui.SSC")}).code, GK13_VERIFY_SOUND);
        ToolRun run = RunGk13Verify(m_dir, {m_dir.File("assets.csv")});
        EXPECT_EQ(run.code, GK13_VERIFY_PROBLEMS);
        long codeErrors = 0;
        for (const char* kind : {"asset code not alphanumeric", "asset code taken", "row code not alphanumeric",
                                 "row code taken", "row code holds a taken code"})
            codeErrors += EntriesOf(entries.out, kind);
        EXPECT_EQ(codeErrors, 5);
        EXPECT_NE(run.out.find("problems: " + std::to_string(codeErrors) + " | asset code " +
                               std::to_string(codeErrors) + "\n"),
                  std::string::npos)
            << run.out;
        // Each row reported is one the log names, by its row code.
        std::regex reported(u8"\\(資産コード\\): [a-z -]*code \"([^\"]*)\"");
        long matched = 0;
        for (std::sregex_iterator it(run.out.begin(), run.out.end(), reported), end; it != end; ++it, ++matched)
            EXPECT_NE(entries.out.find(u8"｢" + (*it)[1].str() + u8"｣"), std::string::npos) << (*it)[1];
        EXPECT_EQ(matched, codeErrors);
    }
}

TEST_F(VerifyExportTest, AGeneratedStoreAndItsLedger)
{
    const std::string store = m_dir.File("generated.db");
    MakeStore(store, 3000);
    ToolRun exported = Export(store, "1", "Alder");
    ASSERT_EQ(exported.code, GK13_EXIT_CLEAN) << exported.err;
    EXPECT_EQ(RunGk13Verify(m_dir, {m_dir.File("syurui.SSC")}).code, GK13_VERIFY_SOUND);
    ToolRun run = RunGk13Verify(m_dir, {m_dir.File("assets.csv"), "--store", store, "--data", "1"});
    EXPECT_EQ(run.code, GK13_VERIFY_SOUND) << run.out << run.err;
    // The control totals agree (in whole yen, as the rows give them: the
    // export's own sums keep the fractions of yen), and so do the rows.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.out, m, std::regex("  acquisition cost +([0-9,]+ yen) +([0-9,]+ yen)\n")));
    EXPECT_EQ(m[1], m[2]);
    ASSERT_TRUE(std::regex_search(run.out, m, std::regex("  rows +([0-9]+) +([0-9]+)\n")));
    EXPECT_EQ(m[1], m[2]);
    EXPECT_NE(exported.out.find("rows written: " + m[1].str()), std::string::npos) << exported.out;
}

}  // namespace

namespace {

// A folder an unfinished export left is named as such, with where the earlier
// files are, until the next export into it settles it.
TEST_F(VerifyExportTest, AFolderAnUnfinishedExportLeftIsNamedUntilTheNextExport)
{
    const std::string store = m_dir.File("demo.db");
    MakeStore(store);
    ASSERT_EQ(Export(store, "1", "Alder").code, GK13_EXIT_CLEAN);
    LeaveUnfinishedInstall(m_dir.Path() + "/");
    ToolRun mixed = RunGk13Verify(m_dir, {m_dir.File("assets.csv")});
    EXPECT_EQ(mixed.code, GK13_VERIFY_PROBLEMS) << mixed.out;
    std::regex kept("the earlier syurui.SSC is kept as ~gk13x-[0-9a-f]{8}\\.old; export again");
    EXPECT_TRUE(std::regex_search(mixed.out, kept)) << mixed.out;

    ASSERT_EQ(Export(store, "1", "Alder").code, GK13_EXIT_CLEAN);
    ToolRun settled = RunGk13Verify(m_dir, {m_dir.File("assets.csv")});
    EXPECT_EQ(settled.code, GK13_VERIFY_SOUND) << settled.out;
}

}  // namespace
