// gk13-verify --mend: the files a spreadsheet saved (the Calc-made fixtures
// and the hand-made ones of tests/data/verify) come back as the export wrote
// them and pass the check; what cannot be restored without guessing is listed
// and nothing is written; bad inputs and targets write nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#endif

#include "binding/SjisText.h"
#include "tests/export/tool_support.h"
#include "tests/export/verify_support.h"
#include "tools/gk13-verify/Gk13Verify.h"

namespace {

namespace fs = std::filesystem;

struct MendCase {
    const char* file;
    bool ledger;  // asset codes lost their zeros: restored from the demo store's DEMO01
    const char* original;
};

void PrintTo(const MendCase& c, std::ostream* os)
{
    *os << c.file;
}

class VerifyMendTest : public ::testing::TestWithParam<MendCase> {};

TEST_P(VerifyMendTest, GivesTheExportsFileBack)
{
    const MendCase& c = GetParam();
    ScratchDir dir;
    // The fixture is the input, and the mended copy goes to a fresh path in the scratch folder.
    std::vector<std::string> args = {VerifyFixture(c.file), "--mend", dir.File("mended")};
    // Ledger cases add the demo store, made fresh in the scratch folder, with data set number 1,
    // so the mend can restore the asset codes from the ledger.
    if (c.ledger) {
        const std::string store = dir.File("demo.db");
        MakeStore(store);
        args.insert(args.end(), {"--store", store, "--data", "1"});
    }
    // The first run mends. Its exit code must be GK13_VERIFY_SOUND, and the output and error text
    // are printed if it is not.
    ToolRun run = RunGk13Verify(dir, args);
    ASSERT_EQ(run.code, GK13_VERIFY_SOUND) << run.out << run.err;
    // The whole file is compared as bytes, so the encoding, the line ends and every field must
    // come back exactly as the export wrote them.
    EXPECT_EQ(ReadBytes(dir.File("mended")), ReadBytes(VerifyFixture(c.original)));
    // The second run has no --mend: the mended copy must also pass the plain check, not only match
    // the fixture.
    ToolRun check = RunGk13Verify(dir, {dir.File("mended")});
    EXPECT_EQ(check.code, GK13_VERIFY_SOUND) << check.out;
}

// sound.csv and sound.SSC mend to themselves, so these cases show that the export's own file
// passes through byte for byte.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, VerifyMendTest,
    ::testing::Values(MendCase{"calc-text.csv", false, "sound.csv"}, MendCase{"calc-utf8.csv", false, "sound.csv"},
                      MendCase{"calc-default.csv", true, "sound.csv"}, MendCase{"calc-quoted.csv", true, "sound.csv"},
                      MendCase{"calc-text.SSC", false, "sound.SSC"}, MendCase{"calc-default.SSC", false, "sound.SSC"},
                      MendCase{"several.csv", true, "sound.csv"}, MendCase{"trailing-columns.csv", false, "sound.csv"},
                      MendCase{"utf8-bom.csv", false, "sound.csv"}, MendCase{"syurui.SSC", false, "sound.SSC"},
                      MendCase{"sound.csv", false, "sound.csv"}, MendCase{"latin1.csv", false, "sound.csv"},
                      MendCase{"crcrlf.csv", false, "sound.csv"}, MendCase{"extra-field.csv", false, "sound.csv"}),
    [](const ::testing::TestParamInfo<MendCase>& info) {
        // Test names may hold only letters, digits and underscores, so every other character is
        // replaced; "calc-text.csv" becomes "calc_text_csv".
        std::string name = info.param.file;
        // The cast to unsigned char keeps isalnum defined for bytes above 127.
        for (char& ch : name)
            ch = isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// The lines of a fixture saved with LF line ends (the Calc ones).
std::vector<std::string> LfLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    // For bytes that end with LF, as the fixtures do, each LF closes one line and no empty line is
    // added at the end; "a\nb\n" gives {"a", "b"}.
    for (size_t start = 0; start < bytes.size();) {
        size_t at = bytes.find('\n', start);
        lines.push_back(bytes.substr(start, at - start));
        // The next line starts just past the LF that was found.
        start = at + 1;
    }
    return lines;
}

std::string JoinLf(const std::vector<std::string>& lines)
{
    // The last line gets an LF too, so JoinLf(LfLines(x)) gives back any x that ends with LF.
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\n";
    return bytes;
}

// A user's edit must survive the mend: one amount is changed in a Calc save, everything else is
// restored to the export's bytes, and the new amount stays.
TEST(VerifyMend, KeepsWhatTheUserChanged)
{
    ScratchDir dir;
    std::vector<std::string> saved = LfLines(ReadBytes(VerifyFixture("calc-text.csv")));
    // Line index 7 is the file's eighth line; SplitCommas gives its fields, and field 21 is the
    // amount.
    std::vector<std::string> fields = SplitCommas(saved.at(7));
    // The assertion stops the test if the fixture ever holds another value there, rather than
    // changing a field it was not meant to change.
    ASSERT_EQ(fields.at(21), "48000000");
    fields[21] = "47500000";
    saved[7] = JoinCommas(fields);
    WriteBytes(dir.File("saved.csv"), JoinLf(saved));

    ToolRun run = RunGk13Verify(dir, {dir.File("saved.csv"), "--mend", dir.File("mended.csv")});
    ASSERT_EQ(run.code, GK13_VERIFY_SOUND) << run.out << run.err;
    // The expected file is the export's own CRLF file with only line index 7 replaced. The mend
    // must turn the LF save back into CRLF lines but keep 47500000.
    std::vector<std::string> expected = SplitCrLf(ReadBytes(VerifyFixture("sound.csv")));
    expected[7] = JoinCommas(fields);
    EXPECT_EQ(ReadBytes(dir.File("mended.csv")), JoinCrLf(expected));
}

struct RefusalCase {
    const char* name;
    // The function may edit the lines in place and returns the whole bytes to write as file "f".
    std::function<std::string(std::vector<std::string>&)> damage;  // the Calc default save's lines
    // When true, the run gets --store and --data with dataNo as the data set number.
    bool ledger;
    const char* dataNo;
    const char* firstReport;  // the first line printed, after "f:"
};

// Each case is built on the Calc default save, which needs the ledger to restore its codes. Each
// must be refused with a precise first report.
const RefusalCase kRefusals[] = {
    {"codes without their zeros and no ledger", [](std::vector<std::string>& l) { return JoinLf(l); }, false, "1",
     u8"8:1 (資産コード): asset code \"101\" lost its leading zeros: give the ledger (--store, --data) to restore it"},
    {"another company's data set", [](std::vector<std::string>& l) { return JoinLf(l); }, true, "2",
     u8" the file is the export of company \"株式会社サンプル商事\"; data set DEMO02 (no. 2) is of company "
     u8"\"有限会社エラー検証\": not compared"},
    {"a date with a two-digit year",
     [](std::vector<std::string>& l) {
         std::vector<std::string> f = SplitCommas(l.at(8));
         f.at(12) = "06/01/05";
         l[8] = JoinCommas(f);
         return JoinLf(l);
     },
     true, "1",
     u8"9:13 (取得年月日): date \"06/01/05\" has a two-digit year: its century cannot be told; not restored"},
    {"an amount in exponent form",
     [](std::vector<std::string>& l) {
         // Index 7 and field 21 give the report's "8:22", the same amount column that
         // KeepsWhatTheUserChanged edits.
         std::vector<std::string> f = SplitCommas(l.at(7));
         f.at(21) = "4.8E+07";
         l[7] = JoinCommas(f);
         return JoinLf(l);
     },
     true, "1", u8"8:22 (取得価額): number \"4.8E+07\" shown in exponent form: its digits may be lost; not restored"},
    {"a file of another kind", [](std::vector<std::string>&) { return std::string("id,name\n1,x\n"); }, false, "1",
     u8"1: \"id,name\" is not the header line the export writes here: not an asset data file"},
    {"half a file", [](std::vector<std::string>& l) { return l[0] + "\n" + l[1] + "\n"; }, false, "1",
     " the file ends before its rows: not a whole file of the export"},
};

// Every refusal must end with GK13_VERIFY_PROBLEMS, name its first problem, say that nothing was
// written, leave an existing target as it was and leave no "~gk13" file behind.
TEST(VerifyMend, RefusesWhatItWouldHaveToGuessAndWritesNothing)
{
    const std::string calc = ReadBytes(VerifyFixture("calc-default.csv"));
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        // The lines are taken anew for each case, because damage may change them in place.
        std::vector<std::string> lines = LfLines(calc);
        const std::string file = dir.File("f");
        WriteBytes(file, c.damage(lines));
        // A target that already exists shows that a refusal does not overwrite it.
        WriteBytes(dir.File("out.csv"), "earlier");
        std::vector<std::string> args = {file, "--mend", dir.File("out.csv")};
        if (c.ledger) {
            MakeStore(dir.File("demo.db"));
            args.insert(args.end(), {"--store", dir.File("demo.db"), "--data", c.dataNo});
        }
        // The third argument pairs the scratch path with "f"; the expected lines begin with "f:",
        // where the file's path is shown as "f".
        ToolRun run = RunGk13Verify(dir, args, {file, "f"});
        EXPECT_EQ(run.code, GK13_VERIFY_PROBLEMS) << run.err;
        // Only the text before the first LF is compared with the expected first report.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), std::string("f:") + c.firstReport) << run.out;
        EXPECT_NE(run.out.find("not mended, nothing written"), std::string::npos) << run.out;
        EXPECT_EQ(ReadBytes(dir.File("out.csv")), "earlier");
        // Names holding "~gk13" are the names the tool keeps for its lock and temporary files.
        // None may remain after a refusal.
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            EXPECT_EQ(entry.path().filename().string().find("~gk13"), std::string::npos) << entry.path();
    }
}

