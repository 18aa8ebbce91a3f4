// The row conversion; see GkRowConverter.h.
#include "export/GkRowConverter.h"

#include <cstdlib>
#include <cstring>

#include "binding/PelkBCore.h"
#include "export/GkAssetCodes.h"
#include "export/GkDecimal.h"
#include "export/GkMessages.h"
#include "export/GkRowColumns.h"
#include "export/GkText.h"
#include "export/GkWriter.h"
#include "textaccessor/TaDigits.h"

namespace {

const int64_t kAmountMax = 999999999990000LL;                             // 99,999,999,999 yen
const int64_t kAmountMin = -99999999990000LL;                             // -9,999,999,999 yen
const int kPeriodColumnWidth = 12;                                        // column 58 holds 12 characters
const __int128 kSumLimit = static_cast<__int128>(1000000000000000000LL);  // 10^14 yen
const double kQuantityLimit = 1000000;                                    // column 13 shows six digits before the point
const int32_t kSubQuantityLimit = 100000000;                              // the same in a sub-item's hundredths
const int kPercentWhole = 100;

const int kCodeLength = GK_CODE_LENGTH;       // asset code part of a row code
const int kSubLength = GK_SUB_NUMBER_LENGTH;  // sub-number part of a sub-item's row code
const size_t kNameWidth = 32;
const size_t kMemoLineWidth = 20;

// Methods 5 to 8 belong to assets acquired from this day on, methods 1 and 2
// to those acquired before.
const int32_t kNewMethodsFrom = 20070401;
// A declining-balance rate fixed up to this day is the 250% one (method 5),
// one fixed later the 200% one (method 8); a 250% rate fixed from
// kTransitionFrom on falls under the transitional measure (column 19).
const int32_t kRate250Until = 20130331;
const int32_t kTransitionFrom = 20120401;

// The columns of a row as one flag each, made at compile time.
struct ColumnSet {
    bool abColumn[G_INFO_COUNT];
};

template <size_t N>
constexpr ColumnSet MakeColumnSet(const int (&columns)[N])
{
    ColumnSet set{};
    for (int column : columns)
        set.abColumn[column] = true;
    return set;
}

// A small-amount asset is written off when it is acquired: its row leaves
// these columns empty whatever its record holds, and the amounts that would
// go there are not checked either.
constexpr int kSmallAssetEmptyColumns[] = {
    GK_COL_CAPEX,          GK_COL_RATE,           GK_COL_REDUCTION,
    GK_COL_OPENING,        GK_COL_BASE,           GK_COL_COMPUTED_ENTERED,
    GK_COL_COMPUTED,       GK_COL_IMPLEMENTATION, GK_COL_DISPOSAL_METHOD,
    GK_COL_DISPOSAL_CLASS, GK_COL_DISPOSAL_PRICE, GK_COL_ACCUMULATED,
};
constexpr ColumnSet kSmallAssetEmpty = MakeColumnSet(kSmallAssetEmptyColumns);
constexpr ColumnSet kNoColumns = {};

// The new methods and small amounts depreciate without a residual value or a
// depreciable limit; every other method keeps both.
bool KeepsResidualValue(int method)
{
    return method != DEPR_DECLINING && method != DEPR_STRAIGHT && method != DEPR_SMALL_AMOUNT &&
           method != DEPR_DECLINING_2;
}

// Whether column 58 carries the year's depreciation as entered rather than
// leaving it to the importing application: when the ledger forced the amount
// (a small-amount asset excepted), or when the method does not match the
// asset's acquisition date or the date of its declining-balance rate.
bool YearsDepreciationIsEntered(const StKOTEISHISANINFO& a, const StKOTEINENINFO& y)
{
    const int m = a.deprMethod;
    if (y.forceEntryAmount.int64 != 0 && m != DEPR_SMALL_AMOUNT)
        return true;
    const bool newMethod = m == DEPR_DECLINING || m == DEPR_STRAIGHT || m == DEPR_DECLINING_2;
    if (newMethod && a.acquisitionDate < kNewMethodsFrom)
        return true;
    if ((m == DEPR_OLD_DECLINING || m == DEPR_OLD_STRAIGHT) && a.acquisitionDate >= kNewMethodsFrom)
        return true;
    if (m == DEPR_DECLINING_2 && a.dbRateDate <= kRate250Until)
        return true;
    if (m == DEPR_DECLINING && a.dbRateDate > kRate250Until)
        return true;
    return false;
}

const char* MethodText(int method)
{
    return method >= 0 && method < GK_METHOD_CODES ? GK_METHOD_TEXTS[method] : "";
}

// The digits from start to end into out, after a minus sign when negative,
// and a NUL; answers the length.
size_t SignedText(bool negative, const char* start, const char* end, char* out)
{
    size_t length = 0;
    if (negative)
        out[length++] = '-';
    size_t n = static_cast<size_t>(end - start);
    memcpy(out + length, start, n);
    length += n;
    out[length] = '\0';
    return length;
}

// Decimal text of v / 10000 truncated toward zero, "-" only when that integer
// part is negative. out holds at least 48 bytes.
size_t YenText(int64_t v, char* out)
{
    uint64_t m = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    m /= 10000;
    char buffer[24];
    char* start = TaDigits(m, buffer + sizeof buffer);
    return SignedText(v < 0 && m != 0, start, buffer + sizeof buffer, out);
}

// The same for a sum of three amounts, which may leave the 64-bit range.
size_t YenText(__int128 v, char* out)
{
    __int128 i = v / 10000;
    bool negative = i < 0;
    unsigned __int128 m = negative ? -static_cast<unsigned __int128>(i) : static_cast<unsigned __int128>(i);
    const uint64_t kChunk = 10000000000000000000ull;  // 10^19
    char buffer[48];
    char* end = buffer + sizeof buffer;
    char* start;
    if (m >= kChunk) {
        start = TaDigits(static_cast<uint64_t>(m % kChunk), end);
        while (start > end - 19)
            *--start = '0';
        start = TaDigits(static_cast<uint64_t>(m / kChunk), start);
    } else {
        start = TaDigits(static_cast<uint64_t>(m), end);
    }
    return SignedText(negative, start, end, out);
}

// Decimal text of v with at least `width` digits (zeros on the left), as
// printf's "%0*d" gives it: a minus sign counts toward the width. out holds at
// least 24 bytes.
size_t IntText(int64_t v, int width, char* out)
{
    uint64_t m = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* start = TaDigits(m, end);
    int sign = v < 0 ? 1 : 0;
    while (end - start + sign < width)
        *--start = '0';
    return SignedText(sign != 0, start, end, out);
}

// Copies a record text field (room bytes) into out (room + 1 bytes).
size_t FieldText(const char* field, size_t room, char* out)
{
    size_t length = GkFieldLength(field, room);
    memcpy(out, field, length);
    out[length] = '\0';
    return length;
}

// The code cut to its last n bytes and filled on the left with 0 to n bytes.
void FillCode(const char* code, size_t length, size_t n, char* out)
{
    size_t start = GkTailStart(code, length, n);
    size_t kept = length - start;
    size_t fill = kept < n ? n - kept : 0;
    memset(out, '0', fill);
    memcpy(out + fill, code + start, kept);
    out[fill + kept] = '\0';
}

// The number part of a quantity text: the value read after removing every
// comma and space (an empty part reads as 0), and column 13's tagCY when the
// value fits one.
struct QuantityNumber {
    double value;
    int64_t cy;
    bool fits;
};

QuantityNumber ReadQuantityNumber(const char* text, size_t length)
{
    char number[GK_DECIMAL_TEXT_MAX];
    size_t k = 0;
    for (size_t i = 0; i < length && k < sizeof number; ++i) {
        if (text[i] != ',' && text[i] != ' ')
            number[k++] = text[i];
    }
    QuantityNumber q;
    q.value = GkDecimalRead(number, k);
    q.cy = 0;
    q.fits = GkQuantityCy(q.value, &q.cy);
    return q;
}

}  // namespace

