// A spreadsheet's readings of a cell, and the mend with and without the
// ledger over them: a code or a text that a spreadsheet read as a number
// comes back exactly from its own ledger row, or the mend refuses naming it;
// never is a code written that differs from its row's.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "tests/export/tool_support.h"
#include "tests/export/verify_support.h"
#include "tools/gk13-verify/Gk13Readings.h"
#include "tools/gk13-verify/Gk13Verify.h"

namespace {

std::vector<std::string> LfSplit(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

struct ReadingCase {
    const char* saved;
    const char* original;
    bool reading;
};

const ReadingCase kReadings[] = {
    {"10", "0001E1", true},          // 1E1
    {"1E+01", "0001E1", true},       // an exponent form of it
    {"1.00E+01", "0001E1", true},    // …with the digits a default column shows
    {"10", "000010", true},          // zeros dropped
    {"100000", "0001E5", true},      // a six-digit reading: only the ledger can tell it
    {"1.00E+05", "0001E5", true},    //
    {"7.00E+01", "00007E01", true},  //
    {"70", "00007E01", true},        //
    {"1.20E+02", "00012E01", true},  // a lump-sum sub-item's code
    {"-12345", "12345-", true},      // a sign at the end
    {"1.23E+05", "123456", true},    // rounded to the digits shown
    {"1.24E+05", "123456", false},   // …not to others
    {"11", "0001E1", false},         // another number
    {"10", "00012E", false},         // an E without digits stays text
    {"0001E1", "0001E1", false},     // the text itself is no reading
    {"2", "=1+1", false},            // a formula's result cannot be told
    {"1.00E+01", "1E0001", true},    //
    {"12", "ABC012", false},         // letters: text
    {"0", "0000E802", true},         // zero times any power
    {"1E+99", "1E999", false},       // beyond a spreadsheet's numbers: text
};

TEST(SpreadsheetReadings, TellAReadingFromAnyOtherText)
{
    for (const ReadingCase& c : kReadings) {
        SCOPED_TRACE(std::string(c.saved) + " of " + c.original);
        EXPECT_EQ(Gk13IsReadingOf(c.saved, strlen(c.saved), c.original, strlen(c.original)), c.reading);
    }
}

TEST(SpreadsheetReadings, ChangesOnlyWhatItReadsAsAnotherText)
{
    const std::pair<const char*, bool> kTexts[] = {
        {"0012", true},  {"12345-", true}, {"1E5", true},   {"=A1", true},    {"+5", true},
        {"2024", false}, {"-3", false},    {"本社", false}, {"12-34", false}, {"=", false},
    };
    for (const auto& t : kTexts)
        EXPECT_EQ(Gk13SpreadsheetChanges(t.first, strlen(t.first)), t.second) << t.first;
}

// DEMO01 of the demo store with codes and texts a spreadsheet reads as
// numbers, and its export: the original every save is mended back to.
class MendReadingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_store = m_dir.File("demo.db");
        MakeStore(m_store);
        StoreSql(m_store, "UPDATE assets SET code = CASE asset_no WHEN 1 THEN '000010' WHEN 2 THEN '0001E1' "
                          "WHEN 3 THEN '000011' WHEN 5 THEN '0001E5' WHEN 6 THEN '00007E01' WHEN 7 THEN '1E0001' "
                          "ELSE code END WHERE data_id = 'DEMO01';"
                          "UPDATE assets SET name = '=1+1' WHERE data_id = 'DEMO01' AND asset_no = 2;"
                          "UPDATE assets SET memo = '12345-' WHERE data_id = 'DEMO01' AND asset_no = 3;");
        ToolRun run = RunGk13Export(m_dir, m_store, {"--data", "1", "--out", m_dir.File("assets.csv")});
        ASSERT_LE(run.code, 1) << run.out << run.err;  // 1: entries in the log, as DEMO01 has
        m_original = ReadBytes(m_dir.File("assets.csv"));
        m_lines = SplitCrLf(m_original);
    }

