// The completion report: judges the run by the error log beside the output
// path. A log with entries is shown in WordPad (in Notepad where the system
// has no WordPad) and, once the viewer has been closed, the tentative-
// completion message follows, naming the log; an empty (or missing)
// log is deleted and the success message names the two data files. A run
// that failed (a file that could not be written or put in place, a ledger
// that could not be read, an output refused before the export began) gets an
// error message saying what failed instead; the job has then left the files
// of an earlier run as they were.
// The two derived paths are the job's own (export/GkPaths.h).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/Edition.h"
#include "app/ExportApp.h"
#include "binding/SjisText.h"
#include "export/GkRun.h"
#include "export/GkRunTexts.h"
#include "export/GkPaths.h"
#include "export/GkReasonText.h"
#include "framework/File.h"
#include "framework/MessageBox.h"

namespace {

const char kEarlierKeptText[] = "以前に出力されたファイルは、そのまま残っています。";
const char kMixedText[] =
    "フォルダには以前のファイルと今回のファイルが混在しています。このフォルダへもう一度出力すると、以前のファイルが元に戻ります。";
const char kUnsettledText[] =
    "何も書き込んでいません。残したいほうのファイルを元の名前にし、もう一方を削除してから、もう一度出力してください。";

// The messages are built from the texts gk13-export shows too.
std::string Lines(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += part;
    return text;
}

// What the user is told about a file of the run, by its failure: a line
// that ends before the file's path.
const char* FileFailureText(const StGKFILESTATE& state)
{
    switch (state.nFailure) {
    case GK_FAILURE_PATH:
        return "次のファイルのパスが260バイトを超えるため、作成できませんでした。";
    case GK_FAILURE_NOT_FILE:
        return "次のパスはフォルダまたはデバイスのため、ファイルとして書き込めません。";
    case GK_FAILURE_LINK:
        return "次のパスはショートカット（シンボリックリンク）です。リンク先のファイルのパスを指定してください。";
    case GK_FAILURE_SAME:
        switch (state.nSameAs) {
        case GK_SAME_AS_STORE:
            return "出力先のファイルが台帳ファイルそのものです。台帳は変更されていません。";
        case GK_SAME_AS_COMPANION:
            return "出力先のファイルは、台帳ファイルとともに台帳が使うファイルです。台帳は変更されていません。";
        case GK_SAME_AS_STAGING:
            return "出力先のファイル名は、出力中の一時ファイル用の名前です。";
        case GK_FILE_SSC:
            return "出力先のファイル名が、同じフォルダに出力する資産種類データの名前と同じです。";
        default:
            return "出力先のファイル名が、同じフォルダに出力するエラーログの名前と同じです。";
        }
    case GK_FAILURE_BUSY:
        return "同じフォルダへの出力がほかで実行中です。終了してから、もう一度実行してください。";
    case GK_FAILURE_INSTALL:
        return state.nDetail == GK_INSTALL_MIXED
                   ? "次のファイルを置き換えられず、以前のファイルもすべては元に戻せませんでした。"
                   : "次のファイルを置き換えられませんでした。ほかのプログラムで開かれているか、読み取り専用です。";
    case GK_FAILURE_NO_FOLDER:
        return state.nDetail == 0 ? "出力先のフォルダが存在しません。" : "出力先のフォルダにファイルを作成できません。";
    case GK_FAILURE_LOCK:
        switch (state.nDetail) {
        case GK_STAGE_LOCK_LINK:
            return "フォルダのロックファイルがショートカット（シンボリックリンク）です。削除してください。";
        case GK_STAGE_LOCK_OTHER:
            return "フォルダのロックファイルの名前で、フォルダまたはデバイスがあります。削除してください。";
        case GK_STAGE_LOCK_FOREIGN:
            return "次のファイルは出力用のロックファイルではありません。移動するか、名前を変更してください。";
        case GK_STAGE_LOCK_DENIED:
            return "フォルダのロックファイルを書き込み用に開けません。書き込めるようにするか、削除してください。";
        case GK_STAGE_LOCK_USER:
            return "フォルダのロックファイルは、途中で終わったほかのユーザーの出力が残したもののため、従いません。"
                   "そのユーザーがこのフォルダへもう一度出力すると、片付きます。";
        case GK_STAGE_UNSETTLED:
            return "このフォルダへの出力が途中で終わり、そのファイルをすべては元に戻せませんでした。";
        default:
            return "このフォルダではファイルをロックできないため、ほかの出力と重なるおそれがあります。別のフォルダを指定してください。";
        }
    default:
        return "次のファイルを書き込めませんでした。";
    }
}

// A UTF-8 path of the ledger store as the message box shows it.
std::string StoreForMessage(const std::string& utf8)
{
    std::string sjis;
    if (Utf8ToSjis(utf8, &sjis))
        return sjis;
    for (char& c : sjis = utf8) {
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    }
    return sjis;
}

// Where each earlier file is that is not under its own name.
std::string KeptLines(const StGKFILESTATE& state)
{
    std::string text;
    for (const StGKKEPTFILE& kept : state.vecKept)
        text += "\n以前の " + kept.strTarget + " ⇒ " + kept.strKept;
    return text;
}

// The lines about one failed file: what failed and the paths concerned.
std::string FileFailureLines(const StGKFILESTATE& state, const std::string& storePath)
{
    std::string text = FileFailureText(state);
    switch (state.nFailure) {
    case GK_FAILURE_SAME:
        if (state.nSameAs == GK_SAME_AS_STORE || state.nSameAs == GK_SAME_AS_COMPANION)
            return text + "\n出力先 ⇒ " + state.strPath + "\n台帳 ⇒ " + StoreForMessage(storePath);
        return text + "\n" + state.strPath;
    case GK_FAILURE_NO_FOLDER:
        return text + "\n" + state.strOther;
    case GK_FAILURE_LOCK:
        return text + "\n" + state.strOther + KeptLines(state);
    case GK_FAILURE_OTHER_COMPANY:
        return "出力先のフォルダには、別の顧問先の減価償却データがあります。\n顧問先 ⇒ " + state.strOtherCompany +
               "\nファイル ⇒ " + state.strOther +
               "\n資産種類データとエラーログはフォルダに1組のため、顧問先ごとに別のフォルダへ出力してください。";
    case GK_FAILURE_INSTALL:
        if (!state.strOther.empty() && state.strOther != state.strPath)
            return text + "\n" + state.strOther + KeptLines(state);
        return text + "\n" + state.strPath + KeptLines(state);
    default:
        return text + "\n" + state.strPath;
    }
}

}  // namespace