ClGkRowConverter::ClGkRowConverter(ClGkWriter& writer, StGINFOREC& row)
    : m_writer(writer),
      m_row(row),
      m_abMask(),
      m_pLeftEmpty(kNoColumns.abColumn)
{
}

void ClGkRowConverter::BeginRow(const bool* leftEmpty, const char* label, const char* code)
{
    memset(&m_row, 0, sizeof m_row);
    for (bool& mask : m_abMask)
        mask = true;
    m_pLeftEmpty = leftEmpty;
    m_pszRowLabel = label;
    m_pszRowCode = code;
}

void ClGkRowConverter::ConvertAsset(const StKOTEISHISANINFO& a, const StKOTEINENINFO& y)
{
    char code[sizeof a.assetCode + 1];
    const size_t codeLength = FieldText(a.assetCode, sizeof a.assetCode, code);
    const bool smallAmount = a.deprMethod == DEPR_SMALL_AMOUNT;
    BeginRow(smallAmount ? kSmallAssetEmpty.abColumn : kNoColumns.abColumn, "資産コード", code);

    PutAssetCode(code, codeLength);  // 0
    PutTypeAndMethod(a);             // 2, 4
    PutText(GK_COL_CAPEX, GkFieldLength(a.capexText, sizeof a.capexText) != 0 ? "台帳＋申告書" : "");
    PutName(a.assetName, sizeof a.assetName, "資産名称", GK_LOG_NAME_CUT);  // 9
    PutAcquisition(a);                                                      // 12 to 15
    PutRate(a);                                                             // 18 to 20
    PutCostAndResidual(a);                                                  // 21 to 29
    PutDepreciableLimit(a);                                                 // 30 to 32
    PutDepreciationMonths(a);                                               // 33, 34
    PutBookValues(a);                                                       // 36 to 42
    PutYearsDepreciation(a, y);                                             // 43 to 58
    PutInt(GK_COL_IMPLEMENTATION, kPercentWhole);
    PutShare(GK_COL_BUSINESS_NUM, GK_COL_BUSINESS_DEN, a.businessUseRatio);
    PutDisposal(a);  // 63 to 66
    PutAmount<GK_COL_CLOSING>(a.closingBookValue.int64);
    PutAmount<GK_COL_ACCUMULATED>(a.accumulatedDepr.int64);
    PutExpenseShares(a);  // 75 to 80
    if (const char* kind = GkAssetKind(a.assetTypeCode))
        PutText(GK_COL_ASSET_KIND, kind);
    if (a.disposalKind == DISPOSAL_SOLD)
        PutText(GK_COL_DECREASE_REASON, "売却");
    PutMemo(a);  // 141, 142
}

