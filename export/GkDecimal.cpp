// The decimal reading and the quantity texts; see GkDecimal.h.
//
// A text of at most 15 characters has at most 15 digits, so its digits w are
// an exact double, and so is every 10^e up to e = 22: w × 10^e and w / 10^e
// are then correctly rounded by a single IEEE operation. That covers every
// number without an exponent. Only larger exponents take the exact path, which
// starts from an estimate a few units in the last place off and moves it while
// the decimal value lies beyond a midpoint to a neighbouring double, comparing
// in big integers.
#include "export/GkDecimal.h"

#include <cstring>
#include <limits>

#include "textaccessor/TaDigits.h"

namespace {

const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
const long kExactPow10 = 22;  // the greatest power of ten a double holds exactly
static_assert(999999999999999.0 < 9007199254740992.0, "15 digits are an exact double");

const long kExponentCap = 100000;  // far beyond any exponent that still changes the result
const uint64_t kHidden = 1ull << 52;
const long kLeastP = -1074;   // exponent of the subnormal numbers' last place
const long kGreatestP = 971;  // exponent of the greatest finite double's last place
const double kInfinity = std::numeric_limits<double>::infinity();

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// White space as atof skips it in the C locale.
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A number scanned from a text: (-1)^negative × digits × 10^exponent.
struct Decimal {
    bool negative = false;
    uint64_t digits = 0;
    long exponent = 0;
};

// The exponent whose e or E is at p, added to *exponent when at least one
// digit follows; else the e is not part of the number.
void ScanExponent(const char* text, size_t length, size_t p, long* exponent)
{
    size_t q = p + 1;
    bool negative = false;
    if (q < length && (text[q] == '+' || text[q] == '-'))
        negative = text[q++] == '-';
    if (q >= length || !IsDigit(text[q]))
        return;
    long e = 0;
    for (; q < length && IsDigit(text[q]); ++q) {
        if (e < kExponentCap)
            e = e * 10 + (text[q] - '0');
    }
    *exponent += negative ? -e : e;
}

// The number at the start of the text; false when the text has none.
bool Scan(const char* text, size_t length, Decimal* d)
{
    size_t p = 0;
    while (p < length && IsSpace(text[p]))
        ++p;
    if (p < length && (text[p] == '+' || text[p] == '-'))
        d->negative = text[p++] == '-';
    int count = 0;
    for (; p < length && IsDigit(text[p]); ++p, ++count)
        d->digits = d->digits * 10 + static_cast<unsigned>(text[p] - '0');
    if (p < length && text[p] == '.') {
        for (++p; p < length && IsDigit(text[p]); ++p, ++count) {
            d->digits = d->digits * 10 + static_cast<unsigned>(text[p] - '0');
            --d->exponent;
        }
    }
    if (count == 0)
        return false;
    if (p < length && (text[p] == 'e' || text[p] == 'E'))
        ScanExponent(text, length, p, &d->exponent);
    return true;
}

// A non-negative integer of up to 1280 bits, least significant limb first.
// The comparisons of the exact path need at most about 1180 bits; a result
// beyond the room would lose its top limbs rather than write past them.
class Big {
public:
    explicit Big(uint64_t v) : m_size(0)
    {
        m_limb[0] = static_cast<uint32_t>(v);
        m_limb[1] = static_cast<uint32_t>(v >> 32);
        m_size = 2;
        Trim();
    }

    void Multiply(uint32_t factor)
    {
        uint64_t carry = 0;
        for (int i = 0; i < m_size; ++i) {
            carry += static_cast<uint64_t>(m_limb[i]) * factor;
            m_limb[i] = static_cast<uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0 && m_size < kLimbs)
            m_limb[m_size++] = static_cast<uint32_t>(carry);
    }

    void MultiplyPow10(long k)
    {
        for (; k >= 9; k -= 9)
            Multiply(1000000000u);
        Multiply(static_cast<uint32_t>(kPow10[k]));
    }

    void ShiftLeft(long bits)
    {
        const int words = static_cast<int>(bits / 32);
        const int r = static_cast<int>(bits % 32);
        int size = m_size + words + 1;
        if (size > kLimbs)
            size = kLimbs;
        for (int i = size - 1; i >= 0; --i) {
            const int from = i - words;
            const uint32_t high = from >= 0 && from < m_size ? m_limb[from] : 0;
            const uint32_t low = from >= 1 && from - 1 < m_size ? m_limb[from - 1] : 0;
            m_limb[i] = r == 0 ? high : (high << r) | (low >> (32 - r));
        }
        m_size = size;
        Trim();
    }

