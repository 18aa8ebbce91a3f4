#include "dialog/OfficeDlg.h"

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dialog/About.h"
#include "dialog/FindingsDlg.h"
#include "dialog/ListColumns.h"
#include "dialog/PathText.h"
#include "export/GkOfficeTexts.h"
#include "export/GkPaths.h"
#include "export/GkRunTexts.h"
#include "fsys/GkPathText.h"
#include "framework/Dialog.h"
#include "framework/MessageBox.h"
#include "res/resource.h"

namespace {

const char* const kCaption = GK_TITLE;

// Posted by the run's threads: changes wait in the window's queue; the run's end.
const UINT WM_OFFICE_CHANGED = WM_APP + 1;
const UINT WM_OFFICE_DONE = WM_APP + 2;

enum { COL_ID, COL_NO, COL_COMPANY, COL_PERIOD, COL_KIND, COL_STATE, COLUMNS };

const StLISTCOLUMN kColumns[COLUMNS] = {
    {"データID", 50, LVCFMT_LEFT},  {"番号", 24, LVCFMT_RIGHT},     {"会社名", 124, LVCFMT_LEFT},
    {"会計期間", 106, LVCFMT_LEFT}, {"法人/個人", 38, LVCFMT_LEFT}, {"状態", 150, LVCFMT_LEFT},
};

// The controls that are used between runs only, and the one used during a run.
const int kIdleControls[] = {IDC_OFFICE_SELECT_ALL,  IDC_OFFICE_SELECT_NONE, IDC_OFFICE_OPEN_LOG,
                             IDC_OFFICE_OPEN_FOLDER, IDC_OFFICE_RECONCILE,   IDC_OFFICE_ROOT,
                             IDC_OFFICE_BROWSE,      IDC_OFFICE_CHECK,       IDC_OFFICE_EXPORT};

const char kNoRowText[] = "顧問先の行を選んでください。";
const char kPastResultsText[] = " は過年度実績のデータのため、出力しません。";
const char kCloseDuringRunText[] = "実行中です。中止して閉じますか？\n\n実行中の顧問先は最後まで処理してから閉じます。";

bool IsKeyHeld(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

int CALLBACK BrowseCallback(HWND hwnd, UINT message, LPARAM, LPARAM data)
{
    if (message == BFFM_INITIALIZED && data)
        ::SendMessageA(hwnd, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

class COfficeDlg : public CDialog, private ClGkOfficeObserver {
public:
    explicit COfficeDlg(StOFFICEDLGDATA* data) : CDialog(IDD_OFFICE), m_data(data), m_run(*data->pRun) {}
    ~COfficeDlg() override
    {
        // The window ends only after its run; this is for a window that
        // could not be created.
        if (m_worker.joinable()) {
            m_run.Cancel();
            m_worker.join();
        }
    }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}  // Enter with no button focused: nothing runs by surprise
    void OnCancel() override;
    const GkMessageEntry* GetMessageMap() const override;

private:
    void OnSelectAll() { ChooseAll(true); }
    void OnSelectNone() { ChooseAll(false); }
    void OnOpenLog();
    void OnOpenFolder();
    void OnReconcile();
    void OnBrowse();
    void OnAbout() { GkShowAbout(m_hWnd); }  // the system menu's version item
    void OnCheck() { StartRun(true); }
    void OnExport() { StartRun(false); }
    void OnStop();
    void OnItemChanging();
    void OnItemChanged();
    void OnGetInfoTip();
    void OnChanged();
    void OnDone();

    // ClGkOfficeObserver, on the run's threads.
    void RowChanged(const StGKOFFICECHANGE& change) override;
    void AssetsDone(long assets) override;
    void RangeKnown(long assets) override;
    void StoreBusy() override;
    void PostChanged();

    void FillList();
    void ShowRow(size_t index, const std::string& state);
    void ShowAllStates();
    void ChooseAll(bool chosen);
    void SetRunning(bool running);
    void StartRun(bool checkOnly);
    void Launch(const std::string& root, bool checkOnly, bool replaceRenamed);
    void OfferRenamedClients();
    void KeepLastRun();
    void PutBackLastRun();
    const char* RunningText() const { return m_checkOnly ? "点検しています..." : "出力しています..."; }
    bool RootAccepted(std::string* root);
    long SelectedRow() const;
    std::string ExportedFolder(size_t index) const;
    std::string LogOfCheck(size_t index);
    void Say(const std::string& text, UINT icon = MB_ICONEXCLAMATION)
    {
        GkMessageBox(m_hWnd, text.c_str(), kCaption, icon | MB_OK);
    }

    StOFFICEDLGDATA* m_data;
    ClGkOfficeRun& m_run;
    HWND m_list = nullptr;
    HWND m_progress = nullptr;
    bool m_filling = false;
    bool m_running = false;
    bool m_checkOnly = false;
    bool m_ran = false;        // a run has ended: the rows hold its outcome
    std::string m_root;        // the root of the run
    std::string m_exportRoot;  // the root of the last export

    // What the rows and the window said before a run that was then refused:
    // a refused root leaves the last run's results as they were.
    struct StLastRun {
        std::vector<int> states;
        bool checkOnly = false;
        std::string root, exportRoot;
    } m_last;

    std::thread m_worker;
    std::mutex m_mutex;  // guards the two below
    std::vector<StGKOFFICECHANGE> m_changes;
    bool m_posted = false;
    std::atomic<long> m_assetsDone{0};
    std::atomic<long> m_range{-1};         // the assets of the run once counted; -1 before
    std::atomic<bool> m_storeBusy{false};  // the run waits for another program's lock
    bool m_busyShown = false;
    int m_stateWidth = 0;  // the state column as laid out (pixels)
};

const GkMessageEntry* COfficeDlg::GetMessageMap() const
{
    static const GkMessageEntry entries[] = {
        {WM_COMMAND, BN_CLICKED, IDC_OFFICE_SELECT_ALL, GK_HANDLER(&COfficeDlg::OnSelectAll)},
        {WM_COMMAND, BN_CLICKED, IDC_OFFICE_SELECT_NONE, GK_HANDLER(&COfficeDlg::OnSelectNone)},
        {WM_COMMAND, BN_CLICKED, IDC_OFFICE_OPEN_LOG, GK_HANDLER(&COfficeDlg::OnOpenLog)},
        {WM_COMMAND, BN_CLICKED, IDC_OFFICE_OPEN_FOLDER, GK_HANDLER(&COfficeDlg::OnOpenFolder)},
        {WM_COMMAND, BN_CLICKED, IDC_OFFICE_RECONCILE, GK_HANDLER(&COfficeDlg::OnReconcile)},
        {WM_COMMAND, BN_CLICKED, IDC_OFFICE_BROWSE, GK_HANDLER(&COfficeDlg::OnBrowse)},
        {WM_COMMAND, BN_CLICKED, IDC_OFFICE_CHECK, GK_HANDLER(&COfficeDlg::OnCheck)},
        {WM_COMMAND, BN_CLICKED, IDC_OFFICE_EXPORT, GK_HANDLER(&COfficeDlg::OnExport)},
        {WM_COMMAND, BN_CLICKED, IDC_OFFICE_STOP, GK_HANDLER(&COfficeDlg::OnStop)},
        {WM_COMMAND, BN_CLICKED, IDC_OFFICE_CLOSE, GK_HANDLER(&COfficeDlg::OnCancel)},
        {WM_NOTIFY, LVN_ITEMCHANGING, IDC_OFFICE_LIST, GK_HANDLER(&COfficeDlg::OnItemChanging)},
        {WM_NOTIFY, LVN_ITEMCHANGED, IDC_OFFICE_LIST, GK_HANDLER(&COfficeDlg::OnItemChanged)},
        {WM_NOTIFY, LVN_GETINFOTIPA, IDC_OFFICE_LIST, GK_HANDLER(&COfficeDlg::OnGetInfoTip)},
        {WM_OFFICE_CHANGED, 0, 0, GK_HANDLER(&COfficeDlg::OnChanged)},
        {WM_OFFICE_DONE, 0, 0, GK_HANDLER(&COfficeDlg::OnDone)},
        {WM_SYSCOMMAND, 0, IDM_ABOUT, GK_HANDLER(&COfficeDlg::OnAbout)},
        {0, 0, 0, nullptr},
    };
    return entries;
}

BOOL COfficeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GkAddAboutItem(m_hWnd);
    m_list = GetDlgItem(IDC_OFFICE_LIST);
    m_progress = GetDlgItem(IDC_OFFICE_PROGRESS);
    ::SendMessageA(GetDlgItem(IDC_OFFICE_ROOT), EM_LIMITTEXT, GK_PATH_MAX, 0);
    SetWindowTextA(GetDlgItem(IDC_OFFICE_ROOT), m_data->strRoot.c_str());
    FillList();
    return TRUE;
}

void COfficeDlg::FillList()
{
    ::SendMessageA(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                   LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_LABELTIP);
    GkInsertListColumns(m_hWnd, m_list, kColumns, COLUMNS);

    // Filled once; later only the state column and the check boxes change.
    m_filling = true;
    ::SendMessageA(m_list, WM_SETREDRAW, FALSE, 0);
    const std::vector<StGKOFFICEROW>& rows = m_run.Rows();
    ::SendMessageA(m_list, LVM_SETITEMCOUNT, rows.size(), 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const StGKOFFICEROW& row = rows[i];
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<char*>(row.strDataID.c_str());
        ::SendMessageA(m_list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        std::string number = std::to_string(row.lDataNo);
        std::string period = GkOfficePeriodText(row.lPeriodStart, row.lPeriodEnd);
        const char* texts[] = {number.c_str(), row.Company(), period.c_str(), GkOfficeClientKindText(row.nClientKind)};
        for (int column = COL_NO; column <= COL_KIND; ++column) {
            item.iSubItem = column;
            item.pszText = const_cast<char*>(texts[column - COL_NO]);
            ::SendMessageA(m_list, LVM_SETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
        }
        // A row that cannot be chosen has no check box at all.
        item.mask = LVIF_STATE;
        item.iSubItem = 0;
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(row.IsChoosable() ? (row.nState == GK_OFFICE_WAITING ? 2 : 1) : 0);
        ::SendMessageA(m_list, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item));
    }
    ShowAllStates();
    if (!rows.empty()) {
        LVITEMA item = {};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageA(m_list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
    }
    ::SendMessageA(m_list, WM_SETREDRAW, TRUE, 0);
    m_filling = false;
}

void COfficeDlg::ShowRow(size_t index, const std::string& state)
{
    LVITEMA item = {};
    item.iSubItem = COL_STATE;
    item.pszText = const_cast<char*>(state.c_str());
    ::SendMessageA(m_list, LVM_SETITEMTEXTA, index, reinterpret_cast<LPARAM>(&item));
}

void COfficeDlg::ShowAllStates()
{
    const std::vector<StGKOFFICEROW>& rows = m_run.Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        ShowRow(i, GkOfficeRowStateText(rows[i]));
    // The state column is as wide as its longest reason (never narrower than
    // laid out): the list scrolls sideways to a reason's end.
    if (m_stateWidth == 0)
        m_stateWidth = static_cast<int>(::SendMessageA(m_list, LVM_GETCOLUMNWIDTH, COL_STATE, 0));
    ::SendMessageA(m_list, LVM_SETCOLUMNWIDTH, COL_STATE, LVSCW_AUTOSIZE);
    if (::SendMessageA(m_list, LVM_GETCOLUMNWIDTH, COL_STATE, 0) < m_stateWidth)
        ::SendMessageA(m_list, LVM_SETCOLUMNWIDTH, COL_STATE, m_stateWidth);
}

void COfficeDlg::ChooseAll(bool chosen)
{
    const std::vector<StGKOFFICEROW>& rows = m_run.Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].IsChoosable())
            continue;
        LVITEMA item = {};
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(chosen ? 2 : 1);
        ::SendMessageA(m_list, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item));  // OnItemChanged chooses
    }
}

