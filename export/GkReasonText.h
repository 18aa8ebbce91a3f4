// The library's reasons in Japanese. The accounting libraries and the ledger
// store give a failure's reason as plain ASCII English (binding/PelkMsgMgr.h:
// "the file does not exist", "asset 17, field acquisition_cost: 'abc' is not
// a whole number", SQLite's "database is locked"); the front ends show it
// after their own words, and on a Japanese desk in Japanese.
//
// 1. One table of patterns holds every reason that can occur: literal words
//    with places for the values they carry (numbers, codes, field names,
//    paths), which the Japanese text repeats in its own order.
// 2. A place may hold a reason of its own ("the store is damaged (<SQLite's
//    message>)"): that part is rendered too, by the same table.
// 3. A reason, or a part, that no pattern covers is given as it is: a reason
//    is never lost or guessed at.
#pragma once

#include <cstddef>
#include <string>

// One English text and its Japanese rendering. In the English text, {} is a
// place for a value, copied as it is, {n} one for a whole number, and {r} a
// place for a text rendered by the same table in turn; a place takes the shortest text after which the
// rest still matches. The Japanese names the places {1}, {2}, ... in the
// English order.
struct StGKTEXTPATTERN {
    const char* pszEnglish;
    const char* pszJapanese;
};

// text by the first of the table's patterns it matches; when none does, by
// fallback (another table's rendering), else as it is. The Japanese words are
// copied as the table holds them, or converted from Shift-JIS to UTF-8 when
// sjisToUtf8.
std::string GkRenderPatterns(const StGKTEXTPATTERN* table, size_t count, const std::string& text,
                             bool sjisToUtf8 = false, std::string (*fallback)(const std::string&) = nullptr);

// The reason in Japanese as Shift-JIS (the program's messages); the values
// it carries are copied as they are.
std::string GkReasonText(const std::string& reason);
// The same with the Japanese words in UTF-8 (the command-line tools' lines).
std::string GkReasonTextUtf8(const std::string& reason);
