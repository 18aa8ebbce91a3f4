// A spreadsheet's copy put back into the layout; see Gk13Mend.h.
#include "tools/gk13-verify/Gk13Mend.h"

#include "tools/common/Gk13Messages.h"

#include <cstring>

#include "binding/LedgerFields.h"
#include "binding/LedgerStore.h"
#include "binding/SjisText.h"
#include "export/GkFileHeaders.h"
#include "export/GkFormats.h"
#include "export/GkInterrupt.h"
#include "export/GkRowColumns.h"
#include "export/GkSavedLine.h"
#include "export/GkStaging.h"
#include "export/GkTarget.h"
#include "fsys/GkFileSys.h"
#include "tools/gk13-verify/Gk13VerifyFile.h"
#include "tools/gk13-verify/Gk13VerifyLedger.h"
#include "tools/gk13-verify/Gk13VerifyText.h"

namespace {

const char kUtf8Mark[] = "\xEF\xBB\xBF";
const long kStopPollLines = 4096;  // lines between two looks at the stop flag

// The closing line names what was mended by the message at its place after
// GK13_MSG_VERIFY_M_PADDED.
static_assert(GK13_MSG_VERIFY_M_PADDED + GK13_MENDED_KINDS - 1 == GK13_MSG_VERIFY_M_CODES,
              "a name for every kind of mend");

bool IsDigits(const char* text, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return n > 0;
}

std::string Quoted(const StGk13Field& f)
{
    return "\"" + Gk13Shown(f.text, f.length) + "\"";
}

// A field's text as the writer wrote it: a doubled quote inside quotes is one.
void PutText(const StGk13Field& f, std::string* out)
{
    if (!f.quoted) {
        out->append(f.text, f.length);
        return;
    }
    const char quote = f.text[-1];
    for (size_t i = 0; i < f.length; ++i) {
        *out += f.text[i];
        if (f.text[i] == quote && i + 1 < f.length && f.text[i + 1] == quote)
            ++i;
    }
}

// Up to `most` digits from *p; their count (0: none).
size_t DigitRun(const char** p, const char* end, size_t most, int* value)
{
    size_t n = 0;
    *value = 0;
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
            if (p == end || (*p != '/' && *p != '-') || (separator && *p != separator))
                return false;
            separator = *p++;
        }
        digits[k] = DigitRun(&p, end, 4, &parts[k]);
        if (digits[k] == 0)
            return false;
    }
    return p == end;
}

// "4.8E+07": a number a spreadsheet shows in exponent form.
bool ExponentForm(const StGk13Field& f)
{
    const char* e = static_cast<const char*>(memchr(f.text, 'E', f.length));
    if (e == nullptr)
        e = static_cast<const char*>(memchr(f.text, 'e', f.length));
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
    return Gk13ParseNumber(f.text, head, 4, &value) != GK13_NUMBER_MALFORMED && IsDigits(tail, rest);
}

size_t Decimals(const StGk13Field& f)
{
    const char* point = static_cast<const char*>(memchr(f.text, '.', f.length));
    return point ? static_cast<size_t>(f.text + f.length - point - 1) : 0;
}

}  // namespace

ClGk13Mend::ClGk13Mend(ClGk13Report& report, int kind, ClGk13Ledger* ledger)
    : m_report(report),
      m_nKind(kind),
      m_pLedger(ledger),
      m_columns(kind == GK13_FILE_TYPES ? ClGk13Columns::AssetTypeRow() : ClGk13Columns::DataRow()),
      m_fields(G_INFO_COUNT + 2),
      m_nHeaderLines(kind == GK13_FILE_TYPES ? GK_SSC_HEADER_COUNT : GK_DATA_HEADER_COUNT + 1)
{
}

void ClGk13Mend::Refuse(int kind, long line, int column, const std::string& what, const StGk13Field* field)
{
    m_bRefused = true;
    const std::string title = column >= 0 ? m_columns[static_cast<size_t>(column)].title : std::string();
    if (field != nullptr)
        m_report.Add(kind, line, column, title, what, {Gk13Shown(field->text, field->length)});
    else
        m_report.Add(kind, line, column, title, what);
}

