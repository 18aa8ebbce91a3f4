// A field of a row in the form the writer gives it, whatever form a
// spreadsheet saved it in: the one judgement the mend (which writes that
// form) and the comparison with the ledger (which compares in that form)
// share. Only what is certain is undone: quotes, a number's form (leading
// zeros, its decimals), an asset-type code's zeros, a date with a four-digit
// year first; a two-digit year, a date whose order of day and month cannot be
// told and a number shown in exponent form are named, never guessed.
// ClGk13NormalRow holds a whole data row in that form, as the mend writes it
// and the ledger's rows are compared with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gk13-verify/Gk13VerifyColumns.h"

enum Gk13Normal {
    GK13_N_SAME = 0,      // the text itself (quotes undone)
    GK13_N_NUMBER,        // a number put into the writer's form
    GK13_N_TYPE_CODE,     // an asset-type code filled with zeros
    GK13_N_DATE,          // a date as yyyymmdd
    GK13_N_DATE_CENTURY,  // a date with a two-digit year: kept as it is
    GK13_N_DATE_ORDER,    // a date whose order of day and month cannot be told: kept
    GK13_N_EXPONENT,      // a number in exponent form, whose digits may be lost: kept
};

// The field as the writer would write it, into *out (appended); what was done.
int Gk13NormalField(const StGk13Column& c, const StGk13Field& f, std::string* out);

// A field's text as the writer wrote it: a doubled quote inside quotes is one.
void Gk13PutText(const StGk13Field& f, std::string* out);

// A data row's fields in the writer's form, and what the form undid in each.
class ClGk13NormalRow {
public:
    explicit ClGk13NormalRow(const ClGk13Columns& columns) : m_columns(columns) {}
    // fields: as split from the file's line; at most the table's columns are taken.
    void Make(const StGk13Field* fields, size_t count);
    size_t Count() const { return m_kinds.size(); }
    StGk13Field Field(size_t i) const;
    int Normal(size_t i) const { return m_kinds[i]; }      // a Gk13Normal
    const std::string& Line() const { return m_strLine; }  // the fields joined as the writer joins them

private:
    const ClGk13Columns& m_columns;
    std::string m_strLine;
    std::vector<uint32_t> m_starts;
    std::vector<int> m_kinds;
};
