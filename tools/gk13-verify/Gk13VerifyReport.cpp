// What gk13-verify prints about a file; see Gk13VerifyReport.h.
#include "tools/gk13-verify/Gk13VerifyReport.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "tools/common/Gk13Console.h"
#include "tools/common/Gk13Messages.h"
#include "tools/gk13-verify/Gk13VerifyJapanese.h"

namespace {

// A summary names a kind by the message at its place after GK13_MSG_VERIFY_P_FILE.
static_assert(GK13_MSG_VERIFY_P_FILE + GK13_PROBLEM_KINDS - 1 == GK13_MSG_VERIFY_P_EVALUATED,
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

// The section of each kind, in Gk13Problem order.
const int kSections[GK13_PROBLEM_KINDS] = {
    GK13_S_PROBLEMS, GK13_S_PROBLEMS, GK13_S_DAMAGE,   GK13_S_DAMAGE,  GK13_S_DAMAGE,   GK13_S_PROBLEMS,
    GK13_S_DAMAGE,   GK13_S_DAMAGE,   GK13_S_DAMAGE,   GK13_S_DAMAGE,  GK13_S_PROBLEMS, GK13_S_DAMAGE,
    GK13_S_DAMAGE,   GK13_S_PROBLEMS, GK13_S_PROBLEMS, GK13_S_DAMAGE,  GK13_S_CHANGES,  GK13_S_CHANGES,
    GK13_S_CHANGES,  GK13_S_CHANGES,  GK13_S_PROBLEMS, GK13_S_CHANGES, GK13_S_COMPANY,  GK13_S_DAMAGE,
};
// Checks enough enum values that the table's 24 entries, one per kind, must still follow
// Gk13Problem order; adding or moving a kind fails the build here until kSections is updated.
static_assert(GK13_P_EVALUATED == 23 && GK13_P_LEDGER_VALUE == 21 && GK13_P_FOLDER == 20 && GK13_P_CODE == 15,
              "a section for every kind, in order");

}  // namespace

int Gk13SectionOf(int kind)
{
    // A kind outside 0 to GK13_PROBLEM_KINDS-1 falls into the problems section instead of indexing
    // past the table.
    return kind >= 0 && kind < GK13_PROBLEM_KINDS ? kSections[kind] : GK13_S_PROBLEMS;
}

// kind must be in range, since it indexes m_alCount and m_kept. The sink hears every finding
// before any keeping or print cap applies, and every finding is counted.
void ClGk13Report::Add(int kind, long line, int column, const std::string& title, const std::string& what,
                       std::initializer_list<std::string> values)
{
    if (m_pSink != nullptr)
        m_pSink->Finding(kind, line, column, title, what, values.begin(), values.size());
    ++m_alCount[kind];
    // In ordered mode findings are kept rather than printed, and past m_nKeep of a kind they are
    // only counted. With keep 100, the 150th date finding raises the count to 150 and is dropped.
    if (m_nKeep > 0) {
        if (m_kept[kind].size() < m_nKeep)
            m_kept[kind].push_back({kind, line, column, title, what, std::vector<std::string>(values)});
        return;
    }
    // Printed as found, only the first GK13_SHOWN_PER_KIND (100) of a kind appear; the 101st is
    // counted, and PrintSummary then notes the cap.
    if (m_alCount[kind] <= GK13_SHOWN_PER_KIND && m_out != nullptr)
        Print({kind, line, column, title, what, {}}, ::Shown(what));
}

void ClGk13Report::Amend(int kind, long line, int column, const std::string& title, const std::string& what,
                         std::initializer_list<std::string> values)
{
    std::vector<StGk13Kept>& kept = m_kept[kind];
    // Only the last kept finding of the kind is replaced, and only at the same line and column;
    // its title stays. The count is not raised again, and the sink is not told. Otherwise, and
    // always when findings are printed as found, this becomes a new Add.
    if (m_nKeep > 0 && !kept.empty() && kept.back().line == line && kept.back().column == column) {
        kept.back().what = what;
        kept.back().values.assign(values);
        return;
    }
    Add(kind, line, column, title, what, values);
}

void ClGk13Report::Print(const StGk13Kept& k, const std::string& text) const
{
    if (k.line <= 0)
        Gk13Put(m_out, Gk13Text<GK13_MSG_VERIFY_FINDING_FILE>(m_strFile, text));
    else if (k.column < 0)
        Gk13Put(m_out, Gk13Text<GK13_MSG_VERIFY_FINDING_LINE>(m_strFile, k.line, text));
    else
        Gk13Put(m_out, Gk13Text<GK13_MSG_VERIFY_FINDING_FIELD>(m_strFile, k.line, k.column + 1, k.title, text));
}

std::vector<ClGk13Report::Shown> ClGk13Report::Ordered(size_t perKind) const
{
    std::vector<Shown> all;
    // Sections follow the Gk13Section order: company, changes, problems, damage.
    for (int section = 0; section < GK13_SECTIONS; ++section) {
        const size_t start = all.size();
        for (int kind = 0; kind < GK13_PROBLEM_KINDS; ++kind) {
            if (Gk13SectionOf(kind) != section || m_kept[kind].empty())
                continue;
            // A damage kind found more than once becomes one entry: its first kept finding with
            // the kind's full count, unkept findings included. Forty date findings give one entry
            // with count 40.
            if (section == GK13_S_DAMAGE && m_alCount[kind] > 1) {
                all.push_back({&m_kept[kind][0], m_alCount[kind]});
                continue;
            }
            for (size_t i = 0; i < m_kept[kind].size() && i < perKind; ++i)
                all.push_back({&m_kept[kind][i], 1});
        }
        // By their place in the file; what is about the file as a whole last.
        std::stable_sort(all.begin() + static_cast<long>(start), all.end(), [](const Shown& a, const Shown& b) {
            // File-wide findings get LONG_MAX, so they sort after every line. The stable sort
            // keeps kind order at equal positions and touches only this section's entries, from
            // start on.
            const long la = a.kept->line > 0 ? a.kept->line : LONG_MAX;
            const long lb = b.kept->line > 0 ? b.kept->line : LONG_MAX;
            return la != lb ? la < lb : a.kept->column < b.kept->column;
        });
    }
    return all;
}

void ClGk13Report::PrintOrdered() const
{
    if (m_out == nullptr)
        return;
    bool damage = false;
    for (const Shown& s : Ordered(GK13_SHOWN_PER_KIND)) {
        const StGk13Kept& k = *s.kept;
        // The damage note is printed once, after all findings, if any shown finding was damage.
        damage = damage || Gk13SectionOf(k.kind) == GK13_S_DAMAGE;
        Print(k, s.count > 1 ? Gk13DamageKindText(Gk13CurrentLanguage(), k.kind, s.count, ::Shown(k.what))
                             : ::Shown(k.what));
    }
    if (damage)
        Gk13Put(m_out, Gk13Text<GK13_MSG_VERIFY_DAMAGE_NOTE>());
}

std::string Gk13DamageKindText(int language, int kind, long count, const std::string& first)
{
    // The format is the table's own, checked against these values by the
    // static_assert below.
    static_assert(gk13_messages::ConversionsAre(GK13_MESSAGES[GK13_MSG_VERIFY_DAMAGE_KIND].pszEnglish, "sls"),
                  "name, count, first");
    const std::string name = Gk13MessageText(GK13_MSG_VERIFY_P_FILE + kind, language);
    const char* format = Gk13MessageText(GK13_MSG_VERIFY_DAMAGE_KIND, language);
    // The first call, with a null buffer, only measures. The second writes into the string with
    // size+1 room, because std::string keeps its terminating null. A negative n gives an empty
    // text.
    const int n = snprintf(nullptr, 0, format, name.c_str(), count, first.c_str());
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        snprintf(&text[0], text.size() + 1, format, name.c_str(), count, first.c_str());
    return text;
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
    // With no findings, only the no-problems line follows the rows line.
    if (Total() == 0) {
        Gk13Put(m_out, Gk13Text<GK13_MSG_VERIFY_NO_PROBLEMS>());
        return;
    }
    std::string kinds;
    bool capped = false;
    for (int k = 0; k < GK13_PROBLEM_KINDS; ++k) {
        if (m_alCount[k] == 0)
            continue;
        // The first kind listed uses its own message and each later kind uses another, both with
        // the kind's name and count.
        kinds += kinds.empty() ? Gk13Text<GK13_MSG_VERIFY_KIND_FIRST>(KindName(k), m_alCount[k])
                               : Gk13Text<GK13_MSG_VERIFY_KIND_NEXT>(KindName(k), m_alCount[k]);
        // In order, a kind of damage is one line: nothing of it is left out.
        const bool oneLine = m_nKeep > 0 && Gk13SectionOf(k) == GK13_S_DAMAGE;
        // Capped when any kind counted more than 100, except a damage kind in ordered mode, which
        // PrintOrdered shows in full as one line.
        capped = capped || (m_alCount[k] > GK13_SHOWN_PER_KIND && !oneLine);
    }
    Gk13Put(m_out, Gk13Text<GK13_MSG_VERIFY_PROBLEMS>(Total(), kinds));
    if (capped)
        Gk13Put(m_out, Gk13Text<GK13_MSG_VERIFY_CAPPED>(static_cast<int>(GK13_SHOWN_PER_KIND)));
}
