// The quantity of a regular asset row (columns 13 and 14 and the quantity entry) and
// the decimal reading and texts behind it. Every expectation holds on both
// platforms alike: nothing here may depend on the C run-time's atof or printf.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "export/GkDecimal.h"
#include "tests/export/gk_test_support.h"

namespace {

// Infinity is both an expected reading (an exponent too large for a double) and an input to the
// quantity and text cases below.
const double kInf = std::numeric_limits<double>::infinity();

// Bit patterns, so that -0.0 and 0.0 differ.
uint64_t Bits(double v)
{
    uint64_t bits;
    // Copying the double's bytes into an integer makes the comparison exact to the bit, so -0.0
    // and 0.0 differ, which they do not under double equality.
    memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Pairs a text to be read with the double it must read as.
struct ReadCase {
    const char* text;
    double value;
};

// The compiler converts the literal itself (correctly rounded): the text and
// the double it must read as, from one source token.
#define LITERAL(x) \
    {              \
#x, x      \
    }

// Each case compares bit patterns, so a reading one unit in the last place off fails. Because
// LITERAL stringizes its argument, the text is exactly the source token: LITERAL(.5) becomes
// {".5", .5}.
TEST(DecimalRead, GivesTheCorrectlyRoundedDouble)
{
    const ReadCase cases[] = {
        LITERAL(1e3),
        LITERAL(1.5E-2),
        LITERAL(.5),
        LITERAL(5.),
        LITERAL(-.5),
        LITERAL(+7),
        LITERAL(1.2349),
        LITERAL(1.23495),
        LITERAL(1.005),
        LITERAL(99.995),
        LITERAL(0.1),
        LITERAL(999999999999999),
        LITERAL(922337203685477),
        LITERAL(9.9999999999e-9),
        LITERAL(1e22),
        LITERAL(1e-22),
        LITERAL(123456789e14),
        LITERAL(12345678.9e-30),
        // Exactly halfway between two doubles: the even one.
        LITERAL(1e23),
        LITERAL(8e23),
        LITERAL(3.2e24),
        // Large and small exponents, and decimal-to-binary cases known to be hard.
        LITERAL(1e300),
        LITERAL(-1e300),
        LITERAL(1e-300),
        LITERAL(-1e-300),
        LITERAL(1.797693134e308),
        LITERAL(17976931348e298),
        LITERAL(2.22507385e-308),
        LITERAL(2.4703283e-324),
        LITERAL(4.9406564e-324),
        LITERAL(7.4109846e-324),
        LITERAL(7.4109847e-324),
        LITERAL(-1e-323),
        LITERAL(9e-265),
        LITERAL(85e-037),
        LITERAL(623e+100),
        LITERAL(3571e+263),
        LITERAL(81661e+153),
        LITERAL(920657e-023),
        LITERAL(4603285e-024),
        LITERAL(87575437e-309),
        LITERAL(245540327e+122),
        LITERAL(6138508396e+131),
        LITERAL(5e+125),
        LITERAL(69e+267),
        LITERAL(999e-026),
        LITERAL(7861e-034),
        LITERAL(75569e-254),
        LITERAL(928609e-261),
        LITERAL(9210917e+080),
        LITERAL(84863171e+114),
        LITERAL(653777767e+273),
        LITERAL(5232604057e-298),
    };
    // The length comes from strlen, so the reader sees exactly the literal's characters; a failure
    // names the text.
    for (const ReadCase& c : cases)
        EXPECT_EQ(Bits(GkDecimalRead(c.text, strlen(c.text))), Bits(c.value)) << c.text;
}

// Reading stops at the first byte that does not continue a decimal number and keeps what came
// before. Hex, inf and nan forms read as 0.0. The six C whitespace bytes are skipped in front. An
// e without exponent digits is left out, so "1e" reads 1. Overflow gives a signed infinity and
// underflow a signed zero.
TEST(DecimalRead, TakesOnlyTheLeadingDecimalForm)
{
    // For example, "2e3e4" reads 2e3 and stops at the second e, giving 2000.0. "2.4703282e-324"
    // lies just below half the smallest subnormal and rounds to zero, while 2.4703283e-324 in the
    // test above rounds up.
    const ReadCase cases[] = {
        {"0x10", 0.0},
        {"0x", 0.0},
        {"inf1", 0.0},
        {"inf", 0.0},
        {"-infinity", 0.0},
        {"nan", 0.0},
        {"nan(1)", 0.0},
        {"", 0.0},
        {".", 0.0},
        {"-", 0.0},
        {"+-1", 0.0},
        {"e5", 0.0},
        {"-.e1", 0.0},
        {" \t\n\v\f\r5", 5.0},
        {"\t-3.5", -3.5},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1E-x", 1.0},
        {"1,5", 1.0},
        {"1 5", 1.0},
        {"12abc", 12.0},
        {"1.2.3", 1.2},
        {"2e3e4", 2000.0},
        {"-0", -0.0},
        {"-0e999", -0.0},
        {"0.0e-999", 0.0},
        {"1e999", kInf},
        {"-1e999", -kInf},
        {"1e99999999999", kInf},
        {"17976931349e298", kInf},
        {"1e-999", 0.0},
        {"-1e-999", -0.0},
        {"1e-99999999999", 0.0},
        {"2.4703282e-324", 0.0},
        {"1e-324", 0.0},
        // Only the first 15 bytes count.
        {"123456789012345678", 123456789012345.0},
    };
    // The loop is the same as in the rounding test, so signed zeros here are checked to the bit
    // too.
    for (const ReadCase& c : cases)
        EXPECT_EQ(Bits(GkDecimalRead(c.text, strlen(c.text))), Bits(c.value)) << c.text;
}

// The array has no terminating NUL, so any read past the given length would show in the result.
// With 4 bytes "125e" the e has no digits and is dropped, giving 125. With 5 bytes the exponent 3
// counts, giving 125000.
TEST(DecimalRead, ReadsNoFurtherThanTheLengthGiven)
{
    const char text[] = {'1', '2', '5', 'e', '3'};  // no NUL
    EXPECT_EQ(GkDecimalRead(text, 2), 12.0);
    EXPECT_EQ(GkDecimalRead(text, 4), 125.0);
    EXPECT_EQ(GkDecimalRead(text, 5), 125000.0);
}

// GkQuantityCy reports whether the value fits and writes it in ten-thousandths. It first rounds to
// four decimals, then to two. For example, 0.00499 becomes 0.0050 and then 0.01, so cy is 100.
// 0.00494 becomes 0.0049 and then 0.00, so cy is 0.
TEST(QuantityCy, RoundsTwiceAndFitsTheLargestTagCy)
{
    // kNone marks a case that must not fit; cy is preset to it but is read only when the call
    // reports a fit.
    const int64_t kNone = -1;  // does not fit
    const struct {
        double value;
        // 922337203685477.5 gives 9223372036854775000, under the int64 maximum.
        // 922337203685477.625 rounds to .62, which would be 9223372036854776200, over it, so it
        // does not fit.
        int64_t cy;
    } cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {1e-300, 0},
        {-1e-300, 0},
        {1.2349, 12300},
        {1.23495, 12400},
        {1.005, 10100},
        {99.995, 1000000},
        {-2.5, -25000},
        {0.00499, 100},  // 0.0050 at four decimals, then 0.01
        {0.00494, 0},
        {999999999.99999, 10000000000000},
        // Near 9.22e14 doubles lie 0.125 apart; 9223372036854775807 is the limit.
        {922337203685477.0, 9223372036854770000},
        {922337203685477.5, 9223372036854775000},
        {922337203685477.625, kNone},
        {922337203685478.0, kNone},
        {-922337203685477.5, -9223372036854775000},
        {-922337203685477.625, kNone},
        {1e300, kNone},
        {kInf, kNone},
        {-kInf, kNone},
        {std::numeric_limits<double>::quiet_NaN(), kNone},
    };
    for (const auto& c : cases) {
        int64_t cy = kNone;
        bool fits = GkQuantityCy(c.value, &cy);
        EXPECT_EQ(fits, c.cy != kNone) << c.value;
        if (fits) {
            // The value written is checked only on success, since a failing call makes no promise
            // about it.
            EXPECT_EQ(cy, c.cy) << c.value;
        }
    }
}

// GkFixed2Text rounds the double's exact binary value, not its shortest decimal text. 0.125 and
// 0.375 are exact ties and go to the even digit (0.12, 0.38). 1.005 is stored slightly below
// 1.005, so it gives 1.00. The sign of -0.0 and of tiny negatives is kept. Infinities and NaN come
// out as words.
TEST(QuantityTexts, TwoDecimalsOfTheExactValueTiesToEven)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.00"},
        {-0.0, "-0.00"},
        {0.125, "0.12"},
        {0.375, "0.38"},
        {2.5, "2.50"},
        {1.005, "1.00"},
        {0.005, "0.01"},
        {0.015, "0.01"},
        {123.456, "123.46"},
        {1000000.125, "1000000.12"},
        {1000000.375, "1000000.38"},
        {1234567.0, "1234567.00"},
        {-10000000.0, "-10000000.00"},
        {922337203685477.625, "922337203685477.62"},
        {18446744073709551616.0, "18446744073709551616.00"},
        {4.9406564584124654e-324, "0.00"},
        {-4.9406564584124654e-324, "-0.00"},
        {1e300, "10000000000000000525047602552044202487044685811081591549158541155118024579889081957863713750804"
                "47864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788"
                "09005936895323497079994508111903896764088007465274278014249457925878882005684283811566947219638"
                "6865459400540160.00"},
        {std::numeric_limits<double>::max(),
         "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863276687"
         "81715404589535143824642343213268894641827684675467035375169860499105765512820762454900903893289440"
         "75868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404"
         "026184124858368.00"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        // GK_FIXED2_TEXT_SIZE must hold the largest double's 309 integer digits, ".00" and the
        // terminator written after the returned length.
        char text[GK_FIXED2_TEXT_SIZE];
        size_t length = GkFixed2Text(c.value, text);
        EXPECT_EQ(std::string(text, length), c.text) << c.text;
        EXPECT_EQ(text[length], '\0');
    }
}

