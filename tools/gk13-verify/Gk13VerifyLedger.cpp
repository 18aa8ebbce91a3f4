// The file against the ledger, row by aligned row; see Gk13VerifyLedger.h.
#include "tools/gk13-verify/Gk13VerifyLedger.h"

#include <algorithm>
#include <cstring>

#include "binding/SjisText.h"
#include "export/GkFormats.h"
#include "export/GkSavedFile.h"
#include "export/GkRowColumns.h"
#include "export/GkRun.h"
#include "export/GkWriter.h"
#include "fsys/GkScratch.h"
#include "tools/common/Gk13Connection.h"
#include "tools/common/Gk13Console.h"
#include "tools/common/Gk13Messages.h"
#include "tools/common/Gk13Report.h"
#include "tools/gk13-verify/Gk13NormalForm.h"
#include "tools/gk13-verify/Gk13Readings.h"

namespace {

// Row codes are compared as one 64-bit number, so this is the longest code KeyOf can hold; KeyText
// gives the same bytes back.
const size_t kKeyBytes = 8;

// The columns a spreadsheet leaves alone (in the writer's form): what tells
// an asset's row when its code was read as a number.
const int kSigColumns[] = {GK_COL_TYPE_CODE, GK_COL_METHOD, GK_COL_NAME, GK_COL_ACQ_DATE};

// Stands in for every column past the end of a short row. Its zero length makes a missing cell
// hash, compare and sum like an empty one.
const StGk13Field kEmpty = {"", 0, false, false, false};

// A hash of a line, eight bytes a step (lines are hundreds of bytes).
uint64_t Fnv(const char* p, size_t n, uint64_t h = 14695981039346656037ull)
{
    const uint64_t kPrime = 1099511628211ull;
    // Whole 8-byte words are mixed in one step at a time, with a shift that spreads the high bits
    // down. The tail of fewer than 8 bytes goes byte by byte. Lines are treated as equal only when
    // both their hashes and their lengths match (SameAsNext, Row).
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t word;
        memcpy(&word, p, 8);
        h = (h ^ word) * kPrime;
        h ^= h >> 29;
    }
    for (; n > 0; ++p, --n)
        h = (h ^ static_cast<unsigned char>(*p)) * kPrime;
    return h;
}

// A row code of up to 8 bytes as one number; a longer code is never matched.
uint64_t KeyOf(const StGk13Field& code)
{
    uint64_t key = 0;
    // A code longer than kKeyBytes gets the all-ones key. A shorter code is zero-padded in memory
    // order: a 6-byte code fills the first 6 bytes and leaves the rest zero.
    if (code.length > kKeyBytes)
        return ~key;
    memcpy(&key, code.text, code.length);
    return key;
}

std::string KeyText(uint64_t key)
{
    char code[kKeyBytes + 1] = {};
    memcpy(code, &key, kKeyBytes);
    // strnlen stops at the first zero byte, which drops KeyOf's padding. A full-length key has no
    // terminator, which is why code is one byte longer than the key.
    return std::string(code, strnlen(code, kKeyBytes));
}

// The lump-sum asset of a sub-item's row code: its first 6 characters.
uint64_t AssetKeyOf(const StGk13Field& code)
{
    uint64_t key = 0;
    // At most GK_CODE_LENGTH bytes are copied, so the sub-item codes that share those first bytes
    // land on one key. A shorter code is copied whole.
    memcpy(&key, code.text, code.length < size_t{GK_CODE_LENGTH} ? code.length : size_t{GK_CODE_LENGTH});
    return key;
}

const StGk13Field& FieldOf(const StGk13Field* fields, size_t count, int column)
{
    return static_cast<size_t>(column) < count ? fields[column] : kEmpty;
}

uint32_t SigOf(const StGk13Field* fields, size_t count)
{
    uint64_t h = Fnv("", 0);
    for (int column : kSigColumns) {
        const StGk13Field& f = FieldOf(fields, count, column);
        // Each column is followed by a 0x1F byte, so moving bytes from one column to the next
        // changes the result: "AB","C" and "A","BC" hash differently.
        h = Fnv("\x1F", 1, Fnv(f.text, f.length, h));
    }
    // Folds the 64-bit hash to the 32 bits Entry::sig keeps, by XOR of its two halves.
    return static_cast<uint32_t>(h ^ (h >> 32));
}

bool Is(const StGk13Field& f, const char* text)
{
    return f.length == strlen(text) && memcmp(f.text, text, f.length) == 0;
}

