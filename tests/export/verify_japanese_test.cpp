// gk13-verify on a Japanese desk: every finding the damaged files, the mend
// and the comparison with the ledger provoke, and every summary line, is
// printed in Japanese, the values as they are.
#include <gtest/gtest.h>

#include "export/GkRowColumns.h"
#include "tests/export/verify_support.h"
#include "tools/common/Gk13Messages.h"
#include "tools/gk13-export/Gk13Export.h"
#include "tools/gk13-verify/Gk13Verify.h"

namespace {

TEST(VerifyJapaneseTest, DamagedFilesAndTheirMendsAreReportedInJapanese)
{
    ScratchDir dir;
    // Held for the whole test, since every run below must print in Japanese.
    Japanese japanese;
    // The damaged fixtures of the fixture test, with sound.csv among them, so the Japanese summary
    // of a file that passes is checked too.
    const char* const kFixtures[] = {
        "calc-default.csv", "calc-default.SSC", "calc-quoted.csv",      "calc-text.csv", "calc-text.SSC",
        "calc-utf8.csv",    "dates.csv",        "leading-zeros.csv",    "lf.csv",        "quotes.csv",
        "scientific.csv",   "several.csv",      "trailing-columns.csv", "utf8-bom.csv",  "sound.csv",
        "latin1.csv",       "crcrlf.csv",       "extra-field.csv",
    };
    for (const char* name : kFixtures) {
        const std::string file = VerifyFixture(name);
        ToolRun run = RunGk13Verify(dir, {file}, {file, "F"});
        EXPECT_LE(run.code, 1) << name << run.err;
        // The Japanese head of the problems summary line must be there whether the file passes or
        // not.
        EXPECT_NE(run.out.find(u8"問題："), std::string::npos) << name << ": " << run.out;
        ExpectNoEnglish(run.out, name);
        // Each fixture is also mended into the same mended.csv. Neither of the mend's streams may
        // hold English; its exit code is not checked.
        ToolRun mend = RunGk13Verify(dir, {file, "--mend", dir.File("mended.csv")}, {file, "F"});
        ExpectNoEnglish(mend.out, std::string(name) + " --mend");
        ExpectNoEnglish(mend.err, std::string(name) + " --mend");
    }
}

TEST(VerifyJapaneseTest, TheComparisonWithTheLedgerIsReportedInJapanese)
{
    ScratchDir dir;
    const std::string store = dir.File("demo.db"), file = dir.File("assets.csv");
    MakeStore(store);
    ASSERT_EQ(RunGk13Export(dir, store, {"--data", "1", "--out", file}).code, GK13_EXIT_CLEAN);
    std::vector<std::string> lines = SplitCrLf(ReadBytes(file));
    ASSERT_GT(lines.size(), 9u);
    // A row gone and another's acquisition cost changed.
    lines.erase(lines.begin() + 8);
    std::vector<std::string> fields = SplitCommas(lines[7]);
    fields.at(GK_COL_ACQ_COST) = "1";
    lines[7] = JoinCommas(fields);
    WriteBytes(file, JoinCrLf(lines));

    Japanese japanese;
    ToolRun run = RunGk13Verify(dir, {file, "--store", store, "--data", "1"}, {file, "F"});
    EXPECT_EQ(run.code, 1) << run.err;
    // Both the message for a ledger row missing from the file and the control-totals heading must
    // appear in Japanese.
    EXPECT_NE(run.out.find(u8"がファイルにありません"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(u8"検算用の合計"), std::string::npos) << run.out;
    ExpectNoEnglish(run.out, "ledger");
}

}  // namespace
