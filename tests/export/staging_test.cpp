// ClGkStaging on its own: what the journal of a killed run makes the next run
// do, and an install that moves every file or none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "export/GkPaths.h"
#include "export/GkStaging.h"
#include "fsys/GkFileOps.h"
#include "tests/export/gk_test_support.h"

namespace fs = std::filesystem;

namespace {

// Written in binary mode so the bytes reach the file unchanged, with no line-end translation; the
// temporary stream closes the file at the end of the statement.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Folder(const ScratchDir& dir)
{
    // Begin is handed the folder with its trailing separator, as every test here does.
    return dir.Path() + static_cast<char>(fs::path::preferred_separator);
}

// The journal's word for a file's identity, as an install records it.
std::string IdWord(const std::string& path)
{
    // Formats volume, index and size in hex joined by dots: volume 0x803, index 0x1a2b and size 3
    // give 803.1a2b.3. When GkFileFacts answers false, the journal's word for no identity, a
    // hyphen, is returned.
    StGKFILEFACTS facts;
    if (!GkFileFacts(path, &facts))
        return "-";
    char word[64];
    snprintf(word, sizeof word, "%llx.%llx.%llx", static_cast<unsigned long long>(facts.id.volume),
             static_cast<unsigned long long>(facts.id.index), static_cast<unsigned long long>(facts.size));
    return word;
}

// A folder as a killed run left it, and what the next run's Begin makes of
// it. "{id:NAME}" in a journal stands for the identity of the file NAME as
// the killed run would have recorded it.
TEST(Staging, TheNextRunFinishesOrUndoesWhatAKilledRunsJournalSays)
{
    // Every journal starts with this line; each case appends its entry lines after it.
    const std::string head = "~gk13 journal\n";
    struct Case {
        const char* what;
        // Keyed by file name; the lock's entry is its journal text before the {id:...}
        // placeholders are expanded.
        std::map<std::string, std::string> left;  // the folder, the journal in ~gk13.lock
        int begin;                                // what the next run's Begin answers
        // The folder expected after Begin and Discard, compared by name and content, so any
        // leftover file fails the case.
        std::map<std::string, std::string> after;
    } cases[] = {
        {"killed while writing: its temporary files go, nothing else",
         {{"~gk13.lock", head + "T ~gk13d-00000001.tmp\nT ~gk13s-00000001.tmp\n"},
          {"~gk13d-00000001.tmp", "half"},
          {"notes.txt", "mine"},
          {"~gk13d-00000002.tmp", "not in the journal"},
          {"assets.csv", "old"}},
         GK_STAGE_OK,
         {{"notes.txt", "mine"}, {"~gk13d-00000002.tmp", "not in the journal"}, {"assets.csv", "old"}}},
        {"killed after moving the old file aside: it comes back",
         {{"~gk13.lock", head + "T ~gk13d-00000001.tmp\nM ~gk13d-00000001.tmp ~gk13x-00000009.old assets.csv -\n"},
          {"~gk13d-00000001.tmp", "new"},
          {"~gk13x-00000009.old", "old"}},
         GK_STAGE_OK,
         {{"assets.csv", "old"}}},
        {"killed halfway through moving in: the new one goes, the old one comes back",
         {{"~gk13.lock", head + "M ~gk13s-00000001.tmp ~gk13x-00000008.old syurui.SSC {id:syurui.SSC}\n"
                                "M ~gk13d-00000001.tmp ~gk13x-00000009.old assets.csv {id:~gk13d-00000001.tmp}\n"},
          {"syurui.SSC", "new types"},
          {"~gk13x-00000008.old", "old types"},
          {"~gk13d-00000001.tmp", "new"},
          {"~gk13x-00000009.old", "old"}},
         GK_STAGE_OK,
         {{"syurui.SSC", "old types"}, {"assets.csv", "old"}}},
        {"killed once every new file was in, before it said so: the install is finished",
         {{"~gk13.lock", head + "M ~gk13s-00000001.tmp ~gk13x-00000008.old syurui.SSC {id:syurui.SSC}\n"
                                "M ~gk13d-00000001.tmp - assets.csv {id:assets.csv}\n"},
          {"syurui.SSC", "new types"},
          {"~gk13x-00000008.old", "old types"},
          {"assets.csv", "new"}},
         GK_STAGE_OK,
         {{"syurui.SSC", "new types"}, {"assets.csv", "new"}}},
        {"the same after a failed install that could not all be undone: it is undone, never finished",
         {{"~gk13.lock", head + "M ~gk13d-00000001.tmp ~gk13x-00000009.old assets.csv {id:assets.csv}\nU\n"},
          {"~gk13x-00000009.old", "old"},
          {"assets.csv", "new"}},
         GK_STAGE_OK,
         {{"assets.csv", "old"}}},
        {"killed while dropping the old files of a complete install: the new files stay",
         {{"~gk13.lock", head + "M ~gk13d-00000001.tmp ~gk13x-00000009.old assets.csv {id:assets.csv}\nC\n"},
          {"~gk13x-00000009.old", "old"},
          {"assets.csv", "new"}},
         GK_STAGE_OK,
         {{"assets.csv", "new"}}},
        {"a target that is not the killed run's new file is kept, and so is the earlier file aside",
         {{"~gk13.lock", head + "M ~gk13d-00000001.tmp ~gk13x-00000009.old assets.csv {id:notes.txt}\n"},
          {"notes.txt", "mine"},
          {"~gk13x-00000009.old", "old"},
          {"assets.csv", "saved by a spreadsheet since"}},
         GK_STAGE_UNSETTLED,
         {{"~gk13.lock", head + "M ~gk13d-00000001.tmp ~gk13x-00000009.old assets.csv {id:notes.txt}\nU\n"},
          {"notes.txt", "mine"},
          {"~gk13x-00000009.old", "old"},
          {"assets.csv", "saved by a spreadsheet since"}}},
        {"a journal of an earlier form, without identities, never removes a target",
         {{"~gk13.lock", head + "M ~gk13d-00000001.tmp - assets.csv\nM ~gk13s-00000001.tmp - syurui.SSC\n"},
          {"assets.csv", "perhaps the killed run's"}},
         GK_STAGE_OK,
         {{"assets.csv", "perhaps the killed run's"}}},
        {"a target named like the journal's word for none is put back, not removed",
         {{"~gk13.lock", head + "M ~gk13s-00000001.tmp ~gk13x-00000008.old %2D {id:-}\n"
                                "M ~gk13d-00000001.tmp ~gk13x-00000009.old assets.csv {id:~gk13d-00000001.tmp}\n"},
          {"-", "new"},
          {"~gk13x-00000008.old", "old"},
          {"~gk13d-00000001.tmp", "new data"},
          {"~gk13x-00000009.old", "old data"}},
         GK_STAGE_OK,
         {{"-", "old"}, {"assets.csv", "old data"}}},
        {"a journal that names another file as temporary is no journal: nothing is touched",
         {{"~gk13.lock", head + "T notes.txt\n"}, {"notes.txt", "mine"}},
         GK_STAGE_LOCK_FOREIGN,
         {{"~gk13.lock", head + "T notes.txt\n"}, {"notes.txt", "mine"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        // Replaces each {id:NAME} with IdWord of that file in this case's folder, searching from
        // the start each time: for {id:assets.csv} at 0, end is 14 and the ten characters from 4
        // are assets.csv, so 15 characters are replaced. Each pass removes one placeholder, so the
        // loop ends.
        auto expand = [&](std::string text) {
            for (size_t at; (at = text.find("{id:")) != std::string::npos;) {
                size_t end = text.find('}', at);
                text.replace(at, end + 1 - at, IdWord(dir.File(text.substr(at + 4, end - at - 4))));
            }
            return text;
        };
        // The other files are written first, because expand reads the identities of files already
        // on disk.
        for (const auto& file : c.left) {
            if (file.first != "~gk13.lock")
                WriteFile(dir.File(file.first), file.second);
        }
        // In the case with a target named -, that file exists, so {id:-} expands to its real
        // identity rather than the hyphen.
        std::string journal = expand(c.left.at("~gk13.lock"));
        WriteFile(dir.File("~gk13.lock"), journal);
        // The expected journal is expanded too, so the one in the unsettled case, with its U line,
        // carries the same identity words.
        auto after = c.after;
        if (after.count("~gk13.lock"))
            after["~gk13.lock"] = expand(after["~gk13.lock"]);
        {
            ClGkStaging staging;
            // An ASSERT here ends the whole test at the first case whose answer differs; later
            // cases do not run.
            ASSERT_EQ(staging.Begin(Folder(dir)), c.begin);
            // Only the unsettled case keeps a file: the earlier file aside, paired with the target
            // it came from.
            if (c.begin == GK_STAGE_UNSETTLED) {
                ASSERT_EQ(staging.Kept().size(), 1u);
                EXPECT_EQ(staging.Kept()[0].strKept, dir.File("~gk13x-00000009.old"));
                EXPECT_EQ(staging.Kept()[0].strTarget, dir.File("assets.csv"));
            }
            // Discard ends the run; the expected folders show the lock gone in most cases, kept
            // with U appended when unsettled, and untouched when foreign.
            staging.Discard();
        }
        EXPECT_EQ(Snapshot(dir.Path()), after);
    }
}

#ifndef _WIN32
// The lock file must be the folder's own: a hard link of a user's file with
// the lock's name is neither locked nor written.
TEST(Staging, ALockFileWithASecondLinkIsNoLock)
{
    ScratchDir dir;
    WriteFile(dir.File("empty.txt"), "");
    // The lock's name becomes a second link to empty.txt, so both names reach one file.
    ASSERT_EQ(link(dir.File("empty.txt").c_str(), dir.File("~gk13.lock").c_str()), 0);
    ClGkStaging staging;
    // Begin refuses it and, as checked next, writes nothing through the link.
    EXPECT_EQ(staging.Begin(Folder(dir)), GK_STAGE_LOCK_FOREIGN);
    EXPECT_EQ(ReadBytes(dir.File("empty.txt")), "");
    // Only the two names remain: no temporary file was created.
    EXPECT_EQ(Snapshot(dir.Path()).size(), 2u);
}
#endif

// A run's own files: created new, under names no other file has, and gone
// when it is discarded; the lock goes with it.
TEST(Staging, ARunWritesOnlyFilesItCreated)
{
    ScratchDir dir;
    // A user's file with a name close to the run's temporary names must survive Begin and Discard
    // untouched.
    WriteFile(dir.File("~gk13D.tmp"), "a user's file");
    ClGkStaging staging;
    ASSERT_EQ(staging.Begin(Folder(dir)), GK_STAGE_OK);
    std::map<std::string, std::string> during = Snapshot(dir.Path());
    EXPECT_EQ(during.size(), 5u);  // the user's file, the lock and three empty files of the run
    // Each temporary path has a staging name and is already on disk, created by Begin before any
    // write.
    for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG}) {
        std::string name = fs::path(staging.TempPath(kind)).filename().string();
        EXPECT_TRUE(GkIsStagingName(name.c_str())) << name;
        EXPECT_EQ(during.count(name), 1u) << name;
    }
    ClGkStaging second;
    // A second run on the same folder is refused while the first holds the lock.
    EXPECT_EQ(second.Begin(Folder(dir)), GK_STAGE_BUSY);
    staging.Discard();
    // After Discard only the user's file remains: the three temporary files and the lock are gone,
    // and the refused run left nothing.
    EXPECT_EQ(Snapshot(dir.Path()), (std::map<std::string, std::string>{{"~gk13D.tmp", "a user's file"}}));
}

// Install replaces the targets together; a target that cannot go fails it
// before anything moves, and the earlier files stay.
TEST(Staging, AnInstallMovesEveryFileOrNone)
{
    ScratchDir dir;
    // Indexed by kind, GK_FILE_DATA, GK_FILE_SSC and GK_FILE_LOG, as Install takes its targets.
    std::string finals[3] = {dir.File("assets.csv"), dir.File("syurui.SSC"), dir.File("PelkAlderGk13SysErr.txt")};
    WriteFile(finals[GK_FILE_DATA], "old data");
    WriteFile(finals[GK_FILE_LOG], "old log");
    WriteFile(dir.File("PelkBirchGk13SysErr.txt"), "Birch's log");
    // A folder at the types target cannot be replaced, so this first Install must fail.
    fs::create_directory(finals[GK_FILE_SSC]);  // nothing a run may replace
    auto before = Snapshot(dir.Path());
    short failedKind = -1;
    std::string failedPath;
    {
        ClGkStaging staging;
        ASSERT_EQ(staging.Begin(Folder(dir)), GK_STAGE_OK);
        for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG})
            WriteFile(staging.TempPath(kind), "new");
        // true asks for the log to be installed, and Birch's log is passed among the others; the
        // answer is RESTORED, and the folder is checked below to equal its earlier state.
        EXPECT_EQ(staging.Install(finals, true, {dir.File("PelkBirchGk13SysErr.txt")}, &failedKind, &failedPath),
                  GK_INSTALL_RESTORED);
    }
    // The failure names the kind and path of the target that could not go.
    EXPECT_EQ(failedKind, GK_FILE_SSC);
    EXPECT_EQ(failedPath, finals[GK_FILE_SSC]);
    // Equal to before: the temporary files and the lock are gone and every earlier file is in
    // place.
    EXPECT_EQ(Snapshot(dir.Path()), before);

    fs::remove(finals[GK_FILE_SSC]);
    {
        ClGkStaging staging;
        ASSERT_EQ(staging.Begin(Folder(dir)), GK_STAGE_OK);
        for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG})
            WriteFile(staging.TempPath(kind), "new");
        // With no log this time, the test expects the earlier log target and Birch's log both
        // gone, leaving only the two new files.
        EXPECT_EQ(staging.Install(finals, false, {dir.File("PelkBirchGk13SysErr.txt")}, &failedKind, &failedPath),
                  GK_INSTALL_DONE);
    }
    EXPECT_EQ(Snapshot(dir.Path()), (std::map<std::string, std::string>{{"assets.csv", "new"}, {"syurui.SSC", "new"}}));
}

}  // namespace