// An amount cell in whole yen; false for asterisks or no number.
bool YenOf(const StGk13Field& f, int64_t* yen)
{
    int64_t value = 0;
    // An empty cell is not parsed; it counts as zero yen and returns true. Only the asterisk text
    // or a cell that fails to parse gives false.
    if (Is(f, GK_AMOUNT_ASTERISKS) || (f.length > 0 && Gk13ParseNumber(f.text, f.length, 0, &value) != GK13_NUMBER_OK))
        return false;
    *yen = value / 10000;
    return true;
}

std::string AmountText(const StGk13Field& f)
{
    int64_t yen = 0;
    if (Is(f, GK_AMOUNT_ASTERISKS))
        return GK_AMOUNT_ASTERISKS;
    if (!YenOf(f, &yen))
        return "no amount";
    // The multiplication is done in __int128, so a large value cannot overflow on its way back to
    // the unit Gk13Yen takes.
    return Gk13Yen(static_cast<__int128>(yen) * 10000);
}

void AddTo(ClGk13Ledger::Side* side, const StGk13Field* fields, size_t count)
{
    int64_t yen = 0;
    // A row counts toward rows even when neither amount parses; such a cell adds nothing to the
    // sums.
    ++side->rows;
    side->cost += YenOf(FieldOf(fields, count, GK_COL_ACQ_COST), &yen) ? yen : 0;
    yen = 0;
    side->closing += YenOf(FieldOf(fields, count, GK_COL_CLOSING), &yen) ? yen : 0;
}

bool IsSubItem(const StGk13Field* fields, size_t count)
{
    return Is(FieldOf(fields, count, GK_COL_METHOD), GK_METHOD_LUMP_SUM);
}

std::string Shown(const StGk13Field& f)
{
    return Gk13Shown(f.text, f.length);
}

}  // namespace

// m_row is built from m_columns, which works because m_columns is declared before m_row in the
// class. m_ledgerFields has one field more than the table, as TakeLine's split does, so a
// read-back line with too many columns shows as such.
ClGk13Ledger::ClGk13Ledger(ClGk13Report& report)
    : m_report(report),
      m_columns(ClGk13Columns::DataRow()),
      m_row(m_columns),
      m_ledgerFields(G_INFO_COUNT + 1)
{
}

ClGk13Ledger::~ClGk13Ledger()
{
    if (m_scratch != nullptr)
        fclose(m_scratch);
}

bool ClGk13Ledger::Load(const std::string& store, long dataNo, const StGKEDITION* edition, FILE* err)
{
    // The connection lives only for this call; LoadConnected does the work on it.
    Gk13Connection connection;
    if (!connection.Open(store, edition, "gk13-verify", err))
        return false;
    StGKRUNRESULT run;
    if (!LoadConnected(dataNo, edition, &run)) {
        Gk13ReportFailure(run, "gk13-verify: ", err, GK13_DOING_COMPARE);
        return false;
    }
    return true;
}

bool ClGk13Ledger::LoadConnected(long dataNo, const StGKEDITION* edition, StGKRUNRESULT* run)
{
    // A failed open does not end the run. LedgerRow then skips its writes, and the failure is
    // reported once the run is over.
    m_scratch = GkOpenScratch();
    m_bScratchFailed = m_scratch == nullptr;
    StGKRUNREQUEST request;
    request.lDataNo = dataNo;
    request.pEdition = edition;
    request.bCheckOnly = true;
    request.pfnDataLine = TakeLine;
    request.pDataLineContext = this;
    GkRun(request, run);
    // Exit codes 0 and 1 still give the ledger's rows. For a higher code, *run keeps what the
    // export set.
    if (Gk13ExitCode(run->nOutcome) > 1)
        return false;
    // The flush brings out a write failure still held in stdio's buffer before any row is
    // compared.
    if (m_bScratchFailed || fflush(m_scratch) != 0) {
        run->nOutcome = GK_OUTCOME_FAILED;
        run->strReason = "no room for the ledger's rows in a temporary file";
        return false;
    }
    // szDataID need not end in a zero byte. Copying it into a zero-filled buffer one byte longer
    // gives Gk13Utf8 a terminated string.
    char id[sizeof run->info.szDataID + 1] = {};
    memcpy(id, run->info.szDataID, sizeof run->info.szDataID);
    m_strDataSet = Gk13Text<GK13_MSG_VERIFY_DATA_SET>(Gk13Utf8(id), static_cast<long>(run->info.lDataNo));
    m_strCompanyLine = GkDataHeaderText(2, &run->info);
    return true;
}

