/*
 * Shows a reconcile's findings in a modal list dialog. GkShowFindings wraps the owner window and
 * runs CFindingsDlg over the caller's StFINDINGSDLGDATA, which the dialog only reads, by
 * reference. OnInitDialog writes a heading with the counts, fills the list with the findings (or a
 * single no-problems line) followed by the totals, and widens the text column to fit its content.
 * Copy and save both use Text(): the findings as GkOfficeFindingsText formats them, then one
 * CRLF-ended line per total. Mend calls the caller's pfnMend and, when it succeeds, disables its
 * own button.
 */
#include "dialog/FindingsDlg.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dialog/ListColumns.h"
#include "export/GkRunTexts.h"
#include "framework/Dialog.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "res/resource.h"

namespace {

enum { COL_LINE, COL_COLUMN, COL_TITLE, COL_TEXT, COLUMNS };

const StLISTCOLUMN kColumns[COLUMNS] = {
    {"行", 28, LVCFMT_RIGHT},
    {"列", 22, LVCFMT_RIGHT},
    {"項目", 70, LVCFMT_LEFT},
    {"内容", 250, LVCFMT_LEFT},
};

std::string Number(long value)
{
    // A value of 0 or less gives an empty cell, so a line without a position, such as the added
    // no-problems line with 0 and 0, shows blank line and column cells.
    return value > 0 ? std::to_string(value) : std::string();
}

class CFindingsDlg : public CDialog {
public:
    CFindingsDlg(const StFINDINGSDLGDATA& data, CWnd* owner) : CDialog(IDD_OFFICE_FINDINGS, owner), m_data(data) {}

protected:
    BOOL OnInitDialog() override;
    // Enter does not end this dialog; the close button ends it with IDCANCEL.
    void OnOK() override {}
    const GkMessageEntry* GetMessageMap() const override;

private:
    void OnCopy();
    void OnSave();
    void OnMend();
    void OnClose() { EndDialog(IDCANCEL); }
    // The list as it is copied and saved: the findings, then the totals.
    std::string Text() const
    {
        // Each total gets its own CRLF here, so the copied and saved text keeps one finding or
        // total per line.
        std::string text = GkOfficeFindingsText(m_data.strFile, m_data.findings);
        for (const StGKOFFICEFINDING& line : m_data.totals)
            text += GkOfficeFindingLine(m_data.strFile, line) + "\r\n";
        return text;
    }
    void Say(const std::string& text, UINT icon) { GkMessageBox(m_hWnd, text.c_str(), GK_TITLE, icon | MB_OK); }

    // Held by reference: the data must outlive the dialog, which GkShowFindings ensures by keeping
    // it for the whole DoModal.
    const StFINDINGSDLGDATA& m_data;
};

const GkMessageEntry* CFindingsDlg::GetMessageMap() const
{
    static const GkMessageEntry entries[] = {
        {WM_COMMAND, BN_CLICKED, IDC_FINDINGS_COPY, GK_HANDLER(&CFindingsDlg::OnCopy)},
        {WM_COMMAND, BN_CLICKED, IDC_FINDINGS_SAVE, GK_HANDLER(&CFindingsDlg::OnSave)},
        {WM_COMMAND, BN_CLICKED, IDC_FINDINGS_MEND, GK_HANDLER(&CFindingsDlg::OnMend)},
        {WM_COMMAND, BN_CLICKED, IDC_FINDINGS_CLOSE, GK_HANDLER(&CFindingsDlg::OnClose)},
        {0, 0, 0, nullptr},
    };
    return entries;
}

BOOL CFindingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    std::string heading = m_data.strHeading + "\n" + m_data.strFile + "\n";
    // The counts are raised so they never fall below what is shown. For example, 3 findings with
    // lListed 0 and lTotal 10 give listed 3 and total 10, and the heading adds the 一覧はそのうち 3 件
    // clause; with lTotal 0, total becomes 3 and no clause is added.
    const long listed = std::max<long>(m_data.lListed, static_cast<long>(m_data.findings.size()));
    const long total = std::max<long>(m_data.lTotal, listed);
    if (total == 0)
        heading += "問題はありません。";
    else if (total == listed)
        heading += std::to_string(total) + " 件の問題があります。";
    else
        heading += std::to_string(total) + " 件の問題があります（一覧はそのうち " + std::to_string(listed) + " 件）。";
    SetWindowTextA(GetDlgItem(IDC_FINDINGS_TITLE), heading.c_str());

