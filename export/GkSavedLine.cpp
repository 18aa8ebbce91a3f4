// Header lines after a spreadsheet's save; see GkSavedLine.h.
#include "export/GkSavedLine.h"

StGKSAVEDLINE GkPlainSavedLine(const char* text, size_t length)
{
    StGKSAVEDLINE line;
    // Only one CR is dropped here, then every trailing comma is removed and counted.
    if (length > 0 && text[length - 1] == '\r')
        --length;
    while (length > 0 && text[length - 1] == ',') {
        --length;
        ++line.nPadding;
    }
    // Quotes are stripped only when they stand at both ends of at least two bytes; inside them
    // each doubled quote becomes one, so "a""b" gives a"b.
    if (length >= 2 && text[0] == '"' && text[length - 1] == '"') {
        line.bQuoted = true;
        for (size_t i = 1; i + 1 < length; ++i) {
            line.strText += text[i];
            if (text[i] == '"' && text[i + 1] == '"')
                ++i;
        }
        return line;
    }
    line.strText.assign(text, length);
    return line;
}
