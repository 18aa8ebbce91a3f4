// ClTextFile: open modes, reports, and the bytes that reach the disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "binding/PelkMsgMgr.h"
#include "tests/textaccessor/ta_fixture.h"
#include "textaccessor/TextFile.h"

namespace {

// Each test gets its own file, named from the test and removed both before and after the test, so
// bytes left by an earlier failed run never reach a check.
class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // For example, the test OpenModes works on "ta_OpenModes.txt" in the working directory.
        m_path = std::string("ta_") + info->name() + ".txt";
        // The file must start missing, because OpenModes expects a read-only Open to fail at first
        // and a write-only Open to succeed on a new file.
        std::remove(m_path.c_str());
    }
    void TearDown() override { std::remove(m_path.c_str()); }

    // Binary mode writes exactly the given bytes, with no newline translation. The temporary
    // stream is closed at the end of the statement, before the code under test opens the same
    // file.
    void Put(const std::string& bytes) { std::ofstream(m_path, std::ios::binary) << bytes; }
    std::string Get()
    {
        std::ifstream in(m_path, std::ios::binary);
        // Binary mode hands back every byte as stored, so each CR LF pair is compared exactly as
        // the writer produced it.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_path;
};

TEST_F(TextFileTest, LinesReachTheDiskUntranslated)
{
    TestRec rec = MakeRec("a\nb", 1, -1, 2, 3);
    ClTextAccessor ta("TEST", kTestFormat, 5, &rec);
    ClTextFile file;
    ASSERT_EQ(file.Open(m_path.c_str(), TF_WRITE | TF_TRUNCATE), 0);
    ASSERT_EQ(file.Attach(&ta), 0);
    ASSERT_EQ(ta.SetMode(DELIM_COMMA, QUOTE_NONE), 0);
    ASSERT_EQ(ta.CommentWrite(";表"), 0);
    ASSERT_EQ(ta.Write(), 0);
    ASSERT_EQ(file.Close(), 0);
    // The comment line and the record each end in CR LF, while the LF inside the name is written
    // bare. AMOUNT -1 with two decimals comes out as "-0.00".
    EXPECT_EQ(Get(), ";\x95\x5C\r\na\nb,1,-0.00,2,3\r\n");

    // Reading it back drops the CR of each CR LF, on every platform.
    ClTextAccessor reader("TEST", kTestFormat, 5, &rec);
    // The same ClTextFile is reopened for reading after Close. The reader is a second accessor
    // over the same record, so the fields it reads overwrite the ones that were written.
    ASSERT_EQ(file.Open(m_path.c_str(), TF_READ), 0);
    ASSERT_EQ(file.Attach(&reader), 0);
    reader.SetMode(DELIM_COMMA, QUOTE_NONE);
    reader.SetCommentMark(";");
    EXPECT_EQ(reader.Read(), 2);  // "a" alone: the bare LF ended the line
    char line[TA_LINE_BUFFER];
    reader.GetReadLine(line);
    EXPECT_STREQ(line, "a");
    EXPECT_EQ(reader.Read(), 0);
    reader.GetReadLine(line);
    EXPECT_STREQ(line, "b,1,-0.00,2,3");
    EXPECT_STREQ(rec.szName, "b");
    // There are three physical lines: the comment, "a" and the record. The comment mark keeps the
    // comment line out of the logical count, which gives 2.
    EXPECT_EQ(reader.GetPhysicalLineNo(), 3);
    EXPECT_EQ(reader.GetLogicalLineNo(), 2);
    // Once the lines are used up, Read gives 1 for the end of input.
    EXPECT_EQ(reader.Read(), 1);
}

TEST_F(TextFileTest, OpenModes)
{
    ClTextFile file;
    ClMsgMgr* mgr = ClMsgMgr::Inst();

    // A missing file gives -1000, and the message manager records "TextFile" as the source, with a
    // positive line.
    EXPECT_EQ(file.Open(m_path.c_str(), TF_READ), -1000);  // missing
    EXPECT_STREQ(mgr->GetLastErrorSource(), "TextFile");
    EXPECT_GT(mgr->GetLastErrorLine(), 0);

    Put("old\r\n");
    // TF_WRITE alone refuses an existing file, and Get shows its bytes are untouched.
    EXPECT_EQ(file.Open(m_path.c_str(), TF_WRITE), -1000);  // exists: never emptied
    EXPECT_EQ(Get(), "old\r\n");

    ASSERT_EQ(file.Open(m_path.c_str(), TF_WRITE | TF_APPEND), 0);
    // A successful Open clears the last error: the code is 0 and the source is null.
    EXPECT_EQ(mgr->GetLastErrorCode(), 0);
    EXPECT_EQ(mgr->GetLastErrorSource(), nullptr);
    TestRec rec{};
    ClTextAccessor ta("TEST", kTestFormat, 5, &rec);
    file.Attach(&ta);
    ta.CommentWrite("new");
    ASSERT_EQ(file.Close(), 0);
    // The new comment line is appended after the old one, and each ends in CR LF.
    EXPECT_EQ(Get(), "old\r\nnew\r\n");

    // When TF_READ is combined with the write flags, the write flags decide, and TF_TRUNCATE
    // empties the file.
    ASSERT_EQ(file.Open(m_path.c_str(), TF_READ | TF_WRITE | TF_TRUNCATE), 0);  // write wins
    ASSERT_EQ(file.Close(), 0);
    EXPECT_EQ(Get(), "");

    std::remove(m_path.c_str());
    ASSERT_EQ(file.Open(m_path.c_str(), TF_WRITE), 0);  // a new file
    EXPECT_TRUE(file.IsOpen());
    // The file opened just before is still open. Open closes it itself, so Close does not have to
    // come first.
    ASSERT_EQ(file.Open(m_path.c_str(), TF_WRITE | TF_TRUNCATE), 0);  // an open file is closed first

    EXPECT_EQ(file.Open(m_path.c_str(), static_cast<TFOpenMode>(0)), -1000);
    EXPECT_EQ(file.Open("no_such_folder/x.txt", TF_WRITE | TF_TRUNCATE), -1000);
    EXPECT_EQ(file.Open(nullptr, TF_WRITE | TF_TRUNCATE), -1000);
    // The three failing Opens leave nothing open, so a failing Open also gives up the file opened
    // before it.
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(TextFileTest, CloseAndAttachReports)
{
    ClTextFile file;
    ClMsgMgr* mgr = ClMsgMgr::Inst();
    // A stale error is set first, so the next check shows that Close on a file never opened
    // succeeds and resets the code to 0.
    mgr->SetLastError(-5, "x", 1);
    EXPECT_EQ(file.Close(), 0);  // not open
    EXPECT_EQ(mgr->GetLastErrorCode(), 0);

    // A null accessor is refused with -1003, recorded with the source "TextFile".
    EXPECT_EQ(file.Attach(nullptr), -1003);
    EXPECT_EQ(mgr->GetLastErrorCode(), -1003);
    EXPECT_STREQ(mgr->GetLastErrorSource(), "TextFile");
}

}  // namespace
