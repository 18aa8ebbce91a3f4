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

// The character of a valid UTF-8 sequence of `length` bytes.
uint32_t CharacterOf(const unsigned char* p, size_t length)
{
    uint32_t c = length == 1 ? p[0] : p[0] & (0x7F >> length);
    for (size_t k = 1; k < length; ++k)
        c = c << 6 | (p[k] & 0x3F);
    return c;
}

// Windows-1252 where it differs from Latin-1: the characters of bytes 0x80 to
// 0x9F. Its five unused bytes, like every byte in Latin-1, read as the
// character of the same number.
const struct {
    uint16_t character;
    unsigned char byte;
} kWindows1252[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87},
    {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91},
    {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98},
    {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
};

// The byte a spreadsheet reading Windows-1252 or Latin-1 took the character
// for; -1 for none.
int Latin1Byte(uint32_t c)
{
    if (c <= 0xFF)
        return static_cast<int>(c);
    for (const auto& w : kWindows1252) {
        if (w.character == c)
            return w.byte;
    }
    return -1;
}

const uint32_t kReplacement = 0xFFFD;  // what a reader puts for a byte it has no character for

// The bytes behind a line of valid UTF-8 read as Latin-1; false when a
// character stands for no byte or the bytes are no Shift-JIS. *shaped: each
// character stands for a byte, or for one the reader could not read.
bool UndoLatin1(const char* text, size_t n, std::string* sjis, bool* shaped)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    sjis->clear();
    bool exact = true;
    *shaped = true;
    for (size_t i = 0; i < n;) {
        const size_t length = Utf8SequenceAt(p + i, n - i);
        const uint32_t c = length == 0 ? p[i] : CharacterOf(p + i, length);
        const int byte = Latin1Byte(c);
        exact = exact && byte >= 0;
        *shaped = *shaped && (byte >= 0 || c == kReplacement);
        if (!*shaped)
            return false;
        *sjis += static_cast<char>(byte);
        i += length == 0 ? 1 : length;
    }
    return exact && Gk13SjisInvalidAt(sjis->data(), sjis->size()) == sjis->size();
}

// The first character of valid UTF-8 that has no Shift-JIS form (0: none).
uint32_t FirstWithoutSjisForm(const char* text, size_t n)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    std::string one;
    for (size_t i = 0; i < n;) {
        const size_t length = p[i] < 0x80 ? 1 : Utf8SequenceAt(p + i, n - i);
        if (length == 0)
            return 0;
        if (length > 1 && !Utf8ToSjis(std::string(text + i, length), &one))
            return CharacterOf(p + i, length);
        i += length;
    }
    return 0;
}

}  // namespace

void ClGk13Coding::Decode(const char* text, size_t n, StGk13Decoded* out)
{
    *out = StGk13Decoded();
    if (!Gk13HasHighByte(text, n))
        return;
    if (!Gk13LooksLikeUtf8(text, n)) {
        out->at = Gk13SjisInvalidAt(text, n);
        out->coding = out->at < n ? GK13_CODING_NOT_SJIS : GK13_CODING_SJIS;
        return;
    }
    if (m_nFile != GK13_CODING_UTF8) {
        bool shaped = false;
        const bool exact = UndoLatin1(text, n, &out->sjis, &shaped);
        if (m_nFile < 0)
            m_nFile = shaped ? GK13_CODING_LATIN1 : GK13_CODING_UTF8;
        if (m_nFile == GK13_CODING_LATIN1) {
            out->coding = exact ? GK13_CODING_LATIN1 : GK13_CODING_LATIN1_INEXACT;
            return;
        }
    }
    if (Utf8ToSjis(std::string(text, n), &out->sjis)) {
        out->coding = GK13_CODING_UTF8;
        return;
    }
    out->sjis.clear();
    out->coding = GK13_CODING_NO_SJIS_FORM;
    out->character = FirstWithoutSjisForm(text, n);
}

std::string Gk13CharacterCode(uint32_t character)
{
    char code[16];
    snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    return code;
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

std::string Gk13Quoted(const StGk13Field& f)
{
    return "\"" + Gk13Shown(f.text, f.length) + "\"";
}

bool Gk13SameText(const StGk13Field& a, const StGk13Field& b)
{
    return a.length == b.length && memcmp(a.text, b.text, a.length) == 0;
}
