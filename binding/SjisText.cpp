// Shift-JIS conversion: iconv ("CP932") natively, the code-page functions on
// Windows. Both directions are checked by a round trip, so that the two
// platforms refuse the same look-alike characters.
#include "binding/SjisText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "fsys/Utf16Text.h"
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace {

bool IsAscii(const std::string& text)
{
    for (unsigned char c : text) {
        if (c >= 0x80)
            return false;
    }
    return true;
}

#ifdef _WIN32

// Strict both ways: an invalid sequence or a replaced character fails.
bool Convert(bool toSjis, const std::string& in, std::string* out)
{
    std::wstring wide;
    if (!MultiByteToUtf16(toSjis ? CP_UTF8 : 932, in, &wide, true))
        return false;
    return Utf16ToMultiByte(toSjis ? 932 : CP_UTF8, wide, out, true);
}

#else

// One converter per direction and thread: opening iconv per text would
// dominate a walk over many assets.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (m_cd != (iconv_t)-1)
            iconv_close(m_cd);
    }
    bool Run(const std::string& in, std::string* out)
    {
        out->clear();
        if (m_cd == (iconv_t)-1)
            return false;
        // A conversion that ran to its end left the converter in its initial
        // state; only one that stopped part-way needs a reset.
        if (m_bDirty)
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        m_bDirty = true;
        out->resize(in.size() * 4 + 4);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = &(*out)[0];
        size_t dstLeft = out->size();
        if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1))
            return false;
        if (iconv(m_cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1))
            return false;
        m_bDirty = false;
        out->resize(out->size() - dstLeft);
        return true;
    }

private:
    iconv_t m_cd;
    bool m_bDirty = true;
};

bool Convert(bool toSjis, const std::string& in, std::string* out)
{
    thread_local Iconv toS("CP932", "UTF-8");
    thread_local Iconv toU("UTF-8", "CP932");
    return (toSjis ? toS : toU).Run(in, out);
}

#endif

// Both converters work character by character, so a text converts exactly
// when each of its characters does, and its Shift-JIS form is theirs strung
// together. CharwiseToSjis uses that to convert each character of the basic
// plane once per thread and remember the outcome: a walk over many assets
// repeats the same few hundred characters. It answers 1 (converted), 0
// (refused) or -1 when it leaves the text to the whole-text conversion: a
// sequence that is not a well-formed two- or three-byte character, or a
// character whose form is not one or two bytes.
// Per-thread state is held through plain pointers and freed by
// SjisFreeThreadCaches: objects with destructors per thread are not safe on
// every platform's thread exit.
thread_local std::vector<uint32_t>* t_pForms = nullptr;
thread_local std::string* t_pScratch = nullptr;

int CharwiseToSjis(const char* utf8, size_t size, std::string* out)
{
    // Per code point: 0 not yet known, kRefused, or kKnown | length << 16 | bytes.
    const uint32_t kKnown = 0x80000000u, kRefused = 0x40000000u;
    if (!t_pForms)
        t_pForms = new std::vector<uint32_t>(0x10000, 0);
    std::vector<uint32_t>& forms = *t_pForms;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    // Each character's Shift-JIS form is no longer than its UTF-8 form.
    out->resize(size);
    char* const begin = &(*out)[0];
    char* o = begin;
    for (size_t pos = 0; pos < size;) {
        unsigned c = p[pos];
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            ++pos;
            continue;
        }
        unsigned cp;
        size_t n;
        if (c >= 0xC2 && c <= 0xDF && pos + 1 < size && (p[pos + 1] & 0xC0) == 0x80) {
            cp = (c & 0x1F) << 6 | (p[pos + 1] & 0x3F);
            n = 2;
        } else if (c >= 0xE0 && c <= 0xEF && pos + 2 < size && (p[pos + 1] & 0xC0) == 0x80 &&
                   (p[pos + 2] & 0xC0) == 0x80) {
            cp = (c & 0x0F) << 12 | (p[pos + 1] & 0x3F) << 6 | (p[pos + 2] & 0x3F);
            n = 3;
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
                return -1;  // overlong or a surrogate
        } else {
            return -1;
        }
        uint32_t form = forms[cp];
        if (form == 0) {
            std::string one(utf8 + pos, n), sjis, back;
            if (!Convert(true, one, &sjis) || !Convert(false, sjis, &back) || back != one) {
                form = kRefused;
            } else if (sjis.size() == 1 || sjis.size() == 2) {
                form = kKnown | static_cast<uint32_t>(sjis.size()) << 16;
                for (unsigned char b : sjis)
                    form = (form & 0xFFFF0000u) | ((form << 8) & 0xFF00u) | b;
            } else {
                return -1;
            }
            forms[cp] = form;
        }
        if (form == kRefused)
            return 0;
        if (((form >> 16) & 3) == 2)
            *o++ = static_cast<char>((form >> 8) & 0xFF);
        *o++ = static_cast<char>(form & 0xFF);
        pos += n;
    }
    out->resize(static_cast<size_t>(o - begin));
    return 1;
}

}  // namespace