bool ClGk13Ledger::OtherCompany(FILE* file, std::string* company) const
{
    std::string head(GK_SAVED_HEAD_BYTES, '\0');
    // A file shorter than GK_SAVED_HEAD_BYTES shrinks head to what was read. rewind puts the file
    // back at its start for the caller.
    head.resize(fread(&head[0], 1, head.size(), file));
    rewind(file);
    const std::string prefix = GkDataHeaderText(2, nullptr);
    const StGKSAVEDFILE saved = GkRecogniseSaved(head.data(), head.size());
    // If the file names no company, or the company line lacks the expected prefix, there is
    // nothing to compare and the file is taken as the data set's.
    if (!saved.bNamesCompany || m_strCompanyLine.compare(0, prefix.size(), prefix) != 0)
        return false;
    *company = saved.strCompany;
    // A name with a character Shift-JIS lacks is no data set's.
    return !saved.bCompanyExact || *company != m_strCompanyLine.substr(prefix.size());
}

void ClGk13Ledger::ReportOtherCompany(const std::string& company)
{
    const std::string prefix = GkDataHeaderText(2, nullptr);
    const std::string theirs = Gk13Utf8(company), ours = Gk13Utf8(m_strCompanyLine.substr(prefix.size()));
    m_report.Add(GK13_P_LEDGER_COMPANY, 0, -1, "",
                 "the file is the export of company \"" + theirs + "\"; data set " + m_strDataSet +
                     " is of company \"" + ours + "\": not compared",
                 {theirs, ours});
}

void ClGk13Ledger::TakeLine(void* context, const char* line, size_t length)
{
    ClGk13Ledger* self = static_cast<ClGk13Ledger*>(context);
    StGk13Field fields[G_INFO_COUNT + 1];
    const size_t count = Gk13SplitFields(line, length, fields, G_INFO_COUNT + 1);
    // Lines before the column-name line are header and are skipped. The column-name line itself
    // only turns m_bRows on and is not a row.
    if (self->m_bRows) {
        self->LedgerRow(line, length, fields, count < G_INFO_COUNT + 1 ? count : G_INFO_COUNT + 1);
        return;
    }
    // The header block ends with the column-name line.
    self->m_bRows = Is(fields[0], G_HEAD_TEXTS[0]);
}

void ClGk13Ledger::LedgerRow(const char* line, size_t length, const StGk13Field* fields, size_t count)
{
    AddTo(&m_ledger, fields, count);
    if (IsSubItem(fields, count)) {
        // Ledger sub-item rows are grouped by the first bytes of their code. order records the
        // entry index of the group's first row, so Finish reports groups in ledger order.
        Group& g = m_groups[AssetKeyOf(FieldOf(fields, count, GK_COL_CODE))];
        if (!g.inLedger)
            g.order = static_cast<uint32_t>(m_entries.size());
        g.inLedger = true;
        int64_t yen = 0;
        g.ledger += YenOf(FieldOf(fields, count, GK_COL_ACQ_COST), &yen) ? yen : 0;
    }
    // Lines are written back to back with no separator. An entry's offset is therefore the byte
    // count before it, and LengthOf finds its end at the next entry's offset.
    const uint64_t offset = m_llSpilled;
    // The || keeps fwrite from being called once the scratch file has failed or never opened. The
    // entry is still recorded, and ReadLine refuses it later.
    m_bScratchFailed = m_bScratchFailed || fwrite(line, 1, length, m_scratch) != length;
    m_llSpilled += length;
    m_entries.push_back(
        {KeyOf(FieldOf(fields, count, GK_COL_CODE)), Fnv(line, length), offset, SigOf(fields, count), false});
}

// The first entry not aligned yet whose code (or signature) is value;
// kNone when there is none (*repeated: there is one, aligned already).
size_t ClGk13Ledger::FirstUnseen(std::vector<uint32_t>& index, bool bySig, uint64_t value, bool* repeated)
{
    // One lambda serves both indexes: the 32-bit signature is widened so it can be searched like a
    // key.
    auto of = [this, bySig](uint32_t i) { return bySig ? uint64_t{m_entries[i].sig} : m_entries[i].key; };
    // The index is built on first use from the entries present then, so every ledger row must be
    // loaded before the first file row is aligned. stable_sort keeps ledger order among equal
    // values, so the first unseen match is the earliest row.
    if (index.empty() && !m_entries.empty()) {
        index.resize(m_entries.size());
        for (size_t i = 0; i < index.size(); ++i)
            index[i] = static_cast<uint32_t>(i);
        std::stable_sort(index.begin(), index.end(), [&of](uint32_t a, uint32_t b) { return of(a) < of(b); });
    }
    auto at = std::lower_bound(index.begin(), index.end(), value, [&of](uint32_t i, uint64_t v) { return of(i) < v; });
    // Entries already aligned are passed over and mark the value as repeated. Row uses this to say
    // a code occurs more often in the file than in the ledger.
    for (; at != index.end() && of(*at) == value; ++at) {
        if (!m_entries[*at].seen)
            return *at;
        *repeated = true;
    }
    return kNone;
}

