// gk13-export in an office's shared folders: a run never reports success
// while its files are another run's, another company's, stale, or while it
// removed something that was not its own; and --all over many clients.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "binding/LedgerStore.h"
#include "binding/SjisText.h"
#include "tests/export/tool_support.h"
#include "tools/gk13-export/Gk13Export.h"
#include "tools/ledger/LedgerAdmin.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

long CountOf(const std::string& text, const std::string& what)
{
    long n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// The demo store (DEMO01 clean and selected, DEMO02 with entries, DEMO99 past
// results) and an empty output folder.
class OfficeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_store = m_dir.File("demo.db");
        MakeStore(m_store);
        m_out = m_dir.File("out");
        fs::create_directory(m_out);
    }

    ToolRun Export(std::vector<std::string> args) { return RunGk13Export(m_dir, m_store, std::move(args)); }
    std::string Out(const std::string& name) const { return (fs::path(m_out) / name).string(); }

    void ExpectRefused(const ToolRun& run, const std::string& says) const
    {
        EXPECT_EQ(run.code, GK13_EXIT_FAILED) << run.out << run.err;
        EXPECT_EQ(run.out.find(u8"正常に終了"), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
    }

    ScratchDir m_dir;
    std::string m_store, m_out;
};

// The folder's lock is taken, or the run does not start; whatever else has
// the lock's name is neither used, followed nor removed.
TEST_F(OfficeTest, ALockThatCannotBeTakenRefusesTheRunAndTouchesNothing)
{
    struct Case {
        const char* what;
        void (*make)(const std::string& lock, const std::string& store);
        const char* says;
    } cases[] = {
        {"a folder", [](const std::string& lock, const std::string&) { fs::create_directory(lock); },
         "is a folder or a device; remove it"},
        {"another file", [](const std::string& lock, const std::string&) { WriteFile(lock, "notes\r\n"); },
         "is no export's lock file"},
        {"the ledger store", [](const std::string& lock, const std::string& store) { fs::copy_file(store, lock); },
         "is no export's lock file"},
#ifndef _WIN32
        {"a link", [](const std::string& lock, const std::string&) { fs::create_symlink("../elsewhere.lock", lock); },
         "is a symbolic link"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_out);
        fs::create_directory(m_out);
        std::string lock = Out("~gk13.lock");
        c.make(lock, m_store);
        std::string store = std::string(c.what) == "the ledger store" ? lock : m_store;
        auto before = Snapshot(m_out);
        ExpectRefused(RunGk13Export(m_dir, store, {"--out", Out("assets.csv")}), "~gk13.lock");
        EXPECT_EQ(Snapshot(m_out), before);
        EXPECT_FALSE(fs::exists(m_dir.File("elsewhere.lock")));
    }
}

// Files that carry the names earlier versions used for their temporary files
// (or the form of this one's, when no journal names them) are the user's.
TEST_F(OfficeTest, FilesWithTemporaryLookingNamesAreTheUsers)
{
    for (const char* name : {"~gk13D.tmp", "~gk13S.tmp", "~gk13L.tmp", "~gk13d-0123abcd.tmp"}) {
        SCOPED_TRACE(name);
        std::string store = Out(name);
        fs::copy_file(m_store, store, fs::copy_options::overwrite_existing);
        std::string bytes = ReadBytes(store);
        ToolRun run = RunGk13Export(m_dir, store, {"--data", "1", "--out", Out("assets.csv")});
        EXPECT_EQ(run.code, GK13_EXIT_CLEAN) << run.err;
        EXPECT_EQ(ReadBytes(store), bytes);
        fs::remove(store);
    }
}

