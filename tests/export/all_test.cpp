// gk13-export --all on a small store of several companies: each data set's
// folder holds exactly what a single export of it writes, the table and the
// exit statuses, a data set that fails beside others that do not, the bad
// inputs, and --check writing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "tests/export/tool_support.h"
#include "tools/common/Gk13Report.h"
#include "tools/gk13-export/Gk13All.h"
#include "tools/gk13-export/Gk13Export.h"

namespace fs = std::filesystem;

namespace {

// Every file below a folder, by its path relative to it, with its bytes.
std::map<std::string, std::string> Tree(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = fs::relative(entry.path(), folder).generic_string();
        files[name] = entry.is_directory() ? std::string("(folder)") : ReadBytes(entry.path().string());
    }
    return files;
}

// The demo companies (DEMO01 clean, DEMO02 with entries, DEMO99 past
// results) and three generated ones, G1 to G3, numbered 10 to 12.
class AllTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_store = m_dir.File("office.db");
        MakeStore(m_store);
        AddGeneratedDataSets(m_store, "G", 10, 3, 60);
        m_outDir = m_dir.File("year-end");
    }

    ToolRun All(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--all", "--out-dir", m_outDir});
        return RunGk13Export(m_dir, m_store, args);
    }
    std::string In(const std::string& dataId, const std::string& file) const
    {
        return (fs::path(m_outDir) / dataId / file).string();
    }

    ScratchDir m_dir;
    std::string m_store, m_outDir;
};

