// A field in the writer's form; see Gk13NormalForm.h.
#include "tools/gk13-verify/Gk13NormalForm.h"

#include <cstring>

#include "binding/LedgerFields.h"
#include "export/GkRowColumns.h"

namespace {

// Make passes this empty field for every table column past the fields split from the line, so a
// short line still yields one field per column.
const StGk13Field kEmpty = {"", 0, false, false, false};

// Up to `most` digits from *p; their count (0: none).
size_t DigitRun(const char** p, const char* end, size_t most, int* value)
{
    size_t n = 0;
    *value = 0;
    // The loop stops at the end, at a non-digit or after `most` digits. For example, "2024/4" with
    // most 4 consumes "2024", sets *value to 2024, returns 4 and leaves *p on '/'.
    for (; *p < end && n < most && **p >= '0' && **p <= '9'; ++*p, ++n)
        *value = *value * 10 + (**p - '0');
    return n;
}

// Three numbers parted by one separator, '/' or '-': the digits of each.
bool DateParts(const StGk13Field& f, int parts[3], size_t digits[3])
{
    const char* p = f.text;
    const char* end = f.text + f.length;
    char separator = 0;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            // The first separator fixes the one the second must match, so "2024/4-1" is refused.
            if (p == end || (*p != '/' && *p != '-') || (separator && *p != separator))
                return false;
            separator = *p++;
        }
        // Each part takes at most four digits. A fifth digit is left under p, so it then fails the
        // separator test or the final end check.
        digits[k] = DigitRun(&p, end, 4, &parts[k]);
        if (digits[k] == 0)
            return false;
    }
    return p == end;
}

// 2024/4/1 and 2024-04-01: a four-digit year first, so nothing is guessed.
int DateForm(const StGk13Field& f, std::string* out)
{
    int parts[3];
    size_t digits[3];
    if (!DateParts(f, parts, digits))
        return GK13_N_SAME;
    // For example, 2024/4/1 gives 2024*10000 + 4*100 + 1 = 20240401.
    const int32_t date = parts[0] * 10000 + parts[1] * 100 + parts[2];
    if (digits[0] == 4 && digits[1] <= 2 && digits[2] <= 2 && IsCalendarDate(date)) {
        *out += std::to_string(date);
        return GK13_N_DATE;
    }
    Gk13PutText(f, out);
    // Kept text is sorted by its digit counts. "24/4/1" has first and last parts of at most two
    // digits, so it is a century case. "1/4/2024" and a four-digit-year date that fails the
    // calendar test, such as "2024/13/1", are order cases.
    return digits[2] <= 2 && digits[0] <= 2 ? GK13_N_DATE_CENTURY : GK13_N_DATE_ORDER;
}

// "4.8E+07": a number a spreadsheet shows in exponent form.
bool ExponentForm(const StGk13Field& f)
{
    // An upper-case 'E' anywhere is taken first, and only then a lower-case 'e'.
    const char* e = static_cast<const char*>(memchr(f.text, 'E', f.length));
    if (e == nullptr)
        e = static_cast<const char*>(memchr(f.text, 'e', f.length));
    // An exponent letter at the very start leaves no mantissa to read.
    if (e == nullptr || e == f.text)
        return false;
    int64_t value = 0;
    const size_t head = static_cast<size_t>(e - f.text);
    const char* tail = e + 1;
    size_t rest = f.length - head - 1;
    if (rest > 0 && (*tail == '+' || *tail == '-')) {
        ++tail;
        --rest;
    }
    for (size_t i = 0; i < rest; ++i) {
        if (tail[i] < '0' || tail[i] > '9')
            return false;
    }
    // This needs at least one exponent digit after the optional sign, and a mantissa
    // Gk13ParseNumber does not call malformed. For "4.8E+07" the head is "4.8" and the rest is
    // "07".
    return rest > 0 && Gk13ParseNumber(f.text, head, 4, &value) != GK13_NUMBER_MALFORMED;
}

size_t Decimals(const StGk13Field& f)
{
    const char* point = static_cast<const char*>(memchr(f.text, '.', f.length));
    // Counts every character after the first point, so "12.500" gives 3 and a text without a point
    // gives 0.
    return point ? static_cast<size_t>(f.text + f.length - point - 1) : 0;
}

