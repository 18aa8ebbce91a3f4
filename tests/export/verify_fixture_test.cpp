// gk13-verify on files a spreadsheet has saved: the export's file of the demo
// company after each damage (tests/data/verify/README.md), each with the
// report it must give, line for line.
#include <gtest/gtest.h>

#include "tests/export/verify_support.h"
#include "tools/gk13-verify/Gk13Verify.h"

namespace {

// One fixture from tests/data/verify and the exit code gk13-verify must give for it. The report it
// must print sits beside it, under the same name with ".expected" appended.
struct FixtureCase {
    const char* file;
    int code;
};

// gtest uses PrintTo to show a parameter in failure messages. Printing just the file name keeps
// those messages short.
void PrintTo(const FixtureCase& c, std::ostream* os)
{
    *os << c.file;
}

class VerifyFixtureTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(VerifyFixtureTest, ReportsWhatTheSpreadsheetDid)
{
    const FixtureCase& c = GetParam();
    ScratchDir dir;
    const std::string path = VerifyFixture(c.file);
    // The last argument pairs the full path with the bare file name, and the reports name the file
    // by the second. The input test passes "f" in the same place and its reports begin "f:". So
    // the .expected files hold no scratch or source path and can be compared byte for byte.
    ToolRun run = RunGk13Verify(dir, {path}, {path, c.file});
    EXPECT_EQ(run.code, c.code) << run.err;
    // The whole of stdout is compared, so any change to the wording or order of report lines means
    // the matching .expected file must change with it.
    EXPECT_EQ(run.out, ReadBytes(VerifyFixture(std::string(c.file) + ".expected")));
    // A damaged file is reported on stdout. stderr must stay empty for every fixture, damaged or
    // not.
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, VerifyFixtureTest,
    ::testing::Values(
        FixtureCase{"sound.csv", GK13_VERIFY_SOUND}, FixtureCase{"leading-zeros.csv", GK13_VERIFY_PROBLEMS},
        FixtureCase{"dates.csv", GK13_VERIFY_PROBLEMS}, FixtureCase{"utf8-bom.csv", GK13_VERIFY_PROBLEMS},
        FixtureCase{"quotes.csv", GK13_VERIFY_PROBLEMS}, FixtureCase{"lf.csv", GK13_VERIFY_PROBLEMS},
        FixtureCase{"trailing-columns.csv", GK13_VERIFY_PROBLEMS}, FixtureCase{"scientific.csv", GK13_VERIFY_PROBLEMS},
        FixtureCase{"several.csv", GK13_VERIFY_PROBLEMS}, FixtureCase{"sound.SSC", GK13_VERIFY_SOUND},
        FixtureCase{"syurui.SSC", GK13_VERIFY_PROBLEMS}, FixtureCase{"calc-default.csv", GK13_VERIFY_PROBLEMS},
        FixtureCase{"calc-text.csv", GK13_VERIFY_PROBLEMS}, FixtureCase{"calc-quoted.csv", GK13_VERIFY_PROBLEMS},
        FixtureCase{"calc-utf8.csv", GK13_VERIFY_PROBLEMS}, FixtureCase{"calc-default.SSC", GK13_VERIFY_PROBLEMS},
        FixtureCase{"calc-text.SSC", GK13_VERIFY_PROBLEMS}, FixtureCase{"latin1.csv", GK13_VERIFY_PROBLEMS},
        FixtureCase{"crcrlf.csv", GK13_VERIFY_PROBLEMS}, FixtureCase{"extra-field.csv", GK13_VERIFY_PROBLEMS}),
    [](const ::testing::TestParamInfo<FixtureCase>& info) {
        // gtest takes only letters, digits and underscores in a test name, so "leading-zeros.csv"
        // becomes "leading_zeros_csv". The unsigned char cast keeps isalnum defined for bytes
        // above 127.
        std::string name = info.param.file;
        for (char& ch : name)
            ch = isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

}  // namespace
