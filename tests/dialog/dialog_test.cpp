// The export-conditions dialog driven by real key messages inside its own
// modal loop: Enter per control, F12 anywhere and only without modifiers,
// the cancel paths, the past-results refusal, the proposed path, the typing
// limit and the browse button's path split. Message boxes and the file
// dialog are recorded (tests/framework/GuiTest.h).
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "dialog/ExportCondDlg.h"
#include "tests/dialog/FakeFileMgr.h"
#include "tests/framework/GuiTest.h"

namespace {

// Every message box the dialog shows must carry this caption, and the dialog's own title is this
// text followed by a suffix.
const char kCaption[] = "減価償却";
// The information text for each cancel path, compared byte for byte.
const char kCancelText[] = "｢減価償却｣の集計を中止します。";

// The boxes and files logs are fixture members, so a test that runs several dialogs in a loop must
// clear their calls itself before each one.
class ExportCondDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake file manager returns this as the data folder, which makes the proposed path
        // predictable.
        g_fakeDataFolder = "C:\\data\\";
        // Modifiers are released at both start and end so that a Shift or Ctrl left held cannot
        // carry over into another test.
        SetModifiers(false, false, false);
    }
    void TearDown() override { SetModifiers(false, false, false); }

    HWND Item(CExportCondDlg& dlg, int id) { return dlg.GetDlgItem(id); }

    MessageBoxLog boxes;
    FileDialogLog files;
};

TEST_F(ExportCondDlgTest, ShowsTheLabelsAndProposesTheDataFolder)
{
    CExportCondDlg dlg;
    // The leading blanks are part of the expected text, which shows the labels are displayed
    // without trimming.
    dlg.m_strCompanyName = " 株式会社表計算";
    dlg.m_strPeriod = " 2024/04/01～2025/03/31";
    std::string company, period, path, caption;
    int focusId = 0;
    // The script's steps run inside the dialog's own modal loop; when they run out, DoModal
    // returns kScriptEnd, which these tests read as "the dialog was still open".
    DialogScript script(dlg, {[&] {
                            company = WindowText(Item(dlg, IDC_COMPANY));
                            period = WindowText(Item(dlg, IDC_PERIOD));
                            path = WindowText(Item(dlg, IDC_OUTPUT_PATH));
                            caption = WindowText(dlg.m_hWnd);
                            focusId = GetDlgCtrlID(GetFocus());
                        }});
    EXPECT_EQ(DialogScript::kScriptEnd, dlg.DoModal());
    EXPECT_EQ(" 株式会社表計算", company);
    EXPECT_EQ(" 2024/04/01～2025/03/31", period);
    EXPECT_EQ("C:\\data\\*.csv", path);
    EXPECT_EQ("減価償却 - 集計条件", caption);
    EXPECT_EQ(IDC_OUTPUT_PATH, focusId);  // the first tab stop
    EXPECT_TRUE(boxes.calls.empty());
}

// The proposal without a data folder comes from the temporary folder (the
// TMP variable), with one backslash before the pattern.
TEST_F(ExportCondDlgTest, ProposesTheTemporaryFolderWithoutADataFolder)
{
    struct Case {
        const char* tmp;
        const char* proposal;
    };
    const Case cases[] = {
        {"C:\\tmp", "C:\\tmp\\*.csv"},
        {"C:\\tmp\\", "C:\\tmp\\*.csv"},
        {"C:\\tmp\\表", "C:\\tmp\\表\\*.csv"},  // 表 ends in 0x5C: not a separator
    };
    // With no data folder, the proposal has to come from TMP instead.
    g_fakeDataFolder.clear();
    char saved[MAX_PATH] = {};
    // TMP is saved here and restored after the loop so that later tests see the original value.
    GetEnvironmentVariableA("TMP", saved, MAX_PATH);
    for (const Case& c : cases) {
        SetEnvironmentVariableA("TMP", c.tmp);
        CExportCondDlg dlg;
        std::string path;
        DialogScript script(dlg, {[&] { path = WindowText(Item(dlg, IDC_OUTPUT_PATH)); }});
        dlg.DoModal();
        EXPECT_EQ(c.proposal, path) << c.tmp;
    }
    SetEnvironmentVariableA("TMP", saved);
}

