// What gk13-verify found, one line each on the output stream as it is found,
// "FILE:LINE:COLUMN (TITLE): what" (the line and column left out where they
// do not apply), and the closing summary with the problems by kind. At most
// GK13_SHOWN_PER_KIND problems of a kind are printed; all are counted.
// A finding sink, when one is set, is handed every problem as data (with the
// values the problem is about), whether or not it is printed; a report
// without an output stream prints nothing.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

enum Gk13Problem {
    GK13_P_FILE = 0,         // empty, or not a file of the kind at all
    GK13_P_BINARY,           // NUL bytes
    GK13_P_BOM,              // a byte-order mark
    GK13_P_ENCODING,         // not Shift-JIS (or UTF-8)
    GK13_P_LINE_END,         // LF alone, mixed, a CR alone, no line end at the end
    GK13_P_LONG_LINE,        // a line the reader refuses for its length
    GK13_P_SAVED,            // what every spreadsheet save does: padded header lines, the column-name line cut
    GK13_P_HEADER,           // header lines and the column-name line
    GK13_P_COLUMNS,          // a row's column count
    GK13_P_QUOTES,           // quoted fields
    GK13_P_WIDTH,            // a text wider than its column
    GK13_P_NUMBER,           // a number that does not parse or does not fit
    GK13_P_DATE,             // not a calendar date
    GK13_P_METHOD,           // a method text the export never writes
    GK13_P_ASSET_KIND,       // an asset-kind text the export never writes
    GK13_P_CODE,             // asset codes
    GK13_P_LEDGER_AMOUNT,    // an amount that differs from the ledger's
    GK13_P_LEDGER_EXTRA,     // a row with no asset of the ledger
    GK13_P_LEDGER_MISSING,   // a row of the ledger not in the file
    GK13_P_LEDGER_LUMP_SUM,  // a lump-sum asset whose rows sum to another total
    GK13_P_FOLDER,           // the folder holds an export that did not end, or one running now
    GK13_P_LEDGER_VALUE,     // a cell other than an amount that differs from the ledger's
    GK13_P_LEDGER_COMPANY,   // the file is another company's: nothing compared
    GK13_P_EVALUATED,        // a text a spreadsheet read as a number or a formula
    GK13_PROBLEM_KINDS
};

// Where a finding is shown when the file is compared with the ledger: the
// other company first (and then nothing else), the user's changes, the
// problems that are neither, the spreadsheet's damage (one line per kind).
enum Gk13Section { GK13_S_COMPANY = 0, GK13_S_CHANGES, GK13_S_PROBLEMS, GK13_S_DAMAGE, GK13_SECTIONS };
int Gk13SectionOf(int kind);

// A kind of damage said in one line (in `language`, UTF-8): the kind's name,
// how many, and the first finding's text (in that language already).
std::string Gk13DamageKindText(int language, int kind, long count, const std::string& first);

// One finding as a report keeps it.
struct StGk13Kept {
    int kind = 0;
    long line = 0;
    int column = -1;
    std::string title, what;  // UTF-8
    std::vector<std::string> values;
};

enum { GK13_SHOWN_PER_KIND = 100 };

class ClGk13FindingSink {
public:
    virtual ~ClGk13FindingSink() = default;
    // One problem as ClGk13Report::Add has it; values: the texts it is
    // about (UTF-8, as printed), `count` of them.
    virtual void Finding(int kind, long line, int column, const std::string& title, const std::string& what,
                         const std::string* values, size_t count) = 0;
};

class ClGk13Report {
public:
    // file: the name printed before every problem (UTF-8); out: null prints
    // nothing.
    ClGk13Report(FILE* out, const std::string& file) : m_out(out), m_strFile(file) {}

    void SetSink(ClGk13FindingSink* sink) { m_pSink = sink; }
    // Keeps up to `keep` findings of each kind instead of printing them as
    // they come; PrintOrdered prints them by section.
    void SetOrdered(size_t keep) { m_nKeep = keep; }

    // line 0: the file as a whole; column -1: the line as a whole (0-based
    // otherwise, printed 1-based with its title). values: what the problem
    // is about, for the sink (the field's text, the asset code, the file's
    // and the ledger's amounts); they are part of `what` already.
    void Add(int kind, long line, int column, const std::string& title, const std::string& what,
             std::initializer_list<std::string> values = {});

    // The finding of this kind at this cell, said again in other words (one
    // that knows more, as the ledger about a code), or added when there is none.
    void Amend(int kind, long line, int column, const std::string& title, const std::string& what,
               std::initializer_list<std::string> values = {});

    long Count(int kind) const { return m_alCount[kind]; }
    const std::vector<StGk13Kept>& Kept(int kind) const { return m_kept[kind]; }
    // Ordered: the kept findings by section (the user's changes by their
    // place in the file), a kind of damage that was found more than once as
    // its first finding with the kind's count; at most perKind of a kind.
    struct Shown {
        const StGk13Kept* kept;
        long count;  // 1, or the kind's count for a kind of damage in one line
    };
    std::vector<Shown> Ordered(size_t perKind) const;
    void PrintOrdered() const;
    long Total() const;
    // "rows read" and the problems by kind.
    void PrintSummary(const char* fileKind, long rows) const;
    FILE* Out() const { return m_out; }

private:
    FILE* m_out;
    std::string m_strFile;
    ClGk13FindingSink* m_pSink = nullptr;
    long m_alCount[GK13_PROBLEM_KINDS] = {};
    size_t m_nKeep = 0;  // ordered: findings kept of a kind
    std::vector<StGk13Kept> m_kept[GK13_PROBLEM_KINDS];
    void Print(const StGk13Kept& k, const std::string& text) const;
};
