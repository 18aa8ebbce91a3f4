/*
 * Runs the export-conditions dialog around its path field. OnInitDialog fills the field from the
 * remembered path, or else from a proposed default. OnBrowse lets the user pick a file in a save
 * dialog. Every way of executing (the button, Enter on the button, F12, the default OK) reaches
 * OnExecute, which checks the path before the dialog ends. PreTranslateMessage takes Enter and F12
 * pressed without Shift, Ctrl or Alt before the dialog's own key handling sees them, and the
 * message map ties the buttons and the system menu's version item to their handlers.
 */
#include "dialog/ExportCondDlg.h"

#include <cstring>

#include "binding/PelkFileMgr.h"
#include "dialog/About.h"
#include "dialog/PathText.h"
#include "export/GkRunTexts.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"

namespace {

const char* const kCaption = GK_TITLE;
const char kCancelText[] = "｢減価償却｣の集計を中止します。";
const char kPattern[] = "*.csv";

// LimitText bounds only what is typed: text set through UpdateData, such as a browsed path, is not
// cut, and OnExecute's length checks still apply to it.
enum { TYPED_PATH_LIMIT = 255 };

// The accounting side hands its folders over in the one buffer of ClFileMgr;
// they are copied whole into path buffers of ours.
static_assert(sizeof(ClFileMgr) == GK_PATH_SIZE, "ClFileMgr's folder buffer is one of our path buffers");

// Appends the pattern when the whole proposal still fits the path buffer;
// a folder too long for it is proposed without the pattern rather than cut.
void AppendPattern(char* path)
{
    // sizeof kPattern counts the pattern's five characters and its NUL, so a folder of
    // GK_PATH_SIZE - 6 bytes still takes the pattern and one a byte longer does not.
    if (std::strlen(path) + sizeof kPattern <= GK_PATH_SIZE)
        std::strcat(path, kPattern);
}

bool IsKeyHeld(int key)
{
    // GetKeyState sets the high-order bit while the key is down.
    return (GetKeyState(key) & 0x8000) != 0;
}

}  // namespace

CExportCondDlg::CExportCondDlg(CWnd* parent) : CDialog(IDD, parent) {}

CExportCondDlg::~CExportCondDlg()
{
    ClFileMgr::Inst();
    ClFileMgr::Release();
}

const GkMessageEntry* CExportCondDlg::GetMessageMap() const
{
    // The entry with a null handler ends the table; the WM_SYSCOMMAND entry catches the version
    // item that OnInitDialog adds through GkAddAboutItem.
    static const GkMessageEntry entries[] = {
        {WM_COMMAND, BN_CLICKED, IDC_BROWSE, GK_HANDLER(&CExportCondDlg::OnBrowse)},
        {WM_COMMAND, BN_CLICKED, IDC_EXECUTE, GK_HANDLER(&CExportCondDlg::OnExecute)},
        {WM_COMMAND, BN_CLICKED, IDC_CANCEL, GK_HANDLER(&CExportCondDlg::OnCancelButton)},
        {WM_SYSCOMMAND, 0, IDM_ABOUT, GK_HANDLER(&CExportCondDlg::OnAbout)},
        {0, 0, 0, nullptr},
    };
    return entries;
}

void CExportCondDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXECUTE, m_btnExecute);
    DDX_Control(pDX, IDC_BROWSE, m_btnBrowse);
    DDX_Control(pDX, IDC_OUTPUT_PATH, m_editOutputPath);
    DDX_Text(pDX, IDC_COMPANY, m_strCompanyName);
    DDX_Text(pDX, IDC_PERIOD, m_strPeriod);
    DDX_Text(pDX, IDC_OUTPUT_PATH, m_strOutputPath);
}

BOOL CExportCondDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GkAddAboutItem(m_hWnd);

    if (m_bPastResults == 1) {
        GkMessageBox(m_hWnd, GK_PAST_RESULTS_TEXT, kCaption, MB_ICONEXCLAMATION | MB_OK);
        EndDialog(IDC_CANCEL);
    }

    m_editOutputPath.LimitText(TYPED_PATH_LIMIT);

    char path[GK_PATH_SIZE] = {};
    // A remembered path comes first; the default is proposed only when LoadRememberedPath answers
    // 0.
    if (!LoadRememberedPath(path))
        ProposeDefaultPath(path);

    m_strOutputPath = path;
    UpdateData(FALSE);
    return TRUE;
}

