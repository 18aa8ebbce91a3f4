/*
 * Installs test doubles through the seams of TestSeams.h and drives modal loops with thread
 * timers. Each log or script class keeps its live instance in a static s_current. Its constructor
 * sets that pointer and its destructor clears it, because the seam and timer callbacks are plain
 * functions that get no object. So only the most recently constructed instance of each class
 * receives calls. The loose helpers post keyboard input and read window text for the steps.
 */
#include "tests/framework/GuiTest.h"

#include "tests/framework/TestSeams.h"

MessageBoxLog* MessageBoxLog::s_current = nullptr;
FileDialogLog* FileDialogLog::s_current = nullptr;
DialogScript* DialogScript::s_current = nullptr;
RunningDialogScript* RunningDialogScript::s_current = nullptr;

MessageBoxLog::MessageBoxLog()
{
    s_current = this;
    // The handler gets no object pointer, so it finds this log through s_current set just above;
    // the destructor undoes both in reverse order.
    GkSetMessageBoxHandler(&MessageBoxLog::Handler);
}

MessageBoxLog::~MessageBoxLog()
{
    GkSetMessageBoxHandler(nullptr);
    s_current = nullptr;
}

int MessageBoxLog::Handler(HWND owner, const char* text, const char* caption, UINT flags)
{
    MessageBoxLog* log = s_current;
    // A null text or caption is stored as an empty string, so no std::string is built from a null
    // pointer.
    log->calls.push_back({owner, text ? text : "", caption ? caption : "", flags});
    // onShow runs before an answer is taken, so it already sees this call in calls, at the moment
    // the box would be on screen.
    if (log->onShow)
        log->onShow(log->calls.back());
    // With the queue empty every box answers IDOK; otherwise answers are used first in, first out,
    // one per box.
    if (log->answers.empty())
        return IDOK;
    int answer = log->answers.front();
    log->answers.pop_front();
    return answer;
}

FileDialogLog::FileDialogLog()
{
    s_current = this;
    GkSetFileDialogRunner(&FileDialogLog::Runner);
}

FileDialogLog::~FileDialogLog()
{
    GkSetFileDialogRunner(nullptr);
    s_current = nullptr;
}

BOOL FileDialogLog::Runner(OPENFILENAMEA* ofn, BOOL open)
{
    FileDialogLog* log = s_current;
    FileDialogCall call;
    call.owner = ofn->hwndOwner;
    call.open = open != FALSE;
    call.initialDir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
    call.fileName = ofn->lpstrFile ? ofn->lpstrFile : "";
    call.defExt = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    call.title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    // The filter is a run of NUL-terminated strings ended by an empty one; each string is copied
    // with a '|' after it, and the last '|' stands for the empty terminator, so "CSV Files
    // (*.csv)\0*.csv\0\0" is logged as "CSV Files (*.csv)|*.csv||".
    if (ofn->lpstrFilter) {
        const char* p = ofn->lpstrFilter;
        while (*p) {
            call.filter += p;
            call.filter += '|';
            p += strlen(p) + 1;
        }
        call.filter += '|';
    }
    call.flags = ofn->Flags;
    log->calls.push_back(call);
    // The call is logged either way; an empty queue returns FALSE, which the caller sees as a
    // cancelled dialog.
    if (log->choices.empty())
        return FALSE;
    // The chosen path is cut to nMaxFile characters including the terminator, the buffer size the
    // caller declared.
    lstrcpynA(ofn->lpstrFile, log->choices.front().c_str(), static_cast<int>(ofn->nMaxFile));
    log->choices.pop_front();
    return TRUE;
}

void PostKeyDown(HWND hwnd, UINT vk)
{
    // lParam carries a repeat count of 1 in its low word and the scan code from bit 16 up, as a
    // real key press would.
    UINT scan = MapVirtualKeyA(vk, 0 /* MAPVK_VK_TO_VSC */);
    PostMessageA(hwnd, WM_KEYDOWN, vk, 1 | (scan << 16));
}

void PostChar(HWND hwnd, unsigned char ch)
{
    PostMessageA(hwnd, WM_CHAR, ch, 1);
}

