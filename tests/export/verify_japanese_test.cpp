// gk13-verify on a Japanese desk: every finding the damaged files, the mend
// and the comparison with the ledger provoke, and every summary line, is
// printed in Japanese, the values as they are.
#include <gtest/gtest.h>

#include <regex>

#include "export/GkRowColumns.h"
#include "tests/export/verify_support.h"
#include "tools/common/Gk13Messages.h"
#include "tools/gk13-export/Gk13Export.h"
#include "tools/gk13-verify/Gk13Verify.h"

namespace {

class Japanese {
public:
    Japanese() { Gk13SetLanguage(GK13_JAPANESE); }
    ~Japanese() { Gk13SetLanguage(GK13_ENGLISH); }
};

// The English left in a report: two words in a row outside the quoted values
// (the values are the file's own, the file's name is shown as F).
void ExpectNoEnglish(const std::string& report, const std::string& what)
{
    static const std::regex kQuoted("\"[^\"]*\"");
    static const std::regex kWords("[A-Za-z]{2,}[ ,:;]+[a-z]{2,}");
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        std::string line = report.substr(start, end == std::string::npos ? std::string::npos : end - start);
        EXPECT_FALSE(std::regex_search(std::regex_replace(line, kQuoted, "\"\""), kWords)) << what << ": " << line;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

TEST(VerifyJapaneseTest, DamagedFilesAndTheirMendsAreReportedInJapanese)
{
    ScratchDir dir;
    Japanese japanese;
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
        EXPECT_NE(run.out.find(u8"問題："), std::string::npos) << name << ": " << run.out;
        ExpectNoEnglish(run.out, name);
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
    EXPECT_NE(run.out.find(u8"がファイルにありません"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(u8"検算用の合計"), std::string::npos) << run.out;
    ExpectNoEnglish(run.out, "ledger");
}

}  // namespace