// A check box changes only on a row that can be chosen, and not during a run.
void COfficeDlg::OnItemChanging()
{
    const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(CurrentLParam());
    if (m_filling || !(change->uChanged & LVIF_STATE) || change->iItem < 0)
        return;
    if (((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) == 0)
        return;
    const std::vector<StGKOFFICEROW>& rows = m_run.Rows();
    bool refused = m_running || static_cast<size_t>(change->iItem) >= rows.size() ||
                   !rows[static_cast<size_t>(change->iItem)].IsChoosable();
    SetMessageResult(refused ? TRUE : FALSE);
}

void COfficeDlg::OnItemChanged()
{
    const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(CurrentLParam());
    if (m_filling || m_running || !(change->uChanged & LVIF_STATE) || change->iItem < 0)
        return;
    if (((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) == 0)
        return;
    size_t index = static_cast<size_t>(change->iItem);
    if (index >= m_run.Rows().size())
        return;
    bool chosen = (change->uNewState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
    m_run.Choose(index, chosen);
    ShowRow(index, GkOfficeRowStateText(m_run.Rows()[index]));
}

// A row's tip is its company and its whole state: a long reason is cut in
// its column.
void COfficeDlg::OnGetInfoTip()
{
    NMLVGETINFOTIPA* tip = reinterpret_cast<NMLVGETINFOTIPA*>(CurrentLParam());
    if (tip->iItem < 0 || static_cast<size_t>(tip->iItem) >= m_run.Rows().size() || tip->cchTextMax <= 0)
        return;
    const StGKOFFICEROW& row = m_run.Rows()[static_cast<size_t>(tip->iItem)];
    std::string text = row.strDataID + "  " + row.Company() + "\r\n" + GkOfficeRowStateText(row);
    lstrcpynA(tip->pszText, text.c_str(), tip->cchTextMax);
}

void COfficeDlg::SetRunning(bool running)
{
    m_running = running;
    // The focus moves before its control is disabled, so the keys never go to
    // a disabled one.
    HWND stop = GetDlgItem(IDC_OFFICE_STOP);
    if (running) {
        EnableWindow(stop, TRUE);
        ::SetFocus(stop);
    } else {
        ::SetFocus(m_list);
        EnableWindow(stop, FALSE);
    }
    for (int id : kIdleControls)
        EnableWindow(GetDlgItem(id), running ? FALSE : TRUE);
}

// The root must be a full path whose levels Windows can name, short enough
// for every company's folder and files below it (GkCheckOfficeRoot).
bool COfficeDlg::RootAccepted(std::string* root)
{
    char text[GK_PATH_SIZE + 1] = {};
    GetWindowTextA(GetDlgItem(IDC_OFFICE_ROOT), text, sizeof text);
    const StGKROOTCHECK check = GkCheckOfficeRoot(text, true, m_data->pEdition);
    if (check.nFault != GK_ROOT_OK) {
        Say(GkOfficeRootText(check, GkOfficeRootLimit(m_data->pEdition)));
        return false;
    }
    *root = check.strRoot;
    return true;
}

void COfficeDlg::StartRun(bool checkOnly)
{
    if (m_running)
        return;
    // The check boxes are the choice; a row that ran before is chosen again.
    std::vector<StGKOFFICEROW>& rows = m_run.Rows();
    KeepLastRun();
    long chosen = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        bool checked = ::SendMessageA(m_list, LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
        m_run.Choose(i, false);
        m_run.Choose(i, checked);
        if (rows[i].nState == GK_OFFICE_WAITING)
            ++chosen;
    }
    if (chosen == 0) {
        PutBackLastRun();
        Say(checkOnly ? "点検する顧問先にチェックを付けてください。" : "出力する顧問先にチェックを付けてください。");
        return;
    }
    std::string root;
    if (!checkOnly && !RootAccepted(&root)) {
        PutBackLastRun();
        return;
    }

    Launch(root, checkOnly, false);
}

// The run of the chosen rows (GK_OFFICE_WAITING) on a thread of its own.
// replaceRenamed: the rows are renamed clients whose folders the user let
// the export write into.
void COfficeDlg::Launch(const std::string& root, bool checkOnly, bool replaceRenamed)
{
    StGKOFFICEOPTIONS options;
    options.pEdition = m_data->pEdition;
    options.strRoot = root;
    options.bCheckOnly = checkOnly;
    options.bReplaceOtherCompany = replaceRenamed;
    options.nJobs = m_data->nJobs;
    options.pfnCaptureMessages = m_data->pfnCaptureMessages;
    m_root = root;
    if (!checkOnly)
        m_exportRoot = root;
    m_checkOnly = checkOnly;

    // The run counts the assets itself, off this thread: the store may be
    // busy, and the window answers meanwhile (RangeKnown sets the range).
    ::SendMessageA(m_progress, PBM_SETRANGE32, 0, 1);
    ::SendMessageA(m_progress, PBM_SETPOS, 0, 0);
    m_assetsDone = 0;
    m_range = -1;
    m_storeBusy = false;
    m_busyShown = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_changes.clear();
        m_posted = false;
    }
    ShowAllStates();
    SetWindowTextA(GetDlgItem(IDC_OFFICE_SUMMARY), RunningText());
    SetRunning(true);

    HWND window = m_hWnd;
    m_worker = std::thread([this, options, window] {
        bool ran = m_run.Run(options, this);
        PostMessageA(window, WM_OFFICE_DONE, ran ? 1 : 0, 0);
    });
}

void COfficeDlg::KeepLastRun()
{
    const std::vector<StGKOFFICEROW>& rows = m_run.Rows();
    m_last.states.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        m_last.states[i] = rows[i].nState;
    m_last.checkOnly = m_checkOnly;
    m_last.root = m_root;
    m_last.exportRoot = m_exportRoot;
}

// Choosing rows only changed their states: their counts, reasons and
// entries are the last run's still (Run clears them once the root is made).
void COfficeDlg::PutBackLastRun()
{
    std::vector<StGKOFFICEROW>& rows = m_run.Rows();
    for (size_t i = 0; i < rows.size() && i < m_last.states.size(); ++i)
        rows[i].nState = m_last.states[i];
    m_checkOnly = m_last.checkOnly;
    m_root = m_last.root;
    m_exportRoot = m_last.exportRoot;
    ShowAllStates();
}

void COfficeDlg::RowChanged(const StGKOFFICECHANGE& change)
{
    m_storeBusy = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_changes.push_back(change);
    }
    PostChanged();
}

void COfficeDlg::AssetsDone(long assets)
{
    m_storeBusy = false;
    m_assetsDone += assets;
    PostChanged();
}

void COfficeDlg::RangeKnown(long assets)
{
    m_range = assets;
    PostChanged();
}

void COfficeDlg::StoreBusy()
{
    m_storeBusy = true;
    PostChanged();
}

// One message waits in the queue at a time; it takes every change made until
// the window reads it, so 200 companies of many assets never flood the queue.
void COfficeDlg::PostChanged()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_posted)
        return;
    m_posted = true;
    PostMessageA(m_hWnd, WM_OFFICE_CHANGED, 0, 0);
}

