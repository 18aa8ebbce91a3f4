// The checks of single fields; see Gk13VerifyColumns.h.
#include "tools/gk13-verify/Gk13VerifyColumns.h"

#include <cstring>
#include <istream>
#include <streambuf>

#include "binding/LedgerFields.h"
#include "binding/SjisText.h"
#include "export/GkFileHeaders.h"
#include "export/GkFormats.h"
#include "export/GkRowColumns.h"
#include "export/GkText.h"
#include "tools/gk13-verify/Gk13VerifyReport.h"

namespace {

// Falls back to the raw bytes when the text does not convert, so a title is never lost.
std::string Utf8(const char* sjis)
{
    std::string out;
    return SjisToUtf8(sjis, &out) ? out : std::string(sjis);
}

// A column's title as the column-name line gives it, without the semicolon
// that opens the line and the comma that closes it.
std::string HeadTitle(int column)
{
    // The head text carries the line's punctuation. For example ";X," gives "X", and a text
    // without them is kept whole.
    std::string title = G_HEAD_TEXTS[column];
    if (!title.empty() && title.front() == ';')
        title.erase(0, 1);
    if (!title.empty() && title.back() == ',')
        title.pop_back();
    return Utf8(title.c_str());
}

// An item whose name holds 年月日 (year, month, day) is a date.
bool NamesADate(const char* name)
{
    // Steps one character at a time, two bytes after a lead byte. The search therefore starts only
    // at character starts and never inside a two-byte character.
    static const char kDate[] = "年月日";
    const size_t length = strlen(name);
    for (size_t i = 0; i < length; i += GkIsLeadByte(static_cast<unsigned char>(name[i])) ? 2 : 1) {
        if (strncmp(name + i, kDate, sizeof kDate - 1) == 0)
            return true;
    }
    return false;
}

// The column's rule and limits come from the item alone. Text items keep only `room`. Number items
// get a date or number rule, and decimals only for 8-byte fields.
StGk13Column FromItem(const StTAFORMAT& f, int item)
{
    StGk13Column c;
    c.item = item;
    // The smaller of width and size is used, so text fits both the written width and the field.
    c.room = static_cast<size_t>(f.width < f.size ? f.width : f.size);
    if (f.type == TA_STRING)
        return c;
    c.rule = NamesADate(f.name) ? GK13_RULE_DATE : GK13_RULE_NUMBER;
    c.decimals = f.size == 8 ? f.decimals : 0;
    if (f.size == 8) {
        c.low = INT64_MIN;
        c.high = INT64_MAX;
    } else {
        // The range is the field's signed range in ten-thousandths. For size 4, half is
        // 2147483648, so high is 21474836470000, which is 2147483647 whole units, and low is
        // -21474836480000.
        const int64_t half = int64_t{1} << (8 * f.size - 1);
        c.low = -half * 10000;
        c.high = (half - 1) * 10000;
    }
    return c;
}

// A read-only stream buffer over one line.
class LineBuffer : public std::streambuf {
public:
    // The get area points straight at the caller's bytes, which must outlive the buffer. Nothing
    // writes through it.
    LineBuffer(const char* line, size_t length)
    {
        char* p = const_cast<char*>(line);
        setg(p, p, p + length);
    }
};

}  // namespace

// Example: "7" with width 3 gives "007", and "007" gives itself. "", "1234" (width 3) and "12a"
// give empty, which callers read as "nothing to fill".
std::string Gk13FilledTypeCode(const char* text, size_t length, size_t width)
{
    if (length == 0 || length > width)
        return std::string();
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::string();
    }
    return std::string(width - length, '0') + std::string(text, length);
}

// The byte holder is the first base, so the record exists before ClTextAccessor receives
// bytes.data(). Its size is where the table's last item ends, which needs count > 0.
ClGk13FieldReader::ClGk13FieldReader(const char* name, const StTAFORMAT* table, long count)
    : StGk13RecordBytes(static_cast<size_t>(table[count - 1].offset + table[count - 1].size)),
      ClTextAccessor(name, table, count, bytes.data())
{
    SetSpaceFlag(1);  // blanks inside a text are part of it
}

long ClGk13FieldReader::Convert(int item, const char* text, size_t length)
{
    // An empty field is passed as a null text, which the reader treats as empty.
    return ReadItem(item, item, length > 0 ? text : nullptr, static_cast<long>(length));
}