TEST_F(AllTest, EachFolderHoldsWhatASingleExportWrites)
{
    ToolRun all = All({"--jobs", "2"});
    EXPECT_EQ(all.code, GK13_EXIT_ENTRIES) << all.err;
    auto tree = Tree(m_outDir);
    const std::vector<std::pair<const char*, const char*>> exported = {
        {"DEMO01", "1"}, {"DEMO02", "2"}, {"G1", "10"}, {"G2", "11"}, {"G3", "12"}};
    for (const auto& set : exported) {
        std::string single = m_dir.File(std::string("single-") + set.first);
        fs::create_directory(single);
        ToolRun one =
            RunGk13Export(m_dir, m_store, {"--data", set.second, "--out", (fs::path(single) / "assets.csv").string()});
        ASSERT_LE(one.code, GK13_EXIT_ENTRIES) << one.err;
        for (const auto& file : Tree(single))
            EXPECT_EQ(tree[std::string(set.first) + "/" + file.first], file.second) << set.first << "/" << file.first;
    }
    EXPECT_EQ(tree.count("DEMO99"), 0u);       // past results: skipped, no folder
    EXPECT_EQ(tree.size(), 5u + 2 * 5u + 1u);  // five folders, two files each, DEMO02's log

    EXPECT_NE(all.out.find("DEMO02               2"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("skipped (past results)"), std::string::npos);
    EXPECT_NE(all.out.find("log entries\n"), std::string::npos);
    EXPECT_NE(all.out.find("total: 6 data sets (4 clean, 1 with log entries, 0 failed, 1 skipped)"), std::string::npos)
        << all.out;

    // One data set's files never depend on the others, nor on the jobs.
    m_outDir = m_dir.File("one-job");
    EXPECT_EQ(All({"--jobs", "1"}).code, GK13_EXIT_ENTRIES);
    EXPECT_EQ(Tree(m_outDir), tree);
}

TEST_F(AllTest, ExitStatusFollowsTheWorstDataSet)
{
    EXPECT_EQ(All({"--only", "DEMO01,G2,DEMO99"}).code, GK13_EXIT_CLEAN);
    EXPECT_EQ(All({}).code, GK13_EXIT_ENTRIES);
    fs::remove(In("G2", "assets.csv"));
    fs::create_directory(In("G2", "assets.csv"));  // a folder where the file goes
    ToolRun failed = All({});
    EXPECT_EQ(failed.code, GK13_EXIT_FAILED);
    EXPECT_NE(failed.err.find(In("G2", "assets.csv") + ": is a folder or a device, not a file"), std::string::npos)
        << failed.err;
    EXPECT_NE(failed.out.find("total: 6 data sets (3 clean, 1 with log entries, 1 failed, 1 skipped)"),
              std::string::npos)
        << failed.out;
    // The others were exported all the same.
    EXPECT_TRUE(FileExists(In("G3", "assets.csv")));
    EXPECT_TRUE(FileExists(In("G1", "syurui.SSC")));
}

// A company renamed in the ledger is refused by the command line like any
// other company's export in its folder, until that is allowed.
TEST_F(AllTest, ARenamedCompanyIsWrittenOnlyWithReplaceOtherCompany)
{
    ASSERT_EQ(All({"--only", "G1"}).code, GK13_EXIT_CLEAN);
    StoreSql(m_store, "UPDATE data_sets SET company_name = company_name || ' ' WHERE data_id = 'G1'");
    const std::string before = ReadBytes(In("G1", "assets.csv"));
    EXPECT_EQ(All({"--only", "G1"}).code, GK13_EXIT_FAILED);
    EXPECT_EQ(ReadBytes(In("G1", "assets.csv")), before);
    EXPECT_EQ(All({"--only", "G1", "--replace-other-company"}).code, GK13_EXIT_CLEAN);
    EXPECT_NE(ReadBytes(In("G1", "assets.csv")), before);
}

TEST_F(AllTest, BadInputIsNamedWithItsStatus)
{
    std::string file = m_dir.File("a-file");
    FILE* f = fopen(file.c_str(), "wb");
    fputs("x", f);
    fclose(f);
    std::string empty = m_dir.File("empty.db");
    MakeStore(empty, -1);
    struct Case {
        std::vector<std::string> args;
        std::string store;
        int code;
        const char* says;
    } cases[] = {
        {{"--all", "--out-dir", file}, m_store, GK13_EXIT_FAILED, "is not a folder"},
        {{"--all", "--out-dir", (fs::path(file) / "sub").string()}, m_store, GK13_EXIT_FAILED, "cannot be created"},
        {{"--all", "--out-dir", m_dir.File("x")}, empty, GK13_EXIT_FAILED, "has no data sets"},
        {{"--all", "--out-dir", m_dir.File("x"), "--only", "NOPE"},
         m_store,
         GK13_EXIT_FAILED,
         "the store has no data set NOPE"},
        {{"--all", "--out-dir", m_dir.File("x"), "--jobs", "0"}, m_store, GK13_EXIT_USAGE, "--jobs needs"},
        {{"--all", "--out-dir", m_dir.File("x"), "--jobs", "two"}, m_store, GK13_EXIT_USAGE, "--jobs needs"},
        {{"--all"}, m_store, GK13_EXIT_USAGE, "--all needs --out-dir"},
        {{"--all", "--out-dir", m_dir.File("x"), "--data", "1"}, m_store, GK13_EXIT_USAGE, "--all exports every"},
        {{"--out-dir", m_dir.File("x")}, m_store, GK13_EXIT_USAGE, "go with --all"},
        {{"--check", "--out", m_dir.File("x.csv")}, m_store, GK13_EXIT_USAGE, "--check writes no file"},
    };
    for (const Case& c : cases) {
        ToolRun run = RunGk13Export(m_dir, c.store, c.args);
        EXPECT_EQ(run.code, c.code) << c.args.back() << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadBytes(file), "x");
}

// IDs that cannot be folder names on Windows, or that differ from an earlier
// one only in letter case, are refused for their data set alone.
TEST_F(AllTest, DataIdsThatCannotBeFoldersAreRefused)
{
    StoreSql(m_store, "INSERT INTO data_sets(data_id, data_no, company_name, walk_order) VALUES"
                      "('CON', 20, 'c', 20), ('a:b', 21, 'c', 21), ('x.', 22, 'c', 22), ('demo01', 23, 'c', 23)");
    ToolRun run = All({"--only", "DEMO01,CON,a:b,x.,demo01"});
    EXPECT_EQ(run.code, GK13_EXIT_FAILED);
    for (const char* said :
         {"CON: the data ID is a name Windows keeps for a device",
          "a:b: the data ID holds \":\", which no folder name may", "x.: the data ID ends in a dot or a space",
          "demo01: its folder would be the one of data set DEMO01 (the IDs differ only in letter case)"})
        EXPECT_NE(run.err.find(said), std::string::npos) << said << "\n" << run.err;
    auto tree = Tree(m_outDir);
    EXPECT_EQ(tree.size(), 3u);  // DEMO01 alone, nothing written elsewhere
    EXPECT_EQ(tree.count("DEMO01/assets.csv"), 1u);
}

// A record the library cannot fill whole (an ID with no Shift-JIS form, one
// longer than its room) is refused with the library's reason, named by its
// number, and --only of such an ID says why it was not found.
TEST_F(AllTest, RecordsThatCannotBeReadAreRefusedWithTheirReason)
{
    StoreSql(m_store, u8"INSERT INTO data_sets(data_id, data_no, company_name, walk_order) VALUES"
                      u8"('café', 40, 'c', 40), ('0123456789ABCDEFG', 41, 'c', 41)");
    const std::string accent = "data set caf\\xC3\\xA9, field data_id: a character has no Shift-JIS form (U+00E9)";
    const std::string tooLong = "data set 0123456789ABCDEFG, field data_id: 17 bytes, at most 15 fit";
    ToolRun run = All({});
    EXPECT_EQ(run.code, GK13_EXIT_FAILED);
    EXPECT_NE(run.err.find("data set no. 40: its record cannot be read: " + accent), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("data set no. 41: its record cannot be read: " + tooLong), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("empty data ID"), std::string::npos) << run.err;
    EXPECT_EQ(Tree(m_outDir).count("DEMO01/assets.csv"), 1u);  // the others are exported all the same

    ToolRun only = All({"--only", "0123456789ABCDEFG"});
    EXPECT_EQ(only.code, GK13_EXIT_FAILED);
    EXPECT_NE(only.err.find("0123456789ABCDEFG: the store has no data set 0123456789ABCDEFG that can be read"),
              std::string::npos)
        << only.err;
    EXPECT_NE(only.err.find(tooLong), std::string::npos) << only.err;
}

#ifdef _WIN32
// Folder names ending in a double-byte character whose second byte is the
// separator's (表 is 95 5C) are made level by level like any other; a single
// export into a folder that does not exist is refused naming the folder.
TEST_F(AllTest, FoldersEndingInADoubleByteCharacterAreMade)
{
    StoreSql(m_store, u8"INSERT INTO data_sets(data_id, data_no, company_name, period_start, period_end, walk_order)"
                      u8" VALUES ('KOU表', 30, 'k', 20240401, 20250331, 30)");
    m_outDir = m_dir.Path() + "\\決算\\年次";  // Shift-JIS, as the program's arguments are
    ToolRun run = All({"--only", "DEMO01,KOU表"});
    EXPECT_EQ(run.code, GK13_EXIT_CLEAN) << run.err;
    for (const std::string& file : {m_outDir + "\\DEMO01\\assets.csv", m_outDir + "\\KOU表\\syurui.SSC"})
        EXPECT_NE(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES) << Gk13Utf8(file);

    const std::string missing = m_dir.Path() + "\\出力";
    ToolRun one = RunGk13Export(m_dir, m_store, {"--data", "1", "--out", missing + "\\assets.csv"});
    EXPECT_EQ(one.code, GK13_EXIT_FAILED);
    EXPECT_NE(one.err.find("its folder " + Gk13Utf8(missing)), std::string::npos) << one.err;
    EXPECT_NE(one.err.find("does not exist"), std::string::npos) << one.err;
    EXPECT_EQ(GetFileAttributesA(missing.c_str()), INVALID_FILE_ATTRIBUTES);
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A root whose levels end in characters whose second byte is the separator's
// (ソ 能 十 予 申 表), followed by '\', '/' or nothing, holds each company's
// folder below it and nothing lands beside it.
TEST_F(AllTest, ARootEndingInA5CCharacterHoldsTheCompaniesFolders)
{
    const struct {
        const char* below;   // appended to the test's folder
        const char* folder;  // where DEMO01's files must be
    } cases[] = {
        {"\\決算表", "\\決算表"},
        {"\\ソ\\", "\\ソ"},
        {"\\能/十//", "\\能\\十"},
        {"/予\\申表\\\\", "\\予\\申表"},
    };
    for (const auto& c : cases) {
        m_outDir = m_dir.Path() + c.below;
        ToolRun run = All({"--only", "DEMO01"});
        EXPECT_EQ(run.code, GK13_EXIT_CLEAN) << c.below << run.err;
        const std::string folder = m_dir.Path() + c.folder;
        EXPECT_TRUE(Exists(folder + "\\DEMO01\\assets.csv")) << c.below;
        EXPECT_TRUE(Exists(folder + "\\DEMO01\\syurui.SSC")) << c.below;
        EXPECT_FALSE(Exists(folder + "DEMO01")) << c.below;
    }
    EXPECT_FALSE(Exists(m_dir.Path() + "\\決算"));
    EXPECT_FALSE(Exists(m_dir.Path() + "\\申"));
}

// A root Windows cannot name is refused with its reason, and nothing is made.
TEST_F(AllTest, ARootWindowsCannotNameIsRefusedAndNothingIsMade)
{
    const struct {
        const char* below;
        const char* said;
    } cases[] = {
        {"\\x\\a:b", "its level a:b holds \":\""},
        {"\\x\\a*", "its level a* holds \"*\""},
        {"\\x\\q?", "its level q? holds \"?\""},
        {"\\x\\a|b", "its level a|b holds \"|\""},
        {"\\x\\out ", "its level out  ends in a dot or a space"},
        {"\\x\\CON .A", "its level CON .A is a name Windows keeps for a device"},
        {"\\x\\CONOUT$\\y", "its level CONOUT$ is a name Windows keeps for a device"},
        {"\\x\\AUX .x", "its level AUX .x is a name Windows keeps for a device"},
    };
    for (const auto& c : cases) {
        m_outDir = m_dir.Path() + c.below;
        ToolRun run = All({"--only", "DEMO01"});
        EXPECT_EQ(run.code, GK13_EXIT_FAILED) << c.below;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_FALSE(Exists(m_dir.Path() + "\\x")) << c.below;
    }
}

// A '/' in --out separates as the backslash does: the three files stay in
// the folder the path names.
TEST_F(AllTest, ASlashInTheOutputPathKeepsTheFilesTogether)
{
    const std::string sub = m_dir.Path() + "\\out\\sub";
    ASSERT_TRUE(fs::create_directories(sub));
    ToolRun one = RunGk13Export(m_dir, m_store, {"--data", "1", "--out", m_dir.Path() + "\\out/sub/assets.csv"});
    EXPECT_EQ(one.code, GK13_EXIT_CLEAN) << one.err;
    EXPECT_TRUE(Exists(sub + "\\assets.csv"));
    EXPECT_TRUE(Exists(sub + "\\syurui.SSC"));
    EXPECT_FALSE(Exists(m_dir.Path() + "\\out\\syurui.SSC"));
}
#endif

TEST(FolderNames, WindowsRules)
{
    std::string why;
    for (const char* ok : {"DEMO01", "C001", "a.b", "com10", "LPT", "顧客表", "CONSOLE"})
        EXPECT_TRUE(Gk13FolderNameOk(ok, &why)) << ok << ": " << why;
    for (const char* bad : {"", "a/b", "a\\b", "a*", "a?", "a\"", "a<", "a>", "a|", "a\t", "end ", "end.", "nul",
                            "Com1", "lpt9.txt", "aux.csv"})
        EXPECT_FALSE(Gk13FolderNameOk(bad, &why)) << bad;
    EXPECT_TRUE(Gk13SameFolderName("Demo01", "DEMO01"));
    EXPECT_FALSE(Gk13SameFolderName("DEMO01", "DEMO1"));
    // Windows folds the case of full-width, Greek and Cyrillic letters too.
    EXPECT_TRUE(Gk13SameFolderName("\x82\x81\x82\x82", "\x82\x60\x82\x61"));  // ａｂ, ＡＢ
    EXPECT_TRUE(Gk13SameFolderName("\x83\x9F\x83\xC0", "\x83\xBF\x83\xA0"));  // Αβ, αΒ
    EXPECT_TRUE(Gk13SameFolderName("\x84\x40\x84\x76", "\x84\x70\x84\x46"));  // Аё, аЁ
    EXPECT_FALSE(Gk13SameFolderName("\x82\x81", "\x82\x82"));                 // ａ, ｂ
    EXPECT_FALSE(Gk13SameFolderName("\x83\x5C", "\x83\x5D"));                 // ソ, ゾ
}

// A check of every data set writes nothing and lists what the logs of a real
// run hold.
TEST_F(AllTest, ACheckOfEveryDataSetWritesNothing)
{
    auto before = Tree(m_dir.Path());
    ToolRun check = RunGk13Export(m_dir, m_store, {"--all", "--check"});
    EXPECT_EQ(check.code, GK13_EXIT_ENTRIES) << check.err;
    EXPECT_EQ(Tree(m_dir.Path()), before);
    EXPECT_NE(check.out.find("check only: no file was written"), std::string::npos);

    ASSERT_EQ(All({}).code, GK13_EXIT_ENTRIES);
    std::string log = ReadBytes(In("DEMO02", "PelkAlderGk13SysErr.txt"));
    size_t entries = 0, at = 0;
    for (size_t end = log.find("\r\n"); end != std::string::npos; end = log.find("\r\n", at)) {
        std::string entry = log.substr(at, end - at);
        at = end + 2;
        ++entries;
        EXPECT_NE(check.out.find(Gk13Utf8(entry)), std::string::npos) << entries;
    }
    EXPECT_NE(check.out.find("== DEMO02 (no. 2): " + std::to_string(entries) + " entries"), std::string::npos)
        << check.out.substr(0, 200);
    // An entry whose text names no asset is followed by the row it is about.
    const std::string amount =
        Gk13Utf8("連携可能最大桁数をオーバーしています。") + "\n  (asset 000800, line 15 of the asset data file)";
    EXPECT_NE(check.out.find(amount), std::string::npos) << check.out;
}

}  // namespace