void ClGk13Mend::Put(const std::string& text)
{
    if (m_bRefused || m_bWriteFailed || m_out == nullptr)
        return;  // the copy is dropped anyway, or not asked for
    if (fwrite(text.data(), 1, text.size(), m_out) != text.size() || fwrite("\r\n", 1, 2, m_out) != 2)
        m_bWriteFailed = true;
}

bool ClGk13Mend::Run(ClGk13Lines& lines, FILE* out)
{
    m_out = out;
    StGk13Line line;
    size_t index = 0;
    while (lines.Next(&line)) {
        // A copy of a large file takes a while: a stop ends it (the caller
        // removes what was written).
        if (line.number % kStopPollLines == 0 && GkStopRequested())
            return false;
        std::string text;
        if (!Decode(line, &text)) {
            if (line.nul || index == 0)
                return false;  // no text file, or none to tell the kind by
            continue;
        }
        if (index < m_nHeaderLines && m_nKind == GK13_FILE_ASSETS && index == GK_DATA_HEADER_COUNT)
            ColumnNames(line.number, text);
        else if (index < m_nHeaderLines)
            HeaderLine(line.number, text);
        else
            Row(line.number, text);
        if (index == 0 && m_bRefused)
            return false;  // not a file of the kind at all: its rows are not listed
        ++index;
    }
    if (index < m_nHeaderLines) {
        Refuse(GK13_P_HEADER, 0, -1, "the file ends before its rows: not a whole file of the export");
        return false;
    }
    return !m_bRefused && !m_bWriteFailed;
}

// The line's text in Shift-JIS, without a byte-order mark; false (reported)
// when it cannot be had.
bool ClGk13Mend::Decode(const StGk13Line& in, std::string* text)
{
    if (in.nul) {
        Refuse(GK13_P_BINARY, in.number, -1, "NUL bytes: a binary file, not text; nothing mended");
        return false;
    }
    if (in.kept < in.length) {
        Refuse(GK13_P_LONG_LINE, in.number, -1,
               "line of " + std::to_string(in.length) + " bytes: no line of the export is that long");
        return false;
    }
    const char* p = in.text;
    size_t n = in.kept;
    bool utf8 = false;
    if (in.number == 1 && n >= 3 && memcmp(p, kUtf8Mark, 3) == 0) {
        p += 3;
        n -= 3;
        utf8 = true;
    } else if (in.number == 1 && n >= 2 && (memcmp(p, "\xFF\xFE", 2) == 0 || memcmp(p, "\xFE\xFF", 2) == 0)) {
        Refuse(GK13_P_BOM, 1, -1, "byte-order mark of UTF-16: not mended");
        return false;
    }
    if (in.end != GK13_END_CRLF)
        ++m_alMended[GK13_M_LINE_ENDS];
    // As the check tells it: a line that reads as UTF-8 is UTF-8.
    if (Gk13HasHighByte(p, n) && Gk13LooksLikeUtf8(p, n)) {
        if (!Utf8ToSjis(std::string(p, n), text)) {
            Refuse(GK13_P_ENCODING, in.number, -1, "UTF-8 text with characters Shift-JIS does not have: not mended");
            return false;
        }
        utf8 = true;
    } else if (Gk13HasHighByte(p, n) && Gk13SjisInvalidAt(p, n) < n) {
        Refuse(GK13_P_ENCODING, in.number, -1, "bytes that are not Shift-JIS: not mended");
        return false;
    } else {
        text->assign(p, n);
    }
    m_alMended[GK13_M_UTF8] += utf8 ? 1 : 0;
    return true;
}

// M1: a header line is the text it holds, and the one the export writes there.
void ClGk13Mend::HeaderLine(long number, const std::string& text)
{
    const size_t index = static_cast<size_t>(number - 1);
    const StGKHEADERLINE& e = m_nKind == GK13_FILE_TYPES ? GK_SSC_HEADER[index] : GK_DATA_HEADER[index];
    const StGKSAVEDLINE plain = GkPlainSavedLine(text.data(), text.size());
    m_alMended[GK13_M_PADDING] += plain.nPadding > 0 ? 1 : 0;
    m_alMended[GK13_M_QUOTES] += plain.bQuoted ? 1 : 0;
    if (!Gk13HeaderLineMatches(e, plain.strText.data(), plain.strText.size())) {
        Refuse(GK13_P_HEADER, number, -1,
               "\"" + Gk13Shown(plain.strText.data(), plain.strText.size()) +
                   "\" is not the header line the export writes here" +
                   (number == 1 ? std::string(m_nKind == GK13_FILE_TYPES ? ": not an asset-type file"
                                                                         : ": not an asset data file")
                                : std::string()));
        return;
    }
    Put(plain.strText);
}

