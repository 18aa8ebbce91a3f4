// One pass over a file's lines; see Gk13VerifyFile.h.
#include "tools/gk13-verify/Gk13VerifyFile.h"

#include <cstring>
#include <sstream>

#include "binding/LedgerFields.h"
#include "binding/SjisText.h"
#include "export/GkAccessors.h"
#include "export/GkFileHeaders.h"
#include "export/GkRowColumns.h"
#include "export/GkSavedFile.h"
#include "export/GkSavedLine.h"
#include "export/GkWriter.h"

namespace {

const char kUtf8Mark[] = "\xEF\xBB\xBF";
// AnalyzeDataHeader takes one of the first lines for a row when its first field is not the first
// column name and it splits into at least this many fields. For example, a header line with one
// comma has 2 fields and is not a row.
const size_t kFewestRowFields = 10;  // a line of this many fields or more is taken for a row

}  // namespace

// The column-name line as the writer writes it, without its CR LF.
std::string Gk13ColumnNameLine()
{
    ClGHeadAccessor head;
    // The stream is binary, so the writer's line end reaches str() byte for byte and can be cut
    // off as two bytes.
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    head.Attach(&stream);
    head.SetMode(DELIM_COMMA, QUOTE_NONE);
    GkFillColumnNames(head.Record());
    head.Write();
    std::string line = stream.str();
    // Anything shorter than two bytes is returned whole, so size() - 2 cannot wrap around.
    if (line.size() >= 2)
        line.resize(line.size() - 2);
    return line;
}

namespace {

// The length bounds the comparison, so text need not end in a NUL. An empty prefix matches any
// text.
bool StartsWith(const char* text, size_t length, const char* prefix)
{
    size_t n = strlen(prefix);
    return length >= n && memcmp(text, prefix, n) == 0;
}

bool Equals(const char* text, size_t length, const char* expected)
{
    // Length is checked first, so a longer text with the same start is false. An empty text equals
    // only an empty expected string.
    return length == strlen(expected) && memcmp(text, expected, length) == 0;
}

// Digits, at least one, from *p; their value (saturated) in *value.
bool Digits(const char** p, const char* end, int64_t* value)
{
    // *p is advanced past every digit, even those no longer added in.
    const char* start = *p;
    *value = 0;
    for (; *p < end && **p >= '0' && **p <= '9'; ++*p)
        *value = *value < 100000000 ? *value * 10 + (**p - '0') : *value;
    return *p > start;
}

// The part of a header line after its text, as the writer's printf makes it.
bool TailMatches(int tail, const char* p, const char* end)
{
    // p points just past the table's text. Each tail's form must take up the rest of the line
    // exactly.
    int64_t y = 0, m = 0, d = 0;
    switch (tail) {
    case GK_TAIL_COMPANY:
        // The company name may be anything, even nothing.
        return true;
    case GK_TAIL_PERIOD_START:
    case GK_TAIL_PERIOD_END:
        // An optional minus, then digits and nothing else: "-12" matches, "12a" and "-" do not.
        if (p < end && *p == '-')
            ++p;
        return Digits(&p, end, &y) && p == end && y <= INT32_MAX;
    case GK_TAIL_DATE:
        // The form is digits, '/', digits, '/', digits, with nothing after; a missing part or a
        // trailing byte fails.
        if (!Digits(&p, end, &y) || p == end || *p++ != '/' || !Digits(&p, end, &m) || p == end || *p++ != '/' ||
            !Digits(&p, end, &d) || p != end)
            return false;
        // The three numbers are packed as y * 10000 + m * 100 + d for IsCalendarDate; for example,
        // 7/1/2 gives 70102. Year 0 is refused before that.
        return y > 0 && IsCalendarDate(y * 10000 + m * 100 + d);
    default:
        return p == end;
    }
}

}  // namespace

bool Gk13HeaderLineMatches(const StGKHEADERLINE& e, const char* text, size_t length)
{
    // A spreadsheet's padding and quotes are said apart (CompareHeaderLine).
    const StGKSAVEDLINE plain = GkPlainSavedLine(text, length);
    // text and length now point into plain.strText, which lives until return, so every test below
    // sees the line without padding or quotes.
    text = plain.strText.data();
    length = plain.strText.size();
    // A client-kind line has no fixed text. It matches when it is empty, or when it is exactly one
    // of the table's two words.
    if (e.nTail == GK_TAIL_CLIENT_KIND)
        return length == 0 || Equals(text, length, e.pszCorporate) || Equals(text, length, e.pszIndividual);
    // Every other line must start with the table's text; TailMatches then judges only the bytes
    // that follow it.
    return StartsWith(text, length, e.pszText) && TailMatches(e.nTail, text + strlen(e.pszText), text + length);
}