bool ClGkRowConverter::ConvertSubItem(const StKOTEISHISANINFO& a, const StIKKATSUINFO& s)
{
    char code[sizeof a.assetCode + 1];
    const size_t codeLength = FieldText(a.assetCode, sizeof a.assetCode, code);
    char sub[sizeof s.subNumber + 1];
    const size_t subLength = FieldText(s.subNumber, sizeof s.subNumber, sub);
    char label[sizeof code + sizeof sub];
    memcpy(label, code, codeLength);
    memcpy(label + codeLength, sub, subLength + 1);
    BeginRow(kNoColumns.abColumn, "資産コード+内訳付番", label);

    if (!PutRowCode(code, codeLength, sub, subLength))
        return false;
    PutText(GK_COL_METHOD, GK_METHOD_LUMP_SUM);
    PutName(s.subName, sizeof s.subName, "内訳名称", GK_LOG_SUB_ITEM_NAME_CUT);
    PutInt(GK_COL_ACQ_DATE, s.subAcquisitionDate);
    PutSubItemQuantity(s.subQuantity);
    PutAmount<GK_COL_ACQ_COST>(s.subAcquisitionCost.int64);
    // The shares are the asset's.
    PutShare(GK_COL_BUSINESS_NUM, GK_COL_BUSINESS_DEN, a.businessUseRatio);
    PutShare(GK_COL_SELLING_NUM, GK_COL_SELLING_DEN, a.sellingAdminRatio);
    PutShare(GK_COL_MANUFACTURING_NUM, GK_COL_MANUFACTURING_DEN, kPercentWhole - a.sellingAdminRatio);
    return true;
}

// Column 0: the last 6 bytes of the code, filled with 0 on the left.
void ClGkRowConverter::PutAssetCode(const char* code, size_t length)
{
    if (length > kCodeLength)
        m_writer.LogEntry<GK_LOG_CODE_TOO_LONG>(code);
    char code6[kCodeLength + 1];
    FillCode(code, length, kCodeLength, code6);
    if (!ClGkWriter::IsHalfWidthAlnum(code6))
        m_writer.LogEntry<GK_LOG_CODE_NOT_ALNUM>(code6);
    else if (m_writer.RegisterAssetCode(code6) == GK_CODE_TAKEN)
        m_writer.LogEntry<GK_LOG_CODE_TAKEN>(code);
    PutValueText(GK_COL_CODE, code6, strlen(code6), "資産コード");
}