void COfficeDlg::OnChanged()
{
    std::vector<StGKOFFICECHANGE> changes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        changes.swap(m_changes);
        m_posted = false;
    }
    for (const StGKOFFICECHANGE& change : changes)
        ShowRow(change.index, GkOfficeStateText(change.nState, change.lErrors, change.lWarnings));
    long range = m_range.exchange(-1);
    if (range >= 0)
        ::SendMessageA(m_progress, PBM_SETRANGE32, 0, std::max(range, 1L));
    ::SendMessageA(m_progress, PBM_SETPOS, static_cast<WPARAM>(m_assetsDone.load()), 0);
    // The summary line says why nothing moves, and goes back once it does;
    // a stop asked for keeps its own line.
    bool busy = m_storeBusy;
    if (m_running && busy != m_busyShown && ::IsWindowEnabled(GetDlgItem(IDC_OFFICE_STOP))) {
        SetWindowTextA(GetDlgItem(IDC_OFFICE_SUMMARY),
                       busy ? "台帳を他のプログラムが使用中です。空くのを待っています（中止できます）..."
                            : RunningText());
        ::SendMessageA(m_progress, PBM_SETSTATE, busy ? PBST_PAUSED : PBST_NORMAL, 0);
    }
    m_busyShown = busy;
}