namespace {

bool HeaderLineMatches(const StGKHEADERLINE& e, const char* text, size_t length)
{
    return Gk13HeaderLineMatches(e, text, length);
}

std::string Shown(const char* text)
{
    // The rendered text is put in double quotes for messages.
    return "\"" + Gk13Shown(text, strlen(text)) + "\"";
}

// What a header line should be, for a message.
std::string Expected(const StGKHEADERLINE& e)
{
    // Each case describes the form that TailMatches, or the client-kind test, accepts for the same
    // tail.
    switch (e.nTail) {
    case GK_TAIL_COMPANY:
        return Shown(e.pszText) + " and the company name";
    case GK_TAIL_CLIENT_KIND:
        return Shown(e.pszCorporate) + ", " + Shown(e.pszIndividual) + " or an empty line";
    case GK_TAIL_PERIOD_START:
    case GK_TAIL_PERIOD_END:
        return Shown(e.pszText) + " and a number";
    case GK_TAIL_DATE:
        return Shown(e.pszText) + " and a date year/month/day";
    default:
        return Shown(e.pszText);
    }
}

// A header line that matters: one the writer never leaves empty.
bool SaysSomething(const StGKHEADERLINE& e)
{
    // A client-kind line may be empty, and an empty table text with no tail matches any empty
    // line. AnalyzeTypesHeader counts neither as evidence that the file is an asset-type file.
    return e.nTail != GK_TAIL_CLIENT_KIND && e.pszText[0] != '\0';
}

}  // namespace

int Gk13KindOf(const char* head, size_t length, const std::string& fileName)
{
    // The recogniser's verdict on the first bytes wins over the file name.
    switch (GkRecogniseSaved(head, length).nKind) {
    case GK_SAVED_TYPES:
        return GK13_FILE_TYPES;
    case GK_SAVED_DATA:
        return GK13_FILE_ASSETS;
    default:
        break;
    }
    // Fallback: the last path component after '/' or '\' is upper-cased for ASCII letters only,
    // then tested for a ".SSC" ending. For example, "dir\syurui.ssc" gives "SYURUI.SSC" and the
    // types kind, "a.csv" gives assets, and a name that is just ".SSC" also counts as types.
    size_t slash = fileName.find_last_of("/\\");
    std::string name = fileName.substr(slash == std::string::npos ? 0 : slash + 1);
    for (char& c : name)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".SSC") == 0 ? GK13_FILE_TYPES : GK13_FILE_ASSETS;
}

int Gk13KindOfOpenFile(FILE* file, const std::string& fileName)
{
    char head[GK_SAVED_HEAD_BYTES];
    // A short file gives fewer bytes, and n passes the count actually read.
    const size_t n = fread(head, 1, sizeof head, file);
    const int kind = Gk13KindOf(head, n, fileName);
    // rewind puts the position back at byte 0 and clears the EOF and error indicators, so Run's
    // line reader starts at the first byte.
    rewind(file);
    return kind;
}

ClGk13FileCheck::ClGk13FileCheck(ClGk13Report& report, int kind)
    : m_report(report),
      m_nKind(kind),
      m_columns(kind == GK13_FILE_TYPES ? ClGk13Columns::AssetTypeRow() : ClGk13Columns::DataRow()),
      m_strColumnNames(Gk13ColumnNameLine()),
      m_fields(G_INFO_COUNT + 2),
      m_nHeaderLines(kind == GK13_FILE_TYPES ? GK_SSC_HEADER_COUNT : GK_DATA_HEADER_COUNT + 1)
{
    // The first lines keep their bytes in place until they are judged.
    m_header.reserve(m_nHeaderLines);
}

void ClGk13FileCheck::Report(int kind, long line, int column, const std::string& what, const std::string* value)
{
    // Column -1 means the line as a whole, with no title. Any other value indexes the row's column
    // table.
    const std::string title = column >= 0 ? m_columns[static_cast<size_t>(column)].title : std::string();
    if (value != nullptr)
        m_report.Add(kind, line, column, title, what, {*value});
    else
        m_report.Add(kind, line, column, title, what);
}

