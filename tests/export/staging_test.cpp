// ClGkStaging on its own: what the journal of a killed run makes the next run
// do, and an install that moves every file or none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "export/GkPaths.h"
#include "export/GkStaging.h"
#include "tests/export/gk_test_support.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Folder(const ScratchDir& dir)
{
    return dir.Path() + static_cast<char>(fs::path::preferred_separator);
}

// A folder as a killed run left it, and what the next run's Begin makes of it.
TEST(Staging, TheNextRunFinishesOrUndoesWhatAKilledRunsJournalSays)
{
    const std::string head = "~gk13 journal\n";
    struct Case {
        const char* what;
        std::map<std::string, std::string> left;  // the folder, the journal in ~gk13.lock
        std::map<std::string, std::string> after;
    } cases[] = {
        {"killed while writing: its temporary files go, nothing else",
         {{"~gk13.lock", head + "T ~gk13d-00000001.tmp\nT ~gk13s-00000001.tmp\nT notes.txt\n"},
          {"~gk13d-00000001.tmp", "half"},
          {"notes.txt", "mine"},
          {"~gk13d-00000002.tmp", "not in the journal"},
          {"assets.csv", "old"}},
         {{"notes.txt", "mine"}, {"~gk13d-00000002.tmp", "not in the journal"}, {"assets.csv", "old"}}},
        {"killed after moving the old file aside: it comes back",
         {{"~gk13.lock", head + "T ~gk13d-00000001.tmp\nM ~gk13d-00000001.tmp ~gk13x-00000009.old assets.csv\n"},
          {"~gk13d-00000001.tmp", "new"},
          {"~gk13x-00000009.old", "old"}},
         {{"assets.csv", "old"}}},
        {"killed halfway through moving in: the new one goes, the old one comes back",
         {{"~gk13.lock", head + "M ~gk13s-00000001.tmp ~gk13x-00000008.old syurui.SSC\n"
                                "M ~gk13d-00000001.tmp ~gk13x-00000009.old assets.csv\n"},
          {"syurui.SSC", "new types"},
          {"~gk13x-00000008.old", "old types"},
          {"~gk13d-00000001.tmp", "new"},
          {"~gk13x-00000009.old", "old"}},
         {{"syurui.SSC", "old types"}, {"assets.csv", "old"}}},
        {"killed after every new file was in: only the old ones go",
         {{"~gk13.lock", head + "M ~gk13s-00000001.tmp ~gk13x-00000008.old syurui.SSC\n"
                                "M ~gk13d-00000001.tmp - assets.csv\n"},
          {"syurui.SSC", "new types"},
          {"~gk13x-00000008.old", "old types"},
          {"assets.csv", "new"}},
         {{"syurui.SSC", "new types"}, {"assets.csv", "new"}}},
        {"killed while dropping the old files",
         {{"~gk13.lock", head + "M ~gk13d-00000001.tmp ~gk13x-00000009.old assets.csv\nC\n"},
          {"~gk13x-00000009.old", "old"},
          {"assets.csv", "new"}},
         {{"assets.csv", "new"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        for (const auto& file : c.left)
            WriteFile(dir.File(file.first), file.second);
        {
            ClGkStaging staging;
            ASSERT_EQ(staging.Begin(Folder(dir)), GK_STAGE_OK);
            staging.Discard();
        }
        EXPECT_EQ(Snapshot(dir.Path()), c.after);
    }
}

// A run's own files: created new, under names no other file has, and gone
// when it is discarded; the lock goes with it.
TEST(Staging, ARunWritesOnlyFilesItCreated)
{
    ScratchDir dir;
    WriteFile(dir.File("~gk13D.tmp"), "a user's file");
    ClGkStaging staging;
    ASSERT_EQ(staging.Begin(Folder(dir)), GK_STAGE_OK);
    std::map<std::string, std::string> during = Snapshot(dir.Path());
    EXPECT_EQ(during.size(), 5u);  // the user's file, the lock and three empty files of the run
    for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG}) {
        std::string name = fs::path(staging.TempPath(kind)).filename().string();
        EXPECT_TRUE(GkIsStagingName(name.c_str())) << name;
        EXPECT_EQ(during.count(name), 1u) << name;
    }
    ClGkStaging second;
    EXPECT_EQ(second.Begin(Folder(dir)), GK_STAGE_BUSY);
    staging.Discard();
    EXPECT_EQ(Snapshot(dir.Path()), (std::map<std::string, std::string>{{"~gk13D.tmp", "a user's file"}}));
}

// Install replaces the targets together; a target that cannot go fails it
// before anything moves, and the earlier files stay.
TEST(Staging, AnInstallMovesEveryFileOrNone)
{
    ScratchDir dir;
    std::string finals[3] = {dir.File("assets.csv"), dir.File("syurui.SSC"), dir.File("PelkAlderGk13SysErr.txt")};
    WriteFile(finals[GK_FILE_DATA], "old data");
    WriteFile(finals[GK_FILE_LOG], "old log");
    WriteFile(dir.File("PelkBirchGk13SysErr.txt"), "Birch's log");
    fs::create_directory(finals[GK_FILE_SSC]);  // nothing a run may replace
    auto before = Snapshot(dir.Path());
    short failedKind = -1;
    std::string failedPath;
    {
        ClGkStaging staging;
        ASSERT_EQ(staging.Begin(Folder(dir)), GK_STAGE_OK);
        for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG})
            WriteFile(staging.TempPath(kind), "new");
        EXPECT_EQ(staging.Install(finals, true, {dir.File("PelkBirchGk13SysErr.txt")}, &failedKind, &failedPath),
                  GK_INSTALL_RESTORED);
    }
    EXPECT_EQ(failedKind, GK_FILE_SSC);
    EXPECT_EQ(failedPath, finals[GK_FILE_SSC]);
    EXPECT_EQ(Snapshot(dir.Path()), before);

    fs::remove(finals[GK_FILE_SSC]);
    {
        ClGkStaging staging;
        ASSERT_EQ(staging.Begin(Folder(dir)), GK_STAGE_OK);
        for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG})
            WriteFile(staging.TempPath(kind), "new");
        EXPECT_EQ(staging.Install(finals, false, {dir.File("PelkBirchGk13SysErr.txt")}, &failedKind, &failedPath),
                  GK_INSTALL_DONE);
    }
    EXPECT_EQ(Snapshot(dir.Path()), (std::map<std::string, std::string>{{"assets.csv", "new"}, {"syurui.SSC", "new"}}));
}

}  // namespace
