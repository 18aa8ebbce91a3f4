// What a spreadsheet does to a one-text line (a header line of either file)
// when it saves a comma-separated file: it appends an empty field for every
// column of the widest line (trailing commas) and may put the text in double
// quotes, doubling a quote inside. GkPlainSavedLine undoes both, and only
// those: a line the writer wrote comes back unchanged, since no header text
// ends in a comma or opens with a quote.
#pragma once

#include <cstddef>
#include <string>

struct StGKSAVEDLINE {
    std::string strText;   // the line as the writer wrote it
    size_t nPadding = 0;   // trailing commas taken off
    bool bQuoted = false;  // the text was in quotes
};

// text is one line without its line end (a CR before the cut is dropped too).
StGKSAVEDLINE GkPlainSavedLine(const char* text, size_t length);