// GkHundredthsText formats integer hundredths exactly. The int64 minimum is included because its
// magnitude has no positive int64.
TEST(QuantityTexts, HundredthsShowAsTheirDoubleDoes)
{
    const struct {
        int64_t hundredths;
        const char* text;
    } cases[] = {
        {0, "0.00"},
        {5, "0.05"},
        {-5, "-0.05"},
        {-1205, "-12.05"},
        {100000000, "1000000.00"},
        {2147483647, "21474836.47"},
        {std::numeric_limits<int64_t>::min(), "-92233720368547758.08"},
    };
    for (const auto& c : cases) {
        char text[24];
        size_t length = GkHundredthsText(c.hundredths, text);
        EXPECT_EQ(std::string(text, length), c.text);
    }
    // n / 100.0 lies within far less than 0.005 of n / 100: both texts agree.
    for (int64_t n = -20000; n <= 20000; ++n) {
        // n times the largest scale stays near 2e13, far below 2^53, so the conversion to double
        // is exact. Dividing by 100 then errs by much less than half a hundredth, so both texts
        // must match character for character.
        for (int64_t scale : {int64_t{1}, int64_t{1000003}, int64_t{1000000007}}) {
            char exact[24];
            char rounded[GK_FIXED2_TEXT_SIZE];
            GkHundredthsText(n * scale, exact);
            GkFixed2Text(static_cast<double>(n * scale) / 100.0, rounded);
            ASSERT_STREQ(rounded, exact) << n * scale;
        }
    }
}

