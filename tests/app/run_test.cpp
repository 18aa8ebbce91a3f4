// The application's run sequence on real ledger stores: where it stops, what
// the user sees, and what is written.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "app/ExportApp.h"
#include "binding/LedgerStore.h"
#include "binding/PelkLink.h"
#include "dialog/ExportCondDlg.h"
#include "export/GkWriter.h"
#include "tests/app/TestStore.h"
#include "tests/framework/GuiTest.h"

namespace {

const std::vector<TestDataSet> kTwoCompanies = {
    {"A01", 1, u8"株式会社表示", 20240401, 20250331, 0},
    {"P99", 2, u8"過去商事", 20200401, 20210331, 99},
    {"A02", 3, u8"第二商事", 20230101, 20231231, 0},
};

std::vector<std::string> g_libraryMessages;
int RecordLibraryMessage(void*, const char* text, const char*, unsigned int)
{
    g_libraryMessages.push_back(text);
    return IDOK;
}

class RunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_libraryMessages.clear();
        ClPelkConnect::SetMessageHook(&RecordLibraryMessage);
    }
    void TearDown() override { ClPelkConnect::SetMessageHook(nullptr); }

    // Runs InitInstance and ExitInstance as the entry point does.
    BOOL Run()
    {
        CExportApp app;
        BOOL result = app.InitInstance();
        app.ExitInstance();
        return result;
    }

    MessageBoxLog boxes;
};

// After ExitInstance the connection singleton has been released: the next
// Inst() is a new object without the title set by the run.
void ExpectConnectionClosed()
{
    EXPECT_EQ(nullptr, ClPelkConnect::Inst()->m_pszTitle);
    EXPECT_FALSE(ClPelkConnect::Inst()->IsInitiated());
}

TEST_F(RunTest, FailedInitiateStopsBeforeTheDialogAndStillCloses)
{
    TestStore store(nullptr, 0);  // no store file at all
    RunningDialogScript dialogs({});
    CExportApp app;
    EXPECT_FALSE(app.InitInstance());
    // The connection was set up for this edition before Initiate.
    EXPECT_STREQ("減価償却", ClPelkConnect::Inst()->m_pszTitle);
    EXPECT_EQ(ClSysEnvMgr::APPTYPE_ALDER, ClPelkConnect::Inst()->GetAppType());
    EXPECT_EQ(3, ClPelkConnect::Inst()->GetUseDataType());
    app.ExitInstance();
    EXPECT_EQ(0, dialogs.dialogsSeen);
    EXPECT_TRUE(boxes.calls.empty());         // nothing from the program itself
    EXPECT_EQ(1u, g_libraryMessages.size());  // the library's own message
    EXPECT_TRUE(store.ExportFiles().empty());
    ExpectConnectionClosed();
}

TEST_F(RunTest, PastResultsAreRefusedAndNothingIsWritten)
{
    TestStore store(&kTwoCompanies, 2);
    ASSERT_EQ("", store.error);
    RunningDialogScript dialogs({});
    EXPECT_FALSE(Run());
    EXPECT_EQ(0, dialogs.dialogsSeen);  // refused before it was shown
    ASSERT_EQ(1u, boxes.calls.size());
    EXPECT_EQ("過去実績データは、連携の対象として使用できません。\n\nアプリケーションを終了します。",
              boxes.calls[0].text);
    EXPECT_TRUE(store.ExportFiles().empty());
    ExpectConnectionClosed();
}

TEST_F(RunTest, LabelsOfTheSelectedDataSetAndCancel)
{
    struct Case {
        long selected;
        const char* company;
        const char* period;
    };
    const Case cases[] = {
        {1, " 株式会社表示", " 2024/04/01～2025/03/31"},  // A01
        {7, " ", " 0000/00/00～0000/00/00"},              // no data set has number 7
    };
    for (const Case& c : cases) {
        boxes.calls.clear();
        TestStore store(&kTwoCompanies, c.selected);
        ASSERT_EQ("", store.error);
        std::string company, period;
        RunningDialogScript dialogs({
            [&](CDialog& d) {
                company = WindowText(d.GetDlgItem(IDC_COMPANY));
                period = WindowText(d.GetDlgItem(IDC_PERIOD));
                PostMessageA(d.GetDlgItem(IDC_CANCEL), BM_CLICK, 0, 0);
            },
        });
        EXPECT_FALSE(Run());
        EXPECT_EQ(1, dialogs.dialogsSeen);
        EXPECT_EQ(c.company, company);
        EXPECT_EQ(c.period, period);
        ASSERT_EQ(1u, boxes.calls.size());  // the cancel message only
        EXPECT_EQ("｢減価償却｣の集計を中止します。", boxes.calls[0].text);
        EXPECT_TRUE(store.ExportFiles().empty());
    }
}

