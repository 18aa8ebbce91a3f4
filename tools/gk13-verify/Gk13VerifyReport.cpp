// What gk13-verify prints about a file; see Gk13VerifyReport.h.
#include "tools/gk13-verify/Gk13VerifyReport.h"

#include "tools/common/Gk13Console.h"
#include "tools/common/Gk13Messages.h"
#include "tools/gk13-verify/Gk13VerifyJapanese.h"

namespace {

// A summary names a kind by the message at its place after GK13_MSG_VERIFY_P_FILE.
static_assert(GK13_MSG_VERIFY_P_FILE + GK13_PROBLEM_KINDS - 1 == GK13_MSG_VERIFY_P_FOLDER,
              "a summary's name for every kind of problem");

std::string KindName(int kind)
{
    return Gk13MessageText(GK13_MSG_VERIFY_P_FILE + kind, Gk13CurrentLanguage());
}

// A finding as it is printed: in Japanese on a Japanese desk.
std::string Shown(const std::string& what)
{
    return Gk13CurrentLanguage() == GK13_JAPANESE ? Gk13FindingJapanese(what) : what;
}

}  // namespace

void ClGk13Report::Add(int kind, long line, int column, const std::string& title, const std::string& what,
                       std::initializer_list<std::string> values)
{
    if (m_pSink != nullptr)
        m_pSink->Finding(kind, line, column, title, what, values.begin(), values.size());
    if (++m_alCount[kind] > GK13_SHOWN_PER_KIND || m_out == nullptr)
        return;
    if (line <= 0)
        Gk13Put(m_out, Gk13Text<GK13_MSG_VERIFY_FINDING_FILE>(m_strFile, Shown(what)));
    else if (column < 0)
        Gk13Put(m_out, Gk13Text<GK13_MSG_VERIFY_FINDING_LINE>(m_strFile, line, Shown(what)));
    else
        Gk13Put(m_out, Gk13Text<GK13_MSG_VERIFY_FINDING_FIELD>(m_strFile, line, column + 1, title, Shown(what)));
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
    Gk13Put(m_out, Gk13Text<GK13_MSG_VERIFY_ROWS_READ>(m_strFile, fileKind, rows));
    if (Total() == 0) {
        Gk13Put(m_out, Gk13Text<GK13_MSG_VERIFY_NO_PROBLEMS>());
        return;
    }
    std::string kinds;
    bool capped = false;
    for (int k = 0; k < GK13_PROBLEM_KINDS; ++k) {
        if (m_alCount[k] == 0)
            continue;
        kinds += kinds.empty() ? Gk13Text<GK13_MSG_VERIFY_KIND_FIRST>(KindName(k), m_alCount[k])
                               : Gk13Text<GK13_MSG_VERIFY_KIND_NEXT>(KindName(k), m_alCount[k]);
        capped = capped || m_alCount[k] > GK13_SHOWN_PER_KIND;
    }
    Gk13Put(m_out, Gk13Text<GK13_MSG_VERIFY_PROBLEMS>(Total(), kinds));
    if (capped)
        Gk13Put(m_out, Gk13Text<GK13_MSG_VERIFY_CAPPED>(static_cast<int>(GK13_SHOWN_PER_KIND)));
}