size_t ClGk13Ledger::Align(const ClGk13NormalRow& row, bool* repeated)
{
    StGk13Field fields[G_INFO_COUNT];
    for (size_t i = 0; i < row.Count() && i < G_INFO_COUNT; ++i)
        fields[i] = row.Field(i);
    const uint64_t key = KeyOf(fields[GK_COL_CODE]);
    const uint32_t sig = SigOf(fields, row.Count());
    *repeated = false;
    // The rows mostly come in the ledger's order: the next one first, when
    // it has the row's code, a code the row's is a reading of, or the
    // columns a save leaves alone.
    size_t at = m_nNext;
    auto lines_up = [&](const Entry& e) {
        if (e.key == key || e.sig == sig)
            return true;
        const std::string code = KeyText(e.key);
        const StGk13Field& f = fields[GK_COL_CODE];
        return Gk13IsReadingOf(f.text, f.length, code.data(), code.size());
    };
    // The next entry is tried first, then the key index. Only when no unseen row has the code is
    // the signature index searched. Only the key search can set *repeated.
    if (at >= m_entries.size() || m_entries[at].seen || !lines_up(m_entries[at])) {
        bool ignored = false;
        at = FirstUnseen(m_byKey, false, key, repeated);
        if (at == kNone)
            at = FirstUnseen(m_bySig, true, sig, &ignored);
    }
    if (at == kNone)
        return kNone;
    m_entries[at].seen = true;
    // Later rows are tried against the entry after this one, so rows moved as a block still align
    // on the fast first test.
    m_nNext = at + 1;
    return at;
}

// The lines lie one after the other in the scratch file.
size_t ClGk13Ledger::LengthOf(size_t at) const
{
    const uint64_t end = at + 1 < m_entries.size() ? m_entries[at + 1].offset : m_llSpilled;
    return static_cast<size_t>(end - m_entries[at].offset);
}

bool ClGk13Ledger::ReadLine(size_t at)
{
    const Entry& e = m_entries[at];
    const size_t length = LengthOf(at);
    m_strLedgerLine.resize(length);
    if (m_bScratchFailed || !GkSeekTo(m_scratch, static_cast<long long>(e.offset)) ||
        fread(&m_strLedgerLine[0], 1, length, m_scratch) != length)
        return false;
    const size_t count =
        Gk13SplitFields(m_strLedgerLine.data(), m_strLedgerLine.size(), m_ledgerFields.data(), m_ledgerFields.size());
    // Fields past the line's count are reset, so none still points into an earlier line. All
    // fields point into m_strLedgerLine and last until the next read.
    for (size_t i = count; i < m_ledgerFields.size(); ++i)
        m_ledgerFields[i] = kEmpty;
    return true;
}

// A row the export wrote as it is, at its place: the next ledger row is the
// same line. The common case, decided without taking the row apart.
bool ClGk13Ledger::SameAsNext(const StGk13Field* fields, size_t count)
{
    // Only a row with exactly the table's columns, none quoted, and an unaligned next entry takes
    // this path.
    if (count != G_INFO_COUNT || m_nNext >= m_entries.size() || m_entries[m_nNext].seen)
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (fields[i].quoted)
            return false;
    }
    const char* start = fields[0].text;
    // The span from the first field's start to the last field's end is the raw line, separators
    // included.
    const size_t length = static_cast<size_t>(fields[count - 1].text + fields[count - 1].length - start);
    Entry& e = m_entries[m_nNext];
    // The length is checked before the hash, which rules out most mismatches cheaply and backs the
    // hash with a second test.
    if (length != LengthOf(m_nNext) || Fnv(start, length) != e.hash)
        return false;
    e.seen = true;
    ++m_nNext;
    return true;
}

