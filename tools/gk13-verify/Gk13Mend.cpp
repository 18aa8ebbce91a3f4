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
#include "tools/gk13-verify/Gk13NormalForm.h"
#include "tools/gk13-verify/Gk13Readings.h"
#include "tools/gk13-verify/Gk13VerifyText.h"

namespace {

const char kUtf8Mark[] = "\xEF\xBB\xBF";
const long kStopPollLines = 4096;  // lines between two looks at the stop flag

// The closing line names what was mended by the message at its place after
// GK13_MSG_VERIFY_M_PADDED.
static_assert(GK13_MSG_VERIFY_M_PADDED + GK13_MENDED_KINDS - 1 == GK13_MSG_VERIFY_M_EXTRA_FIELD,
              "a name for every kind of mend");

bool IsDigits(const char* text, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return n > 0;
}

void Append(const StGk13Field& f, std::string* out)
{
    out->append(f.text, f.length);
}

// A code in a form a spreadsheet gives a number it read from a code: digits
// fewer than the code has, a point, a minus, an exponent.
bool NumberReading(const StGk13Field& f, size_t length)
{
    size_t shown = 0;
    if (!Gk13IsNumberForm(f.text, f.length, &shown))
        return false;
    return shown > 0 || memchr(f.text, '.', f.length) != nullptr || f.text[0] == '-' || f.length < length;
}

// What a quoted field's text would be taken for in the copy, which has no
// quotes: more fields (a comma in it), or quotes again (a quote first); null
// when it is the text itself.
const char* UnquotedBreaks(const StGk13Field& f)
{
    if (!f.quoted)
        return nullptr;
    if (memchr(f.text, ',', f.length) != nullptr)
        return "a comma inside quotes, which no field of the export holds: not mended";
    if (f.length > 0 && (f.text[0] == '"' || f.text[0] == '\''))
        return "a text that opens with a quote, which the reader would take for quotes: not mended";
    return nullptr;
}

}  // namespace

ClGk13Mend::ClGk13Mend(ClGk13Report& report, int kind, ClGk13Ledger* ledger)
    : m_report(report),
      m_nKind(kind),
      m_pLedger(ledger),
      m_columns(kind == GK13_FILE_TYPES ? ClGk13Columns::AssetTypeRow() : ClGk13Columns::DataRow()),
      m_fields(G_INFO_COUNT + 2),
      m_normal(m_columns),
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

// What the line at a place of the file is: a header line (its place is
// within its table), the column-name line, or a row.
int ClGk13Mend::PlaceOf(size_t place) const
{
    if (place >= m_nHeaderLines)
        return PLACE_ROW;
    return m_nKind == GK13_FILE_ASSETS && place == GK_DATA_HEADER_COUNT ? PLACE_COLUMN_NAMES : PLACE_HEADER;
}

bool ClGk13Mend::Run(ClGk13Lines& lines, FILE* out)
{
    m_out = out;
    StGk13Line line;
    // Every line takes its place, one that cannot be read too, so that the
    // lines after it are judged where they are.
    size_t place = 0;
    // A first line that cannot be read tells no kind: the lines after it are
    // only read, so that each that cannot be is named too.
    bool judged = true;
    while (lines.Next(&line)) {
        // A copy of a large file takes a while: a stop ends it (the caller
        // removes what was written).
        if (line.number % kStopPollLines == 0 && GkStopRequested())
            return false;
        std::string text;
        const bool decoded = Decode(line, &text);
        if (m_bNoText)
            return false;
        judged = judged && (decoded || place > 0);
        if (decoded && judged) {
            switch (PlaceOf(place)) {
            case PLACE_HEADER:
                HeaderLine(place, line.number, text);
                break;
            case PLACE_COLUMN_NAMES:
                ColumnNames(line.number, text);
                break;
            default:
                Row(line.number, text);
                break;
            }
            if (place == 0 && m_bRefused)
                return false;  // not a file of the kind at all: its rows are not listed
        } else if (PlaceOf(place) == PLACE_ROW) {
            ++m_lRows;
        }
        ++place;
    }
    if (judged && place < m_nHeaderLines) {
        Refuse(GK13_P_HEADER, 0, -1, "the file ends before its rows: not a whole file of the export");
        return false;
    }
    // A writer that ends each row in a comma does so on every row: beside
    // rows without it, there is no telling whose columns moved.
    if (m_lExtraField > 0 && m_lExtraField < m_lCounted)
        Refuse(GK13_P_COLUMNS, m_lFirstExtraField, -1,
               "an empty field too many at the end of " + std::to_string(m_lExtraField) + " of " +
                   std::to_string(m_lCounted) + " rows, not of every row: its columns may have moved; not mended");
    return !m_bRefused && !m_bWriteFailed;
}

