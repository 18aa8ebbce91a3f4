// Whose export a folder holds; see GkOtherCompany.h.
#include "export/GkOtherCompany.h"

#include <vector>

#include "export/GkPaths.h"
#include "export/GkSavedFile.h"
#include "export/GkSavedLine.h"
#include "export/GkStaging.h"
#include "export/GkWriter.h"
#include "fsys/GkFileSys.h"

bool GkFindOtherCompanyExport(const std::string& dataPath, const StDATAINFO& info, StGKOTHEREXPORT* found)
{
    // The name as the recogniser gives it back from a file the writer wrote.
    const std::string line = GkDataHeaderText(2, &info);
    const std::string ours =
        GkPlainSavedLine(line.data(), line.size()).strText.substr(GkDataHeaderText(2, nullptr).size());
    const std::string folder = dataPath.substr(0, GkFileNameStart(dataPath.c_str()));
    std::vector<std::string> paths = {dataPath};
    for (const std::string& name : GkFolderFileNames(folder, GK_OWNER_SCAN_LIMIT)) {
        if (!GkIsStagingName(name.c_str()) && !GkSameFileName(name.c_str(), dataPath.c_str() + folder.size()))
            paths.push_back(folder + name);
    }
    for (const std::string& path : paths) {
        StGKSAVEDFILE file;
        // A link counts by the file it names: that is what a reader of the folder opens.
        if (!GkIsFileToRead(path) || !GkRecogniseSavedFile(path, &file) || !file.bNamesCompany)
            continue;
        if (!file.bCompanyExact || file.strCompany != ours) {
            found->strFile = path;
            found->strCompany = file.strCompany;
            return true;
        }
    }
    return false;
}