void ClGk13Ledger::Row(long line, const StGk13Field* fields, size_t count)
{
    AddTo(&m_file, fields, count);
    if (SameAsNext(fields, count)) {
        if (IsSubItem(fields, count)) {
            int64_t yen = 0;
            m_groups[AssetKeyOf(fields[GK_COL_CODE])].file +=
                YenOf(FieldOf(fields, count, GK_COL_ACQ_COST), &yen) ? yen : 0;
        }
        return;
    }
    m_row.Make(fields, count);
    bool repeated = false;
    const size_t at = Align(m_row, &repeated);
    const Entry* e = at == kNone ? nullptr : &m_entries[at];
    const StGk13Field code = m_row.Field(GK_COL_CODE);
    if (IsSubItem(fields, count)) {
        int64_t yen = 0;
        // With an aligned entry, the group is taken from the ledger's code instead of the file's,
        // so a sub-item whose code was read as a number still sums into its ledger group. The mask
        // keeps the low GK_CODE_LENGTH bytes, which are the code's first bytes when the first byte
        // is the lowest, as on little-endian machines.
        const uint64_t asset = e != nullptr ? e->key & ((uint64_t{1} << (8 * GK_CODE_LENGTH)) - 1) : AssetKeyOf(code);
        m_groups[asset].file += YenOf(FieldOf(fields, count, GK_COL_ACQ_COST), &yen) ? yen : 0;
    }
    if (e == nullptr) {
        m_report.Add(GK13_P_LEDGER_EXTRA, line, GK_COL_CODE, m_columns[GK_COL_CODE].title,
                     "row " + Shown(code) +
                         (repeated ? " is in the file more often than in the ledger" : " is not in the ledger"),
                     {Shown(code)});
        return;
    }
    // A row with more columns than the table has them shifted: the check names it.
    if (count > G_INFO_COUNT)
        return;
    // If the normalized line matches the ledger's line in length and hash, every cell matches and
    // the scratch file is not read back.
    if (m_row.Line().size() == LengthOf(at) && Fnv(m_row.Line().data(), m_row.Line().size()) == e->hash)
        return;
    CompareCells(line, m_row, at);
}

void ClGk13Ledger::CompareCells(long line, const ClGk13NormalRow& row, size_t at)
{
    if (!ReadLine(at))
        return;
    // Reports name the row by the ledger's code, which stays readable when the file's code was
    // changed.
    const std::string code = KeyText(m_entries[at].key);
    for (size_t i = 0; i < row.Count() && i < G_INFO_COUNT; ++i) {
        const StGk13Field ledger = m_ledgerFields[i];
        if (!Gk13SameText(row.Field(i), ledger))
            CompareCell(line, i, row, ledger, code);
    }
}

// One cell that differs: the spreadsheet's reading of the ledger's text, or the user's change.
void ClGk13Ledger::CompareCell(long line, size_t column, const ClGk13NormalRow& row, const StGk13Field& ledger,
                               const std::string& code)
{
    const StGk13Field file = row.Field(column);
    const StGk13Column& c = m_columns[column];
    const int column_ = static_cast<int>(column);
    const bool reading = Gk13IsReadingOf(file.text, file.length, ledger.text, ledger.length);
    // A code read as a number is amended rather than added, because the aligned ledger row
    // supplies the code back.
    if (column == GK_COL_CODE && reading) {
        m_report.Amend(GK13_P_CODE, line, column_, c.title,
                       "asset code " + Shown(ledger) + " was read as the number " + Gk13Quoted(file) +
                           ": its ledger row restores it",
                       {Shown(file), Shown(ledger)});
        return;
    }
    // This applies to text columns only. The ledger's text must be one a spreadsheet alters, and
    // the file's cell must be a reading of it, or the ledger's text must start with '=' (a
    // formula).
    if (column != GK_COL_CODE && c.rule == GK13_RULE_TEXT && Gk13SpreadsheetChanges(ledger.text, ledger.length) &&
        (reading || ledger.text[0] == '=')) {
        m_report.Add(GK13_P_EVALUATED, line, column_, c.title,
                     "the text " + Gk13Quoted(ledger) + " was read as " + (reading ? "a number" : "a formula") +
                         " and saved as " + Gk13Quoted(file) +
                         (reading ? ": its ledger row restores it" : ": not restored"),
                     {Shown(file), Shown(ledger)});
        return;
    }
    // What the check names as a form that cannot be undone is not the user's change.
    const int normal = row.Normal(column);
    // Only these three forms are passed over; any other normal form falls through and is reported
    // as a change.
    if (normal == GK13_N_EXPONENT || normal == GK13_N_DATE_CENTURY || normal == GK13_N_DATE_ORDER)
        return;
    if (GkIsAmountColumn(column_)) {
        const std::string a = AmountText(file), b = AmountText(ledger);
        m_report.Add(GK13_P_LEDGER_AMOUNT, line, column_, c.title,
                     "row " + code + ": " + a + " in the file, " + b + " in the ledger", {code, a, b});
        return;
    }
    m_report.Add(GK13_P_LEDGER_VALUE, line, column_, c.title,
                 "row " + code + ": " + Gk13Quoted(file) + " in the file, " + Gk13Quoted(ledger) + " in the ledger",
                 {code, Shown(file), Shown(ledger)});
}