void SetModifiers(bool shift, bool ctrl, bool alt)
{
    BYTE state[256];
    GetKeyboardState(state);
    // 0x80 marks a key as down; both the generic and the left-hand entry are set, so either kind
    // of query sees the modifier.
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_LSHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    state[VK_LCONTROL] = ctrl ? 0x80 : 0;
    state[VK_MENU] = alt ? 0x80 : 0;
    state[VK_LMENU] = alt ? 0x80 : 0;
    SetKeyboardState(state);
}

DialogScript::DialogScript(CDialog& dialog, std::vector<std::function<void()>> steps)
    : m_dialog(dialog),
      m_steps(std::move(steps))
{
    s_current = this;
    // A thread timer with no window fires every 10 ms; its WM_TIMER is dispatched by whatever loop
    // runs on this thread, the dialog's modal loop included.
    m_timer = SetTimer(nullptr, 0, 10, &DialogScript::Tick);
}

DialogScript::~DialogScript()
{
    KillTimer(nullptr, m_timer);
    s_current = nullptr;
}

void CALLBACK DialogScript::Tick(HWND, UINT, UINT_PTR, DWORD)
{
    DialogScript* script = s_current;
    // Ticks after the dialog ended, or before it has a window, do nothing and leave the step index
    // where it was.
    if (!script || script->m_dialog.IsEnded())
        return;
    // A dialog that is not shown yet (still initialising) waits.
    if (!script->m_dialog.m_hWnd)
        return;
    // At most one step runs per tick. WM_TIMER comes only when no other message waits, so the
    // messages a step posted are handled before the next step.
    if (script->m_next < script->m_steps.size()) {
        script->m_steps[script->m_next++]();
        return;
    }
    script->m_dialog.EndDialog(kScriptEnd);
}

std::string WindowText(HWND hwnd)
{
    int length = GetWindowTextLengthA(hwnd);
    // The extra byte is room for the NUL that GetWindowTextA writes; the string is then cut to the
    // characters actually copied.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int got = GetWindowTextA(hwnd, &text[0], length + 1);
    text.resize(static_cast<size_t>(got));
    return text;
}

namespace {
BOOL CALLBACK FindDialogWindow(HWND hwnd, LPARAM out)
{
    // Only visible windows of the system dialog class with a nonzero DWLP_USER are taken, since
    // Tick reads that value back as the CDialog pointer; returning FALSE stops the enumeration at
    // the first match.
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    if (lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(hwnd) && GetWindowLongPtrA(hwnd, DWLP_USER) != 0) {
        *reinterpret_cast<HWND*>(out) = hwnd;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

RunningDialogScript::RunningDialogScript(std::vector<std::function<void(CDialog&)>> steps) : m_steps(std::move(steps))
{
    s_current = this;
    m_timer = SetTimer(nullptr, 0, 10, &RunningDialogScript::Tick);
}

RunningDialogScript::~RunningDialogScript()
{
    KillTimer(nullptr, m_timer);
    s_current = nullptr;
}

void CALLBACK RunningDialogScript::Tick(HWND, UINT, UINT_PTR, DWORD)
{
    RunningDialogScript* script = s_current;
    if (!script)
        return;
    HWND hwnd = nullptr;
    // The dialog is searched anew on every tick because the code under test creates and destroys
    // its dialogs itself.
    EnumThreadWindows(GetCurrentThreadId(), &FindDialogWindow, reinterpret_cast<LPARAM>(&hwnd));
    if (!hwnd)
        return;
    CDialog* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    if (dialog->IsEnded())
        return;
    // A window handle different from the last tick's counts as a new dialog, so two dialogs shown
    // in turn give dialogsSeen 2.
    if (hwnd != script->m_lastDialog) {
        script->m_lastDialog = hwnd;
        ++script->dialogsSeen;
    }
    // Steps are shared by all dialogs: m_next keeps counting, so each step runs against whichever
    // dialog is up when its turn comes.
    if (script->m_next < script->m_steps.size()) {
        script->m_steps[script->m_next++](*dialog);
        return;
    }
    dialog->EndDialog(DialogScript::kScriptEnd);
}