void COfficeDlg::OnDone()
{
    bool ran = CurrentWParam() != 0;
    if (m_worker.joinable())
        m_worker.join();
    OnChanged();
    SetRunning(false);
    if (!ran) {
        // Nothing ran: the rows and their logs are the last run's still.
        SetWindowTextA(GetDlgItem(IDC_OFFICE_SUMMARY), "");
        const std::string refused = m_root;
        PutBackLastRun();
        Say("出力先フォルダを作成できないため、出力できませんでした。\n\n" + refused);
        return;
    }
    m_ran = true;
    ShowAllStates();
    // A run that went through is done, whatever assets a failed company left unread.
    if (!m_run.Cancelled())
        ::SendMessageA(m_progress, PBM_SETPOS, ::SendMessageA(m_progress, PBM_GETRANGE, FALSE, 0), 0);
    StGKOFFICESUMMARY summary = m_run.Summary();
    SetWindowTextA(GetDlgItem(IDC_OFFICE_SUMMARY), GkOfficeSummaryText(summary, m_checkOnly).c_str());
    if (!m_checkOnly && summary.lClean + summary.lEntries > 0) {
        m_data->strRoot = m_root;
        m_data->bRootWritten = true;
    }
    if (!m_checkOnly && !m_run.Cancelled())
        OfferRenamedClients();
}