void ClGk13FileCheck::Run(ClGk13Lines& lines)
{
    StGk13Line line;
    bool any = false;
    // The loop ends at the last line, or as soon as any check sets m_bStopped.
    while (!m_bStopped && lines.Next(&line)) {
        any = true;
        // After the header is judged, every line reuses m_row. Its text may point into the
        // reader's buffer, so it is good only for this turn.
        if (!m_bInHeader) {
            if (Prepare(line, &m_row))
                TakeRow(m_row);
            continue;
        }
        // The reserve in the constructor keeps emplace_back from reallocating, so text pointing
        // into an earlier element's own string stays valid.
        m_header.emplace_back();
        // A false return has already reported the reason and stopped the file; the element just
        // added is never judged.
        if (!Prepare(line, &m_header.back()))
            break;
        Prepared& kept = m_header.back();
        // Bytes still in the reader's buffer are copied before the next Next() call can overwrite
        // them. A line decoded into own already points there and is left alone.
        if (kept.own.empty() || kept.text != kept.own.data()) {
            kept.own.assign(kept.text, kept.length);
            kept.text = kept.own.data();
        }
        // Once the expected count is gathered, the lines are judged together, and later lines take
        // the row path.
        if (m_header.size() == m_nHeaderLines)
            AnalyzeHeader();
    }
    // The reason for stopping is already reported; no line-end or column summary follows.
    if (m_bStopped)
        return;
    // Nothing, or nothing but a byte-order mark.
    if (!any ||
        (m_bInHeader && m_header.size() == 1 && m_header[0].fullLength == 0 && m_header[0].end == GK13_END_NONE)) {
        if (any)
            Flush(m_header[0]);
        Report(GK13_P_FILE, 0, -1, "the file is empty");
        return;
    }
    // The file ended before m_nHeaderLines lines, so what there is gets judged.
    if (m_bInHeader)
        AnalyzeHeader();
    // AnalyzeHeader stops the check when the lines are not a file of this kind; then no summary is
    // given.
    if (!m_bStopped)
        FinishLineEnds();
}