// The export's file in UTF-8, or the Latin-1 fixture, with some lines changed.
std::string Utf8Sound()
{
    std::string utf8;
    // A failed conversion from Shift-JIS fails the test, but the function still returns whatever
    // text it got.
    EXPECT_TRUE(SjisToUtf8(ReadBytes(VerifyFixture("sound.csv")), &utf8));
    return utf8;
}

std::string Replaced(std::string bytes, const std::string& from, const std::string& to)
{
    // Only the first occurrence is replaced.
    const size_t at = bytes.find(from);
    // A missing text fails the test; the bytes are then returned unchanged, so the case still
    // runs.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
}

std::string EachLine(const std::string& bytes, const std::function<void(size_t, std::string&)>& edit)
{
    // Lines are split and joined at CRLF, as the export writes them. Index i is line i + 1 of the
    // file, as the reports number it.
    std::vector<std::string> lines = SplitCrLf(bytes);
    for (size_t i = 0; i < lines.size(); ++i)
        edit(i, lines[i]);
    return JoinCrLf(lines);
}

struct UnreadCase {
    const char* name;
    std::function<std::string()> bytes;
    const char* out;  // all that is printed ("f" is the file)
};

// Lines whose text cannot be had, each named by its number while the lines
// after it keep their places; a field too many that cannot be told from a
// save's doing. The mend refuses and writes nothing.
const UnreadCase kUnread[] = {
    {"two header lines with a byte that is not Shift-JIS",
     [] {
         return EachLine(ReadBytes(VerifyFixture("sound.csv")), [](size_t i, std::string& l) {
             if (i == 1 || i == 2)
                 l += "\x81 ";
         });
     },
     "f:2: bytes that are not Shift-JIS: not mended\n"
     "f:3: bytes that are not Shift-JIS: not mended\n"
     "f: asset data file, 17 rows read: not mended, nothing written (2 lines cannot be restored)\n"},
    {"one such header line: the lines after it keep their places",
     [] {
         return EachLine(ReadBytes(VerifyFixture("sound.csv")), [](size_t i, std::string& l) {
             if (i == 3)
                 l += "\xFF";
         });
     },
     "f:4: bytes that are not Shift-JIS: not mended\n"
     "f: asset data file, 17 rows read: not mended, nothing written (1 line cannot be restored)\n"},
    {"a first line that cannot be read: every other such line is named, nothing else",
     [] {
         return EachLine(ReadBytes(VerifyFixture("sound.csv")), [](size_t i, std::string& l) {
             if (i == 0 || i == 9)
                 l += "\x80";
             if (i == 4)
                 l = "not the header line";
         });
     },
     "f:1: bytes that are not Shift-JIS: not mended\n"
     "f:10: bytes that are not Shift-JIS: not mended\n"
     "f: asset data file, 17 rows read: not mended, nothing written (2 lines cannot be restored)\n"},
    {"a company name in UTF-8 with a character Shift-JIS does not have",
     [] { return Replaced(Utf8Sound(), u8"株式会社サンプル", u8"𠮷野"); },
     "f:3: UTF-8 text with a character Shift-JIS does not have (U+20BB7): not mended\n"
     "f: asset data file, 17 rows read: not mended, nothing written (1 line cannot be restored)\n"},
    {"an emoji in the company name and in a row",
     [] { return Replaced(Replaced(Utf8Sound(), u8"サンプル", u8"\U0001F600"), u8"本社", u8"本\U0001F3E2"); },
     "f:3: UTF-8 text with a character Shift-JIS does not have (U+1F600): not mended\n"
     "f:8: UTF-8 text with a character Shift-JIS does not have (U+1F3E2): not mended\n"
     "f: asset data file, 17 rows read: not mended, nothing written (2 lines cannot be restored)\n"},
    {"read as Latin-1 with a byte its reader could not read",
     [] {
         return EachLine(ReadBytes(VerifyFixture("latin1.csv")), [](size_t i, std::string& l) {
             if (i == 7)
                 l = Replaced(l, "\xC2\x8F", u8"\uFFFD");  // U+008F in UTF-8
         });
     },
     "f:8: Shift-JIS read as Latin-1 and saved as UTF-8, with characters that give no Shift-JIS back: not "
     "mended\n"
     "f: asset data file, 17 rows read: not mended, nothing written (1 line cannot be restored)\n"},
    {"an empty field too many on some rows only",
     [] {
         // A trailing comma is added to rows 8 and 13 only, 2 of the 17 rows. It is reported once,
         // at the first of them, and counts as 1 line.
         return EachLine(ReadBytes(VerifyFixture("sound.csv")), [](size_t i, std::string& l) {
             if (i == 7 || i == 12)
                 l += ",";
         });
     },
     "f:8: an empty field too many at the end of 2 of 17 rows, not of every row: its columns may have moved; not "
     "mended\n"
     "f: asset data file, 17 rows read: not mended, nothing written (1 line cannot be restored)\n"},
    {"a CR inside a row, which would stay in the copy",
     [] {
         return EachLine(ReadBytes(VerifyFixture("sound.csv")), [](size_t i, std::string& l) {
             if (i == 8)
                 l = Replaced(l, "000102,", "000102\r,");
         });
     },
     "f:9: CR without LF inside the line: not mended\n"
     "f: asset data file, 17 rows read: not mended, nothing written (1 line cannot be restored)\n"},
    {"quoted texts that the copy without quotes would read otherwise",
     [] {
         return EachLine(ReadBytes(VerifyFixture("sound.csv")), [](size_t i, std::string& l) {
             if (i == 7)
                 l = Replaced(l, "本社事務所", "\"本社,事務所\"");
             if (i == 8)
                 l = Replaced(l, "000102,", "000102,\"'1\"");
         });
     },
     u8"f:8:10 (資産名称): a comma inside quotes, which no field of the export holds: not mended\n"
     u8"f:9:2 (分割コード): a text that opens with a quote, which the reader would take for quotes: not mended\n"
     "f: asset data file, 17 rows read: not mended, nothing written (2 lines cannot be restored)\n"},
    {"a field too many that is not empty",
     [] {
         return EachLine(ReadBytes(VerifyFixture("sound.csv")), [](size_t i, std::string& l) {
             // One more field that is not empty gives 144 columns where 143 are expected.
             if (i == 7)
                 l += ",x";
         });
     },
     "f:8: 144 columns, expected 143: not mended\n"
     "f: asset data file, 17 rows read: not mended, nothing written (1 line cannot be restored)\n"},
};