// A data folder too long to take the pattern within 260 bytes is proposed
// as it is, never cut.
TEST_F(ExportCondDlgTest, LongDataFolderIsProposedWithoutThePattern)
{
    struct Case {
        size_t nameLength;
        bool withPattern;
    };
    const Case cases[] = {
        {252, false},  // a 256-byte folder: the pattern would pass 260 bytes
        {250, true},   // 254 bytes and the pattern fit
    };
    for (const Case& c : cases) {
        // The folder is 3 + nameLength + 1 bytes long; adding the five bytes of "*.csv", 252 gives
        // 261 and 250 gives 259.
        g_fakeDataFolder = "C:\\" + std::string(c.nameLength, 'd') + "\\";
        CExportCondDlg dlg;
        std::string path;
        DialogScript script(dlg, {[&] { path = WindowText(Item(dlg, IDC_OUTPUT_PATH)); }});
        dlg.DoModal();
        EXPECT_EQ(g_fakeDataFolder + (c.withPattern ? "*.csv" : ""), path) << c.nameLength;
    }
}

TEST_F(ExportCondDlgTest, RefusesPastResultsBeforeShowingItself)
{
    CExportCondDlg dlg;
    // This case has no script, so the refusal itself has to end the modal loop.
    dlg.m_bPastResults = 1;
    bool visibleAtMessage = true;
    HWND dialogWindow = nullptr;
    // The handle and visibility are captured while the box is up, because the window is gone by
    // the time DoModal returns.
    boxes.onShow = [&](const MessageBoxCall& call) {
        dialogWindow = dlg.m_hWnd;
        visibleAtMessage = IsWindowVisible(call.owner) != FALSE;
    };
    EXPECT_EQ(IDC_CANCEL, dlg.DoModal());
    ASSERT_EQ(1u, boxes.calls.size());
    EXPECT_EQ("過去実績データは、連携の対象として使用できません。\n\nアプリケーションを終了します。",
              boxes.calls[0].text);
    EXPECT_EQ(kCaption, boxes.calls[0].caption);
    EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION | MB_OK), boxes.calls[0].flags);
    EXPECT_EQ(dialogWindow, boxes.calls[0].owner);  // owned by the dialog
    EXPECT_FALSE(visibleAtMessage);
}

TEST_F(ExportCondDlgTest, EnterInThePathFieldMovesToBrowse)
{
    CExportCondDlg dlg;
    int focusId = 0;
    // The focus is read in a second step, after the posted key has been processed.
    DialogScript script(dlg, {
                                 [&] { PostKeyDown(Item(dlg, IDC_OUTPUT_PATH), VK_RETURN); },
                                 [&] { focusId = GetDlgCtrlID(GetFocus()); },
                             });
    EXPECT_EQ(DialogScript::kScriptEnd, dlg.DoModal());  // not ended by Enter
    EXPECT_EQ(IDC_BROWSE, focusId);
    EXPECT_TRUE(files.calls.empty());
}

TEST_F(ExportCondDlgTest, EnterOnBrowseOpensTheSaveDialogAndTakesTheChoice)
{
    CExportCondDlg dlg;
    HWND dialogWindow = nullptr;
    int focusAfterCancel = 0;
    std::string shown;
    // With no choice queued, the recorded file dialog answers as if the user had cancelled.
    files.choices.clear();  // first: cancelled
    DialogScript script(dlg, {
                                 [&] {
                                     dialogWindow = dlg.m_hWnd;
                                     SetWindowTextA(Item(dlg, IDC_OUTPUT_PATH), "C:\\表\\old.csv");
                                     SetFocus(Item(dlg, IDC_BROWSE));
                                     // Focus is put on browse first because Enter is handled by
                                     // the focused control.
                                     PostKeyDown(Item(dlg, IDC_BROWSE), VK_RETURN);
                                 },
                                 [&] {
                                     focusAfterCancel = GetDlgCtrlID(GetFocus());
                                     // The choice is queued before the click so that the second
                                     // file dialog returns it.
                                     files.choices.push_back("D:\\out\\new.csv");
                                     PostMessageA(Item(dlg, IDC_BROWSE), BM_CLICK, 0, 0);
                                 },
                                 [&] { shown = WindowText(Item(dlg, IDC_OUTPUT_PATH)); },
                             });
    EXPECT_EQ(DialogScript::kScriptEnd, dlg.DoModal());
    ASSERT_EQ(2u, files.calls.size());
    const FileDialogCall& call = files.calls[0];
    EXPECT_FALSE(call.open);
    EXPECT_EQ(dialogWindow, call.owner);
    EXPECT_EQ("C:\\表\\", call.initialDir);
    EXPECT_EQ("old.csv", call.fileName);
    EXPECT_EQ("CSV", call.defExt);
    EXPECT_EQ("CSV Files (*.csv)|*.csv||", call.filter);
    EXPECT_EQ("保存ファイルを指定", call.title);
    EXPECT_EQ(0x180Cu, call.flags);
    EXPECT_EQ(IDC_EXECUTE, focusAfterCancel);
    // The second browse starts from the unchanged text, which shows the cancelled dialog left the
    // field as it was.
    EXPECT_EQ("C:\\表\\old.csv", files.calls[1].initialDir + files.calls[1].fileName);
    EXPECT_EQ("D:\\out\\new.csv", shown);
    // The member already holds the chosen path before any execute.
    EXPECT_STREQ("D:\\out\\new.csv", dlg.m_strOutputPath);
}

