// Encodings, fields, numbers and dates; see Gk13VerifyText.h.
#include "tools/gk13-verify/Gk13VerifyText.h"

#include <cstdio>
#include <cstring>

#include "binding/SjisText.h"

namespace {

bool IsSjisLead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsSjisTrail(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Eight bytes at a time while none of them is beyond ASCII.
size_t AsciiRun(const unsigned char* p, size_t n)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        memcpy(&word, p + i, sizeof word);
        if (word & 0x8080808080808080ull)
            break;
    }
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

// Length of the UTF-8 sequence at p (1 to 4), or 0 when none starts there.
size_t Utf8SequenceAt(const unsigned char* p, size_t n)
{
    const unsigned char b = p[0];
    size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (n < length || p[1] < low || p[1] > high)
        return 0;
    for (size_t k = 2; k < length; ++k) {
        if (p[k] < 0x80 || p[k] > 0xBF)
            return 0;
    }
    return length;
}

const int64_t kMaxWhole = INT64_MAX / 10000;
const int64_t kMaxFractionAtMax = INT64_MAX % 10000;

}  // namespace

size_t Gk13SjisInvalidAt(const char* text, size_t n)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < n) {
        i += AsciiRun(p + i, n - i);
        if (i >= n)
            break;
        const unsigned char b = p[i];
        if (b >= 0xA1 && b <= 0xDF) {
            ++i;  // a half-width katakana
        } else if (IsSjisLead(b) && i + 1 < n && IsSjisTrail(p[i + 1])) {
            i += 2;
        } else {
            return i;
        }
    }
    return n;
}

bool Gk13LooksLikeUtf8(const char* text, size_t n)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    bool wide = false;
    size_t i = 0;
    while (i < n) {
        i += AsciiRun(p + i, n - i);
        if (i >= n)
            break;
        size_t length = Utf8SequenceAt(p + i, n - i);
        if (length == 0)
            return false;
        wide = true;
        i += length;
    }
    return wide;
}

bool Gk13HasHighByte(const char* text, size_t n)
{
    return AsciiRun(reinterpret_cast<const unsigned char*>(text), n) < n;
}

namespace {

// A field opening with a quote, from p: its content, and p past it (at the
// comma that ends it, or at the end of the line).
const char* QuotedField(const char* p, const char* end, StGk13Field* f)
{
    const char quote = *p++;
    f->text = p;
    f->quoted = true;
    for (;;) {
        const char* close = static_cast<const char*>(memchr(p, quote, static_cast<size_t>(end - p)));
        if (close == nullptr) {
            f->unclosed = true;
            f->length = static_cast<uint32_t>(end - f->text);
            return end;
        }
        p = close + 1;
        if (p < end && *p == quote) {
            ++p;  // a doubled quote is one quote character of the text
            continue;
        }
        f->length = static_cast<uint32_t>(close - f->text);
        break;
    }
    for (; p < end && *p != ','; ++p) {
        if (*p != ' ' && *p != '\t')
            f->trailing = true;
    }
    return p;
}

// The commas among eight bytes: 0x80 in each byte that is one. Exact, with
// no carry from one byte into the next.
inline uint64_t CommaBits(uint64_t word)
{
    const uint64_t x = word ^ 0x2C2C2C2C2C2C2C2Cull;
    const uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((x & low7) + low7) | x | low7);
}

}  // namespace