// A client renamed in the ledger finds its own earlier export under the old
// name: the user is asked, once a run, whether its folder may take the new one.
void COfficeDlg::OfferRenamedClients()
{
    const std::vector<StGKOFFICEROW>& rows = m_run.Rows();
    std::string names;
    std::vector<size_t> renamed;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].nState != GK_OFFICE_FAILED || rows[i].nWhy != GK_OFFICE_WHY_RENAMED)
            continue;
        renamed.push_back(i);
        if (renamed.size() <= 10)
            names += rows[i].strDataID + ": " + GkOfficeRenamedText(rows[i].Detail(), rows[i].Company()) + "\n";
    }
    if (renamed.empty())
        return;
    if (renamed.size() > 10)
        names += "ほか " + std::to_string(renamed.size() - 10) + " 件\n";
    std::string question = "台帳で顧問先名が変わった顧問先があります。前回の出力は変更前の名前です。\n\n" + names +
                           "\nこれらの顧問先を、同じフォルダに新しい名前で出力しますか？";
    if (GkMessageBox(m_hWnd, question.c_str(), kCaption, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    // Only these rows run; the others keep what this run said of them.
    KeepLastRun();
    for (size_t i : renamed)
        m_run.Choose(i, true);
    Launch(m_root, false, true);
}

void COfficeDlg::OnStop()
{
    if (!m_running)
        return;
    m_run.Cancel();
    ::SetFocus(m_list);  // before the button it leaves is disabled
    EnableWindow(GetDlgItem(IDC_OFFICE_STOP), FALSE);
    SetWindowTextA(GetDlgItem(IDC_OFFICE_SUMMARY), "中止しています。実行中の顧問先が終わるまでお待ちください...");
}

void COfficeDlg::OnCancel()
{
    if (m_running) {
        if (GkMessageBox(m_hWnd, kCloseDuringRunText, kCaption, MB_ICONQUESTION | MB_YESNO) != IDYES)
            return;
        m_run.Cancel();
        HCURSOR previous = SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32514)));  // IDC_WAIT
        if (m_worker.joinable())
            m_worker.join();
        SetCursor(previous);
        m_running = false;
    }
    EndDialog(IDCANCEL);
}

