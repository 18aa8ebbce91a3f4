// How a spreadsheet reads a cell's text, and whether a saved text is such a
// reading of another. A spreadsheet keeps a cell as text only when it cannot
// read it as something else: `000123` becomes the number 123, `0001E1` the
// number 1E1 = 10, `12345-` the number -12345 (a sign at the end), `=1+1` a
// formula; it then saves the number in a form of its own: `10`, `1E+01`,
// `1.00E+01` (an exponent form shows only a few significant digits).
//
// Guarantees: exact decimal arithmetic (no floating point, so both C
// run-times give the same answers); a reading is recognised only when the
// saved text is a number's form whose value is the original's value, or, in
// an exponent form, that value rounded to the digits the form shows.
#pragma once

#include <cstddef>
#include <string>

// A number as a spreadsheet holds it: digits × 10^exponent, the digits
// without leading or trailing zeros (none: zero).
struct StGk13Decimal {
    bool negative = false;
    std::string digits;
    long exponent = 0;
    bool operator==(const StGk13Decimal& o) const
    {
        return digits == o.digits && (digits.empty() || (negative == o.negative && exponent == o.exponent));
    }
};

// The number a spreadsheet reads from a cell holding text: digits with an
// optional point and exponent (`0001E1`, `1.5e3`), a sign before or after
// (`-12`, `+12`, `12-`). False when the cell stays text.
bool Gk13ReadAsNumber(const char* text, size_t n, StGk13Decimal* value);

// Whether text is a form a spreadsheet saves a number in: an optional minus,
// digits without leading zeros, an optional point and digits, an optional
// exponent (E, a sign, digits) after a mantissa of one digit before its
// point. *shown: the significant digits an exponent form shows (0 for a
// plain form, every digit of which counts).
bool Gk13IsNumberForm(const char* text, size_t n, size_t* shown = nullptr);

// Whether `saved` is what a spreadsheet saves for the cell `original`: a
// number's form whose value is the number original is read as (rounded to
// the significant digits an exponent form shows), and not original itself.
bool Gk13IsReadingOf(const char* saved, size_t savedLength, const char* original, size_t originalLength);

// Whether a spreadsheet changes the text when it opens the cell: it reads it
// as a number that it saves in another form, or as a formula (`=…`).
bool Gk13SpreadsheetChanges(const char* text, size_t n);

// The value's plain form, as a spreadsheet saves it unrounded: `10`, `-12345`,
// `0.5`.
std::string Gk13PlainNumber(const StGk13Decimal& value);