// The stream over the line lives only for this call. It is attached for one Read and detached
// before return so the accessor keeps no pointer to it.
long ClGk13FieldReader::ReadLine(const char* line, size_t length)
{
    LineBuffer buffer(line, length);
    std::iostream stream(&buffer);
    Attach(&stream);
    SetMode(DELIM_COMMA, QUOTE_NONE);
    SetCommentMark(";");
    SetCommentSkip(0);
    long result = Read();
    Attach(nullptr);
    return result;
}

ClGk13Columns::ClGk13Columns(const StTAFORMAT* table, long count, const char* name)
    : m_pTable(table),
      m_pReader(new ClGk13FieldReader(name, table, count))
{
    // One column per table item, so a column's index is its item.
    for (int i = 0; i < count; ++i)
        m_columns.push_back(FromItem(table[i], i));
}

ClGk13Columns ClGk13Columns::DataRow()
{
    ClGk13Columns columns(G_INFO, G_INFO_COUNT, "G_INFO");
    for (int i = 0; i < G_INFO_COUNT; ++i)
        columns.m_columns[i].title = HeadTitle(i);
    // Amounts, the row's code and the asset-type code override the rules derived from the table.
    for (int c : GK_AMOUNT_COLUMNS)
        columns.m_columns[c].rule = GK13_RULE_AMOUNT;
    columns.m_columns[GK_COL_CODE].rule = GK13_RULE_CODE;
    columns.m_columns[GK_COL_TYPE_CODE].rule = GK13_RULE_TYPE_CODE;

    StGk13Column& method = columns.m_columns[GK_COL_METHOD];
    method.rule = GK13_RULE_CHOICE;
    method.choiceKind = GK13_P_METHOD;
    // The method choices are the conversion's method texts plus the non-depreciable and lump-sum
    // texts.
    for (const char* text : GK_METHOD_TEXTS)
        method.choices.push_back(text);
    method.choices.push_back(GK_METHOD_NON_DEPRECIABLE);
    method.choices.push_back(GK_METHOD_LUMP_SUM);

    StGk13Column& kind = columns.m_columns[GK_COL_ASSET_KIND];
    kind.rule = GK13_RULE_CHOICE;
    kind.choiceKind = GK13_P_ASSET_KIND;
    for (const char* text : GK_ASSET_KINDS) {
        // Null entries in the asset-kind list are skipped, so only real texts are accepted.
        if (text != nullptr)
            kind.choices.push_back(text);
    }
    return columns;
}

ClGk13Columns ClGk13Columns::AssetTypeRow()
{
    ClGk13Columns columns(G_SSC, G_SSC_COUNT, "G_SSC");
    for (int i = 0; i < G_SSC_COUNT; ++i)
        columns.m_columns[i].title = Utf8(G_SSC[i].name);
    // Only column 0 gets a special rule. The others keep what FromItem derived.
    columns.m_columns[0].rule = GK13_RULE_TYPE_CODE;
    return columns;
}

// Order: the code column is left to the row, then an empty field is handled, then the rule is
// dispatched. A type code is first tested for lost zeros: with room 3, "7" fills to "007", whose
// size differs, so it is reported. "007" and "A1" go on to the text checks.
bool ClGk13Columns::Check(size_t column, const StGk13Field& field, bool requiredCount, int* kind, std::string* what)
{
    const StGk13Column& c = m_columns[column];
    if (c.rule == GK13_RULE_CODE)
        return false;
    if (field.length == 0) {
        if (!requiredCount || !m_pTable[c.item].required)
            return false;
        *kind = m_pTable[c.item].type == TA_STRING ? GK13_P_WIDTH : GK13_P_NUMBER;
        *what = "empty: the reader requires a value";
        return true;
    }
    if (c.rule == GK13_RULE_TEXT || c.rule == GK13_RULE_CHOICE)
        return CheckText(c, field, kind, what);
    if (c.rule == GK13_RULE_TYPE_CODE) {
        const std::string filled = Gk13FilledTypeCode(field.text, field.length, c.room);
        if (!filled.empty() && filled.size() != field.length) {
            *kind = GK13_P_NUMBER;
            *what = "asset-type code " + Gk13Quoted(field) + " lost its leading zeros: the layout writes \"" + filled +
                    "\"";
            return true;
        }
        return CheckText(c, field, kind, what);
    }
    return CheckNumber(c, field, kind, what);
}