    // The export's file with cells replaced ({line index, column, text}), LF ends as a save has them.
    std::string Saved(std::initializer_list<std::tuple<int, int, const char*>> cells) const
    {
        std::vector<std::string> lines = m_lines;
        for (const auto& cell : cells) {
            std::vector<std::string> fields = SplitCommas(lines.at(std::get<0>(cell)));
            fields.at(std::get<1>(cell)) = std::get<2>(cell);
            lines[std::get<0>(cell)] = JoinCommas(fields);
        }
        std::string bytes;
        for (const std::string& line : lines)
            bytes += line.empty() ? std::string() : line + "\n";
        return bytes;
    }

    ToolRun Mend(const std::string& saved, bool ledger)
    {
        WriteBytes(m_dir.File("saved.csv"), saved);
        remove(m_dir.File("mended.csv").c_str());
        std::vector<std::string> args = {m_dir.File("saved.csv"), "--mend", m_dir.File("mended.csv")};
        if (ledger)
            args.insert(args.end(), {"--store", m_store, "--data", "1"});
        return RunGk13Verify(m_dir, args, {m_dir.File("saved.csv"), "f"});
    }

    ScratchDir m_dir;
    std::string m_store, m_original;
    std::vector<std::string> m_lines;
};

enum { ASSET1 = 7, ASSET2 = 8, ASSET3 = 9, ASSET5 = 13, ASSET6 = 14, ASSET7 = 15 };
const int kName = 9, kMemo = 141;

struct SavedCase {
    const char* name;
    std::initializer_list<std::tuple<int, int, const char*>> cells;
    const char* withLedger;     // null: restored exactly; else what the refusal's first line holds
    const char* withoutLedger;  // null: not tried (only the ledger can tell); else the refusal
};

const SavedCase kSaved[] = {
    {"three codes read as numbers (10, 10, 11)",
     {{ASSET1, 0, "10"}, {ASSET2, 0, "10"}, {ASSET3, 0, "11"}},
     nullptr,
     "asset code \"10\" lost its leading zeros"},
    {"an exponent form", {{ASSET2, 0, "1E+01"}}, nullptr, "asset code \"1E+01\" is a number a spreadsheet read"},
    {"a default column's exponent form",
     {{ASSET2, 0, "1.00E+01"}},
     nullptr,
     "asset code \"1.00E+01\" is a number a spreadsheet read"},
    {"a reading of six digits", {{ASSET5, 0, "100000"}}, nullptr, nullptr},
    {"1.00E+05", {{ASSET5, 0, "1.00E+05"}}, nullptr, "is a number a spreadsheet read"},
    {"7.00E+01", {{ASSET6, 0, "7.00E+01"}}, nullptr, "is a number a spreadsheet read"},
    {"70", {{ASSET6, 0, "70"}}, nullptr, "asset code \"70\" lost its leading zeros"},
    {"1E0001 as 1.00E+01", {{ASSET7, 0, "1.00E+01"}}, nullptr, "is a number a spreadsheet read"},
    {"a memo with its sign moved", {{ASSET3, kMemo, "-12345"}}, nullptr, nullptr},
    {"a name evaluated as a formula",
     {{ASSET2, kName, "2"}},
     "the text \"=1+1\" was read as a formula and saved as \"2\"; not restored",
     nullptr},
    {"a number's form that is no reading of its row's code",
     {{ASSET2, 0, "12"}},
     "asset code \"12\" is a number's form but no reading of its ledger row's code \"0001E1\"",
     "asset code \"12\" lost its leading zeros"},
    {"an amount in exponent form, even one that shows the ledger's value",
     {{ASSET1, 21, "4.8E+07"}},
     "number \"4.8E+07\" shown in exponent form: its digits may be lost",
     "shown in exponent form"},
};