std::string CExportApp::DescribeStoreFailure(const std::string& where, const std::string& reason)
{
    std::string text = "台帳を読み込めませんでした。\n台帳 ⇒ " + StoreForMessage(GkLedgerStorePath());
    if (!where.empty())
        text += "\n" + where;
    if (!reason.empty())
        text += "\n" + GkReasonText(reason);
    return text;
}

std::string CExportApp::DescribeEmptyStore()
{
    return "台帳に顧問先のデータがありません。会計システムで顧問先のデータを作成してください。\n台帳 ⇒ " +
           StoreForMessage(GkLedgerStorePath());
}

std::string CExportApp::DescribeSharedNumber(long dataNo, const StDATAINFO& first, const StDATAINFO& twin)
{
    // Selected by number, either could be meant: the user settles it on the
    // accounting side.
    auto line = [](const StDATAINFO& info) {
        return "データID ⇒ " + std::string(info.szDataID, strnlen(info.szDataID, sizeof info.szDataID)) + "  " +
               std::string(info.szCompanyName, strnlen(info.szCompanyName, sizeof info.szCompanyName));
    };
    return "選択されたデータ番号 " + std::to_string(dataNo) +
           " のデータが複数あるため、どのデータを出力するか決められません。\n" + line(first) + "\n" + line(twin) +
           "\n会計システムでデータ番号が重ならないようにしてください。";
}