// Width comes first, then the choice list, then the reader, so the first failing check names the
// problem.
bool ClGk13Columns::CheckText(const StGk13Column& c, const StGk13Field& f, int* kind, std::string* what)
{
    if (f.length > c.room) {
        *kind = GK13_P_WIDTH;
        *what = "text of " + std::to_string(f.length) + " bytes, the column holds " + std::to_string(c.room) + ": " +
                Gk13Quoted(f);
        return true;
    }
    if (c.rule == GK13_RULE_CHOICE) {
        bool known = false;
        for (const std::string& choice : c.choices)
            known = known || (choice.size() == f.length && memcmp(choice.data(), f.text, f.length) == 0);
        if (!known) {
            *kind = c.choiceKind;
            *what = std::string(c.choiceKind == GK13_P_METHOD ? "method" : "asset-kind") +
                    " text the export never writes: " + Gk13Quoted(f);
            return true;
        }
    }
    if (m_pReader->Convert(c.item, f.text, f.length) != TA_READ_OK) {
        *kind = GK13_P_WIDTH;
        *what = "refused by the reader: " + Gk13Quoted(f);
        return true;
    }
    return false;
}

// A date whose parse fails is reported as GK13_P_DATE, every other failure as GK13_P_NUMBER. A
// date with decimals counts as malformed. Amounts get the width and writer's-form checks only,
// never the reader.
bool ClGk13Columns::CheckNumber(const StGk13Column& c, const StGk13Field& f, int* kind, std::string* what)
{
    const bool amount = c.rule == GK13_RULE_AMOUNT;
    if (amount && f.length == sizeof GK_AMOUNT_ASTERISKS - 1 && memcmp(f.text, GK_AMOUNT_ASTERISKS, f.length) == 0)
        return false;
    int64_t value = 0;
    const int form = Gk13ParseNumber(f.text, f.length, c.decimals, &value);
    *kind = c.rule == GK13_RULE_DATE && form != GK13_NUMBER_OK ? GK13_P_DATE : GK13_P_NUMBER;
    if (form == GK13_NUMBER_MALFORMED || (form == GK13_NUMBER_DECIMALS && c.rule == GK13_RULE_DATE)) {
        *what = (c.rule == GK13_RULE_DATE ? "not a calendar date (yyyymmdd): "
                 : amount                 ? "not an amount in whole yen: "
                                          : "not a number: ") +
                Gk13Quoted(f);
        return true;
    }
    if (form == GK13_NUMBER_DECIMALS) {
        *what = (c.decimals == 0 ? std::string(amount ? "not an amount in whole yen" : "not a whole number")
                                 : "more than " + std::to_string(c.decimals) + " decimals") +
                ": " + Gk13Quoted(f);
        return true;
    }
    if (amount) {
        // The column's width is the limit: its field keeps one byte less for
        // column 58, which the writer still fills to the width.
        if (form == GK13_NUMBER_RANGE || f.length > c.room) {
            *what = "more than the column's " + std::to_string(c.room) + " characters: " + Gk13Quoted(f);
            return true;
        }
        return !InWritersForm(c, f, value, what);
    }
    if (form == GK13_NUMBER_RANGE || value < c.low || value > c.high) {
        *what = "does not fit the field: " + Gk13Quoted(f);
        return true;
    }
    // The value is in ten-thousandths, so a date must have no fractional part. The whole part is
    // passed as yyyymmdd to IsCalendarDate.
    if (c.rule == GK13_RULE_DATE && (value % 10000 != 0 || !IsCalendarDate(value / 10000))) {
        *kind = GK13_P_DATE;
        *what = "not a calendar date (yyyymmdd): " + Gk13Quoted(f);
        return true;
    }
    if (m_pReader->Convert(c.item, f.text, f.length) != TA_READ_OK) {
        *what = "refused by the reader: " + Gk13Quoted(f);
        return true;
    }
    return !InWritersForm(c, f, value, what);
}

// The same value may be written in another form than the writer's.
bool ClGk13Columns::InWritersForm(const StGk13Column& c, const StGk13Field& f, int64_t value, std::string* what)
{
    const std::string form = Gk13FormatNumber(value, c.decimals);
    if (form.size() == f.length && memcmp(form.data(), f.text, f.length) == 0)
        return true;
    *what = "number " + Gk13Quoted(f) + " in another form than the layout's: \"" + form + "\"";
    return false;
}

// The asset-type code's width the asset-type file announces is the layout's
// own, in both files.
static_assert(GK_SSC_HEADER[9].pszText[sizeof "SisanSyuruiCDKetasuu=" - 1] == '0' + G_SSC[0].width &&
                  G_INFO[GK_COL_TYPE_CODE].width == G_SSC[0].width,
              "SisanSyuruiCDKetasuu is the width of the asset-type code columns");