void CExportCondDlg::ProposeDefaultPath(char* path)
{
    // The whole buffer is zeroed so that strncpy, which copies at most GK_PATH_SIZE - 1 bytes,
    // always leaves a terminating NUL.
    std::memset(path, 0, GK_PATH_SIZE);
    const char* folder = ClFileMgr::Inst()->GetAppFolderPath(ClFileMgr::FOLDER_DATA);
    if (folder && folder[0] != '\0') {
        // The folder text of the accounting system ends in a backslash.
        std::strncpy(path, folder, GK_PATH_SIZE - 1);
        AppendPattern(path);
        return;
    }
    DWORD length = GetTempPathA(GK_PATH_SIZE, path);
    // GetTempPathA answers 0 on failure and the needed size when the buffer is too small; either
    // way the proposal is the bare pattern.
    if (length == 0 || length >= GK_PATH_SIZE) {
        std::memset(path, 0, GK_PATH_SIZE);
        std::strcpy(path, kPattern);
        return;
    }
    AddTrailingBackslash(path, GK_PATH_SIZE);
    AppendPattern(path);
}

void CExportCondDlg::OnBrowse()
{
    UpdateData(TRUE);

    CString folder;
    CString fileName;
    // Without any backslash the text is split at its drive instead of at a folder.
    if (m_strOutputPath.ReverseFind('\\') >= 0) {
        folder = GetFolderPart(m_strOutputPath);
        fileName = GetFileNamePart(m_strOutputPath);
    } else {
        folder = GetDrivePart(m_strOutputPath);
        fileName = GetAfterDrivePart(m_strOutputPath);
    }

    CFileDialog dialog(FALSE, "CSV", fileName,
                       OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                       "CSV Files (*.csv)|*.csv||", this);
    // The pointer goes into folder, which lives until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder.IsEmpty() ? nullptr : folder.GetString();
    dialog.m_ofn.lpstrTitle = "保存ファイルを指定";
    if (dialog.DoModal() == IDOK) {
        m_strOutputPath = dialog.GetPathName();
        UpdateData(FALSE);
    }
    // Focus moves to the execute button whether or not a file was chosen, so the next Enter runs
    // the execute action.
    m_btnExecute.SetFocus();
}

BOOL CExportCondDlg::PreTranslateMessage(MSG* msg)
{
    // Keys pressed with a modifier fall through to the dialog's default handling, which for Enter
    // reaches OnOK.
    bool modifier = IsKeyHeld(VK_SHIFT) || IsKeyHeld(VK_CONTROL) || IsKeyHeld(VK_MENU);
    if (msg->message == WM_KEYDOWN && !modifier) {
        if (msg->wParam == VK_RETURN) {
            // Enter in the path field moves on instead of executing: to browse, or to execute when
            // browse is disabled; TRUE keeps the dialog from handling the key itself.
            if (msg->hwnd == m_editOutputPath.m_hWnd) {
                if (m_btnBrowse.IsWindowEnabled())
                    m_btnBrowse.SetFocus();
                else
                    m_btnExecute.SetFocus();
                return TRUE;
            }
            if (msg->hwnd == m_btnBrowse.m_hWnd) {
                OnBrowse();
                return TRUE;
            }
            if (msg->hwnd == m_btnExecute.m_hWnd) {
                OnExecute();
                return TRUE;
            }
        } else if (msg->wParam == VK_F12) {
            // F12 executes from whichever control has the focus.
            OnExecute();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

void CExportCondDlg::OnCancel()
{
    // Every cancel comes here, so the notice is always shown before the dialog ends with
    // IDC_CANCEL.
    GkMessageBox(m_hWnd, kCancelText, kCaption, MB_ICONINFORMATION | MB_OK);
    EndDialog(IDC_CANCEL);
}

void CExportCondDlg::OnOK()
{
    OnExecute();
}

void CExportCondDlg::OnCancelButton()
{
    OnCancel();
}

void CExportCondDlg::OnAbout()
{
    GkShowAbout(m_hWnd);
}