// The quantity entry as the log holds it.
std::string QuantityEntry(const std::string& shown)
{
    // The expected log entry starts with a newline and ends with CR LF, and the shown number sits
    // between the brackets.
    return "\n＜WARNING＞\n数量｢" + shown +
           "｣は、連携可能最大桁数をオーバーしています。\n減価償却データが、正しく連携されない可能性があります。\r\n";
}

// The separator entry of a field of asset 000001.
std::string Separator(const std::string& field)
{
    // This is the separator entry a field produces when its text holds a comma or a line break.
    return "\n＜WARNING＞\n資産コード｢000001｣の" + field +
           "に、カンマまたは改行が含まれています。\nカンマは全角の｢，｣に、改行は空白に置き換えて連携します。\r\n";
}

// A quantity text, the columns 13 and 14 it must produce, and the exact log it must leave.
struct RowCase {
    const char* text;
    const char* number;  // column 13
    const char* unit;    // column 14
    std::string log;
};

// What follows the number becomes the unit: "+7個" gives 7.00 and 個, and "5." keeps its point as
// the unit. Commas and spaces between digits are dropped. A positive quantity of 1000000 or more
// logs the entry while still filling column 13. A value outside the ten-thousandths range leaves
// column 13 empty and logs the entry. "-1e7" fits and logs nothing.
TEST(RowQuantity, ColumnsAndEntryForEachFormOfTheNumber)
{
    // An entry is cut to 152 bytes: 18 of them lead up to the number.
    const std::string kHead = "\n＜WARNING＞\n数量｢";
    const RowCase cases[] = {
        {"0x10", "0.00", "", ""},
        {"inf1", "0.00", "", ""},
        {"-inf1", "0.00", "", ""},
        {"nan", "0.00", "nan", ""},
        {"nan1", "0.00", "", ""},
        {"1ex5", "1.00", "", ""},  // no exponent digit after the e
        {"1e", "1.00", "e", ""},   // the e is the unit
        {"\t12", "12.00", "", ""},
        {" \t-3.5", "-3.50", "", ""},
        {"+7個", "7.00", "個", ""},
        {"1e3", "1000.00", "", ""},
        {"1.5E-2", "0.02", "", ""},
        {"1E+2", "100.00", "", ""},
        {".5", "0.50", "", ""},
        {"5.", "5.00", ".", ""},  // the point is the unit
        {"-.5", "-0.50", "", ""},
        {"1,234.5", "1234.50", "", ""},
        {"1 0 0 0", "1000.00", "", ""},
        {"1e 3", "1000.00", "", ""},
        {"1.2349", "1.23", "", ""},
        {"1.23495", "1.24", "", ""},
        {"1.005", "1.01", "", ""},
        {"99.995", "100.00", "", ""},
        {"999999.99", "999999.99", "", ""},
        {"1e6", "1000000.00", "", QuantityEntry("1000000.00")},
        {"1234567.8", "1234567.80", "", QuantityEntry("1234567.80")},
        {"-1e7", "-10000000.00", "", ""},
        {"9e14", "900000000000000.00", "", QuantityEntry("900000000000000.00")},
        {"9223372e8", "922337200000000.00", "", QuantityEntry("922337200000000.00")},
        {"9223373e8", "", "", QuantityEntry("922337300000000.00")},
        {"-922337e9", "-922337000000000.00", "", ""},
        {"-922338e9", "", "", QuantityEntry("-922338000000000.00")},
        {"1e300", "", "",
         kHead + "10000000000000000525047602552044202487044685811081591549158541155118024579889081957863713750804"
                 "478640437044438328838781769425232353604\r\n"},
        {"-1e300", "", "",
         kHead + "-1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080"
                 "447864043704443832883878176942523235360\r\n"},
        {"1e999", "", "", QuantityEntry("inf")},
        {"-1e999", "", "", QuantityEntry("-inf")},
        {"1e-300", "0.00", "", ""},
        {"-1e-300", "0.00", "", ""},
        {"1e-999", "0.00", "", ""},
    };
    for (const RowCase& c : cases) {
        // Each case builds a fresh asset, so no entry or column carries over from the case before.
        FixtureAsset a = NewAsset("000001", 6);
        SetText(a.asset.quantityText, c.text);
        ConvertedRow row = ConvertOne(a);
        EXPECT_EQ(row.Field(13), c.number) << c.text;
        EXPECT_EQ(row.Field(14), c.unit) << c.text;
        EXPECT_EQ(row.log, c.log) << c.text;
    }
}

