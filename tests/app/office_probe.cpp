// office_probe WHAT: reads the office window of a running program from
// outside, as the end-to-end test needs it, and prints (Shift-JIS):
//   summary   the summary line under the progress bar;
//   rows      one line per row of the list: "<check> <data id>\t<state>",
//             the check being 0 (no check box), 1 (not chosen) or 2 (chosen);
//   findings  the heading of the findings dialog of a reconcile;
//   answers MS  whether the window answers a message within MS milliseconds
//             (prints "answers", else "hung" and answers 4);
//   range     the progress bar's upper end;
//   wait PREFIX SECONDS  waits, looking every 20 ms from this one process,
//             until the summary line begins with PREFIX (Shift-JIS), then
//             prints it; 3 when it did not within SECONDS (a benchmark's
//             timer, which must not start a process per look).
// Answers 0, or 2 when the window is not there. The list's texts live in the
// program's memory: they are fetched through a buffer placed in its process.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "res/resource.h"

namespace {

const char kOfficeCaption[] = "減価償却 - 一括出力";
const char kFindingsCaption[] = "減価償却 - 照合結果";

std::string TextOf(HWND control)
{
    char text[4096] = {};
    SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// The text of one cell, read through memory of the list's own process.
std::string CellText(HWND list, HANDLE process, char* remote, int item, int column)
{
    const SIZE_T textRoom = 1024;
    LVITEMA lvi = {};
    lvi.iSubItem = column;
    lvi.cchTextMax = static_cast<int>(textRoom);
    lvi.pszText = remote + sizeof lvi;
    SIZE_T done = 0;
    WriteProcessMemory(process, remote, &lvi, sizeof lvi, &done);
    SendMessageA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(remote));
    char text[1024 + 1] = {};
    ReadProcessMemory(process, remote + sizeof lvi, text, textRoom, &done);
    return text;
}

int PrintRows(HWND window)
{
    HWND list = GetDlgItem(window, IDC_OFFICE_LIST);
    DWORD processId = 0;
    GetWindowThreadProcessId(list, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process)
        return 2;
    char* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    int rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < rows; ++i) {
        UINT check = static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK)) >> 12;
        std::printf("%u %s\t%s\n", check, CellText(list, process, remote, i, 0).c_str(),
                    CellText(list, process, remote, i, 5).c_str());
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string what = argc > 1 ? argv[1] : "";
    HWND window = FindWindowA("#32770", what == "findings" ? kFindingsCaption : kOfficeCaption);
    if (!window || !IsWindowVisible(window))
        return 2;
    if (what == "wait" && argc > 3) {
        const std::string prefix = argv[2];
        const DWORD limit = static_cast<DWORD>(atoi(argv[3])) * 1000, started = GetTickCount();
        for (;;) {
            std::string line = TextOf(GetDlgItem(window, IDC_OFFICE_SUMMARY));
            if (line.compare(0, prefix.size(), prefix) == 0) {
                std::printf("%s\n", line.c_str());
                return 0;
            }
            if (GetTickCount() - started > limit)
                return 3;
            Sleep(20);
        }
    }
    if (what == "summary") {
        std::printf("%s\n", TextOf(GetDlgItem(window, IDC_OFFICE_SUMMARY)).c_str());
        return 0;
    }
    if (what == "findings") {
        std::printf("%s\n", TextOf(GetDlgItem(window, IDC_FINDINGS_TITLE)).c_str());
        return 0;
    }
    if (what == "rows")
        return PrintRows(window);
    if (what == "answers" && argc > 2) {
        DWORD_PTR result = 0;
        bool answered = SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, static_cast<UINT>(atoi(argv[2])),
                                            &result) != 0;
        std::printf("%s\n", answered ? "answers" : "hung");
        return answered ? 0 : 4;
    }
    if (what == "range") {
        std::printf("%ld\n",
                    static_cast<long>(SendMessageA(GetDlgItem(window, IDC_OFFICE_PROGRESS), PBM_GETRANGE, FALSE, 0)));
        return 0;
    }
    return 2;
}