// An asset data file in a folder names its company: another company's export
// there is not replaced unless that is asked for, and a folder per company is
// the way the guide tells.
TEST_F(OfficeTest, AFolderHoldsOneCompanysExport)
{
    ASSERT_EQ(Export({"--data", "2", "--out", Out("DEMO02.csv")}).code, GK13_EXIT_ENTRIES);
    auto before = Snapshot(m_out);
    ToolRun other = Export({"--data", "1", "--out", Out("DEMO01.csv")});
    ExpectRefused(other, "the folder holds the export of another company");
    EXPECT_NE(other.err.find(Out("DEMO02.csv")), std::string::npos) << other.err;
    EXPECT_NE(other.err.find("--replace-other-company"), std::string::npos) << other.err;
    EXPECT_EQ(Snapshot(m_out), before);
    // The same over the file of the other company itself.
    ExpectRefused(Export({"--data", "1", "--out", Out("DEMO02.csv")}), "another company");
    EXPECT_EQ(Snapshot(m_out), before);

    // The same company again, under another name: no other company's files.
    EXPECT_EQ(Export({"--data", "2", "--out", Out("DEMO02-again.csv")}).code, GK13_EXIT_ENTRIES);
    // Consent: DEMO01's files replace DEMO02's companions; DEMO02.csv stays.
    ToolRun allowed = Export({"--data", "1", "--out", Out("DEMO01.csv"), "--replace-other-company"});
    EXPECT_EQ(allowed.code, GK13_EXIT_CLEAN) << allowed.err;
    EXPECT_EQ(ReadBytes(Out("DEMO02.csv")), before["DEMO02.csv"]);
    EXPECT_FALSE(FileExists(Out("PelkAlderGk13SysErr.txt")));
}

// Another company's asset data file is recognised however a spreadsheet
// saved it, and through a link; the data set's own file saved as UTF-8 stays
// its own.
TEST_F(OfficeTest, AnotherCompanysFileCountsHoweverItWasSaved)
{
    fs::create_directory(m_dir.File("b"));
    fs::create_directory(m_dir.File("a"));
    const std::string theirs = m_dir.File("b/DEMO02.csv"), own = m_dir.File("a/DEMO01.csv");
    ASSERT_EQ(Export({"--data", "2", "--out", theirs}).code, GK13_EXIT_ENTRIES);
    ASSERT_EQ(Export({"--data", "1", "--out", own}).code, GK13_EXIT_CLEAN);
    std::string theirsUtf8, ownUtf8;
    ASSERT_TRUE(SjisToUtf8(ReadBytes(theirs), &theirsUtf8));
    ASSERT_TRUE(SjisToUtf8(ReadBytes(own), &ownUtf8));
    const std::string company = u8"有限会社エラー検証";
    std::string lacking = theirsUtf8;
    lacking.replace(lacking.find(company), company.size(), u8"有限会社𠮷野");  // 𠮷 has no Shift-JIS form
    const struct {
        const char* what;
        std::string bytes;  // empty: a link to DEMO02's file as written
        int code;
        std::string named;  // the company the refusal names
    } cases[] = {
        {"Shift-JIS, as written", ReadBytes(theirs), GK13_EXIT_FAILED, company},
        {"UTF-8", theirsUtf8, GK13_EXIT_FAILED, company},
        {"UTF-8 with its mark", u8"\uFEFF" + theirsUtf8, GK13_EXIT_FAILED, company},
        {"UTF-8, a character Shift-JIS lacks in the name", lacking, GK13_EXIT_FAILED, u8"有限会社〓野"},
#ifndef _WIN32
        {"a link to it", "", GK13_EXIT_FAILED, company},
#endif
        {"the data set's own, UTF-8 with its mark", u8"\uFEFF" + ownUtf8, GK13_EXIT_CLEAN, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_out);
        fs::create_directory(m_out);
        const std::string saved = Out("saved.csv");
        if (c.bytes.empty())
            fs::create_symlink(theirs, saved);
        else
            WriteFile(saved, c.bytes);
        const auto before = Snapshot(m_out);
        ToolRun run = Export({"--data", "1", "--out", Out("DEMO01.csv")});
        EXPECT_EQ(run.code, c.code) << run.err;
        if (c.code == GK13_EXIT_FAILED) {
            ExpectRefused(run, "the folder holds the export of another company, " + c.named + " (" + saved + ")");
            EXPECT_EQ(Snapshot(m_out), before);
        }
    }
}

