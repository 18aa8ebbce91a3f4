// A spreadsheet's readings of a cell; see Gk13Readings.h.
#include "tools/gk13-verify/Gk13Readings.h"

namespace {

// Beyond this a spreadsheet keeps the cell as text (its numbers end near 1E308).
const long kLargestExponent = 400;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Leading zeros off the digits, trailing ones into the exponent.
void Normalize(StGk13Decimal* v)
{
    // Empty or all-zero digits reset the value to zero: no digits, exponent 0, not negative.
    const size_t first = v->digits.find_first_not_of('0');
    if (first == std::string::npos) {
        *v = StGk13Decimal();
        return;
    }
    v->digits.erase(0, first);
    const size_t last = v->digits.find_last_not_of('0');
    // Trailing zeros move into the exponent. For example, "00120" with exponent 0 becomes digits
    // "12" with exponent 1.
    v->exponent += static_cast<long>(v->digits.size() - last - 1);
    v->digits.erase(last + 1);
}

// [sign] digits [. digits] [E [sign] digits] [sign after, when none before];
// *shown: the mantissa's digits when an exponent follows.
bool Parse(const char* p, const char* end, bool signAfter, StGk13Decimal* v, size_t* shown)
{
    *v = StGk13Decimal();
    // A leading sign is recorded so that a trailing sign is then refused.
    bool signed_ = false;
    if (p < end && (*p == '-' || *p == '+')) {
        v->negative = *p == '-';
        signed_ = true;
        ++p;
    }
    size_t mantissa = 0, decimals = 0;
    // Digits before and after the point share one string; the decimals are taken off the exponent
    // later.
    for (; p < end && IsDigit(*p); ++p, ++mantissa)
        v->digits += *p;
    if (p < end && *p == '.') {
        for (++p; p < end && IsDigit(*p); ++p, ++decimals)
            v->digits += *p;
    }
    // A lone sign or point, with no digits, is not a number.
    if (mantissa + decimals == 0)
        return false;
    long exponent = 0;
    bool exponentForm = false;
    if (p < end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool minus = false;
        if (p < end && (*p == '-' || *p == '+'))
            minus = *p++ == '-';
        const char* start = p;
        bool beyond = false;
        for (; p < end && IsDigit(*p); ++p) {
            // Accumulation stops once the exponent passes kLargestExponent, so a long exponent run
            // cannot overflow.
            exponent = beyond ? exponent : exponent * 10 + (*p - '0');
            beyond = beyond || exponent > kLargestExponent;
        }
        // Zero times any power is zero; another number that large is text.
        if (p == start || (beyond && v->digits.find_first_not_of('0') != std::string::npos))
            return false;
        // Only an all-zero mantissa gets past the oversized exponent check, and its exponent
        // becomes 0.
        exponent = beyond ? 0 : exponent;
        exponent = minus ? -exponent : exponent;
        exponentForm = true;
    }
    // A trailing sign is taken only when allowed, when there was no leading sign, and when it is
    // the very last character. "12345-" therefore reads as negative.
    if (signAfter && !signed_ && p + 1 == end && (*p == '-' || *p == '+')) {
        v->negative = *p == '-';
        ++p;
    }
    if (p != end)
        return false;
    if (shown != nullptr) {
        const size_t lead = v->digits.find_first_not_of('0');
        *shown = exponentForm ? (lead == std::string::npos ? 1 : v->digits.size() - lead) : 0;
    }
    // For example, "1.5e3" has digits "15", one decimal and exponent 3, so the exponent becomes 2
    // and the value 15 × 10^2 = 1500.
    v->exponent = exponent - static_cast<long>(decimals);
    Normalize(v);
    return true;
}

// The value to `shown` significant digits, half away from zero, as a
// spreadsheet shows it in an exponent form.
StGk13Decimal Rounded(StGk13Decimal v, size_t shown)
{
    if (shown == 0 || v.digits.size() <= shown)
        return v;
    // The first dropped digit decides the rounding. The sign is held apart, so rounding up on
    // magnitude rounds half away from zero.
    const bool up = v.digits[shown] >= '5';
    v.exponent += static_cast<long>(v.digits.size() - shown);
    v.digits.erase(shown);
    // A carry runs left through the nines. "9996" shown to 3 digits becomes "999" with exponent 1,
    // then "000", and a '1' is inserted to give "1000". Normalize then makes that "1" with
    // exponent 4, that is 10000.
    for (size_t i = v.digits.size(); up; --i) {
        if (i == 0) {
            v.digits.insert(v.digits.begin(), '1');
            break;
        }
        if (v.digits[i - 1] != '9') {
            ++v.digits[i - 1];
            break;
        }
        v.digits[i - 1] = '0';
    }
    Normalize(&v);
    return v;
}

}  // namespace

