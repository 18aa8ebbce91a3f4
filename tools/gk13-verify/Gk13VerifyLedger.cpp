// The file against the ledger; see Gk13VerifyLedger.h.
#include "tools/gk13-verify/Gk13VerifyLedger.h"

#include <algorithm>
#include <cstring>

#include "binding/SjisText.h"
#include "export/GkFormats.h"
#include "export/GkRowColumns.h"
#include "export/GkRun.h"
#include "tools/common/Gk13Connection.h"
#include "tools/common/Gk13Console.h"
#include "tools/common/Gk13Messages.h"
#include "tools/common/Gk13Report.h"

namespace {

const size_t kKeyBytes = 8;

// A row code of up to 8 bytes as one number; a longer code is never matched.
uint64_t KeyOf(const StGk13Field& code)
{
    uint64_t key = 0;
    if (code.length > kKeyBytes)
        return ~key;
    memcpy(&key, code.text, code.length);
    return key;
}

// The lump-sum asset of a sub-item's row code: its first 6 characters.
uint64_t AssetKeyOf(const StGk13Field& code)
{
    uint64_t key = 0;
    memcpy(&key, code.text, code.length < size_t{GK_CODE_LENGTH} ? code.length : size_t{GK_CODE_LENGTH});
    return key;
}

const StGk13Field kEmpty = {"", 0, false, false, false};

const StGk13Field& FieldOf(const StGk13Field* fields, size_t count, int column)
{
    return static_cast<size_t>(column) < count ? fields[column] : kEmpty;
}

ClGk13Ledger::Amount AmountOf(const StGk13Field& f)
{
    ClGk13Ledger::Amount a;
    int64_t value = 0;
    if (f.length == sizeof GK_AMOUNT_ASTERISKS - 1 && memcmp(f.text, GK_AMOUNT_ASTERISKS, f.length) == 0)
        a.state = ClGk13Ledger::AMOUNT_ASTERISKS;
    else if (f.length > 0 && Gk13ParseNumber(f.text, f.length, 0, &value) != GK13_NUMBER_OK)
        a.state = ClGk13Ledger::AMOUNT_UNREADABLE;
    a.yen = value / 10000;
    return a;
}

std::string Shown(const ClGk13Ledger::Amount& a)
{
    if (a.state == ClGk13Ledger::AMOUNT_ASTERISKS)
        return GK_AMOUNT_ASTERISKS;
    if (a.state == ClGk13Ledger::AMOUNT_UNREADABLE)
        return "no amount";
    return Gk13Yen(static_cast<__int128>(a.yen) * 10000);
}

bool IsSubItem(const StGk13Field* fields, size_t count)
{
    const StGk13Field& m = FieldOf(fields, count, GK_COL_METHOD);
    return m.length == sizeof GK_METHOD_LUMP_SUM - 1 && memcmp(m.text, GK_METHOD_LUMP_SUM, m.length) == 0;
}

std::string CodeText(const StGk13Field& code)
{
    return Gk13Shown(code.text, code.length);
}

}  // namespace

void ClGk13Ledger::Side::Add(const Amount& c, const Amount& b)
{
    ++rows;
    cost += c.state == AMOUNT_NUMBER ? c.yen : 0;
    closing += b.state == AMOUNT_NUMBER ? b.yen : 0;
}

bool ClGk13Ledger::Load(const std::string& store, long dataNo, const StGKEDITION* edition, FILE* err)
{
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
    StGKRUNREQUEST request;
    request.lDataNo = dataNo;
    request.pEdition = edition;
    request.bCheckOnly = true;
    request.pfnDataLine = TakeLine;
    request.pDataLineContext = this;
    GkRun(request, run);
    if (Gk13ExitCode(run->nOutcome) > 1)
        return false;
    char id[sizeof run->info.szDataID + 1] = {};
    memcpy(id, run->info.szDataID, sizeof run->info.szDataID);
    m_strDataSet = Gk13Text<GK13_MSG_VERIFY_DATA_SET>(Gk13Utf8(id), static_cast<long>(run->info.lDataNo));
    return true;
}

void ClGk13Ledger::TakeLine(void* context, const char* line, size_t length)
{
    ClGk13Ledger* self = static_cast<ClGk13Ledger*>(context);
    StGk13Field fields[G_INFO_COUNT + 1];
    const size_t count = Gk13SplitFields(line, length, fields, G_INFO_COUNT + 1);
    if (self->m_bRows) {
        self->LedgerRow(fields, count < G_INFO_COUNT + 1 ? count : G_INFO_COUNT + 1);
        return;
    }
    // The header block ends with the column-name line.
    const StGk13Field& first = fields[0];
    self->m_bRows = first.length == strlen(G_HEAD_TEXTS[0]) && memcmp(first.text, G_HEAD_TEXTS[0], first.length) == 0;
}