// Columns 2 and 4: the type code in at least two digits (the column keeps two
// characters: a longer code is logged), and the method.
void ClGkRowConverter::PutTypeAndMethod(const StKOTEISHISANINFO& a)
{
    char text[24];
    PutBytes(GK_COL_TYPE_CODE, text, IntText(a.assetTypeCode, 2, text));
    if (a.assetTypeCode / 100 != 0)
        m_writer.LogEntry<GK_LOG_TYPE_CODE_TOO_LONG>(static_cast<int>(a.assetTypeCode));
    PutText(GK_COL_METHOD,
            a.assetTypeCode == GK_TYPE_NON_DEPRECIABLE ? GK_METHOD_NON_DEPRECIABLE : MethodText(a.deprMethod));
}

// Columns 12 to 15: the acquisition date, the quantity and its unit, the
// useful life.
void ClGkRowConverter::PutAcquisition(const StKOTEISHISANINFO& a)
{
    PutInt(GK_COL_ACQ_DATE, a.acquisitionDate);
    char quantity[sizeof a.quantityText + 1];
    PutQuantity(quantity, FieldText(a.quantityText, sizeof a.quantityText, quantity));
    if (a.usefulLife != 0)
        PutInt(GK_COL_LIFE, a.usefulLife);
}

// Columns 18 to 20: the rate (thousandths), whether a 250% rate is under the
// transitional measure, and the months over which equal installments spread
// the cost (they have no rate).
void ClGkRowConverter::PutRate(const StKOTEISHISANINFO& a)
{
    const int method = a.deprMethod;
    if (a.deprRate != 0 && method != DEPR_EQUAL_INSTALLMENTS)
        PutCy(GK_COL_RATE, static_cast<int64_t>(a.deprRate) * 10);
    if (method == DEPR_DECLINING && a.dbRateDate >= kTransitionFrom && a.dbRateDate <= kRate250Until)
        PutText(GK_COL_TRANSITION, "250%定率法");
    if (method == DEPR_EQUAL_INSTALLMENTS) {
        char text[24];
        PutBytes(GK_COL_PERIOD_MONTHS, text, IntText(static_cast<int>(a.usefulLife) * 12, 1, text));
    }
}

// Columns 21 to 29: the cost, the reduction entry, and the residual value of a
// method that keeps one.
void ClGkRowConverter::PutCostAndResidual(const StKOTEISHISANINFO& a)
{
    PutAmount<GK_COL_ACQ_COST>(a.acquisitionCost.int64);
    PutAmount<GK_COL_REDUCTION>(a.reductionAmount.int64);
    if (!KeepsResidualValue(a.deprMethod))
        return;
    if (a.residualRate != 0)
        PutInt(GK_COL_RESIDUAL_RATE, a.residualRate);
    PutAmount<GK_COL_RESIDUAL>(a.residualValue.int64);
}

// Columns 30 to 32: the depreciable limit of a method that keeps a residual
// value, as a rate (whole percent) or as an amount. A type depreciated down to
// its residual value takes that value as its amount, even when it is 0.
void ClGkRowConverter::PutDepreciableLimit(const StKOTEISHISANINFO& a)
{
    if (!KeepsResidualValue(a.deprMethod))
        return;
    if (a.deprLimitIsAmount == 0 && a.deprLimit.int64 != 0)
        PutInt(GK_COL_LIMIT_RATE, a.deprLimit.int64 / 10000);
    const bool toResidual = a.assetTypeCode == GK_TYPE_LIMIT_IS_RESIDUAL;
    if (toResidual || (a.deprLimitIsAmount == 1 && a.deprLimit.int64 != 0)) {
        PutText(GK_COL_LIMIT_ENTERED, "*");
        PutAmount<GK_COL_LIMIT>(toResidual ? a.residualValue.int64 : a.deprLimit.int64);
    }
}

// Columns 33 and 34: the months depreciated, where the ledger gives them as
// periods of the year.
void ClGkRowConverter::PutDepreciationMonths(const StKOTEISHISANINFO& a)
{
    if (a.deprMonthsEntered != 1)
        return;
    PutText(GK_COL_MONTHS_ENTERED, "*");
    // Without periods per year there is nothing to divide by: left empty.
    if (a.periodsPerYear != 0)
        PutInt(GK_COL_MONTHS, static_cast<int16_t>((12 / a.periodsPerYear) * a.deprPeriodCount));
}