// The logs other editions wrote there tell of files a new run replaces: they
// go with them, and a clean run leaves no log at all.
TEST_F(OfficeTest, AnotherEditionsLogGoesWithTheFilesItTellsOf)
{
    struct Case {
        const char* first;
        const char* second;
        int code;
    } cases[] = {
        {"Alder", "Birch", GK13_EXIT_ENTRIES},  // the same data set: Birch's own log stays
        {"Cedar", "Alder", GK13_EXIT_ENTRIES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        ASSERT_EQ(Export({"--data", "2", "--edition", c.first, "--out", Out("assets.csv")}).code, GK13_EXIT_ENTRIES);
        ToolRun second = Export({"--data", "2", "--edition", c.second, "--out", Out("assets.csv")});
        EXPECT_EQ(second.code, c.code) << second.err;
        EXPECT_FALSE(FileExists(Out(std::string("Pelk") + c.first + "Gk13SysErr.txt")));
        EXPECT_TRUE(FileExists(Out(std::string("Pelk") + c.second + "Gk13SysErr.txt")));
    }
    ToolRun clean =
        Export({"--data", "1", "--edition", "Birch", "--out", Out("assets.csv"), "--replace-other-company"});
    EXPECT_EQ(clean.code, GK13_EXIT_CLEAN) << clean.err;
    auto files = Snapshot(m_out);
    EXPECT_EQ(files.size(), 2u);  // assets.csv and syurui.SSC
}

// A store in WAL mode with a committed change still in its -wal file: its
// companions are the store as much as the store file is.
TEST_F(OfficeTest, TheStoresCompanionFilesAreRefusedLikeTheStore)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_store.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "UPDATE data_sets SET company_name = company_name || ' (changed)' WHERE data_id='DEMO01';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    ASSERT_TRUE(FileExists(m_store + "-wal"));
    std::string wal = ReadBytes(m_store + "-wal");
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        SCOPED_TRACE(suffix);
        ExpectRefused(Export({"--data", "1", "--out", m_store + suffix}), "is a file the ledger store keeps beside it");
        EXPECT_FALSE(FileExists(m_dir.File("syurui.SSC")));
    }
    EXPECT_EQ(ReadBytes(m_store + "-wal"), wal);
    EXPECT_FALSE(FileExists(m_store + "-journal"));
    sqlite3_close(db);
}

// Two data sets share a number: the number names neither, and the refusal
// names both.
TEST_F(OfficeTest, ANumberTwoDataSetsShareIsRefused)
{
    StoreSql(m_store, "INSERT INTO data_sets(data_id, data_no, company_name, period_start, period_end, walk_order) "
                      "VALUES('NEWCO', 1, 'New', 20240401, 20250331, 99)");
    for (std::vector<std::string> args : {std::vector<std::string>{"--data", "1", "--out", Out("assets.csv")},
                                          std::vector<std::string>{"--out", Out("assets.csv")}}) {
        ToolRun run = Export(args);
        ExpectRefused(run, "the data sets DEMO01 and NEWCO both have the number 1");
        EXPECT_TRUE(Snapshot(m_out).empty());
    }
}

