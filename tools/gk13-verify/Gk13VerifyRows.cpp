// The rows of both files and the data row's code; see Gk13VerifyFile.h.
#include <cstring>

#include "export/GkFormats.h"
#include "export/GkRowColumns.h"
#include "export/GkWriter.h"
#include "tools/gk13-verify/Gk13VerifyFile.h"

void ClGk13FileCheck::CheckDataRow(const Prepared& line)
{
    if (line.length == 0) {
        Report(GK13_P_COLUMNS, line.number, -1,
               "empty line, expected a row of " + std::to_string(G_INFO_COUNT) + " columns");
        return;
    }
    const size_t count = CheckQuotesAndCount(line, G_INFO_COUNT);
    // A row with more columns than the table has them shifted: its fields
    // are not judged one by one.
    if (count <= G_INFO_COUNT) {
        CheckCode(line.number, count);
        CheckFields(line.number, count, false);
    }
    if (m_pSink)
        m_pSink->Row(line.number, m_fields.data(), count);
}

void ClGk13FileCheck::CheckTypesRow(const Prepared& line)
{
    if (line.length == 0) {
        Report(GK13_P_COLUMNS, line.number, -1,
               "empty line, expected a row of " + std::to_string(G_SSC_COUNT) + " columns");
        return;
    }
    // The reader's own verdict on the line; comment lines it passes over.
    const long verdict = m_columns.Reader().ReadLine(line.text, line.length);
    if (verdict == TA_READ_COMMENT)
        return;
    const long before = m_report.Total();
    const long extra = m_lExtraField;
    const size_t count = CheckQuotesAndCount(line, G_SSC_COUNT);
    if (count <= G_SSC_COUNT)
        CheckFields(line.number, count, true);
    // The reader refuses a field too many, said for the file (FinishLineEnds).
    if (verdict != TA_READ_OK && m_report.Total() == before && m_lExtraField == extra)
        Report(GK13_P_COLUMNS, line.number, -1, "the reader refuses the row");
}

// Splits the row into m_fields; says what its quotes and its column count
// are wrong in. Answers the column count.
size_t ClGk13FileCheck::CheckQuotesAndCount(const Prepared& line, size_t expected)
{
    size_t quoted = 0;
    const size_t count = Gk13SplitFields(line.text, line.length, m_fields.data(), m_fields.size(), &quoted);
    if (quoted > 0) {
        const size_t stored = count < m_fields.size() ? count : m_fields.size();
        size_t first = stored;
        bool unclosed = false, trailing = false;
        for (size_t i = 0; i < stored; ++i) {
            const StGk13Field& f = m_fields[i];
            first = f.quoted && first == stored ? i : first;
            unclosed = unclosed || f.unclosed;
            trailing = trailing || f.trailing;
        }
        const char* what = unclosed ? "a quote that is not closed" : trailing ? "text after a closing quote" : nullptr;
        // Plain quotes are what a spreadsheet's save puts around texts: said
        // once for the file. A quote that breaks the row is said here.
        if (what)
            Report(GK13_P_QUOTES, line.number, first < expected ? static_cast<int>(first) : -1, what);
        else
            NoteQuoted(line.number);
    }
    // An empty field too many at the end, as a save that pads every row
    // leaves it, is said once for the file (FinishLineEnds). The row's
    // fields are not judged, as in any row with a field too many: had a
    // cell been put in among them, they would be shifted.
    ++m_lCounted;
    if (count == expected + 1 && line.text[line.length - 1] == ',')
        m_lFirstExtraField = m_lExtraField++ == 0 ? line.number : m_lFirstExtraField;
    else if (count != expected)
        Report(GK13_P_COLUMNS, line.number, -1,
               std::to_string(count) + " columns, expected " + std::to_string(expected));
    return count;
}

void ClGk13FileCheck::CheckFields(long line, size_t count, bool requiredCount)
{
    int kind = 0;
    std::string what;
    for (size_t c = 0; c < count && c < m_columns.Count(); ++c) {
        // Most fields of a row are empty. A quote never closed takes the
        // rest of the line: that is no text of the column's.
        if ((m_fields[c].length == 0 && !requiredCount) || m_fields[c].unclosed)
            continue;
        if (m_columns.Check(c, m_fields[c], requiredCount, &kind, &what)) {
            const std::string value = Gk13Shown(m_fields[c].text, m_fields[c].length);
            Report(kind, line, static_cast<int>(c), what, &value);
        }
    }
}

// Column 0 as the conversion makes it: half-width letters and digits, the
// asset code filled to 6 characters (a sub-item's row code: 8), each code
// once. The export's own registry answers whether a code was there before.
void ClGk13FileCheck::CheckCode(long line, size_t count)
{
    const StGk13Field& code = m_fields[GK_COL_CODE];
    const StGk13Field& method = m_fields[GK_COL_METHOD];
    const bool sub = count > GK_COL_METHOD && method.length == sizeof GK_METHOD_LUMP_SUM - 1 &&
                     memcmp(method.text, GK_METHOD_LUMP_SUM, method.length) == 0;
    const size_t expected = sub ? GK_CODE_LENGTH + GK_SUB_NUMBER_LENGTH : GK_CODE_LENGTH;
    if (code.length == 0) {
        Report(GK13_P_CODE, line, GK_COL_CODE, "asset code is empty");
        return;
    }
    char text[TA_LINE_BUFFER];
    memcpy(text, code.text, code.length);
    text[code.length] = '\0';
    const std::string value = Gk13Shown(code.text, code.length);
    const std::string shown = "\"" + value + "\"";
    if (!ClGkWriter::IsHalfWidthAlnum(text)) {
        Report(GK13_P_CODE, line, GK_COL_CODE, "asset code " + shown + " is not half-width letters and digits", &value);
        return;
    }
    if (code.length != expected) {
        Report(GK13_P_CODE, line, GK_COL_CODE,
               "asset code " + shown + " has " + std::to_string(code.length) + " characters, not " +
                   std::to_string(expected) + (code.length < expected ? ": leading zeros lost?" : ""),
               &value);
        return;
    }
    switch (m_codes.Register(text)) {
    case 1:
        Report(GK13_P_CODE, line, GK_COL_CODE, "asset code " + shown + " is repeated", &value);
        break;
    case 2:
        Report(GK13_P_CODE, line, GK_COL_CODE,
               "sub-item code " + shown + " repeats the asset code \"" + std::string(text, GK_CODE_LENGTH) + "\"",
               &value);
        break;
    default:
        break;
    }
}