int NumberForm(const StGk13Column& c, const StGk13Field& f, std::string* out)
{
    int64_t value = 0;
    // An empty field, or an amount column holding exactly the asterisk text, is passed through as
    // it is.
    if (f.length == 0 || (c.rule == GK13_RULE_AMOUNT && f.length == sizeof GK_AMOUNT_ASTERISKS - 1 &&
                          memcmp(f.text, GK_AMOUNT_ASTERISKS, f.length) == 0)) {
        Gk13PutText(f, out);
        return GK13_N_SAME;
    }
    if (Gk13ParseNumber(f.text, f.length, 4, &value) == GK13_NUMBER_OK) {
        // More decimals than the item has: the user's, for the check to name.
        if (Decimals(f) > static_cast<size_t>(c.decimals)) {
            Gk13PutText(f, out);
            return GK13_N_SAME;
        }
        const std::string form = Gk13FormatNumber(value, c.decimals);
        *out += form;
        // GK13_N_SAME is returned when the formatted number reproduces the text byte for byte, so
        // only a text that really changed counts as a normalised number.
        return form.size() == f.length && memcmp(form.data(), f.text, f.length) == 0 ? GK13_N_SAME : GK13_N_NUMBER;
    }
    // A failed number parse becomes a date try only in date columns. Any date outcome other than
    // SAME has already appended its output.
    if (c.rule == GK13_RULE_DATE) {
        const int date = DateForm(f, out);
        if (date != GK13_N_SAME)
            return date;
    }
    Gk13PutText(f, out);
    return ExponentForm(f) ? GK13_N_EXPONENT : GK13_N_SAME;
}

}  // namespace

void Gk13PutText(const StGk13Field& f, std::string* out)
{
    if (!f.quoted) {
        out->append(f.text, f.length);
        return;
    }
    // The quote character is read from the byte just before the text, so a quoted field must point
    // just past its opening quote.
    const char quote = f.text[-1];
    for (size_t i = 0; i < f.length; ++i) {
        *out += f.text[i];
        // A doubled quote is collapsed: the quoted text a""b is written as a"b.
        if (f.text[i] == quote && i + 1 < f.length && f.text[i + 1] == quote)
            ++i;
    }
}

int Gk13NormalField(const StGk13Column& c, const StGk13Field& f, std::string* out)
{
    switch (c.rule) {
    case GK13_RULE_TYPE_CODE: {
        const std::string filled = Gk13FilledTypeCode(f.text, f.length, c.room);
        // An empty fill, or one of the same length (no zeros added), falls through to the plain
        // text with GK13_N_SAME.
        if (filled.empty() || filled.size() == f.length)
            break;
        *out += filled;
        return GK13_N_TYPE_CODE;
    }
    case GK13_RULE_NUMBER:
    case GK13_RULE_DATE:
    case GK13_RULE_AMOUNT:
        return NumberForm(c, f, out);
    default:
        break;
    }
    Gk13PutText(f, out);
    return GK13_N_SAME;
}

void ClGk13NormalRow::Make(const StGk13Field* fields, size_t count)
{
    const size_t n = m_columns.Count();
    m_strLine.clear();
    m_starts.clear();
    // Kinds are reset to one per table column, so fields beyond the table's columns are dropped.
    m_kinds.assign(n, GK13_N_SAME);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0)
            m_strLine += ',';
        // Each start is recorded after the separating comma and before the field's text, which is
        // what Field relies on.
        m_starts.push_back(static_cast<uint32_t>(m_strLine.size()));
        m_kinds[i] = Gk13NormalField(m_columns[i], i < count ? fields[i] : kEmpty, &m_strLine);
    }
}

StGk13Field ClGk13NormalRow::Field(size_t i) const
{
    // A field ends at the comma before the next one, the last at the line's end.
    const size_t end = i + 1 < m_starts.size() ? m_starts[i + 1] - 1 : m_strLine.size();
    // The returned field is unquoted, since the line holds text with its quotes already undone.
    // For the line "a,bc" with starts {0,2}, field 0 has length 1 and field 1 has length 2.
    return {m_strLine.data() + m_starts[i], static_cast<uint32_t>(end - m_starts[i]), false, false, false};
}