// M2: the column-name line, whatever the spreadsheet did to it, as the writer writes it.
void ClGk13Mend::ColumnNames(long number, const std::string& text)
{
    static const std::string kNames = Gk13ColumnNameLine();
    if (text == kNames) {
        Put(kNames);
        return;
    }
    std::vector<StGk13Field> expected(G_HEAD_COUNT + 2);
    const size_t wanted = Gk13SplitFields(kNames.data(), kNames.size(), expected.data(), expected.size());
    size_t quoted = 0;
    const size_t count = Gk13SplitFields(text.data(), text.size(), m_fields.data(), m_fields.size(), &quoted);
    bool same = count == wanted || (count + 1 == wanted && expected[wanted - 1].length == 0);
    for (size_t i = 0; same && i < count; ++i) {
        same = m_fields[i].length == expected[i].length &&
               memcmp(m_fields[i].text, expected[i].text, expected[i].length) == 0;
    }
    if (!same) {
        Refuse(GK13_P_HEADER, number, -1, "not the column-name line the export writes");
        return;
    }
    ++m_alMended[GK13_M_COLUMN_NAMES];
    m_alMended[GK13_M_QUOTES] += quoted > 0 ? 1 : 0;
    Put(kNames);
}

// M3 to M5 on one row, column by column as its table's rule says.
void ClGk13Mend::Row(long number, const std::string& text)
{
    ++m_lRows;
    const size_t expected = m_columns.Count();
    if (m_nKind == GK13_FILE_TYPES && !text.empty() && text[0] == ';') {
        Put(text);  // a comment line, as the reader passes over it
        return;
    }
    size_t quoted = 0;
    const size_t count = Gk13SplitFields(text.data(), text.size(), m_fields.data(), m_fields.size(), &quoted);
    if (text.find_first_not_of(',') == std::string::npos) {
        Refuse(GK13_P_COLUMNS, number, -1, "an empty line among the rows: not mended");
        return;
    }
    if (count > expected) {
        Refuse(GK13_P_COLUMNS, number, -1,
               std::to_string(count) + " columns, expected " + std::to_string(expected) + ": not mended");
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        if (m_fields[i].unclosed || m_fields[i].trailing) {
            Refuse(GK13_P_QUOTES, number, static_cast<int>(i), "a quote that breaks the field: not mended");
            return;
        }
    }
    m_alMended[GK13_M_QUOTES] += quoted > 0 ? 1 : 0;
    m_alMended[GK13_M_FIELD_COUNT] += count < expected ? 1 : 0;
    const StGk13Field empty = {"", 0, false, false, false};
    for (size_t i = count; i < expected; ++i)
        m_fields[i] = empty;
    const StGk13Field& method = m_fields[GK_COL_METHOD];
    const bool subItem = m_nKind == GK13_FILE_ASSETS && method.length == sizeof GK_METHOD_LUMP_SUM - 1 &&
                         memcmp(method.text, GK_METHOD_LUMP_SUM, method.length) == 0;
    std::string& out = m_strOut;
    out.clear();
    for (size_t i = 0; i < expected; ++i) {
        if (i > 0)
            out += ',';
        const StGk13Column& c = m_columns[i];
        const StGk13Field& f = m_fields[i];
        switch (c.rule) {
        case GK13_RULE_CODE:
            MendCode(number, f, subItem, &out);
            break;
        case GK13_RULE_TYPE_CODE:
            MendTypeCode(c, f, &out);
            break;
        case GK13_RULE_NUMBER:
        case GK13_RULE_DATE:
        case GK13_RULE_AMOUNT:
            MendNumber(number, i, c, f, &out);
            break;
        default:
            PutText(f, &out);
            break;
        }
    }
    Put(out);
}