// Entries follow column order (name 9, quantity 13, unit 14, memo 141), whatever check raised
// them. The trailing comma of "1e7," is not part of the number. It becomes the unit and is written
// as the full-width comma.
TEST(RowQuantity, EntriesFollowTheColumnsTheSeparatorWarningsIncluded)
{
    FixtureAsset a = NewAsset("000001", 6);
    SetText(a.asset.assetName, "机,椅子");  // column 9
    SetText(a.asset.quantityText, "1e7,");  // columns 13 and 14
    SetText(a.asset.memo, "a,b");           // column 141
    ConvertedRow row = ConvertOne(a);
    EXPECT_EQ(row.Field(13), "10000000.00");
    EXPECT_EQ(row.Field(14), std::string("，"));
    EXPECT_EQ(row.log, Separator("資産名称") + QuantityEntry("10000000.00") + Separator("単位") + Separator("メモ欄"));
}

// A lump-sum row's quantity comes from its sub-item's integer hundredths. 2147483647 shows as
// 21474836.47 through the exact formatter. Because it is over 1000000, the entry is logged.
TEST(RowQuantity, SubItemEntryShowsTheHundredthsExactly)
{
    FixtureAsset a = NewAsset("B1", 4);
    a.items.push_back(NewItem("", 0, 2147483647));
    ConvertedRow row = ConvertOne(a);
    EXPECT_EQ(row.Field(13), "21474836.47");
    EXPECT_EQ(row.log, QuantityEntry("21474836.47"));
}

}  // namespace
