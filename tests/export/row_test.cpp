// Column rules of the row conversion, one asset at a time: amounts and their
// limits, rates, quantities with their two-stage rounding, the depreciable
// limit, when the year's depreciation is entered, what a small-amount asset
// leaves empty, the kind by type code in both files, codes, memo split, the
// lump-sum path.
#include <gtest/gtest.h>

#include "tests/export/gk_test_support.h"

namespace {

// Twelve asterisks: the text expected in an amount column whose value does not fit, and the text
// the period-depreciation cases expect when the summed amount is too long.
const char kStars[] = "************";

// An asset whose amounts leave every column of its method filled.
FixtureAsset Asset(int method)
{
    // The code "000001" already fills the six characters of column 0; the fixed acquisition date
    // gives every test a known starting date, which the date-dependent tests then overwrite.
    FixtureAsset a = NewAsset("000001", method);
    a.asset.acquisitionDate = 20200401;
    return a;
}

// tenThousandths is the raw amount in ten-thousandths of a yen, text the expected column 21, and
// logged whether the row's log holds an amount warning.
struct AmountCase {
    int64_t tenThousandths;
    const char* text;
    bool logged;
};

TEST(RowAmounts, BoundariesOfTheAmountText)
{
    // The fraction is dropped toward zero (0.5 yen shows 0, -1.5 yen shows -1, -0.5 yen shows 0
    // with no sign), yet 99,999,999,999.5 yen is starred although its whole yen would fit. A
    // negative amount keeps one digit fewer for its sign: -9,999,999,999 fits, -10,000,000,000 is
    // starred. A zero amount leaves the column empty.
    const AmountCase cases[] = {
        {0, "", false},
        {5000, "0", false},     // 0.5 yen
        {-15000, "-1", false},  // -1.5 yen
        {-5000, "0", false},    // below one yen: no sign
        {999999999990000LL, "99999999999", false},
        {999999999995000LL, kStars, true},  // 99,999,999,999.5 yen
        {1000000000000000LL, kStars, true},
        {-99999999990000LL, "-9999999999", false},
        {-100000000000000LL, kStars, true},
    };
    for (const AmountCase& c : cases) {
        // Column 21 takes the acquisition cost under every method, so method 6 is enough to reach
        // it.
        FixtureAsset a = Asset(6);
        a.asset.acquisitionCost.int64 = c.tenThousandths;
        ConvertedRow row = ConvertOne(a);
        EXPECT_EQ(row.Field(21), c.text) << c.tenThousandths;
        EXPECT_EQ(row.log.find(std::string("金額｢")) != std::string::npos, c.logged) << c.tenThousandths;
    }
}

// Rates are kept in thousandths (125 shows as 0.125), and percentages are written with two
// decimals. Column 78 is 100 minus the selling-and-administration share, so 130 gives 100 - 130 =
// -30.00.
TEST(RowAmounts, RateAndPercentColumns)
{
    FixtureAsset a = Asset(1);
    a.asset.deprRate = 125;
    a.asset.businessUseRatio = 80;
    a.asset.sellingAdminRatio = 130;  // above 100: manufacturing share turns negative
    ConvertedRow row = ConvertOne(a);
    EXPECT_EQ(row.Field(18), "0.125");
    EXPECT_EQ(row.Field(61), "80.00");
    EXPECT_EQ(row.Field(75), "130.00");
    EXPECT_EQ(row.Field(78), "-30.00");

    // Under methods 3 and 7 the rate column stays empty. A useful life of 5 shows as 60 in column
    // 20 only under method 3.
    for (int method : {3, 7}) {
        FixtureAsset b = Asset(method);
        b.asset.deprRate = 125;
        b.asset.usefulLife = 5;
        ConvertedRow r = ConvertOne(b);
        EXPECT_EQ(r.Field(18), "") << method;
        EXPECT_EQ(r.Field(20), method == 3 ? "60" : "") << method;
    }
}

// number and unit are the expected columns 13 and 14, and logged whether a quantity warning is
// written.
struct QuantityCase {
    const char* text;
    const char* number;
    const char* unit;
    bool logged;
};

TEST(RowQuantity, SplitsNumberAndUnitAndRoundsTwice)
{
    // The text is rounded to four decimals and then to two. "1.23495" becomes 1.2350 and then
    // 1.24, while "1.2349" stays 1.2349 and then becomes 1.23. Commas and spaces inside the number
    // are skipped, and text with no number gives 0.00 and is kept whole as the unit. One million
    // is still written but logged.
    const QuantityCase cases[] = {
        {"", "0.00", "", false},
        {"1.2349", "1.23", "", false},
        {"1.23495", "1.24", "", false},
        {"1.005", "1.01", "", false},
        {"99.995", "100.00", "", false},
        {"1,234個", "1234.00", "個", false},
        {"12個個個", "12.00", "個個", false},  // the unit keeps 4 bytes; the number reads up to the rest
        {"1 5本", "15.00", "本", false},
        {"-2.5", "-2.50", "", false},
        {"abc", "0.00", "abc", false},
        {"999999.9", "999999.90", "", false},
        {"1000000", "1000000.00", "", true},
    };
    for (const QuantityCase& c : cases) {
        FixtureAsset a = Asset(6);
        SetText(a.asset.quantityText, c.text);
        ConvertedRow row = ConvertOne(a);
        EXPECT_EQ(row.Field(13), c.number) << c.text;
        EXPECT_EQ(row.Field(14), c.unit) << c.text;
        EXPECT_EQ(row.log.find(std::string("数量｢")) != std::string::npos, c.logged) << c.text;
    }
}

TEST(RowQuantity, NumberBeyondWhatTheColumnHoldsIsLoggedAndLeftEmpty)
{
    // Unlike "1000000", which is written and logged, a value this large leaves column 13 empty and
    // is only logged.
    FixtureAsset a = Asset(6);
    SetText(a.asset.quantityText, "1e300");
    ConvertedRow row = ConvertOne(a);
    EXPECT_EQ(row.Field(13), "");
    EXPECT_NE(row.log.find(std::string("数量｢")), std::string::npos);
}

// force is the raw forced-entry amount, and entered tells whether columns 57 and 58 are filled.
struct EnteredCase {
    int method;
    int32_t acquisition;
    int32_t dbRate;
    int64_t force;
    bool entered;
};

// Entered when the ledger forced it (not for a small-amount asset), or when
// the method does not match the acquisition date or the rate's date.
TEST(RowRules, YearsDepreciationIsEnteredWhenForcedOrTheMethodDoesNotFitItsDates)
{
    // Methods 1 and 2 fit acquisitions before 20070401, and method 6 fits acquisitions from that
    // date. Method 5 fits rate dates up to 20130331, and method 8 fits dates from 20130401. A
    // forced entry fills the columns under method 3 but not under method 7.
    const EnteredCase cases[] = {
        {5, 20070401, 20130331, 0, false}, {5, 20070401, 20130401, 0, true}, {1, 20070331, 0, 0, false},
        {1, 20070401, 0, 0, true},         {2, 20070401, 0, 0, true},        {6, 20070331, 0, 0, true},
        {6, 20070401, 0, 0, false},        {8, 20070401, 20130331, 0, true}, {8, 20070401, 20130401, 0, false},
        {3, 20200401, 0, 1, true},         {7, 20000101, 0, 1, false},
    };
    for (const EnteredCase& c : cases) {
        FixtureAsset a = Asset(c.method);
        a.asset.acquisitionDate = c.acquisition;
        a.asset.dbRateDate = c.dbRate;
        a.year.forceEntryAmount.int64 = c.force;
        // The entered amount is the sum of three parts, 1000 + 200 + 30.9999 = 1230.9999 yen,
        // which shows as 1230 with the fraction dropped.
        a.year.computedDepr = Yen(1000);
        a.year.specialDepr = Yen(200);
        a.year.additionalDepr = Yen(30, 9999);
        ConvertedRow row = ConvertOne(a);
        EXPECT_EQ(row.Field(57), c.entered ? "*" : "") << c.method << " " << c.acquisition;
        EXPECT_EQ(row.Field(58), c.entered ? "1230" : "") << c.method << " " << c.acquisition;
    }
}

// Counts occurrences by searching again from the next byte, so overlapping matches are counted
// too. It returns 0 for a part that never occurs.
size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(RowRules, PeriodDepreciationThatDoesNotFitItsColumnIsStarredAndLogged)
{
    // Each part in ten-thousandths: 99,999,999,999 yen at most, and -9,999,999,999 yen at least.
    const int64_t kMax = 99999999999LL * 10000;  // largest amount each part may show
    const int64_t kMin = -9999999999LL * 10000;
    // Three maxima sum to 299999999997, which is 12 characters, and three minima to -29999999997,
    // also 12. A computed amount of 10^12 yen alone needs 13 digits. In the last case the parts
    // sum to 10^18 ten-thousandths, which is 10^14 yen.
    struct {
        int64_t computed, special, additional;
        const char* text;
        size_t entries;  // amount entries of the row (columns 44, 48, 54 and 58)
    } cases[] = {
        {0, 0, 0, "0", 0},
        {kMax, kMax, kMax, "299999999997", 0},  // 12 characters fit
        {kMin, kMin, kMin, "-29999999997", 0},
        {1000000000000LL * 10000, 0, 0, kStars, 2},                  // 13 digits would be cut
        {900000000000000000LL, 100000000000000000LL, 0, kStars, 3},  // reaches 10^14 yen
    };
    for (const auto& c : cases) {
        FixtureAsset a = Asset(1);
        a.asset.acquisitionDate = 20070401;  // an old method after 2007: the year's depreciation is entered
        a.year.computedDepr.int64 = c.computed;
        a.year.specialDepr.int64 = c.special;
        a.year.additionalDepr.int64 = c.additional;
        ConvertedRow row = ConvertOne(a);
        EXPECT_EQ(row.Field(58), c.text) << c.computed;
        EXPECT_EQ(Count(row.log, "金額｢"), c.entries) << c.computed;
    }
    // The overflowing sum is logged in whole yen: (9×10^17 + 10^17) / 10^4 = 100000000000000.
    FixtureAsset a = Asset(1);
    a.asset.acquisitionDate = 20070401;
    a.year.computedDepr.int64 = 900000000000000000LL;
    a.year.specialDepr.int64 = 100000000000000000LL;
    EXPECT_NE(ConvertOne(a).log.find("金額｢100000000000000｣"), std::string::npos);
}

// Columns 30 to 32: the depreciable limit as a rate or as an amount; a type
// depreciated down to its residual value takes that value as the amount.
TEST(RowRules, DepreciableLimitIsARateOrAnAmount)
{
    // isAmount chooses between the two readings of deprLimit. limitYen and residualYen are whole
    // yen.
    struct {
        const char* what;
        int method;
        int32_t type;
        unsigned char isAmount;
        int64_t limitYen, residualYen;
        const char* rate;     // column 30
        const char* entered;  // column 31
        const char* amount;   // column 32
    } cases[] = {
        {"by type, residual 0", 1, 10, 0, 0, 0, "", "*", ""},
        {"by type, over an amount", 1, 10, 1, 5000, 300, "", "*", "300"},
        {"by amount", 2, 0, 1, 5000, 0, "", "*", "5000"},
        {"by rate", 2, 0, 0, 95, 0, "95", "", ""},
        {"new method", 6, 10, 1, 5000, 0, "", "", ""},
    };
    // When the limit is set by type 10 as an amount, column 32 takes the residual value (300) and
    // not the limit (5000). With a residual of 0, only the mark in column 31 is written. Method 6
    // writes none of the three columns.
    for (const auto& c : cases) {
        FixtureAsset a = Asset(c.method);
        a.asset.assetTypeCode = c.type;
        a.asset.deprLimitIsAmount = c.isAmount;
        a.asset.deprLimit = Yen(c.limitYen);
        a.asset.residualValue = Yen(c.residualYen);
        ConvertedRow r = ConvertOne(a);
        EXPECT_EQ(r.Field(30), c.rate) << c.what;
        EXPECT_EQ(r.Field(31), c.entered) << c.what;
        EXPECT_EQ(r.Field(32), c.amount) << c.what;
    }
}

// A small-amount asset is written off when it is acquired: whatever its record
// holds, these columns stay empty and their amounts are not checked. The same
// asset under another method fills them all.
TEST(RowRules, SmallAmountAssetLeavesItsDepreciationColumnsEmpty)
{
    // Depreciation columns that method 7 leaves empty and method 6 fills.
    const int kColumns[] = {5, 18, 23, 36, 42, 43, 44, 60, 64, 65, 66, 74};
    // 10^11 yen has twelve digits, one more than an amount column holds.
    const int64_t kBeyond = 100000000000LL;  // yen: too large for an amount column
    for (int method : {6, 7}) {
        FixtureAsset a = Asset(method);
        SetText(a.asset.capexText, "資本的支出");
        a.asset.deprRate = 125;
        a.asset.reductionAmount = Yen(kBeyond);
        a.asset.openingBookValue = Yen(kBeyond);
        a.asset.deprBaseAmount = Yen(kBeyond);
        a.asset.accumulatedDepr = Yen(kBeyond);
        a.asset.disposalKind = 4;
        a.asset.disposalDate = 20240930;
        a.asset.disposalPrice = Yen(kBeyond);
        a.year.computedDepr = Yen(kBeyond);
        a.asset.acquisitionCost = Yen(1000);
        a.asset.closingBookValue = Yen(10);
        ConvertedRow row = ConvertOne(a);
        for (int column : kColumns)
            EXPECT_EQ(row.Field(column).empty(), method == 7) << method << ": column " << column;
        // Under method 6 the six amounts set to kBeyond each log once; under method 7 they are not
        // checked at all.
        EXPECT_EQ(Count(row.log, "金額｢"), method == 7 ? 0u : 6u) << method;
        // The columns of any method stay filled.
        EXPECT_EQ(row.Field(21), "1000") << method;
        EXPECT_EQ(row.Field(63), "20240930") << method;
        EXPECT_EQ(row.Field(72), "10") << method;
        EXPECT_EQ(row.Field(107), "売却") << method;
    }
}

TEST(RowRules, MethodTextsTransitionAndMonths)
{
    // Indexed by method. Method 4 is the lump-sum path and is skipped, hence the nullptr.
    const char* texts[] = {"", "旧定率法", "旧定額法", "均等法", nullptr, "定率法", "定額法", "少額資産", "定率法", ""};
    for (int method = 0; method <= 9; ++method) {
        if (method == 4)
            continue;
        EXPECT_EQ(ConvertOne(Asset(method)).Field(4), texts[method]) << method;
    }
    // Type code 11 replaces the method text whatever the method is.
    FixtureAsset land = Asset(6);
    land.asset.assetTypeCode = 11;
    EXPECT_EQ(ConvertOne(land).Field(4), "非償却資産");

    // Column 19 is filled only for rate dates from 20120401 through 20130331. The days just
    // outside that range leave it empty.
    for (int32_t date : {20120331, 20120401, 20130331, 20130401}) {
        FixtureAsset a = Asset(5);
        a.asset.dbRateDate = date;
        bool inside = date == 20120401 || date == 20130331;
        EXPECT_EQ(ConvertOne(a).Field(19), inside ? "250%定率法" : "") << date;
    }

    // Three periods of a four-period year come out as 3 × (12 / 4) = 9 months in column 34.
    FixtureAsset months = Asset(6);
    months.asset.deprMonthsEntered = 1;
    months.asset.periodsPerYear = 4;
    months.asset.deprPeriodCount = 3;
    ConvertedRow r = ConvertOne(months);
    EXPECT_EQ(r.Field(33), "*");
    EXPECT_EQ(r.Field(34), "9");
    months.asset.periodsPerYear = 0;  // nothing to divide by: the column stays empty
    r = ConvertOne(months);
    EXPECT_EQ(r.Field(33), "*");
    EXPECT_EQ(r.Field(34), "");
}

// Column 2 shows the code as two characters, filled with a leading 0. Longer texts are cut to
// their first two characters, and a warning is logged only from 100 up or from -100 down. Column
// 84 names a kind only for codes 1 to 11.
TEST(RowRules, TypeCodeAndDeclarationKind)
{
    struct {
        int32_t code;
        const char* column2;
        const char* kind;
        bool logged;
    } cases[] = {
        {7, "07", "申告なし", false},
        {2, "02", "構築物", false},
        {3, "03", "機械及び装置", false},
        {5, "05", "工具器具及び備品", false},
        {0, "00", "", false},
        {12, "12", "", false},
        {-5, "-5", "", false},
        {99, "99", "", false},
        {100, "10", "", true},
        {123, "12", "", true},
        {-99, "-9", "", false},
        {-100, "-1", "", true},
    };
    for (const auto& c : cases) {
        FixtureAsset a = Asset(6);
        a.asset.assetTypeCode = c.code;
        ConvertedRow row = ConvertOne(a);
        EXPECT_EQ(row.Field(2), c.column2) << c.code;
        EXPECT_EQ(row.Field(84), c.kind) << c.code;
        EXPECT_EQ(row.log.find(std::string("資産種類コード｢")) != std::string::npos, c.logged) << c.code;
    }
}

// The tail after the last separator is always added, so a text that ends in the separator gives an
// empty last part.
std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Every type code gives the same kind for the depreciable-asset return in a
// data row (column 84) and in the asset-type row of that code (column 8).
TEST(RowRules, BothFilesGiveEachTypeCodeTheSameKind)
{
    // Codes 2, 3 and 5 name their own kind, and the rest of 1 to 11 give 申告なし. Codes 0 and below,
    // and 12 and above, leave the kind empty.
    const struct {
        int32_t code;
        const char* kind;
    } kinds[] = {
        {-1, ""},
        {0, ""},
        {1, "申告なし"},
        {2, "構築物"},
        {3, "機械及び装置"},
        {4, "申告なし"},
        {5, "工具器具及び備品"},
        {6, "申告なし"},
        {7, "申告なし"},
        {8, "申告なし"},
        {9, "申告なし"},
        {10, "申告なし"},
        {11, "申告なし"},
        {12, ""},
        {100, ""},
    };
    const size_t n = sizeof kinds / sizeof kinds[0];
    ScratchDir dir;
    FixtureRule rule;
    for (size_t i = 0; i < n; ++i) {
        FixtureAsset a = NewAsset(std::to_string(i + 1), 6);
        a.asset.assetTypeCode = kinds[i].code;
        rule.assets.push_back(a);
        rule.types.push_back(NewType(kinds[i].code, "種類", 1, 0));
    }
    {
        ClGkWriter writer;
        RunSteps(writer, rule, NewDataInfo("社", 0), dir.File("assets.csv"));
    }
    // Behind the header lines (6 and the column names; 17) one row per code,
    // each file ending in CR LF.
    std::vector<std::string> data = Split(ReadBytes(dir.File("assets.csv")), "\r\n");
    std::vector<std::string> ssc = Split(ReadBytes(dir.File("syurui.SSC")), "\r\n");
    // Seven header lines, one row per code, and the empty part after the final CR LF.
    ASSERT_EQ(data.size(), 7 + n + 1);
    ASSERT_EQ(ssc.size(), 17 + n + 1);
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(Split(data[7 + i], ",").at(84), kinds[i].kind) << kinds[i].code;
        EXPECT_EQ(Split(ssc[17 + i], ",").at(8), kinds[i].kind) << kinds[i].code;
    }
}