// M5: the ledger says which asset a code without its zeros was.
void ClGk13Mend::MendCode(long line, const StGk13Field& f, bool subItem, std::string* out)
{
    const size_t length = subItem ? GK_CODE_LENGTH + GK_SUB_NUMBER_LENGTH : GK_CODE_LENGTH;
    if (!IsDigits(f.text, f.length) || f.length >= length) {
        PutText(f, out);
        return;
    }
    const std::string filled = std::string(length - f.length, '0') + std::string(f.text, f.length);
    if (m_pLedger == nullptr) {
        Refuse(GK13_P_CODE, line, GK_COL_CODE,
               "asset code " + Quoted(f) + " lost its leading zeros: give the ledger (--store, --data) to restore it",
               &f);
        return;
    }
    if (!m_pLedger->HasCode(filled.data(), filled.size())) {
        Refuse(GK13_P_CODE, line, GK_COL_CODE,
               "asset code " + Quoted(f) + ": the ledger has no asset \"" + filled + "\"; not restored", &f);
        return;
    }
    ++m_alMended[GK13_M_CODES];
    *out += filled;
}

// M4: an asset-type code of digits is filled to the layout's width.
void ClGk13Mend::MendTypeCode(const StGk13Column& c, const StGk13Field& f, std::string* out)
{
    const std::string filled = Gk13FilledTypeCode(f.text, f.length, c.room);
    if (filled.empty() || filled.size() == f.length) {
        PutText(f, out);
        return;
    }
    ++m_alMended[GK13_M_TYPE_CODES];
    *out += filled;
}

// M4: a number in the writer's form; a value that is no number in a form
// this knows is the user's, and kept.
void ClGk13Mend::MendNumber(long line, size_t column, const StGk13Column& c, const StGk13Field& f, std::string* out)
{
    int64_t value = 0;
    const bool amount = c.rule == GK13_RULE_AMOUNT;
    if (f.length == 0 ||
        (amount && f.length == sizeof GK_AMOUNT_ASTERISKS - 1 && memcmp(f.text, GK_AMOUNT_ASTERISKS, f.length) == 0)) {
        PutText(f, out);
        return;
    }
    if (Gk13ParseNumber(f.text, f.length, 4, &value) == GK13_NUMBER_OK) {
        if (Decimals(f) > static_cast<size_t>(c.decimals)) {
            PutText(f, out);  // more decimals than the item has: the user's, for the check to name
            return;
        }
        const std::string form = Gk13FormatNumber(value, c.decimals);
        if (form.size() != f.length || memcmp(form.data(), f.text, f.length) != 0)
            ++m_alMended[GK13_M_NUMBERS];
        *out += form;
        return;
    }
    if (c.rule == GK13_RULE_DATE && MendDate(f, out)) {
        ++m_alMended[GK13_M_DATES];
        return;
    }
    int parts[3];
    size_t digits[3];
    if (c.rule == GK13_RULE_DATE && DateParts(f, parts, digits)) {
        Refuse(GK13_P_DATE, line, static_cast<int>(column),
               "date " + Quoted(f) +
                   (digits[2] <= 2 && digits[0] <= 2 ? " has a two-digit year: its century cannot be told"
                                                     : " in a form whose order of day and month cannot be told") +
                   "; not restored",
               &f);
        return;
    }
    if (ExponentForm(f)) {
        Refuse(GK13_P_NUMBER, line, static_cast<int>(column),
               "number " + Quoted(f) + " shown in exponent form: its digits may be lost; not restored", &f);
        return;
    }
    PutText(f, out);
}

// 2024/4/1 and 2024-04-01: a four-digit year first, so nothing is guessed.
bool ClGk13Mend::MendDate(const StGk13Field& f, std::string* out)
{
    int parts[3];
    size_t digits[3];
    if (!DateParts(f, parts, digits) || digits[0] != 4 || digits[1] > 2 || digits[2] > 2)
        return false;
    const int32_t date = parts[0] * 10000 + parts[1] * 100 + parts[2];
    if (!IsCalendarDate(date))
        return false;
    *out += std::to_string(date);
    return true;
}

namespace {

std::string MendedName(int kind)
{
    return Gk13MessageText(GK13_MSG_VERIFY_M_PADDED + kind, Gk13CurrentLanguage());
}

}  // namespace

