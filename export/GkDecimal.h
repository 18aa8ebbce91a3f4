// GkDecimal: the reading of a quantity's number and the texts of quantities in
// the error log, done here rather than by the C run-time (atof, printf), whose
// answers differ between the Windows programs and the native tools.
//
// Guarantees:
//   - GkDecimalRead takes only the plain decimal form (no hexadecimal, no
//     inf or nan) and answers the correctly rounded double (ties to even) of
//     it, on every platform the same;
//   - GkQuantityCy applies the quantity column's two-stage rounding and says
//     whether the result fits a tagCY;
//   - the texts are the exact decimal value rounded to two places, ties to
//     even;
//   - nothing allocates and no locale is consulted.
#pragma once

#include <cstddef>
#include <cstdint>

// The longest text GkDecimalRead reads; bytes beyond it are not looked at.
// Every significant digit of such a text fits a double exactly.
const size_t GK_DECIMAL_TEXT_MAX = 15;

// The longest leading decimal number of the text, as atof reads it: optional
// white space, an optional sign, digits with an optional point (at least one
// digit), an optional exponent (e or E, an optional sign, at least one
// digit). A text that does not start like that reads as 0. Values beyond the
// double range give infinity; values too small for it give a zero of their sign.
double GkDecimalRead(const char* text, size_t length);

// The quantity column's tagCY of a value: the magnitude rounded first to four
// and then to two decimals, with the value's sign. False when the result does
// not fit the tagCY (also for infinity and NaN).
bool GkQuantityCy(double value, int64_t* cy);

// Room for the longest GkFixed2Text: sign, 309 digits, point, two decimals, NUL.
const size_t GK_FIXED2_TEXT_SIZE = 320;

// The value with two decimals, as "%.2f" shows it; infinity is "inf" (with its
// sign), NaN "nan". Answers the length; out holds GK_FIXED2_TEXT_SIZE bytes.
size_t GkFixed2Text(double value, char* out);

// A count of hundredths as a number with two decimals ("-12.05" for -1205).
// Answers the length; out holds at least 24 bytes.
size_t GkHundredthsText(int64_t hundredths, char* out);
