// gk13-verify on files damaged one way each, starting from the export's own
// (tests/data/verify/sound.csv and sound.SSC): every kind of problem with
// its exact report line, what must pass (amounts of asterisks, harmless
// rewrites), files that are no such file at all, and its command line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "binding/SjisText.h"
#include "tests/export/verify_support.h"
#include "tools/gk13-verify/Gk13Verify.h"

namespace {

typedef std::vector<std::string> Lines;

// Replaces one field of one line. The column is 0-based, while reports give 1-based columns:
// column 9 here is reported as ":10". at() throws on a line or column out of range, so a case
// aimed at the wrong place fails rather than editing something else. The line is rejoined with
// JoinCommas, so a value holding a comma becomes two fields (the "x,20230229" case counts 144
// columns).
void Set(Lines& lines, size_t line, int column, const std::string& value)
{
    std::vector<std::string> fields = SplitCommas(lines.at(line));
    fields.at(static_cast<size_t>(column)) = value;
    lines[line] = JoinCommas(fields);
}

// A null report marks the one case Expect cannot check line for line; a later test runs it on its
// own. A null problems means the file must pass, with "problems: none" and the sound exit code.
struct InputCase {
    const char* what;
    const char* base;                         // the fixture edited: sound.csv or sound.SSC
    std::function<std::string(Lines&)> edit;  // answers the file's bytes
    const char* report;                       // the lines before the summary (UTF-8; "f" is the file)
    const char* problems;                     // the summary's problems line
};

// The first row of sound.csv, 000101, is line 8 (index 7); its sub-items
// 00010401 to 00010403 are lines 11 to 13.
const InputCase kRowCases[] = {
    {"a text wider than its column", "sound.csv",
     [](Lines& l) {
         // 34 ASCII characters, two bytes more than the 32 that column 10 holds.
         Set(l, 7, 9, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567");
         return JoinCrLf(l);
     },
     u8"f:8:10 (資産名称): text of 34 bytes, the column holds 32: \"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567\"\n",
     "problems: 1 | width 1"},
    {"a number beyond its field", "sound.csv",
     [](Lines& l) {
         // A well-formed whole number that is too large for column 16, so it is reported as not
         // fitting rather than as not a number.
         Set(l, 7, 15, "70000");
         return JoinCrLf(l);
     },
     u8"f:8:16 (耐用年数): does not fit the field: \"70000\"\n", "problems: 1 | number 1"},
    {"more decimals than the column has", "sound.csv",
     [](Lines& l) {
         // Three decimals, one more than the two that column 14 allows.
         Set(l, 7, 13, "1.005");
         return JoinCrLf(l);
     },
     u8"f:8:14 (数量): more than 2 decimals: \"1.005\"\n", "problems: 1 | number 1"},
    {"decimals in a whole number", "sound.csv",
     [](Lines& l) {
         // Column 61 takes whole numbers only, so any fraction is reported.
         Set(l, 7, 60, "100.5");
         return JoinCrLf(l);
     },
     u8"f:8:61 (償却実施率): not a whole number: \"100.5\"\n", "problems: 1 | number 1"},
    {"a number with a thousands separator in quotes", "sound.csv",
     [](Lines& l) {
         // The quotes become part of the field's bytes, which gives two findings. The report lists
         // the field first and the line's quotes finding after it, while the summary counts quotes
         // before number.
         Set(l, 7, 15, "\"5,0\"");
         return JoinCrLf(l);
     },
     u8"f:8:16 (耐用年数): not a number: \"5,0\"\n"
     u8"f:8: texts in quotes on 1 line, as a spreadsheet saves them; the first here\n",
     "problems: 2 | quotes 1, number 1"},
    {"a day that no calendar has", "sound.csv",
     [](Lines& l) {
         // 2023 is not a leap year, so 29 February does not exist, although the yyyymmdd form is
         // right.
         Set(l, 7, 12, "20230229");
         return JoinCrLf(l);
     },
     u8"f:8:13 (取得年月日): not a calendar date (yyyymmdd): \"20230229\"\n", "problems: 1 | date 1"},
    {"a method text of another program", "sound.csv",
     [](Lines& l) {
         // Readable text, but not one of the method texts the export writes.
         Set(l, 7, 4, "定額");
         return JoinCrLf(l);
     },
     u8"f:8:5 (償却方法): method text the export never writes: \"定額\"\n", "problems: 1 | method 1"},
    {"an asset kind of another program", "sound.csv",
     [](Lines& l) {
         Set(l, 7, 84, "申告");
         return JoinCrLf(l);
     },
     u8"f:8:85 (償却資産種類): asset-kind text the export never writes: \"申告\"\n", "problems: 1 | asset kind 1"},
    {"an amount with decimals", "sound.csv",
     [](Lines& l) {
         // Column 22 takes whole yen, so a fraction is refused even though the number is well
         // formed.
         Set(l, 7, 21, "48000000.5");
         return JoinCrLf(l);
     },
     u8"f:8:22 (取得価額): not an amount in whole yen: \"48000000.5\"\n", "problems: 1 | number 1"},
    {"an amount wider than its column", "sound.csv",
     [](Lines& l) {
         // 13 digits against the 12 characters of column 73.
         Set(l, 7, 72, "1234567890123");
         return JoinCrLf(l);
     },
     u8"f:8:73 (期末帳簿価額): more than the column's 12 characters: \"1234567890123\"\n", "problems: 1 | number 1"},
    {"a code repeated", "sound.csv",
     [](Lines& l) {
         Set(l, 8, 0, "000101");
         return JoinCrLf(l);
     },
     u8"f:9:1 (資産コード): asset code \"000101\" is repeated\n", "problems: 1 | asset code 1"},
    {"a sub-item code whose asset code is another row's", "sound.csv",
     [](Lines& l) {
         Set(l, 10, 0, "00010101");
         return JoinCrLf(l);
     },
     u8"f:11:1 (資産コード): sub-item code \"00010101\" repeats the asset code \"000101\"\n",
     "problems: 1 | asset code 1"},
    {"a code with a full-width digit", "sound.csv",
     [](Lines& l) {
         // Only the last digit is full width, and the whole code is refused for it.
         Set(l, 7, 0, "00010１");
         return JoinCrLf(l);
     },
     u8"f:8:1 (資産コード): asset code \"00010１\" is not half-width letters and digits\n",
     "problems: 1 | asset code 1"},
    {"a code too long", "sound.csv",
     [](Lines& l) {
         // Asset codes in the fixture have 6 characters and sub-item codes 8; a code of 7 matches
         // neither.
         Set(l, 7, 0, "0000101");
         return JoinCrLf(l);
     },
     u8"f:8:1 (資産コード): asset code \"0000101\" has 7 characters, not 6\n", "problems: 1 | asset code 1"},
    {"an empty code", "sound.csv",
     [](Lines& l) {
         // An empty code gets its own message, not a length message.
         Set(l, 7, 0, "");
         return JoinCrLf(l);
     },
     u8"f:8:1 (資産コード): asset code is empty\n", "problems: 1 | asset code 1"},
    {"a column too many (its fields are not judged)", "sound.csv",
     [](Lines& l) {
         // The comma makes 144 fields. When the count is wrong the row's fields are not judged, so
         // the impossible date after the comma is not reported.
         Set(l, 7, 12, "x,20230229");
         return JoinCrLf(l);
     },
     u8"f:8: 144 columns, expected 143\n", "problems: 1 | column count 1"},
    {"an empty line among the rows", "sound.csv",
     [](Lines& l) {
         l.insert(l.begin() + 8, "");
         return JoinCrLf(l);
     },
     u8"f:9: empty line, expected a row of 143 columns\n", "problems: 1 | column count 1"},
    {"a quote that is not closed", "sound.csv",
     [](Lines& l) {
         // The open quote takes the rest of the line into one field. Only 10 columns are counted,
         // so a quotes problem and a column-count problem are both reported.
         Set(l, 7, 9, "\"本社事務所");
         return JoinCrLf(l);
     },
     u8"f:8:10 (資産名称): a quote that is not closed\n"
     u8"f:8: 10 columns, expected 143\n",
     "problems: 2 | column count 1, quotes 1"},
    {"text after a closing quote", "sound.csv",
     [](Lines& l) {
         Set(l, 7, 9, "'本社'事務所");
         return JoinCrLf(l);
     },
     u8"f:8:10 (資産名称): text after a closing quote\n", "problems: 1 | quotes 1"},
    {"a byte that is not Shift-JIS", "sound.csv",
     [](Lines& l) {
         // The report gives the byte offset where the bytes stop being Shift-JIS, and no column.
         Set(l, 7, 9, "本社\xFF");
         return JoinCrLf(l);
     },
     u8"f:8: bytes that are not Shift-JIS, from byte 30\n", "problems: 1 | encoding 1"},
    {"a CR inside a row", "sound.csv",
     [](Lines& l) {
         Set(l, 7, 9, "本社\r事務所");
         return JoinCrLf(l);
     },
     u8"f:8: CR without LF inside the line\n", "problems: 1 | line ends 1"},
    {"a row the reader refuses for its length", "sound.csv",
     [](Lines& l) {
         Set(l, 7, 9, std::string(1000, 'A'));
         return JoinCrLf(l);
     },
     u8"f:8: line of 1279 bytes: the reader takes at most 1023; not checked\n", "problems: 1 | long line 1"},
    {"amounts of asterisks pass", "sound.csv",
     [](Lines& l) {
         // Asterisks filling an amount field pass: no report lines, and the file must verify as
         // sound.
         Set(l, 7, 21, "************");
         return JoinCrLf(l);
     },
     "", nullptr},
    {"the same values in another form than the layout's", "sound.csv",
     [](Lines& l) {
         // Each value is the fixture's own value written differently: "1" for "01", "050" for
         // "50", "100" for "100.00". The fields are set out of column order, but the report lists
         // them by column (3, 16, 62), and all three count as number problems.
         Set(l, 7, 2, "1");
         Set(l, 7, 61, "100");
         Set(l, 7, 15, "050");
         return JoinCrLf(l);
     },
     u8"f:8:3 (資産種類コード): asset-type code \"1\" lost its leading zeros: the layout writes \"01\"\n"
     u8"f:8:16 (耐用年数): number \"050\" in another form than the layout's: \"50\"\n"
     u8"f:8:62 (事業専用割合(分子)): number \"100\" in another form than the layout's: \"100.00\"\n",
     "problems: 3 | number 3"},
};

const InputCase kFileCases[] = {
    {"a header line of another version", "sound.csv",
     [](Lines& l) {
         // The whole line is quoted back, together with the line expected there.
         l[0] = "バージョン=16. 0. 0. 0(FILEVERSION=1.6)";
         return JoinCrLf(l);
     },
     u8"f:1: header line differs: \"バージョン=16. 0. 0. 0(FILEVERSION=1.6)\" "
     u8"(expected \"バージョン=17. 0. 0. 0(FILEVERSION=1.7)\")\n",
     "problems: 1 | header 1"},
    {"a period start rewritten as a date", "sound.csv",
     [](Lines& l) {
         // The date form replaces the number that the export writes after "事業年度開始日=".
         l[4] = "事業年度開始日=2024/4/1";
         return JoinCrLf(l);
     },
     u8"f:5: header line differs: \"事業年度開始日=2024/4/1\" (expected \"事業年度開始日=\" and a number)\n",
     "problems: 1 | header 1"},
    {"a client kind line padded with commas", "sound.csv",
     [](Lines& l) {
         // Trailing empty fields on a header line are reported once, as a spreadsheet save, and
         // not as a header difference.
         l[3] += ",,,";
         return JoinCrLf(l);
     },
     u8"f:4: the header lines were padded with empty fields, as a spreadsheet saves them\n",
     "problems: 1 | spreadsheet save 1"},
    {"the header block removed", "sound.csv",
     [](Lines& l) {
         l.erase(l.begin(), l.begin() + 6);
         return JoinCrLf(l);
     },
     u8"f:1: 0 header lines before the column-name line, expected 6\n", "problems: 1 | header 1"},
    {"the column-name line removed", "sound.csv",
     [](Lines& l) {
         l.erase(l.begin() + 6);
         return JoinCrLf(l);
     },
     u8"f:7: column-name line missing before the first row\n", "problems: 1 | header 1"},
    {"a column renamed", "sound.csv",
     [](Lines& l) {
         // Index 6 is the column-name line. Its column 22 normally reads the name the report shows
         // in brackets.
         Set(l, 6, 21, "取得原価");
         return JoinCrLf(l);
     },
     u8"f:7:22 (取得価額): column name \"取得原価\", expected \"取得価額\"\n", "problems: 1 | header 1"},
    {"the last line without its line end", "sound.csv",
     [](Lines&) {
         std::string b = ReadBytes(VerifyFixture("sound.csv"));
         return b.substr(0, b.size() - 2);
     },
     u8"f:24: the last line has no line end\n", "problems: 1 | line ends 1"},
    {"some lines ending in LF alone", "sound.csv",
     [](Lines& l) {
         std::string b;
         for (size_t i = 0; i < l.size(); ++i)
             b += l[i] + (i == 8 || i == 12 ? "\n" : "\r\n");
         return b;
     },
     u8"f:9: line ends are mixed: 2 lines end in LF alone, the first here\n", "problems: 1 | line ends 1"},
    {"some lines ending in CR CR LF", "sound.csv",
     [](Lines& l) {
         // As above with CR CR LF. The count and the first line are reported in the same way.
         std::string b;
         for (size_t i = 0; i < l.size(); ++i)
             b += l[i] + (i == 8 || i == 12 ? "\r\r\n" : "\r\n");
         return b;
     },
     u8"f:9: line ends are mixed: 2 lines end in CR CR LF, the first here\n", "problems: 1 | line ends 1"},
    {"an empty field too many on some rows only", "sound.csv",
     [](Lines& l) {
         l[7] += ",";
         l[12] += ",";
         return JoinCrLf(l);
     },
     u8"f:8: 144 columns, expected 143 on 2 of 17 rows, the last field empty: not on every row, so a cell may have "
     u8"been put in; the first here\n",
     "problems: 1 | column count 1"},
    {"a company name in UTF-8 with a character Shift-JIS does not have", "sound.csv",
     [](Lines& l) {
         std::string utf8;
         EXPECT_TRUE(SjisToUtf8(JoinCrLf(l), &utf8));
         const size_t at = utf8.find(u8"株式会社");
         return at == std::string::npos ? utf8 : utf8.replace(at, strlen(u8"株式会社"), u8"𠮷野");
     },
     u8"f:1: the text is UTF-8, not Shift-JIS: the file was saved as UTF-8\n"
     u8"f:3: a character Shift-JIS does not have: U+20BB7\n",
     "problems: 2 | encoding 2"},
    {"read as Latin-1 with a byte its reader could not read", "sound.csv",
     [](Lines&) {
         // latin1.csv is the Shift-JIS file read as Latin-1 and saved as UTF-8. One U+008F in the
         // first row becomes U+FFFD, the replacement character, and the search starts after
         // "\r\n000101" so that only that row is hit.
         std::string b = ReadBytes(VerifyFixture("latin1.csv"));
         const size_t at = b.find("\xC2\x8F", b.find("\r\n000101"));  // U+008F in the first row
         return at == std::string::npos ? b : b.replace(at, 2, u8"\uFFFD");
     },
     u8"f:1: byte-order mark (UTF-8) at the start of the file\n"
     u8"f:1: the Shift-JIS text was read as Latin-1 and saved as UTF-8: its Japanese shows as other characters\n"
     u8"f:8: read as Latin-1, but its characters give no Shift-JIS back\n",
     "problems: 3 | byte-order mark 1, encoding 2"},
    {"a header line removed from syurui.SSC", "sound.SSC",
     [](Lines& l) {
         l.erase(l.begin() + 1);
         return JoinCrLf(l);
     },
     nullptr, nullptr},
    {"an asset-type row short of a column", "sound.SSC",
     [](Lines& l) {
         l[17] = l[17].substr(0, l[17].rfind(','));
         return JoinCrLf(l);
     },
     u8"f:18: 15 columns, expected 16\n", "problems: 1 | column count 1"},
    {"an asset-type row with a number left empty", "sound.SSC",
     [](Lines& l) {
         // Column 7 of an asset-type row may not be empty: the reader needs a value there.
         Set(l, 17, 6, "");
         return JoinCrLf(l);
     },
     u8"f:18:7 (残存割合): empty: the reader requires a value\n", "problems: 1 | number 1"},
    {"an asset-type row with a word for a number", "sound.SSC",
     [](Lines& l) {
         Set(l, 17, 9, "zero");
         return JoinCrLf(l);
     },
     u8"f:18:10 (経費按分割合1分子): not a number: \"zero\"\n", "problems: 1 | number 1"},
    {"an asset-type name wider than its column", "sound.SSC",
     [](Lines& l) {
         // Eight Japanese characters take 16 bytes in Shift-JIS, at two bytes each, against the
         // column's 12.
         Set(l, 17, 1, "建物及び附属設備");
         return JoinCrLf(l);
     },
     u8"f:18:2 (資産種類名): text of 16 bytes, the column holds 12: \"建物及び附属設備\"\n", "problems: 1 | width 1"},
};

class VerifyInputTest : public ::testing::Test {
protected:
    // Reads the base fixture, applies the case's edit and writes the resulting bytes under name in
    // the scratch folder. Reports name the written file as "f". Each call writes over the file the
    // last call left.
    ToolRun Run(const InputCase& c, const std::string& name)
    {
        Lines lines = SplitCrLf(ReadBytes(VerifyFixture(c.base)));
        const std::string path = m_dir.File(name);
        WriteBytes(path, c.edit(lines));
        return RunGk13Verify(m_dir, {path}, {path, "f"});
    }

    // The expected stdout is the case's report lines, then the kind and rows-read line, then the
    // problems line, or "problems: none" when problems is null. The exit code follows problems in
    // the same way.
    void Expect(const InputCase& c, const char* kind, long rows)
    {
        ToolRun run =
            Run(c, std::string("case.") + (std::string(c.base).find(".SSC") != std::string::npos ? "SSC" : "csv"));
        std::string summary = "f: " + std::string(kind) + ", " + std::to_string(rows) + " rows read\n" +
                              (c.problems ? c.problems : "problems: none") + "\n";
        EXPECT_EQ(run.out, std::string(c.report) + summary) << c.what;
        EXPECT_EQ(run.code, c.problems ? GK13_VERIFY_PROBLEMS : GK13_VERIFY_SOUND) << c.what;
    }

    ScratchDir m_dir;
};

TEST_F(VerifyInputTest, EachProblemOfARow)
{
    // The inserted empty line counts among the rows read, so that one case expects 18.
    for (const InputCase& c : kRowCases)
        Expect(c, "asset data file", std::string(c.what) == "an empty line among the rows" ? 18 : 17);
}

TEST_F(VerifyInputTest, EachProblemOfTheLinesAndTheAssetTypeFile)
{
    for (const InputCase& c : kFileCases) {
        // Skips the one case with no report, the removed syurui.SSC header line, which the next
        // test checks.
        if (c.report == nullptr)
            continue;
        const bool types = std::string(c.base) == "sound.SSC";
        // sound.SSC has 11 asset-type rows and sound.csv 17 asset rows.
        Expect(c, types ? "asset-type file" : "asset data file", types ? 11 : 17);
    }
}

TEST_F(VerifyInputTest, AHeaderLineMissingFromSyuruiShiftsTheRest)
{
    // Every later header line is then compared with the one before it, and the
    // first row is taken for the last header line: each is named.
    const InputCase* removed = nullptr;
    // Keeps the last case whose report is null. Only the removed-header case has a null report.
    for (const InputCase& c : kFileCases)
        removed = c.report == nullptr ? &c : removed;
    ASSERT_NE(removed, nullptr);
    ToolRun run = Run(*removed, "syurui.SSC");
    EXPECT_EQ(run.code, GK13_VERIFY_PROBLEMS);
    EXPECT_NE(run.out.find(u8"f:2: header line differs: \";顧問先\\t\\t：[0004 法人関与先]\" "
                           u8"(expected \";減価償却 資産種類ファイル\")\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("f:17: header line differs: \"01,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("f: asset-type file, 10 rows read\n"), std::string::npos) << run.out;
}

// Files that are not such a file at all, or cannot be read: one line, not a
// complaint per row.
TEST_F(VerifyInputTest, FilesThatAreNoSuchFile)
{
    // Each file is refused as a whole. The test expects the entire stdout, ending in a single file
    // or byte-order-mark problem, and not one complaint per line.
    struct {
        const char* what;
        const char* name;
        std::string bytes;
        const char* out;
    } cases[] = {
        {"an empty file", "empty.csv", "",
         "f: the file is empty\nf: asset data file, 0 rows read\nproblems: 1 | file 1\n"},
        {"nothing but a byte-order mark", "mark.csv", "\xEF\xBB\xBF",
         "f:1: byte-order mark (UTF-8) at the start of the file\nf: the file is empty\n"
         "f: asset data file, 0 rows read\nproblems: 2 | file 1, byte-order mark 1\n"},
        {"a text of something else", "notes.csv", "Meeting notes\r\n\r\nbring the ledger\r\n",
         "f: not an asset data file: no header line, column-name line or row of 143 columns in its first 7 lines\n"
         "f: asset data file, 0 rows read\nproblems: 1 | file 1\n"},
        {"another program's table", "table.csv",
         "id,name,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r\r\n1,x,,,,,,,,,,,,,,,,,,\r\n2,y,,,,,,,,,,,,,,,,,,\r\n",
         "f: not an asset data file: no header line, column-name line or row of 143 columns in its first 7 lines\n"
         "f: asset data file, 0 rows read\nproblems: 1 | file 1\n"},
        {"something else named syurui.SSC", "syurui.SSC", "[Section]\r\nkey=value\r\n",
         "f: not an asset-type file: none of the 17 header lines of syurui.SSC\n"
         "f: asset-type file, 0 rows read\nproblems: 1 | file 1\n"},
        {"UTF-16 text", "wide.csv", std::string("\xFF\xFE;\0a\0", 6),
         "f:1: byte-order mark of UTF-16: the file is not Shift-JIS text; not checked further\n"
         "f: asset data file, 0 rows read\nproblems: 1 | byte-order mark 1\n"},
    };
    // The files exist and are read, so the exit code is the problems code, not the unreadable one.
    for (const auto& c : cases) {
        const std::string path = m_dir.File(c.name);
        WriteBytes(path, c.bytes);
        ToolRun run = RunGk13Verify(m_dir, {path}, {path, "f"});
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.code, GK13_VERIFY_PROBLEMS) << c.what;
    }

    // A binary file: said once, at the first NUL, and nothing after it.
    Lines lines = SplitCrLf(ReadBytes(VerifyFixture("sound.csv")));
    lines[9] += std::string("\0\x01", 2);
    Set(lines, 12, 0, "1");  // a problem after the NUL: not reported
    const std::string binary = m_dir.File("binary.csv");
    WriteBytes(binary, JoinCrLf(lines));
    ToolRun run = RunGk13Verify(m_dir, {binary}, {binary, "f"});
    EXPECT_EQ(run.out, "f:10: NUL bytes: a binary file, not text; not checked further\n"
                       "f: asset data file, 2 rows read\nproblems: 1 | binary 1\n");

    // A path that does not exist and a folder give no report on stdout: the unreadable exit code,
    // with the reason on stderr.
    const std::string missing = m_dir.File("missing.csv");
    ToolRun none = RunGk13Verify(m_dir, {missing});
    EXPECT_EQ(none.code, GK13_VERIFY_UNREADABLE);
    EXPECT_NE(none.err.find(": no such file"), std::string::npos) << none.err;
    ToolRun folder = RunGk13Verify(m_dir, {m_dir.Path()});
    EXPECT_EQ(folder.code, GK13_VERIFY_UNREADABLE);
    EXPECT_NE(folder.err.find("is a folder or a device, not a file"), std::string::npos) << folder.err;
}

TEST_F(VerifyInputTest, TheKindIsToldByTheContentBeforeTheName)
{
    // The contents are swapped against the names: types.csv holds the asset-type file and
    // syurui.SSC the asset data. Each is still read as what its content is.
    const std::string types = m_dir.File("types.csv"), assets = m_dir.File("syurui.SSC");
    WriteBytes(types, ReadBytes(VerifyFixture("sound.SSC")));
    WriteBytes(assets, ReadBytes(VerifyFixture("sound.csv")));
    ToolRun a = RunGk13Verify(m_dir, {types}, {types, "f"});
    EXPECT_EQ(a.out, "f: asset-type file, 11 rows read\nproblems: none\n");
    ToolRun b = RunGk13Verify(m_dir, {assets}, {assets, "f"});
    EXPECT_EQ(b.out, "f: asset data file, 17 rows read\nproblems: none\n");
}

TEST_F(VerifyInputTest, CommandLine)
{
    const std::string sound = VerifyFixture("sound.csv");
    // Each of these command lines is refused as usage: no file, an unknown option, a --data that
    // is not a number, an unknown edition, --store with no value, and two files.
    EXPECT_EQ(RunGk13Verify(m_dir, {}).code, GK13_VERIFY_USAGE);
    EXPECT_EQ(RunGk13Verify(m_dir, {sound, "--strict"}).code, GK13_VERIFY_USAGE);
    EXPECT_EQ(RunGk13Verify(m_dir, {sound, "--data", "two"}).code, GK13_VERIFY_USAGE);
    EXPECT_EQ(RunGk13Verify(m_dir, {sound, "--edition", "Oak"}).code, GK13_VERIFY_USAGE);
    EXPECT_EQ(RunGk13Verify(m_dir, {sound, "--store"}).code, GK13_VERIFY_USAGE);
    EXPECT_EQ(RunGk13Verify(m_dir, {sound, sound}).code, GK13_VERIFY_USAGE);
    ToolRun help = RunGk13Verify(m_dir, {"--help"});
    // --help exits with the sound code and prints a section on exit statuses.
    EXPECT_EQ(help.code, GK13_VERIFY_SOUND);
    EXPECT_NE(help.out.find("Exit status"), std::string::npos);
}

}  // namespace
