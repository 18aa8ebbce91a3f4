// What gk13-verify prints about a file; see Gk13VerifyReport.h.
#include "tools/gk13-verify/Gk13VerifyReport.h"

namespace {

// The kinds as the summary names them, by Gk13Problem.
const char* const kKindNames[GK13_PROBLEM_KINDS] = {
    "file",
    "binary",
    "byte-order mark",
    "encoding",
    "line ends",
    "long line",
    "spreadsheet save",
    "header",
    "column count",
    "quotes",
    "width",
    "number",
    "date",
    "method",
    "asset kind",
    "asset code",
    "ledger amount",
    "not in the ledger",
    "not in the file",
    "lump-sum total",
};

}  // namespace

void ClGk13Report::Add(int kind, long line, int column, const std::string& title, const std::string& what,
                       std::initializer_list<std::string> values)
{
    if (m_pSink != nullptr)
        m_pSink->Finding(kind, line, column, title, what, values.begin(), values.size());
    if (++m_alCount[kind] > GK13_SHOWN_PER_KIND || m_out == nullptr)
        return;
    if (line <= 0)
        fprintf(m_out, "%s: %s\n", m_strFile.c_str(), what.c_str());
    else if (column < 0)
        fprintf(m_out, "%s:%ld: %s\n", m_strFile.c_str(), line, what.c_str());
    else
        fprintf(m_out, "%s:%ld:%d (%s): %s\n", m_strFile.c_str(), line, column + 1, title.c_str(), what.c_str());
}

long ClGk13Report::Total() const
{
    long total = 0;
    for (long n : m_alCount)
        total += n;
    return total;
}

void ClGk13Report::PrintSummary(const char* fileKind, long rows) const
{
    fprintf(m_out, "%s: %s, %ld rows read\n", m_strFile.c_str(), fileKind, rows);
    if (Total() == 0) {
        fprintf(m_out, "problems: none\n");
        return;
    }
    std::string kinds;
    bool capped = false;
    for (int k = 0; k < GK13_PROBLEM_KINDS; ++k) {
        if (m_alCount[k] == 0)
            continue;
        kinds += (kinds.empty() ? "" : ", ") + std::string(kKindNames[k]) + " " + std::to_string(m_alCount[k]);
        capped = capped || m_alCount[k] > GK13_SHOWN_PER_KIND;
    }
    fprintf(m_out, "problems: %ld | %s\n", Total(), kinds.c_str());
    if (capped)
        fprintf(m_out, "(only the first %d problems of each kind are listed)\n", static_cast<int>(GK13_SHOWN_PER_KIND));
}