// The looks at a line's bytes; false when nothing more of the file can be checked.
bool ClGk13FileCheck::Prepare(const StGk13Line& in, Prepared* out)
{
    out->number = in.number;
    out->pending.clear();
    out->text = in.text;
    // kept can be less than length when the reader did not keep every byte. whole records whether
    // they match.
    out->length = in.kept;
    out->fullLength = in.length;
    out->readable = true;
    out->end = in.end;
    if (in.number == 1 && StartsWith(in.text, in.kept, kUtf8Mark)) {
        // This is held as pending rather than reported at once, so that it prints in line order
        // ahead of the line's other findings.
        out->pending.push_back({GK13_P_BOM, "byte-order mark (UTF-8) at the start of the file"});
        out->text += 3;
        out->length -= 3;
        out->fullLength -= 3;
    } else if (in.number == 1 &&
               (StartsWith(in.text, in.kept, "\xFF\xFE") || StartsWith(in.text, in.kept, "\xFE\xFF"))) {
        // A UTF-16 mark is reported at once and ends the check for the whole file.
        Report(GK13_P_BOM, 1, -1, "byte-order mark of UTF-16: the file is not Shift-JIS text; not checked further");
        m_bStopped = true;
        return false;
    }
    if (in.nul) {
        Report(GK13_P_BINARY, in.number, -1, "NUL bytes: a binary file, not text; not checked further");
        m_bStopped = true;
        return false;
    }
    out->whole = out->length == out->fullLength;
    if (in.end == GK13_END_CRLF) {
        ++m_lCrLf;
    } else if (in.end == GK13_END_LF) {
        m_lFirstLf = m_lLf++ == 0 ? in.number : m_lFirstLf;
    } else if (in.end == GK13_END_CRCRLF) {
        m_lFirstCrCrLf = m_lCrCrLf++ == 0 ? in.number : m_lFirstCrCrLf;
    } else if (out->fullLength > 0) {
        out->pending.push_back({GK13_P_LINE_END, "the last line has no line end"});
    }
    if (in.cr)
        out->pending.push_back({GK13_P_LINE_END, "CR without LF inside the line"});
    // A line not kept whole is not decoded and stays readable, and so does one with no byte
    // Gk13HasHighByte picks out.
    if (!out->whole || !Gk13HasHighByte(out->text, out->length))
        return true;
    StGk13Decoded decoded;
    m_coding.Decode(out->text, out->length, &decoded);
    const bool latin1 = decoded.coding == GK13_CODING_LATIN1 || decoded.coding == GK13_CODING_LATIN1_INEXACT;
    // The UTF-8 finding is given once per file, on the first line whose decoding is neither plain
    // Shift-JIS nor a failure. latin1 chooses the wording.
    if (decoded.coding != GK13_CODING_SJIS && decoded.coding != GK13_CODING_NOT_SJIS && !m_bUtf8Said) {
        m_bUtf8Said = true;
        out->pending.push_back(
            {GK13_P_ENCODING, latin1 ? "the Shift-JIS text was read as Latin-1 and saved as UTF-8: its Japanese shows "
                                       "as other characters"
                                     : "the text is UTF-8, not Shift-JIS: the file was saved as UTF-8"});
    }
    switch (decoded.coding) {
    case GK13_CODING_UTF8:
    case GK13_CODING_LATIN1:
        // The converted Shift-JIS bytes move into own, and text and both lengths now describe the
        // converted form, so fullLength can change.
        out->own.swap(decoded.sjis);
        out->text = out->own.data();
        out->length = out->fullLength = out->own.size();
        break;
    case GK13_CODING_NO_SJIS_FORM:
        out->pending.push_back(
            {GK13_P_ENCODING, "a character Shift-JIS does not have: " + Gk13CharacterCode(decoded.character)});
        // readable false makes TakeRow and the header comparisons skip the line's content, after
        // its pending findings are printed.
        out->readable = false;
        break;
    case GK13_CODING_LATIN1_INEXACT:
        out->pending.push_back({GK13_P_ENCODING, "read as Latin-1, but its characters give no Shift-JIS back"});
        out->readable = false;
        break;
    case GK13_CODING_NOT_SJIS:
        out->pending.push_back(
            {GK13_P_ENCODING, "bytes that are not Shift-JIS, from byte " + std::to_string(decoded.at + 1)});
        out->readable = false;
        break;
    default:
        break;
    }
    return true;
}

void ClGk13FileCheck::Flush(const Prepared& line)
{
    // Findings print in the order Prepare added them, with no column.
    for (const Pending& p : line.pending)
        Report(p.kind, line.number, -1, p.what);
}

void ClGk13FileCheck::TakeRow(const Prepared& line)
{
    // Every row is counted, even one that is unreadable or too long.
    ++m_lRows;
    Flush(line);
    if (!line.readable)
        return;
    // This uses the length after any conversion. A line of TA_LINE_BUFFER bytes or more is
    // refused, which is why the message gives TA_LINE_BUFFER - 1 as the most allowed.
    if (line.fullLength >= TA_LINE_BUFFER) {
        Report(GK13_P_LONG_LINE, line.number, -1,
               "line of " + std::to_string(line.fullLength) + " bytes: the reader takes at most " +
                   std::to_string(TA_LINE_BUFFER - 1) + "; not checked");
        return;
    }
    if (m_nKind == GK13_FILE_TYPES)
        CheckTypesRow(line);
    else
        CheckDataRow(line);
}

void ClGk13FileCheck::AnalyzeHeader()
{
    // This is cleared first, so Run sends every later line to TakeRow even when the analysis below
    // stops the check.
    m_bInHeader = false;
    if (m_nKind == GK13_FILE_TYPES)
        AnalyzeTypesHeader();
    else
        AnalyzeDataHeader();
    // The kept copies are freed, since only m_row is used from here on.
    m_header.clear();
    m_header.shrink_to_fit();
}

void ClGk13FileCheck::NoteQuoted(long line)
{
    m_lFirstQuoted = m_lQuoted++ == 0 ? line : m_lFirstQuoted;
}