    // Divides by the divisor and answers the remainder.
    uint32_t Divide(uint32_t divisor)
    {
        uint64_t rest = 0;
        for (int i = m_size - 1; i >= 0; --i) {
            rest = rest << 32 | m_limb[i];
            m_limb[i] = static_cast<uint32_t>(rest / divisor);
            rest %= divisor;
        }
        Trim();
        return static_cast<uint32_t>(rest);
    }

    bool IsZero() const { return m_size == 0; }

    friend int Compare(const Big& a, const Big& b)
    {
        if (a.m_size != b.m_size)
            return a.m_size < b.m_size ? -1 : 1;
        for (int i = a.m_size - 1; i >= 0; --i) {
            if (a.m_limb[i] != b.m_limb[i])
                return a.m_limb[i] < b.m_limb[i] ? -1 : 1;
        }
        return 0;
    }

private:
    void Trim()
    {
        while (m_size > 0 && m_limb[m_size - 1] == 0)
            --m_size;
    }

    static const int kLimbs = 40;
    uint32_t m_limb[kLimbs];
    int m_size;
};

// Sign of digits × 10^exponent − h × 2^q, both sides scaled to integers.
int CompareWith(uint64_t digits, long exponent, uint64_t h, long q)
{
    Big left(digits);
    Big right(h);
    if (exponent > 0)
        left.MultiplyPow10(exponent);
    else
        right.MultiplyPow10(-exponent);
    if (q > 0)
        right.ShiftLeft(q);
    else
        left.ShiftLeft(-q);
    return Compare(left, right);
}

// A finite non-negative double as m × 2^p: m below 2^53, and at least 2^52
// unless p is kLeastP (the subnormal numbers and zero).
struct Binary {
    uint64_t m;
    long p;
};

// Infinity stands in as the greatest finite double, from which the exact
// path finds its way up again when the value really overflows.
Binary Decompose(double x)
{
    uint64_t bits;
    memcpy(&bits, &x, sizeof bits);
    const long biased = static_cast<long>(bits >> 52 & 0x7FF);
    const uint64_t fraction = bits & (kHidden - 1);
    if (biased == 0x7FF)
        return {2 * kHidden - 1, kGreatestP};
    if (biased == 0)
        return {fraction, kLeastP};
    return {fraction | kHidden, biased - 1075};
}

double Compose(const Binary& b)
{
    const uint64_t bits = b.m < kHidden ? b.m : static_cast<uint64_t>(b.p + 1075) << 52 | (b.m - kHidden);
    double x;
    memcpy(&x, &bits, sizeof x);
    return x;
}

// The next double up; false when that is infinity.
bool StepUp(Binary* b)
{
    if (++b->m == 2 * kHidden) {
        b->m = kHidden;
        ++b->p;
    }
    return b->p <= kGreatestP;
}

void StepDown(Binary* b)
{
    if (--b->m < kHidden && b->p > kLeastP) {
        b->m = 2 * kHidden - 1;
        --b->p;
    }
}

// digits × 10^exponent within a few units in the last place: each step is
// one rounding, and there are at most 16 of them.
double Estimate(uint64_t digits, long exponent)
{
    double x = static_cast<double>(static_cast<int64_t>(digits));
    for (; exponent > kExactPow10; exponent -= kExactPow10)
        x *= kPow10[kExactPow10];
    for (; exponent < -kExactPow10; exponent += kExactPow10)
        x /= kPow10[kExactPow10];
    return exponent >= 0 ? x * kPow10[exponent] : x / kPow10[-exponent];
}

// The correctly rounded double of digits × 10^exponent (digits not 0, below 10^15).
double Exact(uint64_t digits, long exponent)
{
    const long count = TaDigitCount(digits);
    if (count + exponent <= -324)
        return 0.0;  // below 10^-324, less than half the least subnormal number
    if (count - 1 + exponent >= 309)
        return kInfinity;  // at least 10^309, beyond where rounding overflows
    Binary b = Decompose(Estimate(digits, exponent));
    for (;;) {
        // Beyond the midpoint to the next double up (on it, the even one wins)?
        int c = CompareWith(digits, exponent, 2 * b.m + 1, b.p - 1);
        if (c > 0 || (c == 0 && (b.m & 1) != 0)) {
            if (!StepUp(&b))
                return kInfinity;
            continue;
        }
        if (b.m == 0)
            break;
        // Below the midpoint to the next one down, which is half as far off
        // when b is the first double of its binade.
        if (b.m == kHidden && b.p > kLeastP)
            c = CompareWith(digits, exponent, 4 * b.m - 1, b.p - 2);
        else
            c = CompareWith(digits, exponent, 2 * b.m - 1, b.p - 1);
        if (c < 0 || (c == 0 && (b.m & 1) != 0)) {
            StepDown(&b);
            continue;
        }
        break;
    }
    return Compose(b);
}

// The digits of m × 2^p (p at least 0) and ".00", ending at end; answers the start.
char* IntegerText(uint64_t m, long p, char* end)
{
    end -= 3;
    memcpy(end, ".00", 3);
    if (p <= 10)
        return TaDigits(m << p, end);
    Big b(m);
    b.ShiftLeft(p);
    for (;;) {
        char* start = TaDigits(b.Divide(1000000000u), end);
        if (b.IsZero())
            return start;
        while (end - start < 9)
            *--start = '0';
        end = start;
    }
}

// m / 2^k (k at least 1) rounded to two decimals, ending at end; answers the start.
char* FractionText(uint64_t m, long k, char* end)
{
    // m × 100 stays below 2^60: from k = 61 on it is less than half of 2^k.
    const uint64_t scaled = m * 100;
    uint64_t n = 0;
    if (k <= 60) {
        n = scaled >> k;
        const uint64_t rest = scaled & ((1ull << k) - 1);
        const uint64_t half = 1ull << (k - 1);
        if (rest > half || (rest == half && (n & 1) != 0))
            ++n;
    }
    end -= 3;
    end[0] = '.';
    end[1] = static_cast<char>('0' + n % 100 / 10);
    end[2] = static_cast<char>('0' + n % 10);
    return TaDigits(n / 100, end);
}

size_t CopyOut(const char* start, const char* end, char* out)
{
    const size_t length = static_cast<size_t>(end - start);
    memcpy(out, start, length);
    out[length] = '\0';
    return length;
}

}  // namespace