    HWND list = GetDlgItem(IDC_FINDINGS_LIST);
    ::SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP);
    GkInsertListColumns(m_hWnd, list, kColumns, COLUMNS);
    // No findings is a line of the list too: the list is never silently empty.
    std::vector<StGKOFFICEFINDING> shown = m_data.findings;
    // The no-problems line has position 0 and 0, so its line and column cells stay blank.
    if (shown.empty())
        shown.push_back({0, 0, "", "問題はありません"});
    shown.insert(shown.end(), m_data.totals.begin(), m_data.totals.end());
    for (size_t i = 0; i < shown.size(); ++i) {
        std::string line = Number(shown[i].lLine), column = Number(shown[i].lColumn);
        const char* texts[COLUMNS] = {line.c_str(), column.c_str(), shown[i].strTitle.c_str(),
                                      shown[i].strText.c_str()};
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        // The first column's text goes in with the item, the others per subitem; the list view
        // copies each text, so the pointers only need to live through the SendMessage calls.
        item.pszText = const_cast<char*>(texts[0]);
        ::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        for (int c = 1; c < COLUMNS; ++c) {
            item.iSubItem = c;
            item.pszText = const_cast<char*>(texts[c]);
            ::SendMessageA(list, LVM_SETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
        }
    }
    // The text column is as wide as its longest finding (never narrower than
    // the table's width): an amount at the end of a text is never cut off,
    // and the list scrolls sideways to it.
    const int textColumn = COL_TEXT;
    // The width laid out in the dialog is kept so that, when autosizing makes the column narrower,
    // the layout width is put back.
    const LRESULT laidOut = ::SendMessageA(list, LVM_GETCOLUMNWIDTH, textColumn, 0);
    ::SendMessageA(list, LVM_SETCOLUMNWIDTH, textColumn, LVSCW_AUTOSIZE);
    if (::SendMessageA(list, LVM_GETCOLUMNWIDTH, textColumn, 0) < laidOut)
        ::SendMessageA(list, LVM_SETCOLUMNWIDTH, textColumn, laidOut);
    ShowWindow(GetDlgItem(IDC_FINDINGS_MEND), m_data.bMendable ? SW_SHOW : SW_HIDE);
    // Mend is shown for mendable findings but enabled only when pfnMend is set, so the button can
    // never call an empty function.
    EnableWindow(GetDlgItem(IDC_FINDINGS_MEND), m_data.bMendable && m_data.pfnMend ? TRUE : FALSE);
    return TRUE;
}

void CFindingsDlg::OnCopy()
{
    std::string text = Text();
    // The extra byte holds the NUL that CF_TEXT needs at the end of the text.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!memory || !OpenClipboard(m_hWnd)) {
        if (memory)
            GlobalFree(memory);
        Say("クリップボードを使えないため、コピーできませんでした。", MB_ICONEXCLAMATION);
        return;
    }
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    EmptyClipboard();
    // When SetClipboardData succeeds the clipboard owns the memory; when it fails the memory is
    // still ours and is freed.
    if (!SetClipboardData(CF_TEXT, memory))
        GlobalFree(memory);
    CloseClipboard();
}

void CFindingsDlg::OnSave()
{
    // OFN_OVERWRITEPROMPT has the dialog itself ask before an existing file is replaced.
    CFileDialog dialog(FALSE, "txt", "照合結果.txt", OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT,
                       "テキスト ファイル (*.txt)|*.txt||", this);
    dialog.m_ofn.lpstrTitle = "照合結果の保存";
    if (dialog.DoModal() != IDOK)
        return;
    std::string text = Text();
    std::string path = dialog.GetPathName().GetString();
    // Binary mode writes the CRLF line ends exactly as Text() builds them, without turning "\n"
    // into another CRLF.
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // A failing fclose also counts as not written, since buffered bytes reach the file only there.
    if (file && std::fclose(file) != 0)
        written = false;
    if (!written)
        Say("照合結果を保存できませんでした。\n\n" + path, MB_ICONEXCLAMATION);
}

void CFindingsDlg::OnMend()
{
    std::string newPath, reason;
    // On failure pfnMend leaves its reason, which is shown; on success it leaves the new file's
    // path.
    if (!m_data.pfnMend(&newPath, &reason)) {
        Say("修復したファイルを作成できませんでした。\n\n" + reason, MB_ICONEXCLAMATION);
        return;
    }
    Say("表計算ソフトで変わった箇所を元の形式に戻したファイルを作成しました。元のファイルはそのままです。\n\n修復したファイル ⇒ " +
            newPath,
        MB_ICONINFORMATION);
    // Mended once: the keys go on to the close button, not to a disabled one.
    ::SetFocus(GetDlgItem(IDC_FINDINGS_CLOSE));
    EnableWindow(GetDlgItem(IDC_FINDINGS_MEND), FALSE);
}

}  // namespace

void GkShowFindings(HWND owner, const StFINDINGSDLGDATA& data)
{
    // The owner handle is wrapped in a CWnd only so it can be passed as the dialog's parent.
    CWnd parent;
    parent.Attach(owner);
    CFindingsDlg dialog(data, &parent);
    dialog.DoModal();
}