// The mnemonics are the standard dialog behaviour: Alt+O moves to the path
// field (the control after the group box), Alt+D clicks browse.
TEST_F(ExportCondDlgTest, MnemonicsOfTheTemplate)
{
    CExportCondDlg dlg;
    int focusAfterAltO = 0;
    DialogScript script(dlg, {
                                 [&] {
                                     SetFocus(Item(dlg, IDC_CANCEL));
                                     // Bit 29 of lParam is the context code, which marks the
                                     // character as typed with Alt held.
                                     PostMessageA(Item(dlg, IDC_CANCEL), WM_SYSCHAR, 'o', 1 << 29);
                                 },
                                 [&] {
                                     focusAfterAltO = GetDlgCtrlID(GetFocus());
                                     PostMessageA(Item(dlg, IDC_OUTPUT_PATH), WM_SYSCHAR, 'd', 1 << 29);
                                 },
                             });
    EXPECT_EQ(DialogScript::kScriptEnd, dlg.DoModal());
    EXPECT_EQ(IDC_OUTPUT_PATH, focusAfterAltO);
    // A single recorded file dialog shows that Alt+D reached the browse button.
    EXPECT_EQ(1u, files.calls.size());  // browse ran
}

TEST_F(ExportCondDlgTest, BrowseSplitsPathsWithoutBackslash)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
    };
    // The path is split after its last backslash: with no backslash, only a drive prefix remains
    // as the folder; with a trailing backslash, the file name is empty.
    const Case cases[] = {
        {"C:data.csv", "C:", "data.csv"},
        {"data.csv", "", "data.csv"},
        {"C:\\out\\", "C:\\out\\", ""},
    };
    for (const Case& c : cases) {
        CExportCondDlg dlg;
        // The log is cleared for each case because it outlives the dialog.
        files.calls.clear();
        DialogScript script(dlg, {[&] {
                                SetWindowTextA(Item(dlg, IDC_OUTPUT_PATH), c.path);
                                PostMessageA(Item(dlg, IDC_BROWSE), BM_CLICK, 0, 0);
                            }});
        dlg.DoModal();
        ASSERT_EQ(1u, files.calls.size()) << c.path;
        EXPECT_EQ(c.folder, files.calls[0].initialDir) << c.path;
        EXPECT_EQ(c.file, files.calls[0].fileName) << c.path;
    }
}

// Enter on the execute button and F12 on any control execute; F12 with Shift
// or Ctrl held does nothing special. Enter with Shift or Ctrl held in the path
// field gives the dialog's default OK command, which executes too (with the
// path checks, never around them).
TEST_F(ExportCondDlgTest, ExecuteKeys)
{
    struct Case {
        const char* name;
        int target;
        UINT key;
        bool shift;
        bool ctrl;
        int endCode;
    };
    const Case cases[] = {
        {"Enter on execute", IDC_EXECUTE, VK_RETURN, false, false, IDC_EXECUTE},
        {"F12 in the path field", IDC_OUTPUT_PATH, VK_F12, false, false, IDC_EXECUTE},
        {"F12 on browse", IDC_BROWSE, VK_F12, false, false, IDC_EXECUTE},
        {"F12 on cancel", IDC_CANCEL, VK_F12, false, false, IDC_EXECUTE},
        {"Shift+F12", IDC_OUTPUT_PATH, VK_F12, true, false, DialogScript::kScriptEnd},
        {"Ctrl+F12", IDC_OUTPUT_PATH, VK_F12, false, true, DialogScript::kScriptEnd},
        {"Shift+Enter in the path field", IDC_OUTPUT_PATH, VK_RETURN, true, false, IDC_EXECUTE},
        {"Ctrl+Enter in the path field", IDC_OUTPUT_PATH, VK_RETURN, false, true, IDC_EXECUTE},
    };
    // A new file in an existing folder: a path that execute accepts at once.
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + "gk_dialog_execute.csv";
    // If the file existed, execute would first ask about overwriting, and the case would end with
    // a message box instead of IDC_EXECUTE.
    DeleteFileA(path.c_str());
    for (const Case& c : cases) {
        CExportCondDlg dlg;
        DialogScript script(dlg, {
                                     [&] {
                                         SetWindowTextA(Item(dlg, IDC_OUTPUT_PATH), path.c_str());
                                         SetFocus(Item(dlg, c.target));
                                         // Modifiers are set after the focus moves and before the
                                         // key is posted, then released in the next step.
                                         SetModifiers(c.shift, c.ctrl, false);
                                         PostKeyDown(Item(dlg, c.target), c.key);
                                     },
                                     [&] { SetModifiers(false, false, false); },
                                 });
        // An end code of kScriptEnd means the key left the dialog open.
        EXPECT_EQ(c.endCode, dlg.DoModal()) << c.name;
        if (c.endCode == IDC_EXECUTE) {
            EXPECT_STREQ(path.c_str(), dlg.m_strOutputPath) << c.name;
        }
        // Neither log may show a call, because a new file in an existing folder needs no question
        // and the key must not reach browse.
        EXPECT_TRUE(boxes.calls.empty()) << c.name;
        EXPECT_TRUE(files.calls.empty()) << c.name;
    }
}

