// The execute action on real paths: each refusal with its message, the
// folder and overwrite questions with both answers, and where the user is
// left afterwards (path field focused, whole text selected).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "binding/SjisText.h"
#include "dialog/ExportCondDlg.h"
#include "export/GkOtherCompany.h"
#include "export/GkWriter.h"
#include "tests/dialog/FakeFileMgr.h"
#include "tests/dialog/TestFolder.h"
#include "tests/dialog/WineDrives.h"
#include "tests/framework/GuiTest.h"

namespace {

const char kEmpty[] = "データ出力先が指定されていません。\n\n出力先を指定してください。";
const char kInvalidChars[] = "データの出力先に不正な文字が含まれています。\n\n出力先を再入力してください。";
const char kInvalidDrive[] = "ドライブ名が有効でありません。\n\n有効なドライブを指定してください。";
const char kNoFileName[] = "ファイル名が指定されていません。";
const char kNotFullPath[] =
    "出力先は、ドライブ名から始まるパス（C:\\…）か、ネットワークのパス（\\\\サーバー名\\共有名\\…）で指定してください。"
    "\n\n出力先を再入力してください。";
const char kTooLong[] = "出力先のパスが260バイトを超えています。\n\n出力先を再入力してください。";
const char kBesideTooLong[] =
    "同じフォルダに出力する資産種類データまたはエラーログのパスが260バイトを超えます。\n\n浅いフォルダを指定してください。";
const char kDevice[] =
    "出力先のパスにデバイスの名前（CON、PRN、AUX、NUL、COM1～COM9、LPT1～LPT9）があるため、ファイルとして書き込めません。"
    "\n\n出力先を再入力してください。";
const char kCreateFolder[] = "指定されたフォルダは存在しません。\n\n作成してもよろしいですか？";
const char kCreateFailed[] = "フォルダの作成に失敗しました。\n\n出力先を再入力してください。";
const char kOverwrite[] = "同名のファイルが存在します。\n\n上書きしてもよろしいですか？";

const UINT kMessageFlags = MB_ICONEXCLAMATION | MB_OK;
const UINT kQuestionFlags = MB_ICONQUESTION | MB_YESNO;

struct Outcome {
    int endCode = 0;
    std::vector<MessageBoxCall> boxes;
    int focusId = 0;
    DWORD selStart = 0;
    DWORD selEnd = 0;
    DWORD fieldLength = 0;  // in characters, as the selection counts
    std::string fieldText;
    bool replaceOtherCompany = false;
};

class ExecuteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fakeDataFolder = "C:\\data\\";
        ASSERT_TRUE(DefineWineDrive('R', DRIVE_CDROM, "/tmp"));
        ASSERT_TRUE(DefineWineDrive('Q', DRIVE_NO_ROOT_DIR));
    }

    // Types path, executes with F12 from the browse button, answers the
    // questions in turn, and looks at the dialog afterwards.
    Outcome Execute(const std::string& path, std::vector<int> answers = {}, const StDATAINFO* info = nullptr)
    {
        MessageBoxLog boxes;
        boxes.answers.assign(answers.begin(), answers.end());
        CExportCondDlg dlg;
        dlg.m_pDataInfo = info;
        Outcome outcome;
        DialogScript script(dlg, {
                                     [&] {
                                         SetWindowTextA(dlg.GetDlgItem(IDC_OUTPUT_PATH), path.c_str());
                                         SetFocus(dlg.GetDlgItem(IDC_BROWSE));
                                         PostKeyDown(dlg.GetDlgItem(IDC_BROWSE), VK_F12);
                                     },
                                     [&] {
                                         outcome.focusId = GetDlgCtrlID(GetFocus());
                                         SendMessageA(dlg.GetDlgItem(IDC_OUTPUT_PATH), EM_GETSEL,
                                                      reinterpret_cast<WPARAM>(&outcome.selStart),
                                                      reinterpret_cast<LPARAM>(&outcome.selEnd));
                                         outcome.fieldText = WindowText(dlg.GetDlgItem(IDC_OUTPUT_PATH));
                                         outcome.fieldLength = GetWindowTextLengthW(dlg.GetDlgItem(IDC_OUTPUT_PATH));
                                     },
                                 });
        outcome.endCode = static_cast<int>(dlg.DoModal());
        outcome.boxes = boxes.calls;
        outcome.replaceOtherCompany = dlg.m_bReplaceOtherCompany;
        if (outcome.endCode == IDC_EXECUTE)
            outcome.fieldText = dlg.m_strOutputPath.GetString();
        return outcome;
    }

    // The dialog stayed open after one message, with the user back in the
    // whole text of the path field.
    void ExpectRefused(const Outcome& o, const char* text, const std::string& path)
    {
        EXPECT_EQ(DialogScript::kScriptEnd, o.endCode) << path;
        ASSERT_EQ(1u, o.boxes.size()) << path;
        EXPECT_EQ(text, o.boxes[0].text) << path;
        EXPECT_EQ("減価償却", o.boxes[0].caption) << path;
        EXPECT_EQ(kMessageFlags, o.boxes[0].flags) << path;
        EXPECT_EQ(IDC_OUTPUT_PATH, o.focusId) << path;
        EXPECT_EQ(0u, o.selStart) << path;
        EXPECT_EQ(o.fieldLength, o.selEnd) << path;
        EXPECT_EQ(path, o.fieldText) << path;
    }

    TestFolder root;
};

