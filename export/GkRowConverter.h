// ClGkRowConverter: one fixed asset, or one sub-item of a lump-sum asset,
// becomes one 143-column row of the asset data file.
//
// The converter fills the record of the writer's G_INFO accessor and a mask
// per column (true: the column stays empty); the writer passes the masks on
// and writes the line. Each column receives a text, an integer, an amount
// (tagCY) or nothing. The columns are filled in ascending order, one step per
// group of columns, so the log entries of one row follow its columns. No value
// problem stops the row: amounts too large become twelve asterisks, long texts
// are cut at a character boundary, bad or taken codes are written as they are,
// and each problem is logged once through the writer. The only row not
// written is a sub-item beyond the 99th.
//
// Every field is filled through the G_INFO item of its column (GkPutField), so
// nothing is ever copied beyond the item's size whatever the source records
// hold. A row costs no allocation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "binding/PelkRecords.h"
#include "export/GkFormats.h"

class ClGkWriter;

class ClGkRowConverter {
public:
    // Rows are converted into `row`; their entries are logged, and their row
    // codes registered, by `writer`.
    ClGkRowConverter(ClGkWriter& writer, StGINFOREC& row);

    ClGkRowConverter(const ClGkRowConverter&) = delete;
    ClGkRowConverter& operator=(const ClGkRowConverter&) = delete;

    // The row of a regular asset.
    void ConvertAsset(const StKOTEISHISANINFO& asset, const StKOTEINENINFO& year);
    // The row of a lump-sum asset's sub-item; false when the row is not to be
    // written (a sub-item beyond the 99th).
    bool ConvertSubItem(const StKOTEISHISANINFO& asset, const StIKKATSUINFO& item);

    // The masks of the row converted last, one per column.
    const bool* Masks() const { return m_abMask; }

private:
    void BeginRow(const bool* leftEmpty, const char* label, const char* code);

    // The steps of a regular asset's row, in column order.
    void PutAssetCode(const char* code, size_t length);
    void PutTypeAndMethod(const StKOTEISHISANINFO& a);
    void PutAcquisition(const StKOTEISHISANINFO& a);
    void PutRate(const StKOTEISHISANINFO& a);
    void PutCostAndResidual(const StKOTEISHISANINFO& a);
    void PutDepreciableLimit(const StKOTEISHISANINFO& a);
    void PutDepreciationMonths(const StKOTEISHISANINFO& a);
    void PutBookValues(const StKOTEISHISANINFO& a);
    void PutYearsDepreciation(const StKOTEISHISANINFO& a, const StKOTEINENINFO& y);
    void PutDisposal(const StKOTEISHISANINFO& a);
    void PutExpenseShares(const StKOTEISHISANINFO& a);
    void PutMemo(const StKOTEISHISANINFO& a);

    // The steps a sub-item's row adds.
    bool PutRowCode(const char* code, size_t codeLength, const char* sub, size_t subLength);
    void PutSubItemQuantity(int32_t hundredths);

    // Steps of both.
    void PutName(const char* field, size_t room, const char* label, int longEntry);
    void PutShare(int numerator, int denominator, int64_t percent);
    void PutQuantity(const char* text, size_t length);
    void PutPeriodDepreciation(const StKOTEINENINFO& y);

    // One column each; a column the row leaves empty takes nothing.
    size_t CleanText(const char* text, size_t length, char* out, const char* field);
    void PutBytes(int column, const char* text, size_t length);
    void PutText(int column, const char* text);
    void PutCut(int column, const char* text, size_t length);
    void PutValueText(int column, const char* text, size_t length, const char* field);
    void PutInt(int column, int64_t value);
    void PutCy(int column, int64_t value);
    void PutPercent(int column, int64_t percent);
    template <int column>
    void PutAmount(int64_t value);

    ClGkWriter& m_writer;
    StGINFOREC& m_row;
    bool m_abMask[G_INFO_COUNT];
    const bool* m_pLeftEmpty;        // per column: the row leaves it empty whatever its record holds
    const char* m_pszRowLabel = "";  // how the row's entries name it: label and code
    const char* m_pszRowCode = "";
};
