// The dialog base: its own modal loop hands every message to
// PreTranslateMessage before the dialog processing, dispatches commands and
// WM_DESTROY through the message table, exchanges data both ways, and never
// shows a dialog that ended during its initialisation.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/WinApp.h"
#include "tests/framework/GuiTest.h"
#include "tests/framework/TestSeams.h"

namespace {

// Its controls are id 201, bound to m_edit and m_strText, and id 202, the button mapped to OnGo;
// the vectors record what the framework called, in order.
class ProbeDialog : public CDialog {
public:
    ProbeDialog() : CDialog(200) {}

    CEdit m_edit;
    CString m_strText;
    bool m_bEndInInit = false;
    bool m_bConsumeEscape = false;
    std::vector<UINT> preTranslated;  // WM_KEYDOWN keys seen
    std::vector<std::string> events;
    bool wasVisible = false;

    void DoDataExchange(CDataExchange* pDX) override
    {
        // Runs both ways: at initialisation it fills the edit from m_strText, and UpdateData(TRUE)
        // in OnGo reads the edit back into m_strText.
        DDX_Control(pDX, 201, m_edit);
        DDX_Text(pDX, 201, m_strText);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Ending inside OnInitDialog tests the path where DoModal must return 77 without the
        // window ever being shown.
        if (m_bEndInInit)
            EndDialog(77);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN) {
            preTranslated.push_back(static_cast<UINT>(msg->wParam));
            // Returning TRUE marks the key handled, so the base dialog processing never sees Esc
            // and OnCancel is not called.
            if (m_bConsumeEscape && msg->wParam == VK_ESCAPE)
                return TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }
    void OnCancel() override
    {
        events.push_back("cancel");
        CDialog::OnCancel();
    }
    const GkMessageEntry* GetMessageMap() const override
    {
        // The table ends with an all-zero entry; WM_DESTROY matches with no code or id, while the
        // BN_CLICKED entry matches only control 202.
        static const GkMessageEntry entries[] = {
            {WM_DESTROY, 0, 0, GK_HANDLER(&ProbeDialog::OnDestroyProbe)},
            {WM_COMMAND, BN_CLICKED, 202, GK_HANDLER(&ProbeDialog::OnGo)},
            {0, 0, 0, nullptr},
        };
        return entries;
    }
    void OnGo()
    {
        events.push_back("go");
        // Recorded to prove the dialog was already shown when the script's click arrived.
        wasVisible = IsWindowVisible(m_hWnd) != FALSE;
        // Must come before EndDialog, so m_strText takes the edit's text while the control still
        // exists.
        UpdateData(TRUE);
        EndDialog(55);
    }
    void OnDestroyProbe() { events.push_back("destroy"); }
};

TEST(CDialogTest, DataExchangeAndButtonDispatch)
{
    ProbeDialog dlg;
    dlg.m_strText = "初期値";
    std::string shown;
    // One step reads what initialisation put in the edit and replaces it with a path holding a
    // double-byte character. It then posts a click, which DoModal's loop handles after the step
    // returns.
    DialogScript script(dlg, {
                                 [&] {
                                     shown = WindowText(dlg.m_edit.m_hWnd);
                                     SetWindowTextA(dlg.m_edit.m_hWnd, "C:\\表\\x.csv");
                                     PostMessageA(dlg.GetDlgItem(202), BM_CLICK, 0, 0);
                                 },
                             });
    EXPECT_EQ(55, dlg.DoModal());
    EXPECT_EQ("初期値", shown);
    EXPECT_STREQ("C:\\表\\x.csv", dlg.m_strText);
    EXPECT_TRUE(dlg.wasVisible);
    // "destroy" follows "go" because the window is destroyed only after OnGo has ended the dialog.
    EXPECT_EQ((std::vector<std::string>{"go", "destroy"}), dlg.events);
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    EXPECT_EQ(nullptr, dlg.m_edit.m_hWnd);  // detached with the window
}

TEST(CDialogTest, PreTranslateSeesKeysBeforeTheDialogProcessing)
{
    {
        ProbeDialog dlg;
        DialogScript script(dlg, {[&] { PostKeyDown(dlg.m_edit.m_hWnd, VK_ESCAPE); }});
        // An Esc that is not consumed goes through the dialog processing, which turns it into
        // IDCANCEL and calls OnCancel.
        EXPECT_EQ(IDCANCEL, dlg.DoModal());  // Esc reached OnCancel
        EXPECT_EQ(std::vector<UINT>{VK_ESCAPE}, dlg.preTranslated);
        EXPECT_EQ("cancel", dlg.events.front());
    }
    {
        ProbeDialog dlg;
        dlg.m_bConsumeEscape = true;
        DialogScript script(dlg, {[&] { PostKeyDown(dlg.m_edit.m_hWnd, VK_ESCAPE); }});
        // With Esc swallowed nothing ends the dialog, so the script ends it on the tick after its
        // only step.
        EXPECT_EQ(DialogScript::kScriptEnd, dlg.DoModal());  // consumed: no cancel
        EXPECT_EQ(std::vector<UINT>{VK_ESCAPE}, dlg.preTranslated);
        EXPECT_EQ(std::vector<std::string>{"destroy"}, dlg.events);
    }
}

TEST(CDialogTest, CloseBoxCancels)
{
    ProbeDialog dlg;
    // The system close command is expected to reach OnCancel just as Esc does.
    DialogScript script(dlg, {[&] { PostMessageA(dlg.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0); }});
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ("cancel", dlg.events.front());
}

int g_shownWindows = 0;
// Counts WM_SHOWWINDOW with a nonzero wParam, a window being shown, sent to windows without
// WS_CHILD, so controls becoming visible are not counted.
LRESULT CALLBACK WatchShow(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    bool topLevel = (GetWindowLongA(cwp->hwnd, GWL_STYLE) & WS_CHILD) == 0;
    if (code == HC_ACTION && cwp->message == WM_SHOWWINDOW && cwp->wParam && topLevel)
        ++g_shownWindows;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(CDialogTest, EndedDuringInitialisationIsNeverShown)
{
    // WH_CALLWNDPROC on this thread sees every message sent to this thread's window procedures.
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &WatchShow, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    g_shownWindows = 0;
    {
        // The first dialog proves the hook counts a dialog that is shown; without it a zero below
        // would prove nothing.
        ProbeDialog dlg;  // shown normally: the watch sees it
        DialogScript script(dlg, {});
        EXPECT_EQ(DialogScript::kScriptEnd, dlg.DoModal());
    }
    EXPECT_GT(g_shownWindows, 0);
    g_shownWindows = 0;
    ProbeDialog dlg;
    dlg.m_bEndInInit = true;
    EXPECT_EQ(77, dlg.DoModal());
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(0, g_shownWindows);
    // WM_DESTROY still arrives, so a dialog ended during initialisation is destroyed although it
    // never appeared.
    EXPECT_EQ(std::vector<std::string>{"destroy"}, dlg.events);
}

int g_recordedFlags = 0;
std::string g_recordedText;
int RecordBox(HWND, const char* text, const char*, UINT flags)
{
    g_recordedText = text;
    g_recordedFlags = static_cast<int>(flags);
    // IDNO rather than IDOK, so the test sees that GkMessageBox passes back the handler's own
    // answer.
    return IDNO;
}

TEST(MessageBoxTest, HandlerTakesEveryBoxUntilRemoved)
{
    GkMessageBoxHandler previous = GkSetMessageBoxHandler(&RecordBox);
    // No handler was installed before, so until now the seam would have shown the system box.
    EXPECT_EQ(nullptr, previous);
    EXPECT_EQ(IDNO, GkMessageBox(nullptr, "本文", "題", MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ("本文", g_recordedText);
    EXPECT_EQ(MB_YESNO | MB_ICONQUESTION, g_recordedFlags);
    // Removing the handler returns it, and the seam goes to MessageBoxA again.
    EXPECT_EQ(&RecordBox, GkSetMessageBoxHandler(nullptr));
}

TEST(CFileDialogTest, PreparesTheSystemDialog)
{
    FileDialogLog log;
    log.choices.push_back("C:\\out\\chosen.csv");
    // The '|'-separated filter is expected back unchanged in the log, because the runner writes
    // NUL separators as '|'.
    CFileDialog dialog(FALSE, "CSV", "a.csv", OFN_HIDEREADONLY, "CSV Files (*.csv)|*.csv||");
    dialog.m_ofn.lpstrInitialDir = "C:\\out\\";
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("C:\\out\\chosen.csv", dialog.GetPathName());
    ASSERT_EQ(1u, log.calls.size());
    EXPECT_FALSE(log.calls[0].open);
    EXPECT_EQ("a.csv", log.calls[0].fileName);
    EXPECT_EQ("CSV Files (*.csv)|*.csv||", log.calls[0].filter);
    EXPECT_EQ(static_cast<DWORD>(OFN_HIDEREADONLY), log.calls[0].flags);
    // The choice queue is empty now, so the runner returns FALSE and DoModal reports IDCANCEL.
    EXPECT_EQ(IDCANCEL, dialog.DoModal());  // no further choice: cancelled
}

TEST(CWinAppTest, WaitCursorNestsAndEnds)
{
    CWinApp app;
    EXPECT_EQ(&app, AfxGetApp());
    app.BeginWaitCursor();
    app.BeginWaitCursor();
    // RestoreWaitCursor leaves the count at 2.
    app.RestoreWaitCursor();
    EXPECT_EQ(2, app.GetWaitCursorCount());
    app.EndWaitCursor();
    app.EndWaitCursor();
    // A third End after two Begins leaves the count at 0, not -1.
    app.EndWaitCursor();  // one too many is harmless
    EXPECT_EQ(0, app.GetWaitCursorCount());
}

}  // namespace
