// ClGk13FileCheck: one pass over the lines of an asset data file or of
// syurui.SSC, reporting every problem as it is found.
//
// Each line is first looked at as bytes: a NUL (a binary file: said once,
// and nothing more is checked), a byte-order mark, its line end, a CR inside
// it, its length (the reader refuses a line of 1024 bytes or more, so such a
// row is not checked further) and its encoding (a line that is not
// Shift-JIS is not checked further; one in UTF-8 is said once for the file
// and checked in its Shift-JIS form). Then by its place:
//   - the header block (GK_DATA_HEADER, GK_SSC_HEADER) and the column-name
//     line (G_HEAD written through its accessor) are compared with what the
//     writer writes; the first lines of a data file are read together, so a
//     missing header block or column-name line is said once, and a file
//     that has none of them and no row is said not to be such a file;
//   - each row is split into its fields (ClGk13Columns checks each), counted
//     against its table, and a data row's code is checked: half-width letters
//     and digits, 6 characters (8 for a lump-sum sub-item), not registered
//     before (the export's own code registry answers).
// What every spreadsheet save does is said once for the file, as what it is:
// header lines padded with empty fields (they are then judged without the
// padding), the column-name line's last empty field dropped, texts in
// quotes, LF or CR CR LF line ends, UTF-8 (or Shift-JIS read as Latin-1 and
// saved as UTF-8, ClGk13Coding), an empty field too many at the end of every
// row (the rows are then judged without it).
// A data row read whole goes to the row sink, if one is set.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "export/GkAssetCodes.h"
#include "tools/gk13-verify/Gk13VerifyColumns.h"
#include "tools/gk13-verify/Gk13VerifyLines.h"
#include "tools/gk13-verify/Gk13VerifyReport.h"
#include "tools/gk13-verify/Gk13VerifyText.h"

enum Gk13FileKind {
    GK13_FILE_ASSETS = 0,  // the asset data file
    GK13_FILE_TYPES = 1,   // syurui.SSC
};

// The kind the start of a file says, however a spreadsheet saved it (the
// export's recogniser, GkSavedFile.h: its first line is enough); by its name
// (syurui.SSC, or any name ending in .SSC, in any letter case) when it says
// neither.
int Gk13KindOf(const char* head, size_t length, const std::string& fileName);
// The same for a file open at its start, whose first line is read and put back.
int Gk13KindOfOpenFile(FILE* file, const std::string& fileName);

struct StGKHEADERLINE;
// Whether a header line (a spreadsheet's padding and quotes taken off) is
// the one the table describes.
bool Gk13HeaderLineMatches(const StGKHEADERLINE& e, const char* text, size_t length);
// The column-name line as the writer writes it, without its CR LF.
std::string Gk13ColumnNameLine();

class ClGk13RowSink {
public:
    virtual ~ClGk13RowSink() = default;
    // A data row of `count` fields, at most G_INFO_COUNT of them given.
    virtual void Row(long line, const StGk13Field* fields, size_t count) = 0;
};

class ClGk13FileCheck {
public:
    ClGk13FileCheck(ClGk13Report& report, int kind);

    void SetRowSink(ClGk13RowSink* sink) { m_pSink = sink; }
    void Run(ClGk13Lines& lines);

    int Kind() const { return m_nKind; }
    long Rows() const { return m_lRows; }

private:
    struct Pending {
        int kind;
        std::string what;
    };
    // One line after the looks at its bytes.
    struct Prepared {
        long number = 0;
        const char* text = nullptr;  // the kept bytes, after a byte-order mark, in Shift-JIS
        size_t length = 0;
        uint64_t fullLength = 0;
        bool readable = true;  // its encoding allows checking it
        bool whole = true;     // every byte of it is kept
        int end = GK13_END_CRLF;
        std::string own;               // the bytes when they are a copy
        std::vector<Pending> pending;  // problems of its bytes, printed before any other of the line
    };

    bool Prepare(const StGk13Line& line, Prepared* out);
    void Flush(const Prepared& line);
    void TakeRow(const Prepared& line);
    // value: the field's text the problem is about, for the report's sink.
    void Report(int kind, long line, int column, const std::string& what, const std::string* value = nullptr);

    void AnalyzeHeader();
    void AnalyzeDataHeader();
    void AnalyzeUnplacedHeader();
    bool ForeignRows(size_t row);
    void AnalyzeTypesHeader();
    void CompareHeaderLine(const Prepared& line, int index);
    void CompareColumnNames(const Prepared& line);

    void CheckDataRow(const Prepared& line);
    void CheckTypesRow(const Prepared& line);
    size_t CheckQuotesAndCount(const Prepared& line, size_t expected);
    void CheckFields(long line, size_t count, bool requiredCount);
    void CheckCode(long line, size_t count);
    void NoteQuoted(long line);
    void FinishLineEnds();  // and the other things said once for the file

    ClGk13Report& m_report;
    int m_nKind;
    ClGk13Columns m_columns;
    ClGk13Coding m_coding;
    ClGkAssetCodes m_codes;
    ClGk13RowSink* m_pSink = nullptr;
    std::string m_strColumnNames;  // the column-name line as the writer writes it
    std::vector<StGk13Field> m_fields;
    std::vector<Prepared> m_header;  // the first lines, until they are judged together
    Prepared m_row;
    size_t m_nHeaderLines;  // lines read together before the rows
    bool m_bInHeader = true;
    bool m_bStopped = false;
    bool m_bUtf8Said = false;
    bool m_bPaddingSaid = false;
    long m_lRows = 0;
    long m_lCrLf = 0, m_lLf = 0, m_lFirstLf = 0, m_lCrCrLf = 0, m_lFirstCrCrLf = 0;
    long m_lCounted = 0;                             // rows whose fields were counted
    long m_lExtraField = 0, m_lFirstExtraField = 0;  // rows with an empty field too many at the end
    long m_lQuoted = 0, m_lFirstQuoted = 0;          // lines with texts in quotes
};