// Any end code but 1006 exports; an empty log is deleted and the success
// message names the data file and the asset-type file.
TEST_F(RunTest, OtherEndCodesExportAndReportSuccess)
{
    TestStore store(&kTwoCompanies, 1);
    ASSERT_EQ("", store.error);
    std::string path = store.exportFolder + "assets.csv";
    RunningDialogScript dialogs({
        [&](CDialog& d) {
            SetWindowTextA(d.GetDlgItem(IDC_OUTPUT_PATH), path.c_str());
            d.UpdateData(TRUE);
            d.EndDialog(1);
        },
    });
    EXPECT_TRUE(Run());
    std::vector<std::string> files = store.ExportFiles();
    std::sort(files.begin(), files.end());
    EXPECT_EQ((std::vector<std::string>{"assets.csv", "syurui.SSC"}), files);
    ASSERT_EQ(1u, boxes.calls.size());
    EXPECT_EQ("減価償却情報の出力が正常に終了しました。\n\n償却資産データ ⇒ " + path + "    \n資産種類データ ⇒ " +
                  store.exportFolder + "syurui.SSC    \n\nアプリケーションを終了します。",
              boxes.calls[0].text);
    EXPECT_EQ(nullptr, boxes.calls[0].owner);
    EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION | MB_OK), boxes.calls[0].flags);
    ExpectConnectionClosed();
}

std::string FileBytes(const std::string& path)
{
    std::string bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    fclose(f);
    return bytes;
}

// Ends the dialog at once with path as the output path, as execute would.
RunningDialogScript ExecuteWith(const std::string& path)
{
    return RunningDialogScript({
        [path](CDialog& d) {
            SetWindowTextA(d.GetDlgItem(IDC_OUTPUT_PATH), path.c_str());
            d.UpdateData(TRUE);
            d.EndDialog(1);
        },
    });
}

void ExpectFailureMessage(const MessageBoxLog& boxes, const std::string& naming)
{
    ASSERT_FALSE(boxes.calls.empty());
    const MessageBoxCall& last = boxes.calls.back();
    EXPECT_EQ(0u, last.text.find("減価償却情報の出力に失敗しました。")) << last.text;
    EXPECT_NE(std::string::npos, last.text.find(naming)) << last.text;
    EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION | MB_OK), last.flags);
    for (const MessageBoxCall& call : boxes.calls)
        EXPECT_EQ(std::string::npos, call.text.find("正常に終了")) << call.text;
}

// A data file that another program holds open, without sharing at all or
// without sharing its deletion (as a spreadsheet does), cannot be replaced:
// the run is reported as failed by the file's name, and the file keeps its
// old content.
TEST_F(RunTest, ATargetHeldOpenByAnotherProgramIsAFailureAndKeepsItsContent)
{
    for (DWORD share : {DWORD(0), DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE)}) {
        boxes.calls.clear();
        TestStore store(&kTwoCompanies, 1);
        ASSERT_EQ("", store.error);
        std::string path = store.exportFolder + "assets.csv";
        FILE* existing = fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, existing);
        fputs("old", existing);
        fclose(existing);
        HANDLE held =
            CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        RunningDialogScript dialogs({
            [&](CDialog& d) {
                SetWindowTextA(d.GetDlgItem(IDC_OUTPUT_PATH), path.c_str());
                PostKeyDown(d.GetDlgItem(IDC_OUTPUT_PATH), VK_F12);
            },
        });
        EXPECT_TRUE(Run());
        CloseHandle(held);
        ExpectFailureMessage(boxes, path);
        EXPECT_EQ("old", FileBytes(path)) << share;
        std::vector<std::string> files = store.ExportFiles();
        EXPECT_EQ((std::vector<std::string>{"assets.csv"}), files) << share;  // nothing beside it
    }
}

