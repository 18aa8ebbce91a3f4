/*
 * Runs a modal dialog on a modeless dialog window. DoModal creates the window with
 * CreateDialogParamA and passes the object pointer, which DialogProc stores at WM_INITDIALOG. It
 * then pumps messages until EndDialog sets m_bEnded. DialogProc sends each message through
 * Dispatch over the derived class's table and falls back to OnOK or OnCancel for IDOK and
 * IDCANCEL. UpdateData runs DoDataExchange, whose DDX_Control calls register controls that
 * WM_NCDESTROY later detaches.
 */
#include "framework/Dialog.h"

#include <algorithm>
#include <vector>

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    // A control that is already attached keeps its handle, so repeated UpdateData calls never add
    // it to m_attached twice.
    if (control.m_hWnd)
        return;
    control.Attach(pDX->m_pDlgWnd->GetDlgItem(id));
    pDX->m_pDlgWnd->NoteAttached(&control);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value)
{
    HWND item = pDX->m_pDlgWnd->GetDlgItem(id);
    if (pDX->m_bSaveAndValidate) {
        int length = GetWindowTextLengthA(item);
        // One byte more than the length holds the terminator; an empty control gives a one-byte
        // buffer and an empty value.
        std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
        GetWindowTextA(item, buffer.data(), length + 1);
        value = buffer.data();
    } else {
        SetWindowTextA(item, value);
    }
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog()
{
    if (m_hWnd)
        DestroyWindow(m_hWnd);
}

INT_PTR CDialog::DoModal()
{
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    // These are reset before creation because OnInitDialog runs inside CreateDialogParamA and may
    // already call EndDialog.
    m_bEnded = false;
    m_nModalResult = -1;
    HWND hwnd = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nIDTemplate), owner, DialogProc,
                                   reinterpret_cast<LPARAM>(this));
    if (!hwnd)
        return -1;

    // A dialog that ended during its initialisation is never shown.
    if (!m_bEnded) {
        // The owner stays disabled only while the loop runs, which makes the dialog modal; it is
        // enabled again after the loop.
        if (owner)
            EnableWindow(owner, FALSE);
        ShowWindow(hwnd, SW_SHOW);
        SetForegroundWindow(hwnd);
        HWND focus = GetFocus();
        // When OnInitDialog left no focus inside the dialog, focus goes to the first tab stop, or
        // to the dialog itself when it has none.
        if (!focus || (focus != hwnd && !IsChild(hwnd, focus))) {
            HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
            ::SetFocus(first ? first : hwnd);
        }
    }

    MSG msg;
    bool quit = false;
    while (!m_bEnded) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        // GetMessage answers 0 for WM_QUIT and -1 on error; both end the loop, but only a quit is
        // posted again below so that an outer loop also stops.
        if (got == 0 || got == -1) {
            quit = got == 0;
            break;
        }
        // The derived class sees each message first; IsDialogMessageA then handles keyboard
        // navigation such as Tab, Enter and Esc.
        if (!PreTranslateMessage(&msg) && !IsDialogMessageA(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    if (owner)
        EnableWindow(owner, TRUE);
    DestroyWindow(hwnd);
    if (quit)
        PostQuitMessage(static_cast<int>(msg.wParam));
    return m_nModalResult;
}

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    m_bEnded = true;
    // Wake the modal loop if it is waiting for a message.
    if (m_hWnd)
        PostMessageA(m_hWnd, WM_NULL, 0, 0);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    if (!m_hWnd)
        return FALSE;
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG*)
{
    return FALSE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::Dispatch(UINT message, UINT code, UINT id)
{
    const GkMessageEntry* entry = GetMessageMap();
    for (; entry && entry->handler; ++entry) {
        if (entry->message != message)
            continue;
        // For WM_COMMAND and WM_NOTIFY an entry must also match code and id, so an entry of
        // WM_COMMAND, BN_CLICKED and IDOK runs only for a click on OK.
        if ((message == WM_COMMAND || message == WM_NOTIFY) && (entry->code != code || entry->id != id))
            continue;
        (this->*entry->handler)();
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CDialog* self;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<CDialog*>(lParam);
        // The stored pointer is how every later message finds its object.
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        self->m_hWnd = hwnd;
        return self->OnInitDialog();
    }
    self = reinterpret_cast<CDialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    // Messages that come before WM_INITDIALOG, or after WM_NCDESTROY cleared the slot, find no
    // object and get the default handling.
    if (!self)
        return FALSE;

    // Table handlers take no arguments, so they read these values through CurrentWParam and
    // CurrentLParam.
    self->m_wParam = wParam;
    self->m_lParam = lParam;
    switch (message) {
    case WM_COMMAND: {
        UINT code = HIWORD(wParam);
        UINT id = LOWORD(wParam);
        if (self->Dispatch(WM_COMMAND, code, id))
            return TRUE;
        // A command with lParam 0 did not come from a control and is accepted whatever its code.
        if (id == IDOK && (code == BN_CLICKED || lParam == 0)) {
            self->OnOK();
            return TRUE;
        }
        if (id == IDCANCEL && (code == BN_CLICKED || lParam == 0)) {
            self->OnCancel();
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        self->Dispatch(WM_DESTROY, 0, 0);
        return FALSE;
    case WM_NCDESTROY:
        // After this, no control member keeps a handle of the destroyed window.
        for (CWnd* control : self->m_attached)
            control->Detach();
        self->m_attached.clear();
        self->m_hWnd = nullptr;
        SetWindowLongPtrA(hwnd, DWLP_USER, 0);
        return FALSE;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        return self->Dispatch(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom));
    }
    default:
        return self->Dispatch(message, 0, 0);
    }
}