double GkDecimalRead(const char* text, size_t length)
{
    if (length > GK_DECIMAL_TEXT_MAX)
        length = GK_DECIMAL_TEXT_MAX;
    Decimal d;
    if (!Scan(text, length, &d))
        return 0.0;
    double x;
    if (d.digits == 0)
        x = 0.0;
    else if (d.exponent >= 0 && d.exponent <= kExactPow10)
        x = static_cast<double>(static_cast<int64_t>(d.digits)) * kPow10[d.exponent];
    else if (d.exponent < 0 && d.exponent >= -kExactPow10)
        x = static_cast<double>(static_cast<int64_t>(d.digits)) / kPow10[-d.exponent];
    else
        x = Exact(d.digits, d.exponent);
    return d.negative ? -x : x;
}

bool GkQuantityCy(double value, int64_t* cy)
{
    const double m = value < 0 ? -value : value;
    // From 922337203685478 on the integer part alone is too large; NaN fails
    // here too, and the conversion to an integer below stays defined.
    if (!(m < 922337203685478.0))
        return false;
    int64_t i = static_cast<int64_t>(m);
    const double f = m - static_cast<double>(i);
    const int64_t f4 = (static_cast<int64_t>(f * 100000) + 5) / 10;
    int64_t f2 = (f4 + 50) / 100 * 100;
    if (f2 >= 10000) {
        i += 1;
        f2 = 0;
    }
    if (i > (std::numeric_limits<int64_t>::max() - f2) / 10000)
        return false;
    const int64_t magnitude = i * 10000 + f2;
    *cy = value < 0 ? -magnitude : magnitude;
    return true;
}

size_t GkFixed2Text(double value, char* out)
{
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    const long biased = static_cast<long>(bits >> 52 & 0x7FF);
    const uint64_t fraction = bits & (kHidden - 1);
    char buffer[GK_FIXED2_TEXT_SIZE];
    char* end = buffer + sizeof buffer;
    char* start;
    if (biased == 0x7FF && fraction != 0)
        return CopyOut("nan", "nan" + 3, out);
    if (biased == 0x7FF) {
        start = end - 3;
        memcpy(start, "inf", 3);
    } else if (biased == 0) {
        start = FractionText(fraction, -kLeastP, end);
    } else if (biased >= 1075) {
        start = IntegerText(fraction | kHidden, biased - 1075, end);
    } else {
        start = FractionText(fraction | kHidden, 1075 - biased, end);
    }
    if (bits >> 63 != 0)
        *--start = '-';
    return CopyOut(start, end, out);
}

size_t GkHundredthsText(int64_t hundredths, char* out)
{
    const bool negative = hundredths < 0;
    const uint64_t m = negative ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* start = end - 3;
    start[0] = '.';
    start[1] = static_cast<char>('0' + m % 100 / 10);
    start[2] = static_cast<char>('0' + m % 10);
    start = TaDigits(m / 100, start);
    if (negative)
        *--start = '-';
    return CopyOut(start, end, out);
}
