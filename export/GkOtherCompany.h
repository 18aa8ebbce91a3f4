// Whose export a folder holds. syurui.SSC and the error log have fixed names,
// so a folder holds the export of one company: a second company exported
// into it replaces the first one's asset types and log, and leaves the first
// one's asset data file beside files that are no longer its own.
//
// An asset data file names its company in its header block (the line
// "顧問先名称=<name>"). GkFindOtherCompanyExport looks at the asset data files
// in the folder of an output path (the file at the path itself first, then
// the other files of the folder, at most GK_OWNER_SCAN_LIMIT entries) and
// answers the first whose company is not the data set's. A file is recognised
// however a spreadsheet saved it (GkSavedFile.h: Shift-JIS or UTF-8 with or
// without its mark, padded, quoted, LF or CR CR LF line ends), and a link by
// the file it names. A name with a character Shift-JIS lacks cannot be the
// data set's: its file is another company's. Nothing is written.
#pragma once

#include <string>

#include "binding/PelkRecords.h"

enum { GK_OWNER_SCAN_LIMIT = 4096 };

struct StGKOTHEREXPORT {
    std::string strFile;     // the other company's asset data file (a path as the text layer opens it)
    std::string strCompany;  // its company name (Shift-JIS; the geta mark for a character Shift-JIS lacks)
};

// True, with what was found, when the folder of dataPath holds an asset data
// file of another company than info's.
bool GkFindOtherCompanyExport(const std::string& dataPath, const StDATAINFO& info, StGKOTHEREXPORT* found);