// Disposal kind 4 is a sale and 5 a retirement; 0 leaves every disposal column empty.
TEST(RowRules, DisposalColumns)
{
    struct {
        const char* what;
        int method;
        int16_t kind;
        const char* date;         // column 63
        const char* computation;  // column 64
        const char* disposal;     // column 65
        const char* price;        // column 66
        const char* reason;       // column 107
    } cases[] = {
        {"sold", 6, 4, "20240930", "除却日まで償却", "売却", "100", "売却"},
        {"sold, small amount", 7, 4, "20240930", "", "", "", "売却"},
        {"retired", 6, 5, "20240930", "除却日まで償却", "除却", "", ""},
        {"kept", 6, 0, "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        FixtureAsset a = Asset(c.method);
        a.asset.disposalKind = c.kind;
        a.asset.disposalDate = 20240930;
        a.asset.disposalPrice = Yen(100);
        ConvertedRow r = ConvertOne(a);
        EXPECT_EQ(r.Field(63), c.date) << c.what;
        EXPECT_EQ(r.Field(64), c.computation) << c.what;
        EXPECT_EQ(r.Field(65), c.disposal) << c.what;
        EXPECT_EQ(r.Field(66), c.price) << c.what;
        EXPECT_EQ(r.Field(107), c.reason) << c.what;
    }
}

TEST(RowTexts, AssetCodeIsCutAndFilledToSixCharacters)
{
    // Short codes are filled with leading zeros. Long codes keep their last six bytes and log the
    // whole code.
    EXPECT_EQ(ConvertOne(NewAsset("12", 6)).Field(0), "000012");
    ConvertedRow r = ConvertOne(NewAsset("ABCDEFGH", 6));
    EXPECT_EQ(r.Field(0), "CDEFGH");
    EXPECT_NE(r.log.find(std::string("資産コード｢ABCDEFGH｣は、連携可能最大桁数")), std::string::npos);
    // The sixth byte from the end is the second byte of a double-byte
    // character: five bytes are kept and one 0 is put in front.
    r = ConvertOne(NewAsset("X表ABCDE", 6));
    EXPECT_EQ(r.Field(0), "0ABCDE");
}

TEST(RowTexts, TextsThatFillTheirWholeRoomAreReadInFull)
{
    // Every text fills its whole room without a terminating NUL inside the record, and the cost
    // sits at its very end. The test shows that each one is still read in full.
    FixtureAsset a = NewAsset("ABCDEFGHIJKLMNO", 5);  // 15 bytes and the NUL
    SetText(a.asset.quantityText, "12345678");        // 8 bytes and the NUL
    a.asset.revisedAcquisitionCost = Yen(123456);     // the record's last 8 bytes
    ConvertedRow row = ConvertOne(a);
    // The fifteen-byte code keeps its last six bytes and is logged in full.
    EXPECT_EQ(row.Field(0), "JKLMNO");
    EXPECT_NE(row.log.find("資産コード｢ABCDEFGHIJKLMNO｣"), std::string::npos);
    EXPECT_EQ(row.Field(13), "12345678.00");
    EXPECT_EQ(row.Field(41), "123456");
}

TEST(RowTexts, MemoIsSplitIntoTwoLinesOfTwentyBytes)
{
    // upper and lower are columns 141 and 142, twenty bytes each. logged is set when bytes beyond
    // the two lines are dropped.
    struct {
        const char* memo;
        const char* upper;
        const char* lower;
        // The 41-byte memo loses its last byte, E, and is logged. In the third case the upper line
        // stops at 19 bytes so the double-byte character is not split, and the lower line takes
        // the next 20 bytes from there.
        bool logged;
    } cases[] = {
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst", "", false},
        {"abcdefghijklmnopqrstuvwxyz0123456789ABCDE", "abcdefghijklmnopqrst", "uvwxyz0123456789ABCD", true},
        // 40 bytes whose 20th byte starts a double-byte character.
        {"abcdefghijklmnopqrs備品ABCDEFGHIJKLMNOPQ", "abcdefghijklmnopqrs", "備品ABCDEFGHIJKLMNOP", false},
    };
    for (const auto& c : cases) {
        FixtureAsset a = Asset(6);
        SetText(a.asset.memo, c.memo);
        ConvertedRow row = ConvertOne(a);
        EXPECT_EQ(row.Field(141), c.upper) << c.memo;
        EXPECT_EQ(row.Field(142), c.lower) << c.memo;
        EXPECT_EQ(row.log.find(std::string("メモ欄｢")) != std::string::npos, c.logged) << c.memo;
    }
}

TEST(RowTexts, SeparatorsInTextValuesNeverShiftTheColumns)
{
    // A comma in a text becomes a full-width comma, CR LF becomes two spaces and LF becomes one
    // space. Each of the four texts touched logs its own warning, with the asset code as it was
    // given.
    FixtureAsset a = NewAsset("C,1", 6);
    SetText(a.asset.assetName, "机\r\n椅子,棚");
    SetText(a.asset.quantityText, "3,");
    SetText(a.asset.memo, "line1\nline2");
    ConvertedRow row = ConvertOne(a);
    ASSERT_EQ(row.fields.size(), 143u);
    EXPECT_EQ(row.Field(0), std::string("000C，1"));
    EXPECT_EQ(row.Field(9), std::string("机  椅子，棚"));
    EXPECT_EQ(row.Field(14), std::string("，"));
    EXPECT_EQ(row.Field(141), "line1 line2");
    for (const char* field : {"資産コード", "資産名称", "単位", "メモ欄"})
        EXPECT_NE(row.log.find(std::string("資産コード｢C,1｣の") + field + "に、カンマまたは改行"), std::string::npos)
            << field;
}

TEST(RowSubItems, LumpSumPathFillsOnlyItsColumns)
{
    // Method 4 writes one row per sub-item, and the asset's own amounts and memo are left out.
    FixtureAsset a = NewAsset("B1", 4);
    a.asset.businessUseRatio = 90;
    a.asset.sellingAdminRatio = 40;
    a.asset.acquisitionCost = Yen(999);  // the asset's own figures are not written
    SetText(a.asset.memo, "memo");
    a.items.push_back(NewItem("机", 150000, 250));
    a.items.back().subAcquisitionDate = 20240501;
    ConvertedRow row = ConvertOne(a);
    ASSERT_EQ(row.fields.size(), 143u);
    std::vector<std::string> expected(143);
    // The asset code filled to six characters, followed by the two-digit number of the first
    // sub-item.
    expected[0] = "0000B101";
    expected[4] = std::string("一括決算");
    expected[9] = std::string("机");
    expected[12] = "20240501";
    // The sub-item quantity is held in hundredths, so 250 shows as 2.50.
    expected[13] = "2.50";
    expected[21] = "150000";
    expected[61] = "90.00";
    expected[62] = "100.00";
    expected[75] = "40.00";
    expected[76] = "100.00";
    // 100 - 40 = 60 for the manufacturing share. Columns 62, 76 and 79 hold 100.00 on this path.
    expected[78] = "60.00";
    expected[79] = "100.00";
    EXPECT_EQ(row.fields, expected);
    EXPECT_EQ(row.log, "");
}

TEST(RowSubItems, QuantityLimitOfASubItem)
{
    // Quantities in hundredths on either side of one million; ConvertOne's second argument picks
    // the sub-item.
    FixtureAsset a = NewAsset("B1", 4);
    a.items.push_back(NewItem("", 0, 99999999));
    a.items.push_back(NewItem("", 0, 100000000));
    ConvertedRow below = ConvertOne(a, 0);
    ConvertedRow at = ConvertOne(a, 1);
    EXPECT_EQ(below.Field(13), "999999.99");
    EXPECT_EQ(below.log, "");
    // The value that reaches one million is still written, with exactly this warning in the log.
    EXPECT_EQ(at.Field(13), "1000000.00");
    EXPECT_EQ(at.log, std::string("\n＜WARNING＞\n数量｢1000000.00｣は、連携可能最大桁数をオーバーしています。\n"
                                  "減価償却データが、正しく連携されない可能性があります。\r\n"));
}

}  // namespace
