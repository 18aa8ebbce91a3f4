// ClGk13Mend: a copy of an asset data file or syurui.SSC that a spreadsheet
// has saved, put back into the exact layout the export writes.
//
// One pass over the file's lines, in chunks (memory stays the same whatever
// the file's size); the copy goes to a stream as it is made. Undone are:
//   M1  the header lines' padding and quotes: each line is taken as the text
//       it holds, and must be the header line the export writes there;
//   M2  the column-name line, quoted or cut by its last empty field: it is
//       written as the writer writes it;
//   M3  quotes around fields (a doubled quote inside is one), LF and CR CR
//       LF line ends (CR LF again), UTF-8 and its byte-order mark (Shift-JIS
//       again), Shift-JIS read as Latin-1 and saved as UTF-8 when every byte
//       comes back exactly (ClGk13Coding), empty fields dropped at the end of
//       a row, and one empty field too many at the end of every row;
//   M4  numbers in another form than the layout's: every number column in
//       the writer's form (no leading zeros, exactly the item's decimals), an
//       asset-type code filled with zeros to its width (SisanSyuruiCDKetasuu,
//       the layout's width), a date with a four-digit year (2024/4/1,
//       2024-04-01) as yyyymmdd;
//   M5  with the ledger, each row aligned with the ledger's own row for it
//       (Gk13VerifyLedger.h): an asset code a spreadsheet read as a number
//       (`0001E1` saved as `10` or `1.00E+01`, `000123` as `123`), a text
//       read as a number (`12345-` saved as `-12345`) come back from that
//       row, only when the saved text is that reading of it.
// Every other value is kept as it is, so what the user changed stays
// changed. What cannot be restored without guessing (a code in a number's
// form with no ledger, with no aligned row or not a reading of that row's
// code; a text the ledger holds as a formula; a date with a two-digit year; a
// number shown in exponent form, even one that shows the ledger's value; a
// row with more fields than the table, but for an empty last one on every
// row; header lines that are not the export's; a line whose text cannot be
// read, which still takes its place among the lines; what the copy would
// read otherwise: a CR inside a line, a quoted text with a comma in it or a
// quote first) is reported line by line, and the run is then a refusal: the
// caller drops what was written. So a copy the mend writes is taken as it is
// when mended again.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "export/GkStaging.h"
#include "tools/gk13-verify/Gk13VerifyColumns.h"
#include "tools/gk13-verify/Gk13VerifyLedger.h"
#include "tools/gk13-verify/Gk13VerifyLines.h"
#include "tools/gk13-verify/Gk13VerifyReport.h"
#include "tools/gk13-verify/Gk13VerifyText.h"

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
    GK13_M_EVALUATED,     // texts a spreadsheet read as numbers, restored from the ledger
    GK13_M_LATIN1,        // lines of Shift-JIS read as Latin-1 and saved as UTF-8
    GK13_M_EXTRA_FIELD,   // rows with an empty field too many at the end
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
    enum { PLACE_HEADER, PLACE_COLUMN_NAMES, PLACE_ROW };
    int PlaceOf(size_t place) const;
    bool Decode(const StGk13Line& in, std::string* text);
    void HeaderLine(size_t place, long number, const std::string& text);
    void ColumnNames(long number, const std::string& text);
    void Row(long number, const std::string& text);

    // One step per kind of column, as the table's rule says (Gk13Rule).
    // f: the field in the writer's form (Gk13NormalForm.h); ledger: the
    // aligned ledger row's field, or null.
    void MendCode(long line, const StGk13Field& f, const StGk13Field* ledger, bool subItem, std::string* out);
    void MendText(long line, size_t column, const StGk13Field& f, const StGk13Field* ledger, std::string* out);
    void MendNumber(long line, size_t column, const StGk13Field& f, int normal, std::string* out);

    // field: the value refused, handed to the report's sink.
    void Refuse(int kind, long line, int column, const std::string& what, const StGk13Field* field = nullptr);
    void Put(const std::string& text);

    ClGk13Report& m_report;
    int m_nKind;
    ClGk13Ledger* m_pLedger;
    ClGk13Columns m_columns;
    ClGk13Coding m_coding;
    std::vector<StGk13Field> m_fields;
    ClGk13NormalRow m_normal;
    std::string m_strLine, m_strOut, m_strField;
    FILE* m_out = nullptr;
    size_t m_nHeaderLines;  // header lines before the rows (the column-name line counted)
    long m_lRows = 0;
    long m_lCounted = 0;                             // rows whose fields were counted
    long m_lExtraField = 0, m_lFirstExtraField = 0;  // rows with an empty field too many at the end
    bool m_bExtraFieldRows = false;                  // the first row had it
    long m_alMended[GK13_MENDED_KINDS] = {};
    bool m_bRefused = false;
    bool m_bNoText = false;  // binary, or UTF-16: no line after it is read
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