bool Utf8ToSjis(const std::string& utf8, std::string* out)
{
    if (IsAscii(utf8)) {
        *out = utf8;
        return true;
    }
    int charwise = CharwiseToSjis(utf8.data(), utf8.size(), out);
    if (charwise >= 0)
        return charwise == 1;
    std::string back;
    return Convert(true, utf8, out) && Convert(false, *out, &back) && back == utf8;
}

bool SjisToUtf8(const std::string& sjis, std::string* out)
{
    if (IsAscii(sjis)) {
        *out = sjis;
        return true;
    }
    std::string back;
    return Convert(false, sjis, out) && Convert(true, *out, &back) && back == sjis;
}

bool FillSjisField(char* field, size_t room, const char* utf8, size_t length)
{
    if (!t_pScratch)
        t_pScratch = new std::string();
    std::string& sjis = *t_pScratch;
    int charwise = CharwiseToSjis(utf8, length, &sjis);
    if (charwise < 0) {
        std::string whole(utf8, length), back;
        charwise = Convert(true, whole, &sjis) && Convert(false, sjis, &back) && back == whole ? 1 : 0;
    }
    if (charwise != 1 || sjis.size() + 1 > room)
        return false;
    std::memcpy(field, sjis.data(), sjis.size());
    field[sjis.size()] = '\0';
    return true;
}

bool FillSjisField(char* field, size_t room, const std::string& utf8)
{
    return FillSjisField(field, room, utf8.data(), utf8.size());
}

void SjisFreeThreadCaches()
{
    delete t_pForms;
    t_pForms = nullptr;
    delete t_pScratch;
    t_pScratch = nullptr;
}

long SjisLength(const std::string& utf8)
{
    std::string sjis;
    return Utf8ToSjis(utf8, &sjis) ? static_cast<long>(sjis.size()) : -1;
}

std::string SjisRefusal(const std::string& utf8)
{
    std::string sjis;
    if (Utf8ToSjis(utf8, &sjis))
        return std::string();
    // Only a text that was refused is taken apart, one character at a time.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t size = utf8.size();
    for (size_t pos = 0; pos < size;) {
        unsigned c = p[pos];
        size_t n = 0;  // bytes of the character that starts here
        if (c < 0x80)
            n = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            n = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 4;
        if (n == 0 || pos + n > size)
            return "text is not valid UTF-8";
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            if ((p[pos + k] & 0xC0) != 0x80)
                return "text is not valid UTF-8";
            cp = cp << 6 | (p[pos + k] & 0x3F);
        }
        static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return "text is not valid UTF-8";
        if (!Utf8ToSjis(utf8.substr(pos, n), &sjis)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "a character has no Shift-JIS form (U+%04X)", static_cast<unsigned>(cp));
            return buf;
        }
        pos += n;
    }
    return "text has no Shift-JIS form";
}