TEST_F(ExecuteTest, RefusalsLeaveTheDialogOpen)
{
    const std::string existing = root / "dir";
    ASSERT_TRUE(CreateDirectoryA(existing.c_str(), nullptr));
    struct Case {
        std::string path;
        const char* text;
    };
    const Case cases[] = {
        {"", kEmpty},
        {root / "a,b.csv", kInvalidChars},
        {root / "a;b.csv", kInvalidChars},
        {root / "\\a.csv", kInvalidChars},  // doubled backslash
        {"C:*.csv", kInvalidChars},
        {"\\\\server\\share\\a|b.csv", kInvalidChars},
        {"\\\\server\\share", kInvalidDrive},
        {"\\\\nosuchserver\\share\\a.csv", kInvalidDrive},
        {"1:\\a.csv", kInvalidDrive},
        {"表\\a.csv", kNotFullPath},
        {"R:\\a.csv", kInvalidDrive},  // CD-ROM
        {"Q:\\a.csv", kInvalidDrive},  // no root directory
        {"data.csv", kNotFullPath},    // relative: would land in the program's folder
        {"c.csv", kNotFullPath},
        {"..\\a.csv", kNotFullPath},
        {"C:b.csv", kNotFullPath},  // relative to drive C's current folder
        {root / "dir\\", kNoFileName},
        {existing, kNoFileName},  // names a folder
    };
    ASSERT_TRUE(DefineWineDrive('D', DRIVE_NO_ROOT_DIR));
    for (const Case& c : cases)
        ExpectRefused(Execute(c.path), c.text, c.path);
}

// Nothing is trimmed: blanks pass the empty test and are no full path.
TEST_F(ExecuteTest, BlanksAreNotAnEmptyPath)
{
    ExpectRefused(Execute("   "), kNotFullPath, "   ");
}