// The line's text in Shift-JIS, without a byte-order mark; false (reported)
// when it cannot be had.
bool ClGk13Mend::Decode(const StGk13Line& in, std::string* text)
{
    if (in.nul) {
        Refuse(GK13_P_BINARY, in.number, -1, "NUL bytes: a binary file, not text; nothing mended");
        m_bNoText = true;
        return false;
    }
    if (in.kept < in.length) {
        Refuse(GK13_P_LONG_LINE, in.number, -1,
               "line of " + std::to_string(in.length) + " bytes: no line of the export is that long");
        return false;
    }
    const char* p = in.text;
    size_t n = in.kept;
    bool mark = false;
    if (in.number == 1 && n >= 3 && memcmp(p, kUtf8Mark, 3) == 0) {
        p += 3;
        n -= 3;
        mark = true;
    } else if (in.number == 1 && n >= 2 && (memcmp(p, "\xFF\xFE", 2) == 0 || memcmp(p, "\xFE\xFF", 2) == 0)) {
        Refuse(GK13_P_BOM, 1, -1, "byte-order mark of UTF-16: not mended");
        m_bNoText = true;
        return false;
    }
    // No line of the export holds a CR: one inside was put there by hand or
    // by a program, and would stay in the copy.
    if (in.cr) {
        Refuse(GK13_P_LINE_END, in.number, -1, "CR without LF inside the line: not mended");
        return false;
    }
    if (in.end != GK13_END_CRLF)
        ++m_alMended[GK13_M_LINE_ENDS];
    StGk13Decoded decoded;
    m_coding.Decode(p, n, &decoded);
    switch (decoded.coding) {
    case GK13_CODING_SJIS:
        text->assign(p, n);
        break;
    case GK13_CODING_UTF8:
    case GK13_CODING_LATIN1:
        text->swap(decoded.sjis);
        break;
    case GK13_CODING_NO_SJIS_FORM:
        Refuse(GK13_P_ENCODING, in.number, -1,
               "UTF-8 text with a character Shift-JIS does not have (" + Gk13CharacterCode(decoded.character) +
                   "): not mended");
        return false;
    case GK13_CODING_LATIN1_INEXACT:
        Refuse(GK13_P_ENCODING, in.number, -1,
               "Shift-JIS read as Latin-1 and saved as UTF-8, with characters that give no Shift-JIS back: not "
               "mended");
        return false;
    default:
        Refuse(GK13_P_ENCODING, in.number, -1, "bytes that are not Shift-JIS: not mended");
        return false;
    }
    if (decoded.coding == GK13_CODING_LATIN1)
        ++m_alMended[GK13_M_LATIN1];
    else if (mark || decoded.coding == GK13_CODING_UTF8)
        ++m_alMended[GK13_M_UTF8];
    return true;
}

