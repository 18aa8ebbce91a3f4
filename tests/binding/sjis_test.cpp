// Shift-JIS conversion: exact forms only, on both platforms alike.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "binding/SjisText.h"
#include "fsys/Utf16Text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Each converted case must also convert back to exactly its UTF-8 input, so only one-to-one forms
// pass; refused cases leave sjis empty and unused.
TEST(SjisTextTest, ConvertsExactFormsAndRefusesLookAlikes)
{
    struct Case {
        const char* name;
        std::string utf8;
        bool converts;
        std::string sjis;
    } cases[] = {
        {"ASCII", "A-1 \\~", true, "A-1 \\~"},
        {"trail byte 0x5C", u8"表ソ能", true, "\x95\x5C\x83\x5C\x94\x5C"},
        {"full-width tilde", u8"\uFF5E", true, "\x81\x60"},
        {"half-width katakana", u8"\uFF71", true, "\xB1"},
        {"circled digit of row 13", u8"\u2460", true, "\x87\x40"},
        {"wave dash (a look-alike only)", u8"\u301C", false, ""},
        {"minus sign (a look-alike only)", u8"\u2212", false, ""},
        {"yen sign (a look-alike of the backslash byte)", u8"\u00A5", false, ""},
        {"no Shift-JIS form", u8"\U0001F600", false, ""},
        {"broken UTF-8", "\xE8\xA1", false, ""},
        {"overlong form of a slash", "\xE0\x80\xAF", false, ""},
        {"surrogate half", "\xED\xA0\x80", false, ""},
        // Characters met before give the same answers again, also amid ASCII.
        {"known characters amid ASCII", u8"A表-ソ1\uFF71", true,
         "A\x95\x5C-\x83\x5C"
         "1\xB1"},
        {"a refused character after known ones", u8"表ソ\u301C", false, ""},
        {"the refused character again", u8"X\u301C", false, ""},
    };
    // The cases run in array order in one process; the last three repeat characters met earlier
    // and must give the same answers, whether they come first, amid ASCII or after accepted
    // characters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        // After a refusal nothing is asserted about out.
        EXPECT_EQ(Utf8ToSjis(c.utf8, &out), c.converts);
        if (c.converts) {
            EXPECT_EQ(out, c.sjis);
            std::string back;
            EXPECT_TRUE(SjisToUtf8(out, &back));
            EXPECT_EQ(back, c.utf8);
        }
    }
}

TEST(SjisTextTest, FieldsTakeTheTextAndItsNulOrNothing)
{
    char field[6];
    // The '#' fill shows exactly which bytes each call wrote.
    std::memset(field, '#', sizeof field);
    EXPECT_TRUE(FillSjisField(field, 6, u8"表示X"));  // 5 bytes and the NUL
    // Both strings are built with length 6 so that the trailing NUL takes part in the comparison.
    EXPECT_EQ(std::string(field, 6), std::string("\x95\x5C\x8E\xA6X\0", 6));

    std::memset(field, '#', sizeof field);
    // Six bytes of text plus the NUL need 7 bytes, one more than the field holds.
    EXPECT_FALSE(FillSjisField(field, 6, u8"表示XY"));  // one byte too many
    EXPECT_FALSE(FillSjisField(field, 6, u8"\u301C"));
    // Checked after both refusals: neither the text that is too long nor the text that cannot
    // convert wrote a byte.
    EXPECT_EQ(std::string(field, 6), std::string(6, '#')) << "a refused text leaves the field alone";

    // The length counts bytes without the NUL: 5 for the text that filled 5 of the 6 field bytes;
    // -1 marks a text with no Shift-JIS form.
    EXPECT_EQ(SjisLength(u8"表示X"), 5);
    EXPECT_EQ(SjisLength(u8"\u301C"), -1);
}

#ifdef _WIN32
// The one UTF-16 conversion: strict for the Shift-JIS conversion, lenient for
// paths, arguments and the environment, where an invalid sequence becomes
// U+FFFD and the rest still converts.
TEST(Utf16TextTest, StrictRefusesWhatLenientReplaces)
{
    // codePage is passed straight to MultiByteToUtf16; lenient is the expected wide result of the
    // lenient call, and also of the strict call when strictConverts holds.
    struct Case {
        const char* name;
        unsigned codePage;
        std::string text;
        bool strictConverts;
        std::wstring lenient;
    } cases[] = {
        {"UTF-8", CP_UTF8, u8"a表", true, L"a\u8868"},
        {"empty", CP_UTF8, "", true, L""},
        {"broken UTF-8", CP_UTF8,
         "a\xFF"
         "b",
         false, L"a\uFFFDb"},
        {"Shift-JIS, trail byte 0x5C", 932, "\x95\x5C", true, L"\u8868"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring wide;
        // The fourth argument true selects the strict conversion, which must refuse the broken
        // UTF-8 case.
        EXPECT_EQ(c.strictConverts, MultiByteToUtf16(c.codePage, c.text, &wide, true));
        // A strict success must give the same text as the lenient call, so the two differ only on
        // invalid input.
        if (c.strictConverts) {
            EXPECT_EQ(c.lenient, wide);
        }
        // The lenient call succeeds on every case; for "a\xFF" "b" the bad byte becomes U+FFFD
        // while a and b still convert.
        EXPECT_TRUE(MultiByteToUtf16(c.codePage, c.text, &wide, false));
        EXPECT_EQ(c.lenient, wide);
        // Utf8ToUtf16 is checked only for UTF-8 cases and must agree with the lenient form.
        if (c.codePage == CP_UTF8) {
            EXPECT_EQ(c.lenient, Utf8ToUtf16(c.text));
        }
    }

    // Back from UTF-16: to Shift-JIS a look-alike is refused, not put in.
    std::string out;
    EXPECT_TRUE(Utf16ToMultiByte(932, L"\u8868", &out, true));
    EXPECT_EQ("\x95\x5C", out);
    // Strict conversion to code page 932 refuses U+301C rather than putting a look-alike in.
    EXPECT_FALSE(Utf16ToMultiByte(932, L"\u301C", &out, true));
    EXPECT_EQ(u8"a表", Utf16ToUtf8(L"a\u8868"));
    // An empty UTF-16 string gives an empty UTF-8 string.
    EXPECT_EQ("", Utf16ToUtf8(L""));
}
#endif

}  // namespace
