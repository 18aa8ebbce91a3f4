// Whose export a folder holds; see GkOtherCompany.h.
#include "export/GkOtherCompany.h"

#include <cstdio>
#include <vector>

#include "export/GkPaths.h"
#include "export/GkSavedLine.h"
#include "export/GkStaging.h"
#include "export/GkWriter.h"
#include "fsys/GkFileSys.h"

namespace {

// The header block is six short lines; this is more than enough of a file.
const size_t kHeadBytes = 1024;

// A header line as the writer wrote it: without the padding, the quotes and
// the line end a spreadsheet may have added.
std::string PlainLine(const std::string& line)
{
    return GkPlainSavedLine(line.data(), line.size()).strText;
}

std::string ReadHead(const std::string& path)
{
    std::string head;
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr)
        return head;
    head.resize(kHeadBytes);
    head.resize(fread(&head[0], 1, head.size(), f));
    fclose(f);
    return head;
}

}  // namespace

bool GkCompanyOfDataFile(const std::string& head, std::string* company)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (lines.size() < 3) {
        size_t end = head.find('\n', start);
        if (end == std::string::npos)
            return false;
        lines.push_back(PlainLine(head.substr(start, end - start)));
        start = end + 1;
    }
    const std::string companyHead = GkDataHeaderText(2, nullptr);
    if (lines[0] != GkDataHeaderText(0, nullptr) || lines[1] != GkDataHeaderText(1, nullptr) ||
        lines[2].compare(0, companyHead.size(), companyHead) != 0)
        return false;
    *company = lines[2].substr(companyHead.size());
    return true;
}

bool GkFindOtherCompanyExport(const std::string& dataPath, const StDATAINFO& info, StGKOTHEREXPORT* found)
{
    const std::string ours = PlainLine(GkDataHeaderText(2, &info)).substr(GkDataHeaderText(2, nullptr).size());
    const std::string folder = dataPath.substr(0, GkFileNameStart(dataPath.c_str()));
    std::vector<std::string> paths = {dataPath};
    for (const std::string& name : GkFolderFileNames(folder, GK_OWNER_SCAN_LIMIT)) {
        if (!GkIsStagingName(name.c_str()) && !GkSameFileName(name.c_str(), dataPath.c_str() + folder.size()))
            paths.push_back(folder + name);
    }
    for (const std::string& path : paths) {
        std::string company;
        if (GkPathKindOf(path.c_str()) == GK_PATH_FILE && GkCompanyOfDataFile(ReadHead(path), &company) &&
            company != ours) {
            found->strFile = path;
            found->strCompany = company;
            return true;
        }
    }
    return false;
}
