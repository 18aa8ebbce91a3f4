// The office window from the application: the switch that asks for it, the
// listing of the data sets before it opens, the viewer and file manager it
// opens, and the root it remembers after an export that wrote files.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "app/Edition.h"
#include "app/ExportApp.h"
#include "binding/PelkLink.h"
#include "dialog/OfficeDlg.h"
#include "binding/PelkFileMgr.h"
#include "dialog/RememberedRoot.h"
#include "export/GkOfficeRun.h"
#include "export/GkPaths.h"
#include "export/GkRunTexts.h"
#include "framework/MessageBox.h"
#include "fsys/GkPathText.h"

namespace {

const char kSwitch[] = "office";

CExportApp* App()
{
    return static_cast<CExportApp*>(AfxGetApp());
}

// The log in the same viewer as the single export's, without waiting for it:
// the window stays usable while the log is read.
void OpenLog(const char* logPath)
{
    char commandLine[CExportApp::VIEWER_COMMAND_SIZE];
    char folder[GK_PATH_SIZE];
    CExportApp::BuildViewerCommand(logPath, commandLine, folder);
    if (!App()->RunProcess(commandLine, folder, 0)) {
        std::string text = std::string("エラーログを表示できませんでした。\n\n") + GK_LOG_LABEL + logPath;
        GkMessageBox(nullptr, text.c_str(), GK_TITLE, MB_ICONEXCLAMATION | MB_OK);
    }
}

// The library's messages on a worker of the run: kept for its rows while the
// run captures them (no one waits at a box a worker shows), shown otherwise.
thread_local std::string* t_captured = nullptr;

void CaptureMessages(std::string* into)
{
    t_captured = into;
}

int MessageHook(void* owner, const char* text, const char* caption, unsigned int flags)
{
    if (!t_captured)
        return MessageBoxA(static_cast<HWND>(owner), text, caption, flags);
    std::string line = text ? text : "";
    for (char& c : line) {
        if (c == '\n')
            c = ' ';
    }
    *t_captured += (t_captured->empty() ? "" : "; ") + line;
    return IDOK;
}

void OpenFolder(const char* folder)
{
    // The file manager of the system, on the folder itself: started by the
    // shell, as a double click in a folder window would.
    std::string parameters = std::string("\"") + folder + "\"";
    HINSTANCE started = ShellExecuteA(nullptr, "open", "explorer.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(started) <= 32) {
        std::string text = std::string("フォルダを開けませんでした。\n\n") + folder;
        GkMessageBox(nullptr, text.c_str(), GK_TITLE, MB_ICONEXCLAMATION | MB_OK);
    }
}

}  // namespace

bool CExportApp::IsOfficeCommandLine(const char* commandLine)
{
    if (!commandLine)
        return false;
    // Past the program's name, which may be quoted and hold spaces.
    const char* p = commandLine;
    if (*p == '"') {
        p = std::strchr(p + 1, '"');
        p = p ? p + 1 : commandLine + std::strlen(commandLine);
    } else {
        while (*p && *p != ' ' && *p != '\t')
            ++p;
    }
    for (;;) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            return false;
        const char* end = p;
        while (*end && *end != ' ' && *end != '\t')
            ++end;
        std::string word(p, end);
        if (word.size() == sizeof kSwitch && (word[0] == '/' || word[0] == '-')) {
            bool same = true;
            for (size_t i = 1; i < word.size(); ++i)
                same = same && std::tolower(static_cast<unsigned char>(word[i])) == kSwitch[i - 1];
            if (same)
                return true;
        }
        p = end;
    }
}

BOOL CExportApp::RunOffice()
{
    ClGkOfficeRun run;
    std::string reason;
    if (!run.List(&reason)) {
        std::string text =
            "顧問先の一覧を読み込めません。\n\n" + DescribeStoreFailure("", reason) + "\n\n" + GK_CLOSING_TEXT;
        GkMessageBox(nullptr, text.c_str(), GK_TITLE, MB_ICONEXCLAMATION | MB_OK);
        return FALSE;
    }
    if (run.Rows().empty()) {
        std::string text = DescribeEmptyStore() + "\n\n" + GK_CLOSING_TEXT;
        GkMessageBox(nullptr, text.c_str(), GK_TITLE, MB_ICONEXCLAMATION | MB_OK);
        return FALSE;
    }

    char userId[65] = {};
    ClDataMgr::Inst()->GetSysUserObject()->GetCurUserID(userId);
    const char* settings = AppEdition()->pszSettingsName;
    char root[GK_PATH_SIZE] = {};
    if (!LoadRememberedOfficeRoot(settings, userId, root)) {
        // Nothing remembered yet: the accounting side's data folder, where the
        // single export proposes its files too.
        const std::string folder = GkTrimSeparators(ClFileMgr::Inst()->GetAppFolderPath(ClFileMgr::FOLDER_DATA));
        const size_t length = std::min(folder.size(), sizeof root - 1);
        memcpy(root, folder.data(), length);
        root[length] = '\0';
        ClFileMgr::Release();
    }

    StOFFICEDLGDATA data;
    data.pRun = &run;
    data.pEdition = AppEdition();
    data.strRoot = root;
    data.pfnOpenLog = OpenLog;
    data.pfnOpenFolder = OpenFolder;
    data.pfnCaptureMessages = CaptureMessages;
    ClPelkConnect::SetMessageHook(MessageHook);
    GkRunOfficeDialog(&data);
    ClPelkConnect::SetMessageHook(nullptr);
    // Only a root an export wrote into is proposed again.
    if (data.bRootWritten)
        SaveRememberedOfficeRoot(settings, userId, data.strRoot.c_str());
    return TRUE;
}
