// OnExecute: the execute action of the export-conditions dialog (button,
// Enter on the button, F12). It accepts the path field's text as the output
// path only when the path is not empty, holds no forbidden character, is a
// full path on a usable drive or share, names a file and not a folder, fits
// in 260 bytes with the files that go beside it, names no device, has an
// existing folder (created on request), and the user agrees to overwrite the
// file when it exists and to replace another company's export the folder
// holds. Then the dialog ends with IDC_EXECUTE; otherwise it stays open with
// the path field focused and its text selected. The path is never altered,
// and no file is touched here.
#include <windows.h>
#include <io.h>

#include "dialog/DriveCheck.h"
#include "dialog/ExportCondDlg.h"
#include "dialog/PathText.h"
#include "export/GkEdition.h"
#include "export/GkOtherCompany.h"
#include "export/GkPaths.h"
#include "export/GkRunTexts.h"
#include "framework/File.h"
#include "framework/MessageBox.h"

namespace {

const char* const kCaption = GK_TITLE;
const char kEmptyText[] = "データ出力先が指定されていません。\n\n出力先を指定してください。";
const char kInvalidCharsText[] = "データの出力先に不正な文字が含まれています。\n\n出力先を再入力してください。";
const char kInvalidDriveText[] = "ドライブ名が有効でありません。\n\n有効なドライブを指定してください。";
const char kNotFullPathText[] =
    "出力先は、ドライブ名から始まるパス（C:\\…）か、ネットワークのパス（\\\\サーバー名\\共有名\\…）で指定してください。"
    "\n\n出力先を再入力してください。";
const char kNoFileNameText[] = "ファイル名が指定されていません。";
const char kTooLongText[] = "出力先のパスが260バイトを超えています。\n\n出力先を再入力してください。";
const char kBesideTooLongText[] =
    "同じフォルダに出力する資産種類データまたはエラーログのパスが260バイトを超えます。\n\n"
    "浅いフォルダを指定してください。";
const char kDeviceText[] =
    "出力先のパスにデバイスの名前（CON、PRN、AUX、NUL、COM1～COM9、LPT1～LPT9）があるため、ファイルとして書き込めません。"
    "\n\n出力先を再入力してください。";
const char kCreateFolderQuestion[] = "指定されたフォルダは存在しません。\n\n作成してもよろしいですか？";
const char kCreateFolderFailedText[] = "フォルダの作成に失敗しました。\n\n出力先を再入力してください。";
const char kOverwriteQuestion[] = "同名のファイルが存在します。\n\n上書きしてもよろしいですか？";

const char kOtherCompanyHead[] = "指定されたフォルダには、別の顧問先の減価償却データがあります。";
const char kOtherCompanyQuestion[] =
    "資産種類データとエラーログはフォルダに1組のため、この顧問先のものに置き換えられます。\n"
    "顧問先ごとに別のフォルダへ出力することをお勧めします。\n\n置き換えてもよろしいですか？";

const int ACCESS_EXISTS = 0;

// Whether syurui.SSC and the error log of every edition fit beside path (the
// export's temporary names and its lock are shorter than the log's name).
bool BesidePathsFit(const char* path)
{
    char beside[GK_PATH_SIZE];
    int count = 0;
    const StGKEDITION* editions = GkEditions(&count);
    for (int i = 0; i < count; ++i) {
        if (!GkBuildPath(GK_FILE_LOG, path, editions[i].pszLogName, beside))
            return false;
    }
    return GkBuildPath(GK_FILE_SSC, path, editions[0].pszLogName, beside) != 0;
}

}  // namespace

void CExportCondDlg::OnExecute()
{
    // Every refusal leaves the user in the path field with its text selected.
    auto backToPathField = [this] {
        m_editOutputPath.SetFocus();
        m_editOutputPath.SetSel(0, -1);
        m_editOutputPath.SendMessage(EM_SCROLLCARET);
    };
    auto refuse = [&](const char* text) {
        GkMessageBox(m_hWnd, text, kCaption, MB_ICONEXCLAMATION | MB_OK);
        backToPathField();
    };
    // Only Yes is yes: Escape or closing the box must not overwrite anything.
    auto userAgrees = [&](const char* question) {
        if (GkMessageBox(m_hWnd, question, kCaption, MB_ICONQUESTION | MB_YESNO) == IDYES)
            return true;
        backToPathField();
        return false;
    };

    UpdateData(TRUE);
    const CString& path = m_strOutputPath;

    if (path.IsEmpty())
        return refuse(kEmptyText);
    if (!HasNoInvalidChars(path))
        return refuse(kInvalidCharsText);
    if (!IsFullPath(path))
        return refuse(kNotFullPathText);
    if (!CheckDrive(path))
        return refuse(kInvalidDriveText);
    if (GetFileNamePart(path).IsEmpty())
        return refuse(kNoFileNameText);
    // The path is handed on whole or not at all, and every file the export
    // puts beside it must fit as well: checked before any folder is made.
    if (path.GetLength() > GK_PATH_MAX)
        return refuse(kTooLongText);
    if (!BesidePathsFit(path))
        return refuse(kBesideTooLongText);
    if (HasDeviceName(path))
        return refuse(kDeviceText);

    CString folder = GetFolderPart(path);
    if (!folder.IsEmpty() && _access(folder, ACCESS_EXISTS) != 0) {
        if (!userAgrees(kCreateFolderQuestion))
            return;
        if (!CreateFolderLevels(folder))
            return refuse(kCreateFolderFailedText);
    }

    CFileStatus status;
    if (CFile::GetStatus(path, status)) {
        if (status.m_attribute & FILE_ATTRIBUTE_DIRECTORY)
            return refuse(kNoFileNameText);
        if (!userAgrees(kOverwriteQuestion))
            return;
    }

    // syurui.SSC and the error log have fixed names: a folder holds one
    // company's export, and another company's is replaced only on Yes.
    m_bReplaceOtherCompany = false;
    StGKOTHEREXPORT other;
    if (m_pDataInfo && GkFindOtherCompanyExport(std::string(path), *m_pDataInfo, &other)) {
        std::string question = std::string(kOtherCompanyHead) + "\n\n顧問先 ⇒ " + other.strCompany + "\nファイル ⇒ " +
                               other.strFile + "\n\n" + kOtherCompanyQuestion;
        if (!userAgrees(question.c_str()))
            return;
        m_bReplaceOtherCompany = true;
    }
    EndDialog(IDC_EXECUTE);
}

int CExportCondDlg::CheckDrive(CString path)
{
    return ::CheckDrive(path);
}

int CExportCondDlg::CheckDriveLetter(signed char letter, int accessMode)
{
    return ::CheckDriveLetter(letter, accessMode);
}