TEST_F(ExportCondDlgTest, EveryWayToCancelShowsTheMessageAndEndsWith1006)
{
    struct Case {
        const char* name;
        std::function<void(CExportCondDlg&)> act;
    };
    const Case cases[] = {
        {"Esc", [](CExportCondDlg& d) { PostKeyDown(d.GetDlgItem(IDC_OUTPUT_PATH), VK_ESCAPE); }},
        {"close box", [](CExportCondDlg& d) { PostMessageA(d.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"cancel button", [](CExportCondDlg& d) { PostMessageA(d.GetDlgItem(IDC_CANCEL), BM_CLICK, 0, 0); }},
        {"Enter on cancel",
         [](CExportCondDlg& d) {
             // As tabbing there does: the focused button becomes the default one.
             SendMessageA(d.m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(d.GetDlgItem(IDC_CANCEL)), TRUE);
             PostKeyDown(d.GetDlgItem(IDC_CANCEL), VK_RETURN);
         }},
    };
    for (const Case& c : cases) {
        // The box log is per fixture, so it is emptied before each cancel path.
        boxes.calls.clear();
        CExportCondDlg dlg;
        HWND dialogWindow = nullptr;
        DialogScript script(dlg, {[&] {
                                dialogWindow = dlg.m_hWnd;
                                c.act(dlg);
                            }});
        // Every cancel path ends with the same code as the past-results refusal.
        EXPECT_EQ(IDC_CANCEL, dlg.DoModal()) << c.name;
        ASSERT_EQ(1u, boxes.calls.size()) << c.name;
        EXPECT_EQ(kCancelText, boxes.calls[0].text) << c.name;
        EXPECT_EQ(kCaption, boxes.calls[0].caption) << c.name;
        EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION | MB_OK), boxes.calls[0].flags) << c.name;
        // The box must be owned by the dialog window captured while it was still open.
        EXPECT_EQ(dialogWindow, boxes.calls[0].owner) << c.name;
    }
}

TEST_F(ExportCondDlgTest, TypingStopsAt255Bytes)
{
    CExportCondDlg dlg;
    std::string typed;
    DialogScript script(dlg, {
                                 [&] {
                                     HWND edit = Item(dlg, IDC_OUTPUT_PATH);
                                     SetWindowTextA(edit, "");
                                     // 300 single-byte letters cycling from a to z are posted,
                                     // more than the limit allows.
                                     for (int i = 0; i < 300; ++i)
                                         PostChar(edit, static_cast<unsigned char>('a' + i % 26));
                                 },
                                 [&] { typed = WindowText(Item(dlg, IDC_OUTPUT_PATH)); },
                             });
    dlg.DoModal();
    EXPECT_EQ(255u, typed.size());
    // The first three letters show that typing stopped at the end, rather than keeping the last
    // 255.
    EXPECT_EQ("abc", typed.substr(0, 3));
}

TEST_F(ExportCondDlgTest, DestructionReleasesTheFileManager)
{
    // The counter is global and accumulates across tests, so only the difference is checked.
    int before = g_fakeFileMgrReleases;
    {
        CExportCondDlg dlg;
        DialogScript script(dlg, {});
        dlg.DoModal();
        // The file manager is released by the dialog's destructor, not at the end of its modal
        // loop.
        EXPECT_EQ(before, g_fakeFileMgrReleases);  // still alive after the modal loop
    }
    EXPECT_EQ(before + 1, g_fakeFileMgrReleases);
}

}  // namespace