void ClGk13FileCheck::FinishLineEnds()
{
    // One finding for all quoted lines, placed at the first one.
    if (m_lQuoted > 0)
        Report(GK13_P_QUOTES, m_lFirstQuoted, -1,
               "texts in quotes on " + std::to_string(m_lQuoted) + (m_lQuoted == 1 ? " line" : " lines") +
                   ", as a spreadsheet saves them; the first here");
    // LF alone on every ended line gives one finding. LF beside other ends is called mixed; for
    // example, 10 CR LF lines and 2 LF lines give "2 lines end in LF alone".
    if (m_lLf > 0 && m_lCrLf == 0 && m_lCrCrLf == 0)
        Report(GK13_P_LINE_END, m_lFirstLf, -1, "line ends are LF, not CR LF");
    else if (m_lLf > 0)
        Report(GK13_P_LINE_END, m_lFirstLf, -1,
               "line ends are mixed: " + std::to_string(m_lLf) + " lines end in LF alone, the first here");
    if (m_lCrCrLf > 0 && m_lCrLf == 0 && m_lLf == 0)
        Report(GK13_P_LINE_END, m_lFirstCrCrLf, -1,
               "line ends are CR CR LF, not CR LF: a CR too many, as text written in text mode on Windows gets it");
    else if (m_lCrCrLf > 0)
        Report(GK13_P_LINE_END, m_lFirstCrCrLf, -1,
               "line ends are mixed: " + std::to_string(m_lCrCrLf) + " lines end in CR CR LF, the first here");
    // On every row it is a save's doing; on some only, a cell put in among
    // the fields may have shifted them.
    const std::string columns =
        std::to_string(m_columns.Count() + 1) + " columns, expected " + std::to_string(m_columns.Count());
    // When every counted row had the empty field too many, it is a save's doing. One such row, or
    // several but not all, is a column-count finding at the first of them. The m_lExtraField > 0
    // test keeps a file with no counted rows out of the first branch.
    if (m_lExtraField > 0 && m_lExtraField == m_lCounted)
        Report(GK13_P_SAVED, m_lFirstExtraField, -1,
               "every row ends in an empty field too many, as a spreadsheet saves it; its fields are judged once it "
               "is mended; the first here");
    else if (m_lExtraField == 1)
        Report(GK13_P_COLUMNS, m_lFirstExtraField, -1, columns);
    else if (m_lExtraField > 1)
        Report(GK13_P_COLUMNS, m_lFirstExtraField, -1,
               columns + " on " + std::to_string(m_lExtraField) + " of " + std::to_string(m_lCounted) +
                   " rows, the last field empty: not on every row, so a cell may have been put in; the first here");
}

// The first seven lines of a data file: where its header block, its
// column-name line and its rows are.
void ClGk13FileCheck::AnalyzeDataHeader()
{
    const size_t n = m_header.size();
    const size_t kHeader = GK_DATA_HEADER_COUNT;
    size_t names = n, row = n;  // the first column-name line, the first row
    // The scan stops at the first column-name line or the first row, whichever comes first;
    // unreadable or cut lines are passed over.
    for (size_t i = 0; i < n && names == n && row == n; ++i) {
        const Prepared& p = m_header[i];
        if (!p.readable || !p.whole)
            continue;
        // A header line a spreadsheet padded with empty fields is no row.
        size_t count =
            Gk13SplitFields(p.text, p.length - GkPlainSavedLine(p.text, p.length).nPadding, m_fields.data(), 1);
        if (Equals(m_fields[0].text, m_fields[0].length, G_HEAD_TEXTS[0]))
            names = i;
        else if (count >= kFewestRowFields)
            row = i;
    }
    // With a column-name line, its header lines are compared one by one only when exactly kHeader
    // of them come before it. Otherwise their byte findings are printed and a single count finding
    // is given. Every line after the names is a row.
    if (names < n) {
        for (size_t i = 0; i < names; ++i) {
            Flush(m_header[i]);
            if (names == kHeader)
                CompareHeaderLine(m_header[i], static_cast<int>(i));
        }
        Flush(m_header[names]);
        if (names != kHeader)
            Report(GK13_P_HEADER, m_header[names].number, -1,
                   std::to_string(names) + " header lines before the column-name line, expected " +
                       std::to_string(kHeader));
        CompareColumnNames(m_header[names]);
        for (size_t i = names + 1; i < n; ++i)
            TakeRow(m_header[i]);
        return;
    }
    // With a row and no column-name line, the same holds. The header lines before it are compared
    // only when there are exactly kHeader of them.
    if (row < n && !ForeignRows(row)) {
        for (size_t i = 0; i < row; ++i) {
            Flush(m_header[i]);
            if (row == kHeader)
                CompareHeaderLine(m_header[i], static_cast<int>(i));
        }
        Report(GK13_P_HEADER, m_header[row].number, -1,
               row == 0         ? "no header block and no column-name line before the first row"
               : row == kHeader ? "column-name line missing before the first row"
                                : "column-name line missing before the first row, and " + std::to_string(row) +
                                      " header lines, expected " + std::to_string(kHeader));
        for (size_t i = row; i < n; ++i)
            TakeRow(m_header[i]);
        return;
    }
    // Neither was found, or the row is foreign, so the lines are judged in their places.
    AnalyzeUnplacedHeader();
}