// Here the whole output is compared, and no target exists beforehand, so a refusal must not even
// create out.csv.
TEST(VerifyMend, NamesEachLineItCannotReadAndWritesNothing)
{
    for (const UnreadCase& c : kUnread) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string file = dir.File("f");
        WriteBytes(file, c.bytes());
        ToolRun run = RunGk13Verify(dir, {file, "--mend", dir.File("out.csv")}, {file, "f"});
        EXPECT_EQ(run.code, GK13_VERIFY_PROBLEMS) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_FALSE(fs::exists(dir.File("out.csv")));
    }
}

TEST(VerifyMend, BadTargetsAndStoresWriteNothing)
{
    ScratchDir dir;
    const std::string file = dir.File("saved.csv");
    const std::string saved = ReadBytes(VerifyFixture("calc-text.csv"));
    WriteBytes(file, saved);
    fs::create_directory(dir.File("folder"));
    // Bytes of 4096 'x' characters are not a store the tool can open. The report must name bad.db.
    WriteBytes(dir.File("bad.db"), std::string(4096, 'x'));
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;  // part of what is said on the error stream
    } cases[] = {
        {{file, "--mend", file}, GK13_VERIFY_USAGE, "names the file itself"},
        {{file, "--mend", dir.Path() + "/./saved.csv"}, GK13_VERIFY_USAGE, "names the file itself"},
        {{file, "--mend", (fs::path(dir.File("missing")) / "out.csv").string()},
         GK13_VERIFY_UNREADABLE,
         "no file can be created in its folder"},
        {{file, "--mend", dir.File("folder")}, GK13_VERIFY_UNREADABLE, "is a folder, a device or a link"},
        {{file, "--mend", dir.File("out.csv"), "--store", dir.File("bad.db"), "--data", "1"},
         GK13_VERIFY_UNREADABLE,
         "bad.db"},
    };
    for (const Case& c : cases) {
        // args[2] is the target of each case and labels it in failures.
        SCOPED_TRACE(c.args[2]);
        ToolRun run = RunGk13Verify(dir, c.args);
        EXPECT_EQ(run.code, c.code) << run.out;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // After every case, the input is unchanged and out.csv was never created, even in the store
    // case with a good target. The bad store is found before anything is written.
    EXPECT_EQ(ReadBytes(file), saved);
    EXPECT_FALSE(fs::exists(dir.File("out.csv")));
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find("~gk13"), std::string::npos) << entry.path();
}