TEST_F(MendReadingsTest, RestoresExactlyFromTheAlignedRowOrRefuses)
{
    ASSERT_NE(m_original.find("\r\n0001E1,"), std::string::npos) << "the codes were not set";
    for (const SavedCase& c : kSaved) {
        SCOPED_TRACE(c.name);
        const std::string saved = Saved(c.cells);
        ToolRun run = Mend(saved, true);
        if (c.withLedger == nullptr) {
            EXPECT_EQ(run.code, GK13_VERIFY_SOUND) << run.out << run.err;
            EXPECT_EQ(ReadBytes(m_dir.File("mended.csv")), m_original);
        } else {
            EXPECT_EQ(run.code, GK13_VERIFY_PROBLEMS) << run.out << run.err;
            EXPECT_NE(run.out.find(c.withLedger), std::string::npos) << run.out;
            EXPECT_FALSE(FileExists(m_dir.File("mended.csv")));
        }
        if (c.withoutLedger != nullptr) {
            run = Mend(saved, false);
            EXPECT_EQ(run.code, GK13_VERIFY_PROBLEMS) << run.out << run.err;
            EXPECT_NE(run.out.find(c.withoutLedger), std::string::npos) << run.out;
            EXPECT_FALSE(FileExists(m_dir.File("mended.csv")));
        }
    }
}

// Rows the user moved still find their own ledger rows: the alignment falls
// back from the position to the code, then to the columns a save leaves alone.
TEST_F(MendReadingsTest, AlignsRowsTheUserMoved)
{
    std::vector<std::string> lf = LfSplit(Saved({{ASSET2, 0, "10"}, {ASSET6, 0, "70"}}));
    std::swap(lf.at(ASSET2), lf.at(ASSET6));
    std::string moved;
    for (const std::string& line : lf)
        moved += line + "\n";
    ToolRun run = Mend(moved, true);
    ASSERT_EQ(run.code, GK13_VERIFY_SOUND) << run.out << run.err;
    std::vector<std::string> expected = m_lines;
    std::swap(expected.at(ASSET2), expected.at(ASSET6));
    EXPECT_EQ(ReadBytes(m_dir.File("mended.csv")), JoinCrLf(expected));
}

// The reconcile names a reading as the spreadsheet's and what the user
// changed as the user's, changes first.
TEST_F(MendReadingsTest, TheReconcileNamesTheChangeFirstAndTheReadingAsASaves)
{
    WriteBytes(m_dir.File("saved.csv"), Saved({{ASSET2, 0, "10"}, {ASSET5, 21, "1"}}));
    ToolRun run = RunGk13Verify(m_dir, {m_dir.File("saved.csv"), "--store", m_store, "--data", "1"},
                                {m_dir.File("saved.csv"), "f"});
    EXPECT_EQ(run.code, GK13_VERIFY_PROBLEMS);
    const std::vector<std::string> out = LfSplit(run.out);
    ASSERT_GE(out.size(), 3u) << run.out;
    EXPECT_EQ(out[0], u8"f:14:22 (取得価額): row 0001E5: 1 yen in the file, 12,000,000 yen in the ledger") << run.out;
    EXPECT_NE(run.out.find(u8"f:9:1 (資産コード): asset code 0001E1 was read as the number \"10\": its ledger row "
                           u8"restores it"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("not in the ledger"), std::string::npos) << run.out;
}

// On a Japanese desk every new finding and refusal is worded in Japanese.
TEST_F(MendReadingsTest, SaysItInJapanese)
{
    Japanese japanese;
    for (const SavedCase& c : kSaved) {
        SCOPED_TRACE(c.name);
        const std::string saved = Saved(c.cells);
        ExpectNoEnglish(Mend(saved, true).out, "--mend with the ledger");
        ExpectNoEnglish(Mend(saved, false).out, "--mend");
        ToolRun run = RunGk13Verify(m_dir, {m_dir.File("saved.csv"), "--store", m_store, "--data", "1"},
                                    {m_dir.File("saved.csv"), "F"});
        ExpectNoEnglish(run.out, "the reconcile");
    }
    ToolRun other = RunGk13Verify(m_dir, {m_dir.File("assets.csv"), "--store", m_store, "--data", "2"},
                                  {m_dir.File("assets.csv"), "F"});
    EXPECT_NE(other.out.find(u8"照合していません"), std::string::npos) << other.out;
    ExpectNoEnglish(other.out, "another company's file");
}

}  // namespace