// Columns 36 to 42: the opening book value, the revised cost of the
// declining-balance methods, and the base of the depreciation.
void ClGkRowConverter::PutBookValues(const StKOTEISHISANINFO& a)
{
    PutAmount<GK_COL_OPENING>(a.openingBookValue.int64);
    if (a.deprMethod == DEPR_DECLINING || a.deprMethod == DEPR_DECLINING_2) {
        PutText(GK_COL_REVISED_ENTERED, "*");
        PutAmount<GK_COL_REVISED>(a.revisedAcquisitionCost.int64);
    }
    PutAmount<GK_COL_BASE>(a.deprBaseAmount.int64);
}

// Columns 43 to 58: the year's computed, additional and special depreciation
// as entered values, and their sum where the year's depreciation is entered.
void ClGkRowConverter::PutYearsDepreciation(const StKOTEISHISANINFO& a, const StKOTEINENINFO& y)
{
    if (y.computedDepr.int64 != 0) {
        PutText(GK_COL_COMPUTED_ENTERED, "*");
        PutAmount<GK_COL_COMPUTED>(y.computedDepr.int64);
    }
    if (y.additionalDepr.int64 != 0) {
        PutText(GK_COL_ADDITIONAL_ENTERED, "*");
        PutAmount<GK_COL_ADDITIONAL>(y.additionalDepr.int64);
    }
    if (y.specialDepr.int64 != 0) {
        PutText(GK_COL_SPECIAL_CLASS, "特別");
        PutText(GK_COL_SPECIAL_ENTERED, "*");
        PutAmount<GK_COL_SPECIAL>(y.specialDepr.int64);
        PutText(GK_COL_SPECIAL_TREATMENT, "償却");
    }
    if (YearsDepreciationIsEntered(a, y)) {
        PutText(GK_COL_PERIOD_ENTERED, "*");
        PutPeriodDepreciation(y);
    }
}

// Columns 63 to 66: the disposal of a sold or retired asset, depreciated up to
// its date, and the price of a sale.
void ClGkRowConverter::PutDisposal(const StKOTEISHISANINFO& a)
{
    const bool sold = a.disposalKind == DISPOSAL_SOLD;
    if (!sold && a.disposalKind != DISPOSAL_RETIRED)
        return;
    PutInt(GK_COL_DISPOSAL_DATE, a.disposalDate);
    PutText(GK_COL_DISPOSAL_METHOD, "除却日まで償却");
    PutText(GK_COL_DISPOSAL_CLASS, sold ? "売却" : "除却");
    if (sold)
        PutAmount<GK_COL_DISPOSAL_PRICE>(a.disposalPrice.int64);
}

// Columns 75 to 80: the shares of the selling and administrative expenses and
// of the manufacturing cost, each with its amount.
void ClGkRowConverter::PutExpenseShares(const StKOTEISHISANINFO& a)
{
    PutShare(GK_COL_SELLING_NUM, GK_COL_SELLING_DEN, a.sellingAdminRatio);
    PutAmount<GK_COL_SELLING>(a.sellingAdminAmount.int64);
    PutShare(GK_COL_MANUFACTURING_NUM, GK_COL_MANUFACTURING_DEN, kPercentWhole - a.sellingAdminRatio);
    PutAmount<GK_COL_MANUFACTURING>(a.manufacturingAmount.int64);
}

// Columns 141 and 142: the memo in two lines of 20 bytes.
void ClGkRowConverter::PutMemo(const StKOTEISHISANINFO& a)
{
    char memo[sizeof a.memo + 1];
    char cleanMemo[2 * sizeof a.memo + 1];
    size_t memoLength = CleanText(memo, FieldText(a.memo, sizeof a.memo, memo), cleanMemo, "メモ欄");
    size_t upper = GkHeadLength(cleanMemo, memoLength, kMemoLineWidth);
    PutBytes(GK_COL_MEMO_UPPER, cleanMemo, upper);
    if (memoLength > kMemoLineWidth)
        PutCut(GK_COL_MEMO_LOWER, cleanMemo + upper, memoLength - upper);
    else
        PutText(GK_COL_MEMO_LOWER, "");
    if (memoLength > 2 * kMemoLineWidth)
        m_writer.LogEntry<GK_LOG_MEMO_CUT>(cleanMemo);
}

