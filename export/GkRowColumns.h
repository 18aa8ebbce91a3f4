// The columns of a data row by name, and what the row conversion puts into
// some of them: the texts of the method (column 4) and of the kind for the
// depreciable-asset return (column 84, and the asset-type file's kind column),
// the asset type codes it treats apart, the amount columns, and the lengths of
// the row code (column 0). The conversion writes by these, and a written file
// is checked by them again, so a text or an amount column added here is known
// to both.
#pragma once

#include <cstddef>
#include <cstdint>

#include "export/GkFormats.h"

// Column numbers of the row (G_INFO items), by the title the column-name line gives them.
enum GkColumn {
    GK_COL_CODE = 0,
    GK_COL_TYPE_CODE = 2,
    GK_COL_METHOD = 4,
    GK_COL_CAPEX = 5,
    GK_COL_NAME = 9,
    GK_COL_ACQ_DATE = 12,
    GK_COL_QUANTITY = 13,
    GK_COL_UNIT = 14,
    GK_COL_LIFE = 15,
    GK_COL_RATE = 18,
    GK_COL_TRANSITION = 19,
    GK_COL_PERIOD_MONTHS = 20,
    GK_COL_ACQ_COST = 21,
    GK_COL_REDUCTION = 23,
    GK_COL_RESIDUAL_RATE = 27,
    GK_COL_RESIDUAL = 29,
    GK_COL_LIMIT_RATE = 30,
    GK_COL_LIMIT_ENTERED = 31,
    GK_COL_LIMIT = 32,
    GK_COL_MONTHS_ENTERED = 33,
    GK_COL_MONTHS = 34,
    GK_COL_OPENING = 36,
    GK_COL_REVISED_ENTERED = 40,
    GK_COL_REVISED = 41,
    GK_COL_BASE = 42,
    GK_COL_COMPUTED_ENTERED = 43,
    GK_COL_COMPUTED = 44,
    GK_COL_ADDITIONAL_ENTERED = 47,
    GK_COL_ADDITIONAL = 48,
    GK_COL_SPECIAL_CLASS = 49,
    GK_COL_SPECIAL_ENTERED = 53,
    GK_COL_SPECIAL = 54,
    GK_COL_SPECIAL_TREATMENT = 55,
    GK_COL_PERIOD_ENTERED = 57,
    GK_COL_PERIOD = 58,
    GK_COL_IMPLEMENTATION = 60,
    GK_COL_BUSINESS_NUM = 61,
    GK_COL_BUSINESS_DEN = 62,
    GK_COL_DISPOSAL_DATE = 63,
    GK_COL_DISPOSAL_METHOD = 64,
    GK_COL_DISPOSAL_CLASS = 65,
    GK_COL_DISPOSAL_PRICE = 66,
    GK_COL_CLOSING = 72,
    GK_COL_ACCUMULATED = 74,
    GK_COL_SELLING_NUM = 75,
    GK_COL_SELLING_DEN = 76,
    GK_COL_SELLING = 77,
    GK_COL_MANUFACTURING_NUM = 78,
    GK_COL_MANUFACTURING_DEN = 79,
    GK_COL_MANUFACTURING = 80,
    GK_COL_ASSET_KIND = 84,
    GK_COL_DECREASE_REASON = 107,
    GK_COL_MEMO_UPPER = 141,
    GK_COL_MEMO_LOWER = 142,
};

// Column 0: a regular asset's row code is its asset code, filled to 6
// characters; a lump-sum sub-item's adds a sub-number of 2.
enum {
    GK_CODE_LENGTH = 6,
    GK_SUB_NUMBER_LENGTH = 2,
};

// Column 4 by method code (empty for codes without one); a non-depreciable
// asset and a lump-sum sub-item have texts of their own.
inline constexpr const char* GK_METHOD_TEXTS[] = {
    "", "旧定率法", "旧定額法", "均等法", "", "定率法", "定額法", "少額資産", "定率法",
};
inline constexpr const char GK_METHOD_NON_DEPRECIABLE[] = "非償却資産";
inline constexpr const char GK_METHOD_LUMP_SUM[] = "一括決算";
enum { GK_METHOD_CODES = sizeof GK_METHOD_TEXTS / sizeof GK_METHOD_TEXTS[0] };

// Asset type codes that change how an asset is converted.
enum GkAssetTypeCode {
    GK_TYPE_DEFERRED = 9,            // deferred assets: amortized, no residual value
    GK_TYPE_LIMIT_IS_RESIDUAL = 10,  // depreciated down to the residual value, not below
    GK_TYPE_NON_DEPRECIABLE = 11,    // never depreciated (land)
};

// The kind for the depreciable-asset return by asset type code: column 84 of
// a data row and the kind column of the asset-type file. Null: the type has
// none, and the column stays empty.
inline constexpr const char* GK_ASSET_KINDS[] = {
    nullptr,    "申告なし", "構築物",   "機械及び装置", "申告なし", "工具器具及び備品",
    "申告なし", "申告なし", "申告なし", "申告なし",     "申告なし", "申告なし",
};
enum { GK_ASSET_KIND_CODES = sizeof GK_ASSET_KINDS / sizeof GK_ASSET_KINDS[0] };

inline const char* GkAssetKind(int32_t typeCode)
{
    return typeCode >= 0 && typeCode < GK_ASSET_KIND_CODES ? GK_ASSET_KINDS[typeCode] : nullptr;
}

// The columns that hold an amount in whole yen: a decimal integer, empty for
// 0, or GK_AMOUNT_ASTERISKS for an amount beyond the importer's digits.
inline constexpr int GK_AMOUNT_COLUMNS[] = {
    GK_COL_ACQ_COST, GK_COL_REDUCTION,   GK_COL_RESIDUAL,   GK_COL_LIMIT,         GK_COL_OPENING, GK_COL_REVISED,
    GK_COL_BASE,     GK_COL_COMPUTED,    GK_COL_ADDITIONAL, GK_COL_SPECIAL,       GK_COL_PERIOD,  GK_COL_DISPOSAL_PRICE,
    GK_COL_CLOSING,  GK_COL_ACCUMULATED, GK_COL_SELLING,    GK_COL_MANUFACTURING,
};
inline constexpr const char GK_AMOUNT_ASTERISKS[] = "************";

constexpr bool GkIsAmountColumn(int column)
{
    for (int c : GK_AMOUNT_COLUMNS) {
        if (c == column)
            return true;
    }
    return false;
}

namespace gk_columns_check {

constexpr bool AmountColumnsAreTexts()
{
    for (int c : GK_AMOUNT_COLUMNS) {
        if (c < 0 || c >= G_INFO_COUNT || G_INFO[c].type != TA_STRING)
            return false;
    }
    return true;
}

}  // namespace gk_columns_check

static_assert(gk_columns_check::AmountColumnsAreTexts(), "amounts go out as texts of G_INFO columns");
static_assert(sizeof GK_AMOUNT_ASTERISKS - 1 == 12, "the asterisks fill an amount column's 12 characters");