// What the export could not write as asked is refused before any folder is
// made or any question asked: a path over 260 bytes (also one whose cut
// would fall inside a double-byte character, or name an existing file), a
// folder so deep that the log beside the file would be over 260 bytes, and
// a device name at any level.
TEST_F(ExecuteTest, PathsTheExportCannotWriteAsAskedAreRefusedFirst)
{
    auto padded = [&](const std::string& folder, size_t bytes, const std::string& tail) {
        std::string path = folder;
        while (path.size() + 2 + tail.size() <= bytes)
            path += "表";
        if (path.size() + tail.size() < bytes)
            path += "x";
        return path + tail;
    };
    const std::string deep = root / "new\\";
    const std::string long261 = padded(root.Path(), 261, ".csv");
    const std::string long269 = padded(root.Path(), 269, ".csv");
    std::string cutInside = padded(root.Path(), 259, "") + "表.csv";  // byte 260 is a lead byte
    ASSERT_EQ(261u, long261.size());
    ASSERT_EQ(269u, long269.size());
    ASSERT_GT(cutInside.size(), 260u);
    // The file a cut at 260 bytes would name exists, and must stay as it is.
    const std::string cutName = long261.substr(0, 260);
    ASSERT_EQ(".cs", cutName.substr(257));
    WriteFileBytes(cutName, "unrelated");
    ASSERT_EQ("unrelated", ReadFileBytes(cutName));

    struct Case {
        std::string path;
        const char* text;
    };
    const Case cases[] = {
        {long261, kTooLong},
        {long269, kTooLong},
        {cutInside, kTooLong},
        {padded(deep, 250, "\\a.csv"), kBesideTooLong},  // the log's name is longer than a.csv
        {root / "COM1.csv", kDevice},
        {root / "com1", kDevice},
        {root / "LPT9.txt", kDevice},
        {root / "NUL", kDevice},
        {root / "CON.csv", kDevice},
        {root / "aux.", kDevice},
        {root / "CON\\a.csv", kDevice},  // a folder level
    };
    for (const Case& c : cases)
        ExpectRefused(Execute(c.path, {IDYES, IDYES}), c.text, c.path);
    EXPECT_FALSE(FolderExists(root / "new"));
    EXPECT_FALSE(FolderExists(root / "CON"));
    EXPECT_EQ("unrelated", ReadFileBytes(cutName));
    // Near misses are ordinary names: the dialog goes on to its questions.
    for (const char* name : {"COM10.csv", "CONSOLE.csv", "NULL", "LPT0x.txt"}) {
        Outcome o = Execute(root / name);
        EXPECT_EQ(IDC_EXECUTE, o.endCode) << name;
    }
}

TEST_F(ExecuteTest, NewFileInAnExistingFolderIsAccepted)
{
    // 表 ends in 0x5C: the folder is "...\表\", not "...\表" and "\".
    const std::string folder = root / "表";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    for (const std::string& path : {folder + "\\a.csv", folder + "\\ソ"}) {
        Outcome o = Execute(path);
        EXPECT_EQ(IDC_EXECUTE, o.endCode) << path;
        EXPECT_TRUE(o.boxes.empty()) << path;
        EXPECT_EQ(path, o.fieldText) << path;  // taken as it is: no extension added
    }
}