// Column 0 of a sub-item: 6 bytes of the asset code and 2 of the sub-number.
// A sub-number that leaves 00 there (the 100th sub-item) gives no row.
bool ClGkRowConverter::PutRowCode(const char* code, size_t codeLength, const char* sub, size_t subLength)
{
    char code8[kCodeLength + kSubLength + 1];
    FillCode(code, codeLength, kCodeLength, code8);
    FillCode(sub, subLength, kSubLength, code8 + kCodeLength);
    if (atoi(code8 + kCodeLength) == 0) {
        m_writer.LogEntry<GK_LOG_TOO_MANY_SUB_ITEMS>();
        return false;
    }
    if (codeLength + subLength > kCodeLength + kSubLength)
        m_writer.LogEntry<GK_LOG_ROW_CODE_TOO_LONG>(code, sub);
    if (!ClGkWriter::IsHalfWidthAlnum(code8)) {
        m_writer.LogEntry<GK_LOG_ROW_CODE_NOT_ALNUM>(code8);
    } else {
        int answer = m_writer.RegisterAssetCode(code8);
        if (answer == GK_CODE_TAKEN)
            m_writer.LogEntry<GK_LOG_ROW_CODE_TAKEN>(code, sub, code8);
        else if (answer == GK_CODE_PREFIX_TAKEN)
            m_writer.LogEntry<GK_LOG_ROW_CODE_HOLDS_TAKEN>(code8, code);
    }
    PutValueText(GK_COL_CODE, code8, strlen(code8), "資産コード");
    return true;
}

// Column 13 of a sub-item: its quantity in hundredths.
void ClGkRowConverter::PutSubItemQuantity(int32_t hundredths)
{
    PutCy(GK_COL_QUANTITY, static_cast<int64_t>(hundredths) * 100);
    if (hundredths >= kSubQuantityLimit) {
        char shown[24];
        GkHundredthsText(hundredths, shown);
        m_writer.LogEntry<GK_LOG_QUANTITY_TOO_LARGE>(shown);
    }
}

// Column 9: the name of an asset or a sub-item (a record field of `room`
// bytes), cut to 32 bytes; a longer one is logged with longEntry.
void ClGkRowConverter::PutName(const char* field, size_t room, const char* label, int longEntry)
{
    const size_t kMaxRoom = sizeof(StKOTEISHISANINFO::assetName);
    static_assert(sizeof(StIKKATSUINFO::subName) <= kMaxRoom, "every name field fits the buffers");
    char name[kMaxRoom + 1];
    char cleanName[2 * kMaxRoom + 1];
    if (room > kMaxRoom)
        room = kMaxRoom;
    size_t nameLength = CleanText(name, FieldText(field, room, name), cleanName, label);
    if (nameLength > kNameWidth) {
        if (longEntry == GK_LOG_SUB_ITEM_NAME_CUT)
            m_writer.LogEntry<GK_LOG_SUB_ITEM_NAME_CUT>(cleanName);
        else
            m_writer.LogEntry<GK_LOG_NAME_CUT>(cleanName);
    }
    PutCut(GK_COL_NAME, cleanName, nameLength);
}

// A share in whole percent and its denominator, 100.00.
void ClGkRowConverter::PutShare(int numerator, int denominator, int64_t percent)
{
    PutPercent(numerator, percent);
    PutCy(denominator, GK_HUNDRED_PERCENT);
}

// Columns 13 and 14 from the quantity text: a number and a unit of up to four
// bytes behind it. The number is rounded in two stages, to four and then to
// two decimals; both stages show in the result (1.23495 gives 1.24, 1.005
// gives 1.01 although its nearest double lies below 1.005). Column 13 comes
// first, its entry included, so that the row's entries follow its columns.
void ClGkRowConverter::PutQuantity(const char* text, size_t n)
{
    size_t u = 0;
    while (u < 4 && u < n && !(text[n - 1 - u] >= '0' && text[n - 1 - u] <= '9'))
        ++u;
    if (u > 0 && GkIsTrailAt(text, n, n - u))
        --u;

    const QuantityNumber number = ReadQuantityNumber(text, n - u);
    if (number.fits)
        PutCy(GK_COL_QUANTITY, number.cy);
    // Beyond what a tagCY can hold (infinity too) the column stays empty,
    // and the entry names the value read.
    if (!number.fits || number.value >= kQuantityLimit) {
        char shown[GK_FIXED2_TEXT_SIZE];
        GkFixed2Text(number.value, shown);
        m_writer.LogEntry<GK_LOG_QUANTITY_TOO_LARGE>(shown);
    }

    char unit[2 * 4 + 1];
    size_t unitLength = CleanText(text + n - u, u, unit, "単位");
    PutCut(GK_COL_UNIT, unit, unitLength);
}

