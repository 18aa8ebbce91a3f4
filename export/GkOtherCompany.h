// Whose export a folder holds. syurui.SSC and the error log have fixed names,
// so a folder holds the export of one company: a second company exported
// into it replaces the first one's asset types and log, and leaves the first
// one's asset data file beside files that are no longer its own.
//
// An asset data file names its company in its header block (the line
// "顧問先名称=<name>"). GkFindOtherCompanyExport looks at the asset data files
// in the folder of an output path (the file at the path itself first, then
// the other files of the folder, at most GK_OWNER_SCAN_LIMIT entries) and
// answers the first whose company is not the data set's. Files a spreadsheet
// has saved (fields padded with commas, quoted, LF line ends) are recognised
// too. Nothing is written.
#pragma once

#include <string>

#include "binding/PelkRecords.h"

enum { GK_OWNER_SCAN_LIMIT = 4096 };

struct StGKOTHEREXPORT {
    std::string strFile;     // the other company's asset data file (a path as the text layer opens it)
    std::string strCompany;  // its company name (Shift-JIS)
};

// True, with what was found, when the folder of dataPath holds an asset data
// file of another company than info's.
bool GkFindOtherCompanyExport(const std::string& dataPath, const StDATAINFO& info, StGKOTHEREXPORT* found);

// The company named by the header block at the start of a file's content
// (its first bytes suffice); false when the content is no asset data file.
bool GkCompanyOfDataFile(const std::string& head, std::string* company);