std::string CExportApp::DescribeFailure(const StGKRUNRESULT& run)
{
    if (run.nOutcome != GK_OUTCOME_FAILED)
        return std::string();
    const StGKSTOREFAILURE& store = run.store;
    if (store.bFailed) {
        // The library's reason says which asset and field; without one, where
        // the walk stood is all there is to tell.
        std::string reason = store.strReason;
        if (reason.empty())
            reason = store.strCall + " が、資産の " + std::to_string(store.lAsset) + " 件目（全 " +
                     std::to_string(store.lCount) + " 件）で失敗しました。";
        return DescribeStoreFailure("データID ⇒ " + store.strDataID, reason) + "\n\n" + kEarlierKeptText;
    }
    // The data file first: it is what the user asked for.
    static const short kinds[] = {GK_FILE_DATA, GK_FILE_LOG, GK_FILE_SSC};
    for (short kind : kinds) {
        const StGKFILESTATE& state = run.files[kind];
        if (state.nFailure == GK_FAILURE_NONE)
            continue;
        // Whether the earlier files are all still there is part of the
        // outcome: after a failed install they may not be.
        bool mixed = state.nFailure == GK_FAILURE_INSTALL && state.nDetail == GK_INSTALL_MIXED;
        bool unsettled = state.nFailure == GK_FAILURE_LOCK && state.nDetail == GK_STAGE_UNSETTLED;
        return FileFailureLines(state, run.strStorePath) + "\n\n" +
               (mixed       ? kMixedText
                : unsettled ? kUnsettledText
                            : kEarlierKeptText);
    }
    return std::string("減価償却データを読み込めませんでした。\n\n") + kEarlierKeptText;  // no rule object
}