// Column 58: the year's ordinary, special and additional depreciation in whole
// yen. A sum whose digits do not fit the column's 12 characters (cutting them
// would change the number) is shown as asterisks with an error entry.
void ClGkRowConverter::PutPeriodDepreciation(const StKOTEINENINFO& y)
{
    static_assert(GkIsAmountColumn(GK_COL_PERIOD), "the sum is an amount");
    __int128 sum = static_cast<__int128>(y.computedDepr.int64) + y.specialDepr.int64 + y.additionalDepr.int64;
    char text[48];
    size_t length = YenText(sum, text);
    bool beyond = sum >= kSumLimit || sum <= -kSumLimit;
    if (beyond || length > static_cast<size_t>(kPeriodColumnWidth)) {
        PutText(GK_COL_PERIOD, GK_AMOUNT_ASTERISKS);
        m_writer.LogEntry<GK_LOG_AMOUNT_TOO_LARGE>(text);
    } else {
        PutBytes(GK_COL_PERIOD, text, length);
    }
}

// Replaces the bytes that would break the row and logs that once for the field.
size_t ClGkRowConverter::CleanText(const char* text, size_t length, char* out, const char* field)
{
    bool changed = false;
    size_t n = GkReplaceSeparators(text, length, out, &changed);
    if (changed)
        m_writer.LogEntry<GK_LOG_SEPARATOR>(m_pszRowLabel, m_pszRowCode, field);
    return n;
}

void ClGkRowConverter::PutBytes(int column, const char* text, size_t length)
{
    if (m_pLeftEmpty[column])
        return;
    GkPutField(m_row.abField, G_INFO[column], text, length);
    m_abMask[column] = false;
}

void ClGkRowConverter::PutText(int column, const char* text)
{
    PutBytes(column, text, strlen(text));
}

void ClGkRowConverter::PutCut(int column, const char* text, size_t length)
{
    PutBytes(column, text, GkHeadLength(text, length, static_cast<size_t>(G_INFO[column].width)));
}

void ClGkRowConverter::PutValueText(int column, const char* text, size_t length, const char* field)
{
    char clean[2 * (kCodeLength + kSubLength) + 1];
    if (length > kCodeLength + kSubLength)
        length = kCodeLength + kSubLength;
    size_t n = CleanText(text, length, clean, field);
    PutCut(column, clean, n);
}

void ClGkRowConverter::PutInt(int column, int64_t value)
{
    if (m_pLeftEmpty[column])
        return;
    unsigned char* field = m_row.abField + G_INFO[column].offset;
    if (G_INFO[column].size == 2) {
        int16_t v = static_cast<int16_t>(value);
        memcpy(field, &v, sizeof v);
    } else {
        int32_t v = static_cast<int32_t>(value);
        memcpy(field, &v, sizeof v);
    }
    m_abMask[column] = false;
}

void ClGkRowConverter::PutCy(int column, int64_t value)
{
    if (m_pLeftEmpty[column])
        return;
    memcpy(m_row.abField + G_INFO[column].offset, &value, sizeof value);
    m_abMask[column] = false;
}

void ClGkRowConverter::PutPercent(int column, int64_t percent)
{
    PutCy(column, percent * 10000);
}

// The amount in whole yen; 0 gives an empty text, and an amount beyond the
// importer's digits gives asterisks and an error entry. Only the columns of
// GK_AMOUNT_COLUMNS take one.
template <int column>
void ClGkRowConverter::PutAmount(int64_t value)
{
    static_assert(GkIsAmountColumn(column), "an amount goes into an amount column");
    if (m_pLeftEmpty[column])
        return;
    char text[48];
    size_t length = YenText(value, text);
    if (value > kAmountMax || value < kAmountMin) {
        PutText(column, GK_AMOUNT_ASTERISKS);
        m_writer.LogEntry<GK_LOG_AMOUNT_TOO_LARGE>(text);
    } else if (value == 0) {
        PutText(column, "");
    } else {
        PutBytes(column, text, length);
    }
}