// Lines taken for rows that no asset data file has: no header line before
// them, and too few columns. Every row the export writes fills column 79, so
// even without its empty cells at the end a row keeps 80 fields.
bool ClGk13FileCheck::ForeignRows(size_t row)
{
    const size_t kFewestDataFields = GK_COL_MANUFACTURING_DEN + 1;
    // Any table header line found in its own place before the row keeps it a data file's row,
    // whatever its field count.
    for (size_t i = 0; i < row && i < GK_DATA_HEADER_COUNT; ++i) {
        const Prepared& p = m_header[i];
        if (p.readable && HeaderLineMatches(GK_DATA_HEADER[i], p.text, p.length))
            return false;
    }
    const Prepared& p = m_header[row];
    // With no such line, the row's full field count decides; at most one field is stored.
    return Gk13SplitFields(p.text, p.length, m_fields.data(), 1) < kFewestDataFields;
}

// The first lines of a data file hold neither a column-name line nor a row:
// a damaged header block, or no asset data file at all.
void ClGk13FileCheck::AnalyzeUnplacedHeader()
{
    const size_t n = m_header.size();
    const size_t kHeader = GK_DATA_HEADER_COUNT;
    size_t matches = 0, unreadable = 0;
    for (size_t i = 0; i < n; ++i) {
        const Prepared& p = m_header[i];
        unreadable += p.readable ? 0 : 1;
        // Matches are counted only in the header block's places, and only on readable lines.
        matches += i < kHeader && p.readable && HeaderLineMatches(GK_DATA_HEADER[i], p.text, p.length) ? 1 : 0;
    }
    // Foreign rows are no rows (ForeignRows): judged here with the rest.
    if (matches == 0 && unreadable == 0) {
        Report(GK13_P_FILE, 0, -1,
               "not an asset data file: no header line, column-name line or row of 143 columns in its first 7 lines");
        m_bStopped = true;
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        Flush(m_header[i]);
        // The first kHeader places are compared as header lines. The one line after them is
        // compared as the column-name line.
        if (i < kHeader)
            CompareHeaderLine(m_header[i], static_cast<int>(i));
        else
            CompareColumnNames(m_header[i]);
    }
    // n is at least 1, since Run returns earlier when there is no line. n ≤ kHeader means no line
    // reached the column-name place.
    if (n <= kHeader)
        Report(GK13_P_HEADER, m_header[n - 1].number, -1, "the file ends before the column-name line");
}

// The seventeen header lines of syurui.SSC.
void ClGk13FileCheck::AnalyzeTypesHeader()
{
    const size_t n = m_header.size();
    size_t matches = 0, unreadable = 0;
    for (size_t i = 0; i < n; ++i) {
        const Prepared& p = m_header[i];
        unreadable += p.readable ? 0 : 1;
        // A bool adds 0 or 1.
        matches +=
            p.readable && SaysSomething(GK_SSC_HEADER[i]) && HeaderLineMatches(GK_SSC_HEADER[i], p.text, p.length);
    }
    if (matches == 0 && unreadable == 0) {
        Report(GK13_P_FILE, 0, -1, "not an asset-type file: none of the 17 header lines of syurui.SSC");
        m_bStopped = true;
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        Flush(m_header[i]);
        CompareHeaderLine(m_header[i], static_cast<int>(i));
    }
    // Every line read was already compared; only the early end is added.
    if (n < GK_SSC_HEADER_COUNT)
        Report(GK13_P_HEADER, m_header[n - 1].number, -1,
               "the file ends after header line " + std::to_string(n) + " of " + std::to_string(GK_SSC_HEADER_COUNT));
}