size_t Gk13SplitFields(const char* line, size_t length, StGk13Field* fields, size_t room, size_t* quoted)
{
    const char* const end = line + length;
    size_t count = 0, quotes = 0;
    auto add = [&](const StGk13Field& f) {
        if (count < room)
            fields[count] = f;
        ++count;
    };
    const char* start = line;  // the field being found
    const char* p = line;      // bytes before p hold no comma after start
    for (;;) {
        if (start < end && (*start == '"' || *start == '\'')) {
            StGk13Field f = {start, 0, false, false, false};
            const char* stop = QuotedField(start, end, &f);
            ++quotes;
            add(f);
            if (stop >= end)
                break;
            start = p = stop + 1;
            continue;
        }
        if (end - p >= 8) {
            // Eight bytes at a time: every comma among them ends a field,
            // until a field opens with a quote.
            uint64_t word;
            memcpy(&word, p, sizeof word);
            bool toQuote = false;
            for (uint64_t bits = CommaBits(word); bits != 0 && !toQuote; bits &= bits - 1) {
                const char* comma = p + __builtin_ctzll(bits) / 8;
                add({start, static_cast<uint32_t>(comma - start), false, false, false});
                start = comma + 1;
                toQuote = start < end && (*start == '"' || *start == '\'');
            }
            p = toQuote ? start : p + 8;
            continue;
        }
        while (p < end && *p != ',')
            ++p;
        add({start, static_cast<uint32_t>(p - start), false, false, false});
        if (p >= end)
            break;
        start = ++p;
    }
    if (quoted)
        *quoted = quotes;
    return count;
}

int Gk13ParseNumber(const char* text, size_t n, int decimals, int64_t* tenThousandths)
{
    size_t i = 0;
    const bool negative = n > 0 && text[0] == '-';
    if (negative)
        ++i;
    const size_t first = i;
    int64_t whole = 0;
    bool over = false;
    for (; i < n && IsDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        if (whole > (kMaxWhole - digit) / 10)
            over = true;
        else
            whole = whole * 10 + digit;
    }
    if (i == first)
        return GK13_NUMBER_MALFORMED;
    int64_t fraction = 0;
    int places = 0;
    if (i < n && text[i] == '.') {
        const size_t point = ++i;
        for (; i < n && IsDigit(text[i]); ++i, ++places) {
            if (places < 4)
                fraction = fraction * 10 + (text[i] - '0');
        }
        if (i == point)
            return GK13_NUMBER_MALFORMED;
    }
    if (i != n)
        return GK13_NUMBER_MALFORMED;
    if (places > decimals)
        return GK13_NUMBER_DECIMALS;
    for (int k = places; k < 4; ++k)
        fraction *= 10;
    if (over || (whole == kMaxWhole && fraction > kMaxFractionAtMax))
        return GK13_NUMBER_RANGE;
    const int64_t magnitude = whole * 10000 + fraction;
    *tenThousandths = negative ? -magnitude : magnitude;
    return GK13_NUMBER_OK;
}

std::string Gk13FormatNumber(int64_t tenThousandths, int decimals)
{
    const bool negative = tenThousandths < 0;
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(tenThousandths) : static_cast<uint64_t>(tenThousandths);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 10000);
    if (decimals > 0) {
        char fraction[6];
        snprintf(fraction, sizeof fraction, ".%04u", static_cast<unsigned>(magnitude % 10000));
        text.append(fraction, static_cast<size_t>(1 + (decimals < 4 ? decimals : 4)));
    }
    return text;
}

std::string Gk13Shown(const char* text, size_t n, size_t room)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    std::string out;
    size_t i = 0;
    while (i < n) {
        if (i >= room) {
            out += "\xE2\x80\xA6";  // an ellipsis
            break;
        }
        const unsigned char b = p[i];
        size_t width = IsSjisLead(b) && i + 1 < n && IsSjisTrail(p[i + 1]) ? 2 : 1;
        std::string piece;
        char escaped[8];
        if (b == '\t') {
            out += "\\t";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b < 0x20 || b == 0x7F) {
            snprintf(escaped, sizeof escaped, "\\x%02X", b);
            out += escaped;
        } else if (b < 0x80) {
            out += static_cast<char>(b);
        } else if (SjisToUtf8(std::string(text + i, width), &piece)) {
            out += piece;
        } else {
            width = 1;
            snprintf(escaped, sizeof escaped, "\\x%02X", b);
            out += escaped;
        }
        i += width;
    }
    return out;
}
