// Which of the export's files a file is, however a spreadsheet saved it: the
// one recogniser that the verifier (to tell the kind of the file it checks)
// and the export (to find another company's export in its folder) ask.
//
// Guarantees (numbered for the tests that hold them):
//   R1  The kind is told by the first line: the asset-type file opens with
//       its separator line, the asset data file with its version line (or,
//       when its header block was removed, with its column-name line).
//   R2  What a spreadsheet's save does is undone before a line is judged: a
//       UTF-8 byte-order mark, UTF-8 instead of Shift-JIS (told by the first
//       line, which is one of the texts above in one encoding or the other),
//       quotes around a line, the empty fields padding it, and LF or CR CR LF
//       instead of CR LF.
//   R3  An asset data file whose first three lines are the header block's
//       (version, client code, company name) names its company (Shift-JIS)
//       and the client code the header holds (empty, as the export writes
//       it). A name saved in UTF-8 with a character Shift-JIS lacks is never
//       silently altered: each such character shows as the geta mark and the
//       name is marked inexact, so it matches no data set's name.
//   R4  Only the first bytes are read (GK_SAVED_HEAD_BYTES); a line the head
//       cuts off counts for the kind, never for the company.
#pragma once

#include <cstddef>
#include <string>

enum GkSavedKind {
    GK_SAVED_NEITHER = 0,  // no file of the export's
    GK_SAVED_DATA = 1,     // the asset data file
    GK_SAVED_TYPES = 2,    // the asset-type file syurui.SSC
};

enum { GK_SAVED_HEAD_BYTES = 4096 };

struct StGKSAVEDFILE {
    int nKind = GK_SAVED_NEITHER;  // a GkSavedKind
    bool bUtf8 = false;            // saved in UTF-8 (with or without its mark)
    bool bNamesCompany = false;    // a data file whose header block names its company
    std::string strCompany;        // the company's name (Shift-JIS)
    bool bCompanyExact = true;     // false: a character Shift-JIS lacks stands as the geta mark
    std::string strDataID;         // the client code after "顧問先コード=" (Shift-JIS); empty when none
};

// What the head of a file (its first bytes, up to GK_SAVED_HEAD_BYTES) says.
StGKSAVEDFILE GkRecogniseSaved(const char* head, size_t length);

// The same for the file at path (as the text layer opens it; a link is
// followed); false when it cannot be opened.
bool GkRecogniseSavedFile(const std::string& path, StGKSAVEDFILE* out);