std::string ClGk13Mend::Summary() const
{
    std::string text;
    for (int k = 0; k < GK13_MENDED_KINDS; ++k) {
        if (m_alMended[k] > 0)
            text += (text.empty() ? Gk13Text<GK13_MSG_VERIFY_KIND_FIRST>(MendedName(k), m_alMended[k])
                                  : Gk13Text<GK13_MSG_VERIFY_KIND_NEXT>(MendedName(k), m_alMended[k]));
    }
    return text.empty() ? Gk13Text<GK13_MSG_VERIFY_MENDED_NOTHING>() : text;
}

int Gk13CheckMendTarget(const std::string& file, const std::string& target, const std::string& store,
                        std::string* storeFile)
{
    StGKFILEID a, b;
    if (GkFileIdentity(file.c_str(), &a) && GkFileIdentity(target.c_str(), &b) && a == b)
        return GK13_TARGET_ITSELF;
    static const int kVerdicts[][2] = {
        {GK_TARGET_OK, GK13_TARGET_OK},           {GK_TARGET_NOT_FILE, GK13_TARGET_NOT_A_FILE},
        {GK_TARGET_LINK, GK13_TARGET_NOT_A_FILE}, {GK_TARGET_STORE, GK13_TARGET_STORE},
        {GK_TARGET_STAGING, GK13_TARGET_STAGING}, {GK_TARGET_COMPANION, GK13_TARGET_COMPANION},
    };
    const std::string storePath = store.empty() ? ClLedgerStore::ResolvePath() : store;
    std::string companion;
    const int verdict = GkJudgeTarget(target, storePath, &companion);
    if (storeFile)
        *storeFile = verdict == GK_TARGET_COMPANION ? companion : storePath;
    for (const auto& v : kVerdicts) {
        if (v[0] == verdict)
            return v[1];
    }
    return GK13_TARGET_NOT_A_FILE;
}

int Gk13WriteMended(FILE* file, int kind, ClGk13Ledger* ledger, const std::string& target, ClGk13Report& report,
                    StGk13MendRun* run)
{
    ClGkStaging staging;
    int staged = staging.Lock(target.substr(0, GkFileNameStart(target.c_str())));
    if (staged == GK_STAGE_OK)
        staged = staging.CreateFiles("m");
    if (staged == GK_STAGE_NO_FOLDER)
        return GK13_MEND_NO_FOLDER;
    if (staged != GK_STAGE_OK) {
        run->nStage = staged;
        run->strLock = staging.LockPath();
        run->vecKept = staging.Kept();
        return GK13_MEND_LOCKED;
    }
    // The staging created the file new, so opening it cannot empty another.
    FILE* copy = fopen(staging.TempPath(0).c_str(), "wb");
    if (copy == nullptr)
        return GK13_MEND_NO_COPY;  // the staging removes its file
    ClGk13Mend mend(report, kind, ledger);
    ClGk13FileSource source(file);
    ClGk13Lines lines(source);
    const bool mended = mend.Run(lines, copy);
    const bool written = fclose(copy) == 0 && !mend.WriteFailed();
    run->lRows = mend.Rows();
    run->strSummary = mend.Summary();
    // The last look: once moved in, the copy is the user's. The staging
    // removes its copy whenever it is not moved in.
    const bool stopped = GkStopRequested();
    if (stopped || lines.Failed() || !mended || !written || !staging.Replace(target))
        return stopped          ? GK13_MEND_STOPPED
               : lines.Failed() ? GK13_MEND_UNREAD
               : !mended        ? GK13_MEND_REFUSED
                                : GK13_MEND_WRITE_FAILED;
    return GK13_MEND_WRITTEN;
}

bool Gk13MendWouldChange(FILE* file, int kind, ClGk13Ledger* ledger)
{
    ClGk13Report quiet(nullptr, std::string());
    ClGk13Mend mend(quiet, kind, ledger);
    ClGk13FileSource source(file);
    ClGk13Lines lines(source);
    if (!mend.Run(lines, nullptr) || lines.Failed())
        return false;
    for (int k = 0; k < GK13_MENDED_KINDS; ++k) {
        if (mend.Count(k) > 0)
            return true;
    }
    return false;
}