// Whatever an export may not write over, the mend may not either: the
// ledger store (named by --store, or the one the tools open by default) and
// the files it keeps beside it, devices, folders, links and the staging's
// names. Each is refused before the ledger is opened, and nothing changes.
TEST(VerifyMend, TargetsTheExportMayNotWriteAreRefused)
{
    ScratchDir dir;  // the tool's output goes here, the files in "ledger"
    const fs::path folder = fs::path(dir.Path()) / "ledger";
    fs::create_directory(folder);
    auto in = [&folder](const char* name) { return (folder / name).string(); };
    const std::string file = in("saved.csv");
    WriteBytes(file, ReadBytes(VerifyFixture("calc-text.csv")));
    const std::string store = in("s.db");
    MakeStore(store);
    // The companion exists with content of its own. It is refused as the store's file because of
    // its name beside the store, not because of what it holds.
    WriteBytes(store + "-wal", "the store's own");  // an existing companion: judged by identity
    fs::create_directory(in("folder"));
#ifndef _WIN32
    WriteBytes(in("other.csv"), "another file");
    fs::create_symlink(in("other.csv"), in("to-file.csv"));
    fs::create_symlink(store, in("to-store.db"));
#endif
    // NUL and con.csv are device names on Windows. They are expected to be refused on every
    // platform, while the links and /dev/null are tried only where links can be made.
    const struct {
        std::string target;
        int code;
        std::string says;
    } cases[] = {
        {store, GK13_VERIFY_USAGE, "is the ledger store " + store + " itself"},
        {(folder / "." / "s.db").string(), GK13_VERIFY_USAGE, "is the ledger store"},
        {store + "-journal", GK13_VERIFY_USAGE, "is a file the ledger store keeps beside it (" + store + "-journal)"},
        {store + "-wal", GK13_VERIFY_USAGE, "is a file the ledger store keeps beside it (" + store + "-wal)"},
        {in("~gk13.lock"), GK13_VERIFY_USAGE, "keeps for its lock or temporary files"},
        {in("~gk13m-0123abcd.tmp"), GK13_VERIFY_USAGE, "keeps for its lock or temporary files"},
        {in("folder"), GK13_VERIFY_UNREADABLE, "is a folder, a device or a link"},
        {in("NUL"), GK13_VERIFY_UNREADABLE, "is a folder, a device or a link"},
        {in("con.csv"), GK13_VERIFY_UNREADABLE, "is a folder, a device or a link"},
#ifndef _WIN32
        {"/dev/null", GK13_VERIFY_UNREADABLE, "is a folder, a device or a link"},
        {in("to-file.csv"), GK13_VERIFY_UNREADABLE, "is a folder, a device or a link"},
        {in("to-store.db"), GK13_VERIFY_UNREADABLE, "is a folder, a device or a link"},
#endif
        {file, GK13_VERIFY_USAGE, "names the file itself"},
    };
    // A snapshot of the ledger folder taken before the runs must equal the one taken after them,
    // so no refused run may change any file there.
    const auto before = Snapshot(folder.string());
    for (const auto& c : cases) {
        // Each target is tried twice: once with --store, and once with the store given only by
        // PELK_LEDGER_STORE. Both the named store and the default store are protected.
        for (bool named : {true, false}) {
            SCOPED_TRACE(c.target + (named ? " with --store" : " with the default store"));
            // The variable is given nullptr when --store names the store, and the store's path
            // otherwise.
            EnvVar defaultStore("PELK_LEDGER_STORE", named ? nullptr : store.c_str());
            std::vector<std::string> args = {file, "--mend", c.target};
            if (named)
                args.insert(args.end(), {"--store", store, "--data", "1"});
            ToolRun run = RunGk13Verify(dir, args);
            EXPECT_EQ(run.code, c.code) << run.out;
            EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
            // Nothing is printed on the output stream, because the target is refused before any
            // checking starts.
            EXPECT_EQ(run.out, "");
        }
    }
    EXPECT_EQ(Snapshot(folder.string()), before);
}

