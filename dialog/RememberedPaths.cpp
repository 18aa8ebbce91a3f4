// The output paths remembered per user and data set, in the settings file of
// the accounting system's settings folder (folder type 1). Each edition keeps
// its own file ("PelkAlder17ToGk13.env" in edition Alder): the program hands
// its name to the dialog in m_strSettingsName, and without one nothing is
// remembered.
//
// LoadRememberedPath proposes the path of the current user and data set;
// SaveRememberedPath stores the path of this run, creating the settings
// folder when it is missing. Neither shows a message: a failure only means
// that the default path is proposed next time.
#include <windows.h>

#include <cstring>
#include <string>

#include "binding/PelkFileMgr.h"
#include "dialog/ExportCondDlg.h"
#include "dialog/PathText.h"
#include "dialog/RememberedPathFile.h"
#include "dialog/RememberedRoot.h"

namespace {

// The settings folder (ending in a backslash) or "" when there is none.
std::string SettingsFolder()
{
    const char* folder = ClFileMgr::Inst()->GetAppFolderPath(ClFileMgr::FOLDER_SETTINGS);
    return folder ? folder : "";
}

// Folder and file name joined, or "" when the result exceeds 260 bytes.
std::string SettingsFilePath(const std::string& folder, const CString& fileName)
{
    std::string path = folder + fileName.GetString();
    return path.size() < GK_PATH_SIZE ? path : std::string();
}

int LoadPath(const CString& settingsName, const std::string& key, char* path)
{
    if (settingsName.IsEmpty())
        return 0;
    std::string filePath = SettingsFilePath(SettingsFolder(), settingsName);
    if (filePath.empty())
        return 0;
    return ReadRememberedPath(filePath.c_str(), key, path);
}

int SavePath(const CString& settingsName, const std::string& key, const char* path)
{
    if (settingsName.IsEmpty())
        return 0;
    std::string folder = SettingsFolder();
    if (folder.empty() || folder.size() >= GK_PATH_SIZE)
        return 0;
    if (!IsExistingFolder(folder.c_str()) && !CreateFolderLevels(folder.c_str()))
        return 0;

    std::string filePath = SettingsFilePath(folder, settingsName);
    if (filePath.empty())
        return 0;
    return WriteRememberedPath(filePath.c_str(), key, path);
}

}  // namespace

std::string MakeRememberedOfficeRootKey(const char* userId)
{
    return std::string(userId ? userId : "") + "/office:";
}

int LoadRememberedOfficeRoot(const char* settingsName, const char* userId, char* path)
{
    return LoadPath(CString(settingsName), MakeRememberedOfficeRootKey(userId), path);
}

int SaveRememberedOfficeRoot(const char* settingsName, const char* userId, const char* path)
{
    return SavePath(CString(settingsName), MakeRememberedOfficeRootKey(userId), path);
}

int CExportCondDlg::LoadRememberedPath(char* path)
{
    return LoadPath(m_strSettingsName, MakeRememberedPathKey(m_szUserID, m_lSelectedNo1, m_lSelectedNo2), path);
}

int CExportCondDlg::SaveRememberedPath(const char* path)
{
    return SavePath(m_strSettingsName, MakeRememberedPathKey(m_szUserID, m_lSelectedNo1, m_lSelectedNo2), path);
}