// M1: a header line is the text it holds, and the one the export writes at
// its place (PlaceOf keeps the place within the table).
void ClGk13Mend::HeaderLine(size_t place, long number, const std::string& text)
{
    const StGKHEADERLINE& e = m_nKind == GK13_FILE_TYPES ? GK_SSC_HEADER[place] : GK_DATA_HEADER[place];
    const StGKSAVEDLINE plain = GkPlainSavedLine(text.data(), text.size());
    m_alMended[GK13_M_PADDING] += plain.nPadding > 0 ? 1 : 0;
    m_alMended[GK13_M_QUOTES] += plain.bQuoted ? 1 : 0;
    if (!Gk13HeaderLineMatches(e, plain.strText.data(), plain.strText.size())) {
        Refuse(GK13_P_HEADER, number, -1,
               "\"" + Gk13Shown(plain.strText.data(), plain.strText.size()) +
                   "\" is not the header line the export writes here" +
                   (place == 0 ? std::string(m_nKind == GK13_FILE_TYPES ? ": not an asset-type file"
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
    size_t count = Gk13SplitFields(text.data(), text.size(), m_fields.data(), m_fields.size(), &quoted);
    // A spreadsheet drops the line's last field, which is empty; a writer
    // ending every line in a comma adds one.
    bool same =
        count == wanted || (count + 1 == wanted && expected[wanted - 1].length == 0) ||
        (count == wanted + 1 && count <= m_fields.size() && m_fields[wanted].length == 0 && !m_fields[wanted].quoted);
    if (count > wanted)
        count = wanted;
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
    size_t count = Gk13SplitFields(text.data(), text.size(), m_fields.data(), m_fields.size(), &quoted);
    if (text.find_first_not_of(',') == std::string::npos) {
        Refuse(GK13_P_COLUMNS, number, -1, "an empty line among the rows: not mended");
        return;
    }
    // One empty field too many at the end is a writer's comma after the
    // last field when the first row has it too (else a cell put in among
    // the row's); Run refuses it unless every row has it.
    const bool extra = count == expected + 1 && text.back() == ',';
    m_bExtraFieldRows = m_lCounted++ == 0 ? extra : m_bExtraFieldRows;
    if (extra && m_bExtraFieldRows) {
        m_lFirstExtraField = m_lExtraField++ == 0 ? number : m_lFirstExtraField;
        ++m_alMended[GK13_M_EXTRA_FIELD];
        count = expected;
    }
    if (count > expected) {
        Refuse(GK13_P_COLUMNS, number, -1,
               std::to_string(count) + " columns, expected " + std::to_string(expected) + ": not mended");
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const char* broken = m_fields[i].unclosed || m_fields[i].trailing ? "a quote that breaks the field: not mended"
                                                                          : UnquotedBreaks(m_fields[i]);
        if (broken != nullptr) {
            Refuse(GK13_P_QUOTES, number, static_cast<int>(i), broken);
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
    m_normal.Make(m_fields.data(), expected);
    // With the ledger, each row is compared with the ledger's own row for it.
    const StGk13Field* aligned =
        m_pLedger != nullptr && m_nKind == GK13_FILE_ASSETS ? m_pLedger->AlignedFields(m_normal) : nullptr;
    std::string& out = m_strOut;
    out.clear();
    for (size_t i = 0; i < expected; ++i) {
        if (i > 0)
            out += ',';
        const StGk13Field* ledger = aligned != nullptr ? &aligned[i] : nullptr;
        switch (m_columns[i].rule) {
        case GK13_RULE_CODE:
            MendCode(number, m_normal.Field(i), ledger, subItem, &out);
            break;
        case GK13_RULE_TEXT:
            MendText(number, i, m_normal.Field(i), ledger, &out);
            break;
        default:
            MendNumber(number, i, m_normal.Field(i), m_normal.Normal(i), &out);
            break;
        }
    }
    Put(out);
}

// M5: a code a spreadsheet read as a number comes back from its own ledger row.
void ClGk13Mend::MendCode(long line, const StGk13Field& f, const StGk13Field* ledger, bool subItem, std::string* out)
{
    const size_t length = subItem ? GK_CODE_LENGTH + GK_SUB_NUMBER_LENGTH : GK_CODE_LENGTH;
    if (ledger != nullptr && !Gk13SameText(f, *ledger) &&
        Gk13IsReadingOf(f.text, f.length, ledger->text, ledger->length)) {
        ++m_alMended[GK13_M_CODES];
        Append(*ledger, out);
        return;
    }
    if (!NumberReading(f, length)) {
        Append(f, out);  // the code itself, or the user's own
        return;
    }
    const bool digits = IsDigits(f.text, f.length);
    if (ledger != nullptr)
        Refuse(GK13_P_CODE, line, GK_COL_CODE,
               "asset code " + Gk13Quoted(f) + " is a number's form but no reading of its ledger row's code " +
                   Gk13Quoted(*ledger) + "; not restored",
               &f);
    else if (m_pLedger != nullptr)
        Refuse(GK13_P_CODE, line, GK_COL_CODE,
               "asset code " + Gk13Quoted(f) +
                   " is a number's form and no row of the ledger lines up with its row; not "
                   "restored",
               &f);
    else if (digits)
        Refuse(GK13_P_CODE, line, GK_COL_CODE,
               "asset code " + Gk13Quoted(f) +
                   " lost its leading zeros: give the ledger (--store, --data) to restore it",
               &f);
    else
        Refuse(GK13_P_CODE, line, GK_COL_CODE,
               "asset code " + Gk13Quoted(f) +
                   " is a number a spreadsheet read from a code: give the ledger (--store, --data) to restore it",
               &f);
}

// A text a spreadsheet read as a number or a formula comes back from its
// ledger row when the saved text is that number; a formula's result cannot
// be told from the user's own text, and is refused.
void ClGk13Mend::MendText(long line, size_t column, const StGk13Field& f, const StGk13Field* ledger, std::string* out)
{
    if (ledger == nullptr || Gk13SameText(f, *ledger) || !Gk13SpreadsheetChanges(ledger->text, ledger->length)) {
        Append(f, out);
        return;
    }
    if (Gk13IsReadingOf(f.text, f.length, ledger->text, ledger->length)) {
        ++m_alMended[GK13_M_EVALUATED];
        Append(*ledger, out);
        return;
    }
    if (ledger->text[0] == '=') {
        Refuse(GK13_P_EVALUATED, line, static_cast<int>(column),
               "the text " + Gk13Quoted(*ledger) + " was read as a formula and saved as " + Gk13Quoted(f) +
                   "; not restored",
               &f);
        return;
    }
    Append(f, out);
}

// M4: a number in the writer's form; a value that is no number in a form
// this knows is the user's, and kept.
void ClGk13Mend::MendNumber(long line, size_t column, const StGk13Field& f, int normal, std::string* out)
{
    static const int kCounted[] = {-1, GK13_M_NUMBERS, GK13_M_TYPE_CODES, GK13_M_DATES};
    const int column_ = static_cast<int>(column);
    switch (normal) {
    case GK13_N_DATE_CENTURY:
    case GK13_N_DATE_ORDER:
        Refuse(GK13_P_DATE, line, column_,
               "date " + Gk13Quoted(f) +
                   (normal == GK13_N_DATE_CENTURY ? " has a two-digit year: its century cannot be told"
                                                  : " in a form whose order of day and month cannot be told") +
                   "; not restored",
               &f);
        return;
    case GK13_N_EXPONENT:
        // Even when it shows the ledger's value, the user may have changed a
        // digit it no longer shows.
        Refuse(GK13_P_NUMBER, line, column_,
               "number " + Gk13Quoted(f) + " shown in exponent form: its digits may be lost; not restored", &f);
        return;
    default:
        if (normal > 0 && normal < static_cast<int>(sizeof kCounted / sizeof kCounted[0]))
            ++m_alMended[kCounted[normal]];
        Append(f, out);
        return;
    }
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
    // Another company's file is not mended from this data set's rows.
    std::string company;
    if (ledger != nullptr && ledger->OtherCompany(file, &company)) {
        ledger->ReportOtherCompany(company);
        return GK13_MEND_REFUSED;
    }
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