bool Gk13ReadAsNumber(const char* text, size_t n, StGk13Decimal* value)
{
    return Parse(text, text + n, true, value, nullptr);
}

bool Gk13IsNumberForm(const char* text, size_t n, size_t* shown)
{
    // [-] (0 | 1-9 digits) [. digits] [E sign digits], one digit before the
    // point of an exponent form: what a spreadsheet writes, never a code
    // like 00007E01 or 1E0001.
    const char* p = text;
    const char* end = text + n;
    // Only a minus can lead, since a saved number never starts with '+'.
    if (p < end && *p == '-')
        ++p;
    const char* whole = p;
    while (p < end && IsDigit(*p))
        ++p;
    const size_t wholeDigits = static_cast<size_t>(p - whole);
    // Leading zeros are refused ("00123"), while a single zero before a point ("0.5") passes.
    if (wholeDigits == 0 || (wholeDigits > 1 && *whole == '0'))
        return false;
    size_t digits = wholeDigits;
    if (p < end && *p == '.') {
        const char* decimals = ++p;
        while (p < end && IsDigit(*p))
            ++p;
        if (p == decimals)
            return false;
        digits += static_cast<size_t>(p - decimals);
    }
    size_t exponentShown = 0;
    if (p < end && (*p == 'E' || *p == 'e')) {
        // An exponent form needs exactly one non-zero digit before the point and an explicit sign,
        // so "1E1" and "0.5E+01" are not saved forms.
        if (wholeDigits != 1 || *whole == '0' || ++p == end || (*p != '+' && *p != '-'))
            return false;
        const char* exponent = ++p;
        while (p < end && IsDigit(*p))
            ++p;
        if (p == exponent)
            return false;
        // Trailing zeros of the mantissa count as shown digits, so "1.00E+01" shows 3.
        exponentShown = digits;
    }
    if (p != end)
        return false;
    if (shown != nullptr)
        *shown = exponentShown;
    return true;
}

bool Gk13IsReadingOf(const char* saved, size_t savedLength, const char* original, size_t originalLength)
{
    // Text saved exactly as written is not a reading of it.
    if (savedLength == originalLength && std::string(saved, savedLength) == std::string(original, originalLength))
        return false;
    StGk13Decimal read, written;
    size_t shown = 0;
    if (!Gk13ReadAsNumber(original, originalLength, &read) || !Gk13IsNumberForm(saved, savedLength, &shown))
        return false;
    // The trailing-sign form is not allowed here. The text has already passed Gk13IsNumberForm, so
    // this parse succeeds.
    Parse(saved, saved + savedLength, false, &written, nullptr);
    // For example, the original "0001E1" reads as "1" with exponent 1. The saved "1.00E+01" shows
    // 3 digits, and rounding leaves "1" with exponent 1, which equals the saved value normalised
    // from "100" with exponent -1. A plain form shows 0 digits, so it is compared unrounded.
    return Rounded(read, shown) == written;
}

bool Gk13SpreadsheetChanges(const char* text, size_t n)
{
    // A lone "=" is not taken as a formula.
    if (n > 1 && text[0] == '=')
        return true;
    StGk13Decimal value;
    // "000123" reads as 123, and its plain form "123" differs from the text, so it counts as
    // changed. "123" itself does not.
    return Gk13ReadAsNumber(text, n, &value) && Gk13PlainNumber(value) != std::string(text, n);
}

std::string Gk13PlainNumber(const StGk13Decimal& value)
{
    if (value.digits.empty())
        return "0";
    std::string text = value.digits;
    if (value.exponent >= 0) {
        // For example, digits "12" with exponent 2 become "1200".
        text.append(static_cast<size_t>(value.exponent), '0');
    } else {
        const size_t decimals = static_cast<size_t>(-value.exponent);
        if (decimals >= text.size())
            text.insert(0, decimals - text.size() + 1, '0');
        text.insert(text.size() - decimals, 1, '.');
    }
    return value.negative ? "-" + text : text;
}
