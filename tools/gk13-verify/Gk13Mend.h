// ClGk13Mend: a copy of an asset data file or syurui.SSC that a spreadsheet
// has saved, put back into the exact layout the export writes.
//
// One pass over the file's lines, in chunks (memory stays the same whatever
// the file's size); the copy goes to a stream as it is made. Undone are:
//   M1  the header lines' padding and quotes: each line is taken as the text
//       it holds, and must be the header line the export writes there;
//   M2  the column-name line, quoted or cut by its last empty field: it is
//       written as the writer writes it;
//   M3  quotes around fields (a doubled quote inside is one), LF line ends
//       (CR LF again), UTF-8 and its byte-order mark (Shift-JIS again), empty
//       fields dropped at the end of a row;
//   M4  numbers in another form than the layout's: every number column in
//       the writer's form (no leading zeros, exactly the item's decimals), an
//       asset-type code filled with zeros to its width (SisanSyuruiCDKetasuu,
//       the layout's width), a date with a four-digit year (2024/4/1,
//       2024-04-01) as yyyymmdd;
//   M5  an asset code that lost its leading zeros, only when the ledger
//       holds the code filled with zeros to its length (6; 8 for a lump-sum
//       sub-item): exactly that one asset matches.
// Every other value is kept as it is, so what the user changed stays
// changed. What cannot be restored without guessing (an asset code that lost
// its zeros, with no ledger or none that holds it; a date with a two-digit
// year; a number shown in exponent form, whose digits may be lost; a row with
// more fields than the table; header lines that are not the export's) is
// reported line by line, and the run is then a refusal: the caller drops
// what was written.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "export/GkStaging.h"
#include "tools/gk13-verify/Gk13VerifyColumns.h"
#include "tools/gk13-verify/Gk13VerifyLines.h"
#include "tools/gk13-verify/Gk13VerifyReport.h"

class ClGk13Ledger;

// What the mend changed, counted by name for its closing line.
enum Gk13Mended {
    GK13_M_PADDING = 0,   // header lines padded
    GK13_M_COLUMN_NAMES,  // the column-name line
    GK13_M_QUOTES,        // fields in quotes
    GK13_M_LINE_ENDS,     // LF or no line end
    GK13_M_UTF8,          // lines in UTF-8 (or its byte-order mark)
    GK13_M_FIELD_COUNT,   // rows with empty fields dropped at the end
    GK13_M_NUMBERS,       // numbers in another form
    GK13_M_TYPE_CODES,    // asset-type codes without their zeros
    GK13_M_DATES,         // dates in another form
    GK13_M_CODES,         // asset codes restored from the ledger
    GK13_MENDED_KINDS
};

class ClGk13Mend {
public:
    // kind: a Gk13FileKind. ledger: restores asset codes (may be null).
    ClGk13Mend(ClGk13Report& report, int kind, ClGk13Ledger* ledger);

    // Writes the mended copy of the lines to out (null: nothing is written,
    // the run only tells); false when a line could not be mended (reported),
    // the file is no such file, or a stop was asked for (GkInterrupt.h).
    bool Run(ClGk13Lines& lines, FILE* out);

    long Rows() const { return m_lRows; }
    long Count(int mended) const { return m_alMended[mended]; }
    // "header lines padded 6, numbers 134, …", or "nothing".
    std::string Summary() const;
    bool WriteFailed() const { return m_bWriteFailed; }

private:
    bool Decode(const StGk13Line& in, std::string* text);
    void HeaderLine(long number, const std::string& text);
    void ColumnNames(long number, const std::string& text);
    void Row(long number, const std::string& text);

    // One step per kind of column, as the table's rule says (Gk13Rule).
    void MendCode(long line, const StGk13Field& f, bool subItem, std::string* out);
    void MendTypeCode(const StGk13Column& c, const StGk13Field& f, std::string* out);
    void MendNumber(long line, size_t column, const StGk13Column& c, const StGk13Field& f, std::string* out);
    bool MendDate(const StGk13Field& f, std::string* out);

    // field: the value refused, handed to the report's sink.
    void Refuse(int kind, long line, int column, const std::string& what, const StGk13Field* field = nullptr);
    void Put(const std::string& text);

    ClGk13Report& m_report;
    int m_nKind;
    ClGk13Ledger* m_pLedger;
    ClGk13Columns m_columns;
    std::vector<StGk13Field> m_fields;
    std::string m_strLine, m_strOut, m_strField;
    FILE* m_out = nullptr;
    size_t m_nHeaderLines;  // header lines before the rows (the column-name line counted)
    long m_lRows = 0;
    long m_alMended[GK13_MENDED_KINDS] = {};
    bool m_bRefused = false;
    bool m_bWriteFailed = false;
};

// Where a mended copy may go: never over the file itself (by file identity:
// other spellings and hard links count), and nowhere an export may not write
// (GkJudgeTarget): only to a file or a new name, never through a link, never
// over the ledger store or a file it keeps beside it, never to a name the
// staging keeps. store is the ledger store's path (UTF-8); empty: the one the
// tools open by default (ClLedgerStore::ResolvePath). *storeFile (when given)
// names the store's file a GK13_TARGET_STORE or GK13_TARGET_COMPANION would be.
enum Gk13MendTarget {
    GK13_TARGET_OK = 0,
    GK13_TARGET_ITSELF,
    GK13_TARGET_NOT_A_FILE,  // a folder, a device or a link
    GK13_TARGET_STORE,
    GK13_TARGET_COMPANION,
    GK13_TARGET_STAGING,
};
int Gk13CheckMendTarget(const std::string& file, const std::string& target, const std::string& store,
                        std::string* storeFile = nullptr);

enum Gk13MendOutcome {
    GK13_MEND_WRITTEN = 0,
    GK13_MEND_REFUSED,       // a line cannot be restored (reported): nothing written
    GK13_MEND_UNREAD,        // the file could not be read completely
    GK13_MEND_NO_FOLDER,     // no file can be created in the target's folder
    GK13_MEND_NO_COPY,       // the new file beside the target cannot be opened
    GK13_MEND_WRITE_FAILED,  // writing or replacing the target failed
    GK13_MEND_LOCKED,        // the folder's lock was refused (StGk13MendRun::nStage)
    GK13_MEND_STOPPED,       // a stop was asked for (export/GkInterrupt.h) before the copy was moved in
};

struct StGk13MendRun {
    long lRows = 0;
    std::string strSummary;             // ClGk13Mend::Summary
    int nStage = 0;                     // GK13_MEND_LOCKED: a GkStageResult
    std::string strLock;                // GK13_MEND_LOCKED: the lock file
    std::vector<StGKKEPTFILE> vecKept;  // GK_STAGE_UNSETTLED: where a killed export's earlier files are
};

// The mended copy of file (open, at its start) goes to a new file beside
// target, staged as an export's files are (under the folder's lock, a
// temporary name of the export's own form, in the journal), and replaces
// target only when it is whole and on the disk; whatever fails, nothing else
// is left behind, and a killed mend's file goes with the next export or mend
// into the folder. A stop asked for is looked at every few thousand lines and
// last before the copy is moved in; it removes the copy. A Gk13MendOutcome.
int Gk13WriteMended(FILE* file, int kind, ClGk13Ledger* ledger, const std::string& target, ClGk13Report& report,
                    StGk13MendRun* run);

// Whether the mend of file (open, at its start) refuses nothing and changes
// something; nothing is written or reported.
bool Gk13MendWouldChange(FILE* file, int kind, ClGk13Ledger* ledger);