// An ID that is not ASCII (written by another program into the store) is
// walked as what it is: its assets are exported, never zero rows as success.
TEST_F(OfficeTest, ADataIdBeyondAsciiIsExportedWithItsAssets)
{
    AddGeneratedDataSets(m_store, "T20", 20, 1, 40);
    AddGeneratedDataSets(m_store, "T21", 21, 1, 30);
    for (const auto& rename : {std::make_pair("T20", u8"表"), std::make_pair("T21", u8"ＡＢＣ")}) {
        for (const char* table : {"data_sets", "assets", "asset_types"})
            StoreSql(m_store, std::string("UPDATE ") + table + " SET data_id = '" + rename.second +
                                  "' WHERE data_id = '" + rename.first + "'");
    }
    struct Case {
        const char* no;
        const char* id;
        long assets;
    } cases[] = {{"20", u8"表", 40}, {"21", u8"ＡＢＣ", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ToolRun run =
            Export({"--data", c.no, "--out", Out(std::string("set") + c.no + ".csv"), "--replace-other-company"});
        EXPECT_LE(run.code, GK13_EXIT_ENTRIES) << run.err;
        EXPECT_NE(run.out.find(std::string("data set ") + c.id + " (no. " + c.no + ")"), std::string::npos) << run.out;
        long rows = CountOf(ReadBytes(Out(std::string("set") + c.no + ".csv")), "\r\n") - 7;
        EXPECT_GE(rows, c.assets);  // lump-sum assets give a row per sub-item
        EXPECT_NE(run.out.find("rows written: " + std::to_string(rows) + " "), std::string::npos) << run.out;
    }
}

// --all: nothing exported is no success; a failed data set's rows are not in
// the total; a check lists every entry.
TEST_F(OfficeTest, AllReportsOnlyWhatItWrote)
{
    std::string dir = m_dir.File("year-end");
    for (bool check : {false, true}) {
        std::vector<std::string> args = {"--all", "--only", "DEMO99"};
        if (check)
            args.push_back("--check");
        else
            args.insert(args.end(), {"--out-dir", dir});
        ToolRun none = Export(args);
        ExpectRefused(none, check ? "no data set was checked" : "no data set was exported");
    }

    AddGeneratedDataSets(m_store, "G", 10, 2, 60);
    StoreSql(m_store, "UPDATE assets SET acquisition_cost = 'abc' WHERE data_id = 'G2' AND asset_no = 45");
    ToolRun all = Export({"--all", "--out-dir", dir, "--only", "DEMO01,G1,G2"});
    EXPECT_EQ(all.code, GK13_EXIT_FAILED);
    long written = 0;
    for (const char* id : {"DEMO01", "G1"})
        written += CountOf(ReadBytes((fs::path(dir) / id / "assets.csv").string()), "\r\n") - 7;
    EXPECT_FALSE(fs::exists(fs::path(dir) / "G2" / "assets.csv"));
    EXPECT_NE(all.out.find("; rows " + std::to_string(written) + ","), std::string::npos) << all.out;

    // Every asset in error: far more entries than a report shows.
    AddGeneratedDataSets(m_store, "H", 40, 1, 150);
    StoreSql(m_store, "UPDATE assets SET code = 'A-' || asset_no WHERE data_id = 'H'");
    ToolRun check = Export({"--all", "--check", "--only", "H"});
    EXPECT_EQ(check.code, GK13_EXIT_ENTRIES) << check.err;
    long shown = CountOf(check.out, u8"＜ERROR＞") + CountOf(check.out, u8"＜WARNING＞");
    EXPECT_GT(shown, 150);
    EXPECT_NE(check.out.find("== H (no. 40): " + std::to_string(shown) + " entries"), std::string::npos)
        << check.out.substr(0, 300);
    EXPECT_EQ(check.out.find("more"), std::string::npos);
}

// Several workers check data sets with entries side by side: each data set's
// section holds its own entries, all of them, whatever worker ran it.
TEST_F(OfficeTest, ACheckOfManyDataSetsKeepsEachOnesEntriesApart)
{
    AddGeneratedDataSets(m_store, "K", 60, 6, 4);
    StoreSql(m_store, "UPDATE assets SET code = data_id || '-' || asset_no WHERE data_id LIKE 'K%'");
    ToolRun check = Export({"--all", "--check", "--jobs", "3"});
    EXPECT_EQ(check.code, GK13_EXIT_ENTRIES) << check.err;
    std::vector<std::string> ids;
    for (size_t at = check.out.find("== "); at != std::string::npos; at = check.out.find("\n== ", at + 1)) {
        size_t start = check.out[at] == '\n' ? at + 4 : at + 3;
        ids.push_back(check.out.substr(start, check.out.find(' ', start) - start));
    }
    ASSERT_GE(ids.size(), 7u) << check.out.substr(0, 400);  // DEMO02 and the six K data sets
    for (size_t i = 0; i < ids.size(); ++i) {
        size_t from = check.out.find("== " + ids[i] + " ");
        size_t to = i + 1 < ids.size() ? check.out.find("== " + ids[i + 1] + " ") : check.out.find("data id");
        std::string section = check.out.substr(from, to - from);
        if (ids[i][0] != 'K')
            continue;
        for (int asset = 1; asset <= 4; ++asset)
            EXPECT_NE(section.find(ids[i] + "-" + std::to_string(asset)), std::string::npos) << section;
        for (const std::string& other : ids) {
            if (other != ids[i] && other[0] == 'K') {
                EXPECT_EQ(section.find(other + "-"), std::string::npos) << section;
            }
        }
    }
}

// IDs that differ only in letter case name one folder on Windows: the later
// one is refused however the run is narrowed with --only.
TEST_F(OfficeTest, AllRefusesALetterCaseTwinEvenWhenOnlyItIsAskedFor)
{
    {
        ClLedgerStore store;
        std::string error;
        ASSERT_TRUE(store.Open(m_store, &error)) << error;
        ASSERT_TRUE(LedgerGenerate(store, "demo01", 30, 10, 5, &error)) << error;
    }
    std::string dir = m_dir.File("year-end");
    ASSERT_LE(Export({"--all", "--out-dir", dir, "--only", "DEMO01"}).code, GK13_EXIT_ENTRIES);
    auto before = ReadBytes((fs::path(dir) / "DEMO01" / "assets.csv").string());
    ToolRun twin = Export({"--all", "--out-dir", dir, "--only", "demo01"});
    ExpectRefused(twin, "the IDs differ only in letter case");
    EXPECT_EQ(ReadBytes((fs::path(dir) / "DEMO01" / "assets.csv").string()), before);
}

#ifndef _WIN32

// A target that is a symbolic link is not replaced by a file of its own
// while the file it names keeps last year's export: the run is refused.
TEST_F(OfficeTest, ATargetThatIsALinkIsRefused)
{
    std::string share = m_dir.File("share.csv");
    WriteFile(share, "last year");
    fs::create_symlink(share, Out("assets.csv"));
    ExpectRefused(Export({"--out", Out("assets.csv")}), "is a symbolic link");
    EXPECT_EQ(ReadBytes(share), "last year");
    EXPECT_TRUE(fs::is_symlink(Out("assets.csv")));
    EXPECT_FALSE(FileExists(Out("syurui.SSC")));
}

// The last step of the install fails (a file mounted over the data file, as
// root): the files already moved are moved back, and the message says the
// earlier files are as they were.
TEST_F(OfficeTest, AnInstallThatFailsOnItsLastStepPutsBackEveryEarlierFile)
{
    ASSERT_EQ(Export({"--data", "2", "--out", Out("assets.csv")}).code, GK13_EXIT_ENTRIES);
    auto before = Snapshot(m_out);
    std::string other = m_dir.File("other.csv");
    WriteFile(other, "mounted");
    if (mount(other.c_str(), Out("assets.csv").c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "a bind mount needs root";
    ToolRun run = Export({"--data", "1", "--out", Out("assets.csv"), "--replace-other-company"});
    umount(Out("assets.csv").c_str());
    ExpectRefused(run, "files of an earlier export there were left as they were");
    EXPECT_EQ(Snapshot(m_out), before);
}

// Two users on one folder (run as root; the other user is a uid without an
// account, taken in a child process). Another user's journal is never obeyed,
// whatever it names, and a colleague who is refused leaves the owner's journal
// as it was, so that the owner's next run can still put the earlier files back.
class TwoUsersTest : public OfficeTest {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "two users are needed: run as root";
        OfficeTest::SetUp();
        fs::permissions(m_dir.Path(), fs::perms::all);
        chmod(m_store.c_str(), 0666);
    }

    // gk13-export as the other user; its exit status.
    int ExportAsColleague(const std::vector<std::string>& args)
    {
        fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            if (setgid(kColleague) != 0 || setuid(kColleague) != 0)
                _exit(99);
            _exit(Export(args).code);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static const uid_t kColleague = 54321;
};

TEST_F(TwoUsersTest, AnotherUsersJournalIsNotObeyed)
{
    chmod(m_out.c_str(), 01777);  // a shared folder
    WriteFile(Out("important.xlsx"), "the user's own work");
    WriteFile(Out("~gk13x-00000001.old"), "planted");
    const std::string journal = "~gk13 journal\nM ~gk13d-00000000.tmp - important.xlsx\n"
                                "M ~gk13d-00000000.tmp ~gk13x-00000001.old notes.txt\n";
    WriteFile(Out("~gk13.lock"), journal);
    ASSERT_EQ(chown(Out("~gk13.lock").c_str(), kColleague, kColleague), 0);
    ASSERT_EQ(chown(Out("~gk13x-00000001.old").c_str(), kColleague, kColleague), 0);
    auto before = Snapshot(m_out);

    ToolRun run = Export({"--out", Out("assets.csv")});
    ExpectRefused(run, "is another user's, left by an export that did not end");
    EXPECT_NE(run.err.find(Out("~gk13.lock")), std::string::npos) << run.err;
    EXPECT_EQ(Snapshot(m_out), before);
}

TEST_F(TwoUsersTest, ARefusedColleagueLeavesTheJournalAsItWas)
{
    ASSERT_EQ(Export({"--out", Out("assets.csv")}).code, GK13_EXIT_CLEAN);
    const std::string earlier = ReadBytes(Out("assets.csv"));
    // As a run killed after moving the earlier files aside leaves the folder,
    // in a lock file others may write (as earlier versions made it).
    fs::rename(Out("assets.csv"), Out("~gk13x-0000000a.old"));
    fs::rename(Out("syurui.SSC"), Out("~gk13x-0000000b.old"));
    const std::string journal = "~gk13 journal\nT ~gk13d-0000000c.tmp\nT ~gk13s-0000000c.tmp\nT ~gk13l-0000000c.tmp\n"
                                "M ~gk13s-0000000c.tmp ~gk13x-0000000b.old syurui.SSC -\n"
                                "M ~gk13d-0000000c.tmp ~gk13x-0000000a.old assets.csv -\n";
    WriteFile(Out("~gk13.lock"), journal);
    chmod(Out("~gk13.lock").c_str(), 0666);
    chmod(m_out.c_str(), 0755);  // the colleague may not create files here
    auto before = Snapshot(m_out);

    EXPECT_EQ(ExportAsColleague({"--out", Out("assets.csv")}), GK13_EXIT_FAILED);
    EXPECT_EQ(Snapshot(m_out), before);

    // The owner's next run settles what the killed run left before any
    // check looks at the folder: the earlier company's files are back, so
    // another company's export into it is refused.
    ToolRun other = Export({"--out", Out("assets.csv"), "--data", "2"});
    ExpectRefused(other, "the folder holds the export of another company");
    auto after = Snapshot(m_out);
    EXPECT_EQ(after.size(), 2u) << other.err;  // the lock and the files aside are gone
    EXPECT_EQ(after["assets.csv"], earlier);
}

// An installed package's tools default to its own edition: the one whose
// program lies beside them.
TEST_F(OfficeTest, AToolDefaultsToTheEditionInstalledBesideIt)
{
    fs::path folder = m_dir.File("Program Files");
    fs::create_directory(folder);
    fs::copy_file(GK13_EXPORT_PROGRAM, folder / "gk13-export");
    WriteFile((folder / "PelkCedar17ToGk13.exe").string(), "");
    std::string command = "'" + (folder / "gk13-export").string() + "' --store '" + m_store +
                          "' --no-progress --data 2 --out '" + Out("assets.csv") + "' >/dev/null 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), GK13_EXIT_ENTRIES);
    EXPECT_TRUE(FileExists(Out("PelkCedarGk13SysErr.txt")));
    EXPECT_FALSE(FileExists(Out("PelkAlderGk13SysErr.txt")));
}

#endif

}  // namespace