void ClGk13Ledger::LedgerRow(const StGk13Field* fields, size_t count)
{
    const Amount cost = AmountOf(FieldOf(fields, count, GK_COL_ACQ_COST));
    const Amount closing = AmountOf(FieldOf(fields, count, GK_COL_CLOSING));
    m_ledger.Add(cost, closing);
    if (IsSubItem(fields, count)) {
        Group& g = m_groups[AssetKeyOf(FieldOf(fields, count, GK_COL_CODE))];
        if (!g.inLedger)
            g.order = static_cast<uint32_t>(m_entries.size());
        g.inLedger = true;
        g.ledger += cost.state == AMOUNT_NUMBER ? cost.yen : 0;
    }
    m_entries.push_back(
        {KeyOf(FieldOf(fields, count, GK_COL_CODE)), cost.yen, closing.yen, cost.state, closing.state, false});
}

void ClGk13Ledger::MakeIndex()
{
    if (!m_index.empty() || m_entries.empty())
        return;
    m_index.resize(m_entries.size());
    for (size_t i = 0; i < m_index.size(); ++i)
        m_index[i] = static_cast<uint32_t>(i);
    std::stable_sort(m_index.begin(), m_index.end(),
                     [this](uint32_t a, uint32_t b) { return m_entries[a].key < m_entries[b].key; });
}

bool ClGk13Ledger::HasCode(const char* code, size_t length)
{
    MakeIndex();
    const uint64_t key = KeyOf({code, static_cast<uint32_t>(length), false, false, false});
    auto at = std::lower_bound(m_index.begin(), m_index.end(), key,
                               [this](uint32_t i, uint64_t k) { return m_entries[i].key < k; });
    return at != m_index.end() && m_entries[*at].key == key;
}

// The ledger's first row of the code that no row of the file has matched;
// null when there is none (*repeated: the ledger has the code, all matched).
ClGk13Ledger::Entry* ClGk13Ledger::Match(uint64_t key, bool* repeated)
{
    *repeated = false;
    if (m_nNext < m_entries.size() && m_entries[m_nNext].key == key && !m_entries[m_nNext].seen)
        return &m_entries[m_nNext++];
    MakeIndex();
    auto at = std::lower_bound(m_index.begin(), m_index.end(), key,
                               [this](uint32_t i, uint64_t k) { return m_entries[i].key < k; });
    for (; at != m_index.end() && m_entries[*at].key == key; ++at) {
        if (!m_entries[*at].seen) {
            m_nNext = *at + 1;  // the rows after it are looked for after it
            return &m_entries[*at];
        }
        *repeated = true;
    }
    return nullptr;
}

void ClGk13Ledger::Row(long line, const StGk13Field* fields, size_t count)
{
    const StGk13Field& codeField = FieldOf(fields, count, GK_COL_CODE);
    const Amount cost = AmountOf(FieldOf(fields, count, GK_COL_ACQ_COST));
    const Amount closing = AmountOf(FieldOf(fields, count, GK_COL_CLOSING));
    m_file.Add(cost, closing);
    if (IsSubItem(fields, count) && cost.state == AMOUNT_NUMBER)
        m_groups[AssetKeyOf(codeField)].file += cost.yen;

    bool repeated = false;
    Entry* match = Match(KeyOf(codeField), &repeated);
    if (match == nullptr) {
        m_report.Add(GK13_P_LEDGER_EXTRA, line, GK_COL_CODE, m_columns[GK_COL_CODE].title,
                     "row " + CodeText(codeField) +
                         (repeated ? " is in the file more often than in the ledger" : " is not in the ledger"),
                     {CodeText(codeField)});
        return;
    }
    match->seen = true;
    // A row with more columns than the table has them shifted: only its
    // code is compared.
    if (count > G_INFO_COUNT)
        return;
    Amount cost0, closing0;
    cost0.yen = match->cost;
    cost0.state = match->costState;
    closing0.yen = match->closing;
    closing0.state = match->closingState;
    Compare(line, GK_COL_ACQ_COST, codeField, cost, cost0);
    Compare(line, GK_COL_CLOSING, codeField, closing, closing0);
}

void ClGk13Ledger::Compare(long line, int column, const StGk13Field& code, const Amount& file, const Amount& ledger)
{
    if (file == ledger)
        return;
    m_report.Add(GK13_P_LEDGER_AMOUNT, line, column, m_columns[static_cast<size_t>(column)].title,
                 "row " + CodeText(code) + ": " + Shown(file) + " in the file, " + Shown(ledger) + " in the ledger",
                 {CodeText(code), Shown(file), Shown(ledger)});
}

void ClGk13Ledger::Finish()
{
    for (const Entry& e : m_entries) {
        if (e.seen)
            continue;
        char code[kKeyBytes + 1] = {};
        memcpy(code, &e.key, kKeyBytes);
        const std::string shown = Gk13Shown(code, strlen(code));
        m_report.Add(GK13_P_LEDGER_MISSING, 0, -1, "", "row " + shown + " of the ledger is not in the file", {shown});
    }
    std::vector<std::pair<uint64_t, Group>> groups(m_groups.begin(), m_groups.end());
    std::sort(groups.begin(), groups.end(),
              [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    for (const auto& g : groups) {
        // A lump-sum asset the ledger does not have: its rows are named already.
        if (!g.second.inLedger || g.second.file == g.second.ledger)
            continue;
        char code[kKeyBytes + 1] = {};
        memcpy(code, &g.first, GK_CODE_LENGTH);
        const std::string shown = Gk13Shown(code, strlen(code));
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