#ifndef _WIN32

// The real program, interrupted while it writes the copy of a large file:
// the copy goes, the file it would have replaced stays, and it says so.
TEST(VerifyMend, AnInterruptRemovesTheCopyAndSaysSo)
{
    ScratchDir dir;
    const std::string store = dir.File("g.db");
    // The large store makes the copy take long enough to interrupt.
    MakeStore(store, 40000);
    const std::string file = dir.File("saved.csv");
    ToolRun exported = RunGk13Export(dir, store, {"--out", file});
    ASSERT_EQ(exported.code, 0) << exported.err;
    const std::string target = dir.File("mended.csv");
    // The target already holds an earlier mended copy that the interrupted run must leave in
    // place.
    const std::string earlier = "the copy mended the day before\r\n";
    WriteBytes(target, earlier);
    const struct {
        const char* name;
        int sig;
    } interrupts[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}};
    for (const auto& interrupt : interrupts) {
        SCOPED_TRACE(interrupt.name);
        const std::string outPath = dir.File("out.txt"), errPath = dir.File("err.txt");
        pid_t pid = StartProgram(GK13_VERIFY_PROGRAM, {file, "--mend", target}, outPath, errPath);
        int status = 0;
        // The wait lasts until a temporary file starting with "~gk13m-" has grown past 256 * 1024
        // = 262144 bytes, so the signal comes while the copy is being written. If the program ends
        // first, its status is stored and writing is false.
        const bool writing = WaitForFileGrowing(pid, dir.Path(), "~gk13m-", 256 * 1024, &status);
        ASSERT_TRUE(writing) << "the mend ended before it was interrupted: " << ReadBytes(outPath);
        ASSERT_TRUE(SignalPaused(pid, interrupt.sig));
        status = WaitForProgram(pid);
        // The program must handle the signal and exit on its own, not be ended by it. WTERMSIG is
        // printed when it was.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        // An interrupted mend exits with GK13_VERIFY_UNREADABLE and writes the message below on
        // the error stream.
        EXPECT_EQ(WEXITSTATUS(status), GK13_VERIFY_UNREADABLE);
        const std::string err = ReadBytes(errPath);
        EXPECT_NE(err.find("gk13-verify: " + target +
                           ": the mend was stopped: its temporary file was removed and nothing was written\n"),
                  std::string::npos)
            << err;
        // The earlier copy at the target is still there byte for byte.
        EXPECT_EQ(ReadBytes(target), earlier);
        // The temporary copy was removed: no "~gk13" name remains in the folder.
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            EXPECT_EQ(entry.path().filename().string().find("~gk13"), std::string::npos) << entry.path();
    }
}

#endif

}  // namespace