// Each question goes on only with Yes. No leaves the dialog open with the
// user back in the whole path text and makes nothing; Yes accepts the path
// (after making the missing folders) and leaves the file itself to the export.
TEST_F(ExecuteTest, QuestionsGoOnOnlyWithYes)
{
    struct Case {
        std::string path;
        const char* question;
        std::string newTop;   // the first missing level: made by Yes only
        std::string newDeep;  // the folder of the path, made by Yes
    };
    WriteFileBytes(root / "old.csv", "old content");
    const Case cases[] = {
        {root / "a\\b\\表\\x.csv", kCreateFolder, root / "a", root / "a\\b\\表"},
        {root / "old.csv", kOverwrite, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const bool existed = FileExists(c.path);
        const std::string before = existed ? ReadFileBytes(c.path) : std::string();

        // No, and a box closed by Escape or Alt+F4 (IDCANCEL) or that failed
        // to show (0): only Yes is yes.
        for (int answer : {IDNO, IDCANCEL, 0}) {
            SCOPED_TRACE(answer);
            Outcome no = Execute(c.path, {answer});
            EXPECT_EQ(DialogScript::kScriptEnd, no.endCode);
            ASSERT_EQ(1u, no.boxes.size());
            EXPECT_EQ(c.question, no.boxes[0].text);
            EXPECT_EQ(kQuestionFlags, no.boxes[0].flags);
            EXPECT_EQ(IDC_OUTPUT_PATH, no.focusId);
            EXPECT_EQ(no.fieldLength, no.selEnd);
            EXPECT_GT(no.selEnd, 0u);
            if (!c.newTop.empty()) {
                EXPECT_FALSE(FolderExists(c.newTop));
            }
        }

        Outcome yes = Execute(c.path, {IDYES});
        EXPECT_EQ(IDC_EXECUTE, yes.endCode);
        ASSERT_EQ(1u, yes.boxes.size());
        EXPECT_EQ(c.question, yes.boxes[0].text);
        if (!c.newDeep.empty()) {
            EXPECT_TRUE(FolderExists(c.newDeep));
        }
        // The file is the export's to write: untouched, or still missing.
        EXPECT_EQ(existed, FileExists(c.path));
        if (existed) {
            EXPECT_EQ(before, ReadFileBytes(c.path));
        }
    }
}

// A folder holds one company's export (syurui.SSC and the log have fixed
// names): another company's data file there is replaced only on Yes, and the
// answer goes to the export job. The data set's own earlier file, or a
// folder without data files, asks nothing.
TEST_F(ExecuteTest, AnotherCompanysExportIsReplacedOnlyOnYes)
{
    StDATAINFO ours = {}, theirs = {};
    std::strcpy(ours.szCompanyName, "株式会社表示");
    std::strcpy(theirs.szCompanyName, "第二商事");
    auto dataFileOf = [](const StDATAINFO& info) {
        return GkDataHeaderText(0, &info) + "\r\n" + GkDataHeaderText(1, &info) + "\r\n" + GkDataHeaderText(2, &info) +
               "\r\n";
    };
    const std::string own = root / "own\\assets.csv", other = root / "other\\DEMO02.csv";
    ASSERT_TRUE(CreateDirectoryA((root / "own").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((root / "other").c_str(), nullptr));
    WriteFileBytes(own, dataFileOf(ours));
    WriteFileBytes(other, dataFileOf(theirs));

    Outcome again = Execute(own, {IDYES}, &ours);  // overwrite only
    EXPECT_EQ(IDC_EXECUTE, again.endCode);
    EXPECT_EQ(1u, again.boxes.size());
    EXPECT_FALSE(again.replaceOtherCompany);

    const std::string beside = root / "other\\DEMO01.csv";
    for (int answer : {IDNO, IDCANCEL}) {
        Outcome no = Execute(beside, {answer}, &ours);
        EXPECT_EQ(DialogScript::kScriptEnd, no.endCode);
        ASSERT_EQ(1u, no.boxes.size());
        EXPECT_NE(std::string::npos, no.boxes[0].text.find("第二商事")) << no.boxes[0].text;
        EXPECT_NE(std::string::npos, no.boxes[0].text.find(other)) << no.boxes[0].text;
        EXPECT_EQ(kQuestionFlags, no.boxes[0].flags);
        EXPECT_EQ(IDC_OUTPUT_PATH, no.focusId);
    }
    Outcome yes = Execute(beside, {IDYES}, &ours);
    EXPECT_EQ(IDC_EXECUTE, yes.endCode);
    EXPECT_TRUE(yes.replaceOtherCompany);
    EXPECT_EQ(dataFileOf(theirs), ReadFileBytes(other));  // the export's to replace, not the dialog's

    // Their file as a spreadsheet saved it in UTF-8 asks the same.
    std::string utf8;
    ASSERT_TRUE(SjisToUtf8(dataFileOf(theirs), &utf8));
    ASSERT_TRUE(CreateDirectoryA((root / "saved").c_str(), nullptr));
    const std::string saved = root / "saved\\DEMO02.csv";
    WriteFileBytes(saved, "\xEF\xBB\xBF" + utf8);
    Outcome asked = Execute(root / "saved\\DEMO01.csv", {IDNO}, &ours);
    EXPECT_EQ(DialogScript::kScriptEnd, asked.endCode);
    ASSERT_EQ(1u, asked.boxes.size());
    EXPECT_NE(std::string::npos, asked.boxes[0].text.find("第二商事")) << asked.boxes[0].text;
    EXPECT_NE(std::string::npos, asked.boxes[0].text.find(saved)) << asked.boxes[0].text;
    EXPECT_FALSE(asked.replaceOtherCompany);
}

// A control character passes the character test but no file system takes
// it: creating "c\x01" fails after "b" was made.
TEST_F(ExecuteTest, FailedCreationRemovesWhatItMade)
{
    ASSERT_TRUE(CreateDirectoryA((root / "a").c_str(), nullptr));
    const std::string path = root / "a\\b\\c\x01\\x.csv";

    MessageBoxLog boxes;
    boxes.answers = {IDYES};
    CExportCondDlg dlg;
    int focusId = 0;
    DialogScript script(dlg, {
                                 [&] {
                                     SetWindowTextA(dlg.GetDlgItem(IDC_OUTPUT_PATH), path.c_str());
                                     PostMessageA(dlg.GetDlgItem(IDC_EXECUTE), BM_CLICK, 0, 0);
                                 },
                                 [&] { focusId = GetDlgCtrlID(GetFocus()); },
                             });
    EXPECT_EQ(DialogScript::kScriptEnd, dlg.DoModal());
    ASSERT_EQ(2u, boxes.calls.size());
    EXPECT_EQ(kCreateFolder, boxes.calls[0].text);
    EXPECT_EQ(kCreateFailed, boxes.calls[1].text);
    EXPECT_EQ(kMessageFlags, boxes.calls[1].flags);
    EXPECT_EQ(IDC_OUTPUT_PATH, focusId);
    EXPECT_FALSE(FolderExists(root / "a\\b"));
    EXPECT_TRUE(FolderExists(root / "a"));
}

// A network path is tested for its characters after the two leading
// backslashes and for access on its server and share part; missing folders
// below the share are created like any other.
TEST_F(ExecuteTest, NetworkPathsOnAShare)
{
    const std::string share = DefineWineShare("gkserver", "gkshare");
    ASSERT_EQ("\\\\gkserver\\gkshare", share);
    TestFolder onShare(share + "\\");

    Outcome direct = Execute(onShare / "a.csv");
    EXPECT_EQ(IDC_EXECUTE, direct.endCode);
    EXPECT_TRUE(direct.boxes.empty());

    const std::string deeper = onShare / "new\\表\\a.csv";
    Outcome created = Execute(deeper, {IDYES});
    EXPECT_EQ(IDC_EXECUTE, created.endCode);
    ASSERT_EQ(1u, created.boxes.size());
    EXPECT_EQ(kCreateFolder, created.boxes[0].text);
    EXPECT_TRUE(FolderExists(onShare / "new\\表"));

    const std::string noShare = "\\\\gkserver\\noshare\\a.csv";
    ExpectRefused(Execute(noShare), kInvalidDrive, noShare);
}

// Enter with Shift or Ctrl held in the path field is the dialog's default OK
// command: it runs the checks instead of ending the dialog around them.
TEST_F(ExecuteTest, ShiftOrCtrlEnterRunsTheChecks)
{
    const std::string path = root / "a;b.csv";
    for (bool shift : {true, false}) {
        MessageBoxLog boxes;
        CExportCondDlg dlg;
        DialogScript script(dlg, {
                                     [&] {
                                         HWND edit = dlg.GetDlgItem(IDC_OUTPUT_PATH);
                                         SetWindowTextA(edit, path.c_str());
                                         SetFocus(edit);
                                         SetModifiers(shift, !shift, false);
                                         PostKeyDown(edit, VK_RETURN);
                                     },
                                     [&] { SetModifiers(false, false, false); },
                                 });
        EXPECT_EQ(DialogScript::kScriptEnd, dlg.DoModal()) << shift;
        ASSERT_EQ(1u, boxes.calls.size()) << shift;
        EXPECT_EQ(kInvalidChars, boxes.calls[0].text) << shift;
    }
    SetModifiers(false, false, false);
}

}  // namespace