const StGk13Field* ClGk13Ledger::AlignedFields(const ClGk13NormalRow& row)
{
    bool repeated = false;
    const size_t at = Align(row, &repeated);
    // Returns null when no ledger row aligns or its line cannot be read back. The fields stay
    // valid until the next line is read.
    return at != kNone && ReadLine(at) ? m_ledgerFields.data() : nullptr;
}

void ClGk13Ledger::Rewind()
{
    // The indexes are kept, since they depend only on the entries, not on which ones are seen.
    for (Entry& e : m_entries)
        e.seen = false;
    m_nNext = 0;
}

void ClGk13Ledger::Finish()
{
    for (const Entry& e : m_entries) {
        if (e.seen)
            continue;
        const std::string shown = Gk13Shown(KeyText(e.key).data(), KeyText(e.key).size());
        m_report.Add(GK13_P_LEDGER_MISSING, 0, -1, "", "row " + shown + " of the ledger is not in the file", {shown});
    }
    // The map's order is unspecified, so the groups are copied out and sorted by their first
    // ledger row. Groups found only in the file keep order 0.
    std::vector<std::pair<uint64_t, Group>> groups(m_groups.begin(), m_groups.end());
    std::sort(groups.begin(), groups.end(),
              [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    for (const auto& g : groups) {
        // A lump-sum asset the ledger does not have: its rows are named already.
        if (!g.second.inLedger || g.second.file == g.second.ledger)
            continue;
        const std::string code = KeyText(g.first);
        const std::string shown = Gk13Shown(code.data(), code.size());
        // Sums are in whole yen; multiplying by 10000 gives the unit Gk13Yen takes, as in
        // AmountText.
        const std::string file = Gk13Yen(g.second.file * 10000), ledger = Gk13Yen(g.second.ledger * 10000);
        m_report.Add(GK13_P_LEDGER_LUMP_SUM, 0, -1, "",
                     "lump-sum asset " + shown + ": its rows sum to " + file + " in the file, " + ledger +
                         " in the ledger",
                     {shown, file, ledger});
    }
}

void ClGk13Ledger::PrintTotals(FILE* out) const
{
    Gk13Put(out, Gk13Text<GK13_MSG_VERIFY_LEDGER_HEAD>(m_strDataSet));
    // Columns of 22 and 24: a full-width character takes two.
    auto line = [out](const std::string& a, const std::string& b, const std::string& c) {
        auto pad = [](const std::string& text, size_t width) {
            long w = SjisLength(text);
            // Width comes from SjisLength; a negative result falls back to the byte count. A text
            // 20 wide padded to 22 gets 2 spaces. A text wider than the column gets none and
            // pushes the next column right.
            size_t n = w < 0 ? text.size() : static_cast<size_t>(w);
            return text + std::string(n < width ? width - n : 0, ' ');
        };
        Gk13Put(out, pad(a, 22) + pad(b, 24) + c + "\n");
    };
    auto said = [](int message) { return std::string(Gk13MessageText(message, Gk13CurrentLanguage())); };
    line(said(GK13_MSG_VERIFY_TOTALS_HEAD), said(GK13_MSG_VERIFY_TOTALS_FILE), said(GK13_MSG_VERIFY_TOTALS_LEDGER));
    line(said(GK13_MSG_VERIFY_TOTALS_ROWS), std::to_string(m_file.rows), std::to_string(m_ledger.rows));
    line(said(GK13_MSG_VERIFY_TOTALS_COST), Gk13Yen(m_file.cost * 10000), Gk13Yen(m_ledger.cost * 10000));
    line(said(GK13_MSG_VERIFY_TOTALS_CLOSING), Gk13Yen(m_file.closing * 10000), Gk13Yen(m_ledger.closing * 10000));
}