void CExportApp::ReportCompletion(const char* outputPath, const char* failure)
{
    if (failure) {
        std::string text = Lines({GK_FAILED_HEAD, "\n\n", failure, "\n\n", GK_CLOSING_TEXT});
        GkMessageBox(nullptr, text.c_str(), GK_TITLE, MB_ICONEXCLAMATION | MB_OK);
        return;
    }

    // The log and the asset-type file are looked for where the job put them,
    // also for a path without a folder part such as C:data.csv. The log is
    // judged as gk13-export judges it: an empty one is deleted (one that
    // another program holds stays behind; the export itself went well).
    char logPath[GK_PATH_SIZE];
    GkBuildPath(GK_FILE_LOG, outputPath, AppEdition()->pszLogName, logPath);
    int outcome = GkSettleLog(logPath);
    if (outcome == GK_OUTCOME_FAILED) {
        StGKFILESTATE state;
        state.nFailure = GK_FAILURE_NOT_FILE;
        state.strPath = logPath;
        std::string text =
            Lines({GK_FAILED_HEAD, "\n\n", FileFailureLines(state, std::string()), "\n\n", GK_CLOSING_TEXT});
        GkMessageBox(nullptr, text.c_str(), GK_TITLE, MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    if (outcome == GK_OUTCOME_ENTRIES) {
        char commandLine[VIEWER_COMMAND_SIZE];
        char folder[GK_PATH_SIZE];
        BuildViewerCommand(logPath, commandLine, folder);
        // The message names the log whether or not a viewer could show it:
        // the user has to find it again to work through its entries.
        RunProcess(commandLine, folder, 1);
        std::string text = Lines({GK_DONE_ENTRIES_HEAD, "\n\n", GK_LOG_LABEL, logPath, "    \n\n", GK_CLOSING_TEXT});
        GkMessageBox(nullptr, text.c_str(), GK_TITLE, MB_ICONINFORMATION | MB_OK);
        return;
    }

    char typePath[GK_PATH_SIZE];
    GkBuildPath(GK_FILE_SSC, outputPath, AppEdition()->pszLogName, typePath);
    std::string text = Lines({GK_DONE_CLEAN_HEAD, "\n\n", GK_DATA_LABEL, outputPath, "    \n", GK_TYPES_LABEL, typePath,
                              "    \n\n", GK_CLOSING_TEXT});
    GkMessageBox(nullptr, text.c_str(), GK_TITLE, MB_ICONINFORMATION | MB_OK);
}

const char* CExportApp::s_pszAccessoriesFolder = nullptr;

void CExportApp::BuildViewerCommand(const char* logPath, char* commandLine, char* folder)
{
    // WordPad of the system's accessories folder: on the drive of the Windows
    // folder, in the folder of the system family.
    char windowsDir[GK_PATH_SIZE] = {};
    GetWindowsDirectoryA(windowsDir, GK_PATH_SIZE);
    std::memset(folder, 0, GK_PATH_SIZE);
    if (s_pszAccessoriesFolder) {
        std::snprintf(folder, GK_PATH_SIZE, "%s", s_pszAccessoriesFolder);
    } else {
        folder[0] = windowsDir[0];
        OSVERSIONINFOA version;
        std::memset(&version, 0, sizeof version);
        version.dwOSVersionInfoSize = sizeof version;  // 148
        if (GetVersionExA(&version)) {
            std::strcat(folder, version.dwPlatformId == VER_PLATFORM_WIN32_NT
                                    ? ":\\Program Files\\Windows NT\\Accessories"
                                    : ":\\Program Files\\Accessories");
        }
    }
    std::memset(commandLine, 0, VIEWER_COMMAND_SIZE);
    char wordPad[GK_PATH_SIZE + 16];
    std::snprintf(wordPad, sizeof wordPad, "%s\\Wordpad.exe", folder);
    DWORD attributes = GetFileAttributesA(wordPad);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        std::snprintf(commandLine, VIEWER_COMMAND_SIZE, "\"%s\" \"%s\"", wordPad, logPath);
        return;
    }
    // Current Windows releases ship no WordPad; Notepad of the system folder
    // is always there and shows a text log as well.
    std::memset(folder, 0, GK_PATH_SIZE);
    GetSystemDirectoryA(folder, GK_PATH_SIZE);
    std::snprintf(commandLine, VIEWER_COMMAND_SIZE, "\"%s\\notepad.exe\" \"%s\"", folder, logPath);
}

int CExportApp::RunProcess(char* commandLine, const char* folder, unsigned char wait)
{
    STARTUPINFOA startup;
    std::memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;  // 104 on 64-bit Windows
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process;
    std::memset(&process, 0, sizeof process);
    // A quoted program is started by its full path alone: with the path left
    // to the command line, a program at "C:\Program.exe" would run instead.
    std::string program;
    if (commandLine[0] == '"') {
        const char* end = std::strchr(commandLine + 1, '"');
        if (end)
            program.assign(commandLine + 1, static_cast<size_t>(end - (commandLine + 1)));
    }
    if (!CreateProcessA(program.empty() ? nullptr : program.c_str(), commandLine, nullptr, nullptr, FALSE,
                        CREATE_NEW_CONSOLE, nullptr, folder, &startup, &process))
        return 0;

    // Handle what is already queued, for at most a second; never wait here.
    DWORD deadline = GetTickCount() + 1000;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        if (static_cast<LONG>(GetTickCount() - deadline) > 0)
            break;
    }
    CloseHandle(process.hThread);

    if (wait == 1) {
        for (;;) {
            DWORD result = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, INFINITE, QS_PAINT);
            if (result == WAIT_OBJECT_0)
                break;
            if (result == WAIT_OBJECT_0 + 1) {
                while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
                    TranslateMessage(&msg);
                    DispatchMessageA(&msg);
                }
            }
        }
    }
    CloseHandle(process.hProcess);

    if (wait == 1) {
        // Clicks and keys made while the viewer was open are dropped.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    return 1;
}
