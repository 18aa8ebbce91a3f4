// The calls that change a folder: a move that must not replace does not, the
// seam fails or passes over exactly the call it is asked about, and a lock
// file is held by one opener at a time, seen as held or left by a reader.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "fsys/GkFileOps.h"
#include "tests/fsys/FsysTestFolder.h"

namespace {

class FileOpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = TestFolderName("gkops_");
        ASSERT_TRUE(GkMakeFolders(m_dir));
    }
    void TearDown() override
    {
        GkSetFaultSeam(nullptr);
        for (const char* name : {"a", "b", "~gk13.lock"})
            std::remove(File(name).c_str());
        RemoveTestFolder(m_dir);
    }
    std::string File(const std::string& name) const { return m_dir + kSep + name; }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(File(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string m_dir;
};

TEST_F(FileOpsTest, AMoveToANewNameNeverReplacesAFile)
{
    Write("a", "moved");
    Write("b", "kept");
    EXPECT_FALSE(GkMoveNew(File("a"), File("b")));
    EXPECT_EQ(Read("b"), "kept");
    EXPECT_TRUE(GkMoveReplacing(File("a"), File("b")));
    EXPECT_EQ(Read("b"), "moved");
    EXPECT_TRUE(GkMoveNew(File("b"), File("a")));
    EXPECT_EQ(Read("a"), "moved");
}

// The seam is asked once per call, in order; what it answers is what the
// caller gets, and a failed call is not made.
int g_calls = 0;
int g_failAt = -1;
int CountingSeam(int, const std::string&)
{
    return g_calls++ == g_failAt ? EACCES : GK_FAULT_NONE;
}

TEST_F(FileOpsTest, TheSeamFailsTheCallItIsAskedAboutAndNoOther)
{
    Write("a", "x");
    GkSetFaultSeam(CountingSeam);
    g_calls = 0, g_failAt = 1;
    EXPECT_TRUE(GkMoveReplacing(File("a"), File("b")));  // call 0
    EXPECT_FALSE(GkRemoveFile(File("b")));               // call 1: failed, not made
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(Read("b"), "x");
    EXPECT_TRUE(GkRemoveFile(File("b")));  // call 2
    EXPECT_EQ(g_calls, 3);
    StGKFILEFACTS facts;
    EXPECT_FALSE(GkFileFacts(File("b"), &facts));
    EXPECT_EQ(g_calls, 3);  // reading facts changes nothing, and is not asked about
}

TEST_F(FileOpsTest, ALockFileIsHeldByOneOpenerAndSeenHeldOrLeftByAReader)
{
    const std::string path = File("~gk13.lock");
    std::string text;
    EXPECT_EQ(GkPeekLockFile(path, 100, &text), GK_PEEK_NONE);
    {
        ClGkLockFile first, second;
        ASSERT_EQ(first.Open(path), GK_LOCKFILE_TAKEN);
        EXPECT_TRUE(first.Mine());
        EXPECT_TRUE(first.Writable());
        EXPECT_EQ(second.Open(path), GK_LOCKFILE_BUSY);
        EXPECT_EQ(GkPeekLockFile(path, 100, &text), GK_PEEK_HELD);
        ASSERT_TRUE(first.Write("~gk13 journal\n"));
        first.Close(false);
        EXPECT_EQ(GkPeekLockFile(path, 100, &text), GK_PEEK_LEFT);
        EXPECT_EQ(text, "~gk13 journal\n");
        ASSERT_EQ(second.Open(path), GK_LOCKFILE_TAKEN);
        std::string read;
        EXPECT_TRUE(second.Read(100, &read));
        EXPECT_EQ(read, text);
        EXPECT_FALSE(second.Read(5, &read));  // longer than the limit: no journal
        second.Close(true);
    }
    EXPECT_EQ(GkPeekLockFile(path, 100, &text), GK_PEEK_NONE);
}

}  // namespace