// The output path names the ledger store itself, or a file the store keeps
// beside it: refused before anything is written, with a message naming both.
TEST_F(RunTest, AnOutputPathThatIsTheLedgerStoreOrItsCompanionIsRefused)
{
    const struct {
        const char* suffix;
        const char* naming;
    } cases[] = {
        {"", "台帳ファイルそのもの"},
        {"-journal", "台帳ファイルとともに台帳が使うファイル"},
        {"-wal", "台帳ファイルとともに台帳が使うファイル"},
        {"-shm", "台帳ファイルとともに台帳が使うファイル"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        boxes.calls.clear();
        TestStore store(&kTwoCompanies, 1);
        ASSERT_EQ("", store.error);
        std::string before = FileBytes(store.storePath);
        ASSERT_FALSE(before.empty());
        RunningDialogScript dialogs = ExecuteWith(store.storePath + c.suffix);
        EXPECT_TRUE(Run());
        ExpectFailureMessage(boxes, c.naming);
        EXPECT_NE(std::string::npos, boxes.calls.back().text.find("台帳 ⇒ " + store.storePath));
        EXPECT_EQ(before, FileBytes(store.storePath));
        EXPECT_TRUE(store.ExportFiles().empty());
        // Nothing beside the store either: no syurui.SSC, no file of that name.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((store.folder + "syurui.SSC").c_str()));
    }
}

// A path longer than 260 bytes that reaches the run without the dialog's
// checks (another end code) is refused whole, never cut into another name.
TEST_F(RunTest, AnOutputPathOver260BytesIsNeverCut)
{
    TestStore store(&kTwoCompanies, 1);
    ASSERT_EQ("", store.error);
    std::string path = store.exportFolder;
    while (path.size() < 257)
        path += "表";
    path += ".csv";
    ASSERT_GT(path.size(), 260u);
    RunningDialogScript dialogs = ExecuteWith(path);
    EXPECT_TRUE(Run());
    ExpectFailureMessage(boxes, "260バイト");
    EXPECT_TRUE(store.ExportFiles().empty());
}

// While the outcome is shown the export holds no lock on the ledger: the
// accounting side can save.
TEST_F(RunTest, TheAccountingSideCanSaveWhileTheOutcomeIsShown)
{
    TestStore store(&kTwoCompanies, 1);
    ASSERT_EQ("", store.error);
    std::string saved = "not tried";
    boxes.onShow = [&](const MessageBoxCall&) {
        ClLedgerStore other;
        std::string error;
        if (!other.Open(store.storePath, &error)) {
            saved = "open: " + error;
            return;
        }
        other.SetBusyTimeout(300);
        if (!other.BeginWrite(&error) || !other.SetSetting("folder1", store.folder, &error) || !other.Commit(&error)) {
            saved = "write: " + error;
            return;
        }
        saved = "saved";
    };
    RunningDialogScript dialogs = ExecuteWith(store.exportFolder + "assets.csv");
    EXPECT_TRUE(Run());
    ASSERT_EQ(1u, boxes.calls.size());
    EXPECT_EQ(0u, boxes.calls[0].text.find("減価償却情報の出力が正常に終了しました。"));
    EXPECT_EQ("saved", saved);
}

// A data set record the library cannot fill whole is no data set to export:
// the run stops before the dialog and names the ledger.
TEST_F(RunTest, ADataSetThatCannotBeReadStopsTheRunWithAMessage)
{
    TestStore store(&kTwoCompanies, 1);
    ASSERT_EQ("", store.error);
    {
        ClLedgerStore raw;
        std::string error;
        ASSERT_TRUE(raw.Open(store.storePath, &error)) << error;
        ASSERT_TRUE(raw.BeginWrite(&error)) << error;
        ASSERT_EQ(SQLITE_OK,
                  sqlite3_exec(raw.Db(), "UPDATE data_sets SET period_start = 20240231 WHERE data_id = 'A01'", nullptr,
                               nullptr, nullptr));
        ASSERT_TRUE(raw.Commit(&error)) << error;
    }
    RunningDialogScript dialogs({});
    EXPECT_FALSE(Run());
    EXPECT_EQ(0, dialogs.dialogsSeen);
    ASSERT_EQ(1u, boxes.calls.size());
    EXPECT_EQ(0u, boxes.calls[0].text.find("減価償却情報の出力を開始できません。")) << boxes.calls[0].text;
    EXPECT_NE(std::string::npos, boxes.calls[0].text.find("台帳 ⇒ " + store.storePath)) << boxes.calls[0].text;
    EXPECT_NE(std::string::npos,
              boxes.calls[0].text.find("データ A01 の項目 period_start の値 20240231 は日付ではありません"))
        << boxes.calls[0].text;
    EXPECT_TRUE(store.ExportFiles().empty());
    ExpectConnectionClosed();
}

// Two data sets with the selected number: either could be meant, so the run
// stops before the dialog and names both.
TEST_F(RunTest, ANumberTwoDataSetsShareStopsTheRunNamingBoth)
{
    const std::vector<TestDataSet> shared = {
        {"A01", 1, u8"株式会社表示", 20240401, 20250331, 0},
        {"A02", 1, u8"同番号商事", 20230101, 20231231, 0},
    };
    TestStore store(&shared, 1);
    ASSERT_EQ("", store.error);
    RunningDialogScript dialogs({});
    EXPECT_FALSE(Run());
    EXPECT_EQ(0, dialogs.dialogsSeen);
    ASSERT_EQ(1u, boxes.calls.size());
    const std::string& text = boxes.calls[0].text;
    EXPECT_EQ(0u, text.find("減価償却情報の出力を開始できません。")) << text;
    EXPECT_NE(std::string::npos, text.find("データ番号 1 ")) << text;
    EXPECT_NE(std::string::npos, text.find("データID ⇒ A01  株式会社表示")) << text;
    EXPECT_NE(std::string::npos, text.find("データID ⇒ A02  同番号商事")) << text;
    EXPECT_TRUE(store.ExportFiles().empty());
    ExpectConnectionClosed();
}

// A folder that holds another company's export: the dialog asks, and only
// after Yes does the export replace syurui.SSC and the log there; a run that
// was not asked (the job on its own) is refused naming the other company,
// and nothing of the folder changes.
TEST_F(RunTest, AnotherCompanysFolderIsReplacedOnlyAfterTheQuestion)
{
    TestStore store(&kTwoCompanies, 1);
    ASSERT_EQ("", store.error);
    StDATAINFO other = {};
    std::strcpy(other.szCompanyName, "第二商事");
    const std::string theirs = GkDataHeaderText(0, &other) + "\r\n" + GkDataHeaderText(1, &other) + "\r\n" +
                               GkDataHeaderText(2, &other) + "\r\n";
    const std::string theirsPath = store.exportFolder + "A02.csv", path = store.exportFolder + "A01.csv";
    FILE* f = fopen(theirsPath.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fputs(theirs.c_str(), f);
    fclose(f);

    {
        RunningDialogScript dialogs = ExecuteWith(path);
        EXPECT_TRUE(Run());
        ExpectFailureMessage(boxes, "別の顧問先");
        EXPECT_NE(std::string::npos, boxes.calls.back().text.find("第二商事")) << boxes.calls.back().text;
        EXPECT_NE(std::string::npos, boxes.calls.back().text.find(theirsPath)) << boxes.calls.back().text;
        EXPECT_EQ((std::vector<std::string>{"A02.csv"}), store.ExportFiles());
    }

    boxes.calls.clear();
    boxes.answers = {IDYES, IDOK};
    RunningDialogScript dialogs({
        [&](CDialog& d) {
            SetWindowTextA(d.GetDlgItem(IDC_OUTPUT_PATH), path.c_str());
            PostKeyDown(d.GetDlgItem(IDC_OUTPUT_PATH), VK_F12);
        },
    });
    EXPECT_TRUE(Run());
    ASSERT_EQ(2u, boxes.calls.size());
    EXPECT_NE(std::string::npos, boxes.calls[0].text.find("第二商事")) << boxes.calls[0].text;
    EXPECT_EQ(0u, boxes.calls[1].text.find("減価償却情報の出力が正常に終了しました。")) << boxes.calls[1].text;
    std::vector<std::string> files = store.ExportFiles();
    std::sort(files.begin(), files.end());
    EXPECT_EQ((std::vector<std::string>{"A01.csv", "A02.csv", "syurui.SSC"}), files);
    EXPECT_EQ(theirs, FileBytes(theirsPath));  // no target of this run
}

TEST(LabelTextTest, Labels)
{
    StDATAINFO info = {};
    info.lPeriodStart = 20240401;
    info.lPeriodEnd = 20250331;
    strcpy(info.szCompanyName, "表計算");
    EXPECT_STREQ(" 表計算", CExportApp::GetLabelText(0, &info));
    const char* period = CExportApp::GetLabelText(1, &info);
    EXPECT_STREQ(" 2024/04/01\x81\x60"
                 "2025/03/31",
                 period);  // full-width wave dash
    EXPECT_STREQ("", CExportApp::GetLabelText(2, &info));
    EXPECT_STREQ("", CExportApp::GetLabelText(0, nullptr));
    // A name that fills its field is cut to the label buffer, never inside a
    // double-byte character: A and 129 times 表 (259 bytes) keep 126 of them.
    std::string name = "A";
    for (int i = 0; i < 129; ++i)
        name += "表";
    strcpy(info.szCompanyName, name.c_str());
    EXPECT_EQ(" " + name.substr(0, 253), CExportApp::GetLabelText(0, &info));
    memset(info.szCompanyName, 'A', sizeof info.szCompanyName - 1);
    info.szCompanyName[sizeof info.szCompanyName - 1] = '\0';
    EXPECT_EQ(255u, strlen(CExportApp::GetLabelText(0, &info)));
}

}  // namespace