BOOL COfficeDlg::PreTranslateMessage(MSG* msg)
{
    // Enter in the root field presses nothing: it moves on to the browse button.
    bool modifier = IsKeyHeld(VK_SHIFT) || IsKeyHeld(VK_CONTROL) || IsKeyHeld(VK_MENU);
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && !modifier &&
        msg->hwnd == GetDlgItem(IDC_OFFICE_ROOT)) {
        ::SetFocus(GetDlgItem(IDC_OFFICE_BROWSE));
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

long COfficeDlg::SelectedRow() const
{
    LRESULT index = ::SendMessageA(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    return index < 0 || static_cast<size_t>(index) >= m_run.Rows().size() ? -1 : static_cast<long>(index);
}

// A row's folder under the root of the last export, else under the root the
// window shows (files an earlier session wrote, edited since); empty when
// there is no root.
std::string COfficeDlg::ExportedFolder(size_t index) const
{
    if (m_ran && !m_checkOnly)
        return m_run.FolderOf(index);
    std::string root = m_exportRoot;
    if (root.empty()) {
        char text[GK_PATH_SIZE + 1] = {};
        GetWindowTextA(GetDlgItem(IDC_OFFICE_ROOT), text, sizeof text);
        root = GkTrimSeparators(text);
    }
    return root.empty() ? root : GkJoinPath(root, m_run.Rows()[index].strDataID);
}

// A check's entries of a row, in a text file of the temporary folder that the
// viewer can show; empty when they cannot be written.
std::string COfficeDlg::LogOfCheck(size_t index)
{
    char folder[GK_PATH_SIZE] = {};
    DWORD length = GetTempPathA(GK_PATH_SIZE, folder);
    if (length == 0 || length >= GK_PATH_SIZE)
        return std::string();
    std::string path = std::string(folder) + "gk13-check-" + std::to_string(m_run.Rows()[index].lDataNo) + ".txt";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return std::string();
    bool written = m_run.ForEachPlacedEntry(index, [file](const StGKOFFICEENTRY& entry) {
        std::string text = GkOfficeEntryText(entry) + "\r\n";
        std::fwrite(text.data(), 1, text.size(), file);
    });
    written = std::fclose(file) == 0 && written;
    return written ? path : std::string();
}

void COfficeDlg::OnOpenLog()
{
    long index = SelectedRow();
    if (index < 0) {
        Say(kNoRowText, MB_ICONINFORMATION);
        return;
    }
    const StGKOFFICEROW& row = m_run.Rows()[static_cast<size_t>(index)];
    std::string state = GkOfficeRowStateText(row);
    switch (row.nState) {
    case GK_OFFICE_ENTRIES:
        break;
    case GK_OFFICE_CLEAN:
        Say("エラーログはありません。" + row.strDataID + " は正常に" + (m_checkOnly ? "点検" : "出力") + "されました。",
            MB_ICONINFORMATION);
        return;
    case GK_OFFICE_FAILED:
    case GK_OFFICE_REFUSED:
        Say(row.strDataID + "  " + row.Company() + "\n\n" + state);
        return;
    case GK_OFFICE_SKIPPED:
        Say(row.strDataID + kPastResultsText, MB_ICONINFORMATION);
        return;
    default:
        Say(row.strDataID + " のエラーログはありません。点検または出力の後に開けます。", MB_ICONINFORMATION);
        return;
    }
    std::string log;
    if (m_checkOnly) {
        log = LogOfCheck(static_cast<size_t>(index));
        if (log.empty()) {
            Say("点検のエラーログを一時フォルダに書き出せませんでした。");
            return;
        }
    } else {
        char path[GK_PATH_SIZE] = {};
        std::string assets = m_run.AssetsPathOf(static_cast<size_t>(index));
        if (!GkBuildPath(GK_FILE_LOG, assets.c_str(), m_data->pEdition->pszLogName, path)) {
            Say("エラーログのパスが長すぎます。");
            return;
        }
        log = path;
    }
    if (m_data->pfnOpenLog)
        m_data->pfnOpenLog(log.c_str());
}

void COfficeDlg::OnOpenFolder()
{
    long index = SelectedRow();
    if (index < 0) {
        Say(kNoRowText, MB_ICONINFORMATION);
        return;
    }
    const StGKOFFICEROW& row = m_run.Rows()[static_cast<size_t>(index)];
    if (row.bPastResults) {
        Say(row.strDataID + kPastResultsText, MB_ICONINFORMATION);
        return;
    }
    std::string folder = ExportedFolder(static_cast<size_t>(index));
    DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Say(row.strDataID + " のフォルダはまだありません。出力の後に開けます。", MB_ICONINFORMATION);
        return;
    }
    if (m_data->pfnOpenFolder)
        m_data->pfnOpenFolder(folder.c_str());
}

void COfficeDlg::OnReconcile()
{
    long index = SelectedRow();
    if (index < 0) {
        Say(kNoRowText, MB_ICONINFORMATION);
        return;
    }
    const StGKOFFICEROW& row = m_run.Rows()[static_cast<size_t>(index)];
    if (row.bPastResults) {
        Say(row.strDataID + kPastResultsText, MB_ICONINFORMATION);
        return;
    }
    std::string folder = ExportedFolder(static_cast<size_t>(index));
    std::string assets = folder.empty() ? folder : folder + "\\assets.csv";
    DWORD attributes = assets.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(assets.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Say(row.strDataID + " の償却資産データがありません。出力の後に照合できます。", MB_ICONINFORMATION);
        return;
    }
    GkReconcileAndShow(m_hWnd, assets, row.lDataNo, row.strDataID + "  " + row.Company(), m_data->pEdition);
}

void COfficeDlg::OnBrowse()
{
    char root[GK_PATH_SIZE + 1] = {};
    GetWindowTextA(GetDlgItem(IDC_OFFICE_ROOT), root, sizeof root);
    char chosen[MAX_PATH] = {};
    BROWSEINFOA info = {};
    info.hwndOwner = m_hWnd;
    info.pszDisplayName = chosen;
    info.lpszTitle = "出力先のフォルダを選んでください。顧問先ごとに、データIDの名前のフォルダを作ります。";
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(root);
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    if (item) {
        if (SHGetPathFromIDListA(item, chosen))
            SetWindowTextA(GetDlgItem(IDC_OFFICE_ROOT), chosen);
        CoTaskMemFree(item);
    }
    ::SetFocus(GetDlgItem(IDC_OFFICE_EXPORT));
}

}  // namespace

int GkRunOfficeDialog(StOFFICEDLGDATA* data)
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    COfficeDlg dialog(data);
    return static_cast<int>(dialog.DoModal());
}