void ClGk13FileCheck::CompareHeaderLine(const Prepared& line, int index)
{
    if (!line.readable)
        return;
    // index stays inside the table, because each caller passes a place below its header count.
    const StGKHEADERLINE& e = m_nKind == GK13_FILE_TYPES ? GK_SSC_HEADER[index] : GK_DATA_HEADER[index];
    // A spreadsheet pads the line to the widest line's fields and may put
    // its text in quotes: each said once for the file.
    const StGKSAVEDLINE plain = GkPlainSavedLine(line.text, line.length);
    // Padding is reported once per file, on the first padded line seen.
    if (plain.nPadding > 0 && !m_bPaddingSaid) {
        m_bPaddingSaid = true;
        Report(GK13_P_SAVED, line.number, -1,
               "the header lines were padded with empty fields, as a spreadsheet saves them");
    }
    if (plain.bQuoted)
        NoteQuoted(line.number);
    const char* text = plain.strText.data();
    const size_t length = plain.strText.size();
    if (!HeaderLineMatches(e, text, length))
        Report(GK13_P_HEADER, line.number, -1,
               "header line differs: \"" + Gk13Shown(text, length) + "\" (expected " + Expected(e) + ")");
}

void ClGk13FileCheck::CompareColumnNames(const Prepared& line)
{
    // An exact byte match with the writer's line ends the check. Fields are split only when the
    // line differs.
    if (!line.readable || Equals(line.text, line.length, m_strColumnNames.c_str()))
        return;
    std::vector<StGk13Field> expected(G_HEAD_COUNT + 2);
    const size_t wanted =
        Gk13SplitFields(m_strColumnNames.data(), m_strColumnNames.size(), expected.data(), expected.size());
    const size_t count = Gk13SplitFields(line.text, line.length, m_fields.data(), m_fields.size());
    // The splitter returns the full count even beyond the room in m_fields, so only the stored
    // fields are looked at.
    const size_t stored = count < m_fields.size() ? count : m_fields.size();
    size_t quoted = 0, first = stored;
    for (size_t i = 0; i < stored; ++i) {
        if (m_fields[i].quoted) {
            first = quoted++ == 0 ? i : first;
        }
    }
    if (quoted > 0)
        NoteQuoted(line.number);
    // A spreadsheet drops the line's last field, which is empty; a writer
    // ending each line in a comma adds one.
    if (count + 1 == wanted && line.whole && expected[wanted - 1].length == 0) {
        Report(GK13_P_SAVED, line.number, -1,
               "the column-name line lost its last empty field (" + std::to_string(count) + " fields, expected " +
                   std::to_string(wanted) + "), as a spreadsheet saves it");
    } else if (count == wanted + 1 && line.whole && count <= stored && m_fields[wanted].length == 0 &&
               !m_fields[wanted].quoted) {
        Report(GK13_P_SAVED, line.number, -1,
               "the column-name line ends in an empty field too many (" + std::to_string(count) + " fields, expected " +
                   std::to_string(wanted) + ")");
    } else if (count != wanted || !line.whole) {
        Report(GK13_P_HEADER, line.number, -1,
               "the column-name line has " + std::to_string(count) + " fields, expected " + std::to_string(wanted));
        return;
    }
    size_t differing = 0, at = wanted;
    // Names are compared over the shorter of the two lists. The first differing one is reported,
    // along with how many differ.
    for (size_t i = 0; i < count && i < wanted; ++i) {
        const StGk13Field& a = m_fields[i];
        const StGk13Field& e = expected[i];
        if (a.length != e.length || memcmp(a.text, e.text, a.length) != 0)
            at = differing++ == 0 ? i : at;
    }
    if (differing == 0)
        return;
    std::string what = "column name \"" + Gk13Shown(m_fields[at].text, m_fields[at].length) + "\", expected \"" +
                       Gk13Shown(expected[at].text, expected[at].length) + "\"";
    if (differing > 1)
        what += " (" + std::to_string(differing) + " columns differ)";
    // A place outside G_HEAD_COUNT is reported on the line as a whole, with no column title.
    Report(GK13_P_HEADER, line.number, at < G_HEAD_COUNT ? static_cast<int>(at) : -1, what);
}
