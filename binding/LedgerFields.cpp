// Field tables of the ledger store and the conversions they drive.
#include "binding/LedgerFields.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "binding/PelkRecords.h"
#include "binding/SjisText.h"

namespace {

// These macros yield a member's byte offset in each record type. ROOM yields the member's declared
// size through a null pointer; this is allowed because sizeof does not evaluate its operand.
#define DS(f)         offsetof(StDATAINFO, f)
#define AS(f)         offsetof(StKOTEISHISANINFO, f)
#define YR(f)         offsetof(StKOTEINENINFO, f)
#define SI(f)         offsetof(StIKKATSUINFO, f)
#define TY(f)         offsetof(StSHISANKUBUNINFO, f)
#define ROOM(type, f) sizeof(((type*)nullptr)->f)

// All data set fields go into record 0. The first five are required in an import file, and the
// last two are optional.
const LedgerField kDataSetFields[] = {
    {"data_id", LK_TEXT, 0, DS(szDataID), ROOM(StDATAINFO, szDataID), true},
    {"data_no", LK_INT32, 0, DS(lDataNo), 0, true},
    {"company_name", LK_TEXT, 0, DS(szCompanyName), ROOM(StDATAINFO, szCompanyName), true},
    {"period_start", LK_DATE, 0, DS(lPeriodStart), 0, true},
    {"period_end", LK_DATE, 0, DS(lPeriodEnd), 0, true},
    {"data_kind", LK_INT16, 0, DS(nDataKind), 0, false},
    {"client_kind", LK_INT8, 0, DS(cClientKind), 0, false},
};

// asset_no has record -1, so FillRecords skips it while still counting its column. The last four
// fields have record 1 and go into the year record; all the others go into the asset record.
const LedgerField kAssetFields[] = {
    {"asset_no", LK_INT32, -1, 0, 0, true},
    {"code", LK_TEXT, 0, AS(assetCode), ROOM(StKOTEISHISANINFO, assetCode), true},
    {"type", LK_INT32, 0, AS(assetTypeCode), 0, false},
    {"name", LK_TEXT, 0, AS(assetName), ROOM(StKOTEISHISANINFO, assetName), false},
    {"quantity", LK_TEXT, 0, AS(quantityText), ROOM(StKOTEISHISANINFO, quantityText), false},
    {"memo", LK_TEXT, 0, AS(memo), ROOM(StKOTEISHISANINFO, memo), false},
    {"disposal_kind", LK_INT16, 0, AS(disposalKind), 0, false},
    {"capex", LK_TEXT, 0, AS(capexText), ROOM(StKOTEISHISANINFO, capexText), false},
    {"db_rate_date", LK_DATE, 0, AS(dbRateDate), 0, false},
    {"acquisition_date", LK_DATE, 0, AS(acquisitionDate), 0, false},
    {"acquisition_cost", LK_AMOUNT, 0, AS(acquisitionCost), 0, false},
    {"reduction_amount", LK_AMOUNT, 0, AS(reductionAmount), 0, false},
    {"opening_book_value", LK_AMOUNT, 0, AS(openingBookValue), 0, false},
    {"method", LK_INT16, 0, AS(deprMethod), 0, false},
    {"useful_life", LK_INT16, 0, AS(usefulLife), 0, false},
    {"depr_rate", LK_INT32, 0, AS(deprRate), 0, false},
    {"residual_rate", LK_INT32, 0, AS(residualRate), 0, false},
    {"limit_is_amount", LK_FLAG, 0, AS(deprLimitIsAmount), 0, false},
    {"depr_limit", LK_AMOUNT, 0, AS(deprLimit), 0, false},
    {"business_use_ratio", LK_INT16, 0, AS(businessUseRatio), 0, false},
    {"selling_admin_ratio", LK_INT16, 0, AS(sellingAdminRatio), 0, false},
    {"period_count", LK_INT16, 0, AS(deprPeriodCount), 0, false},
    {"periods_per_year", LK_INT16, 0, AS(periodsPerYear), 0, false},
    {"residual_value", LK_AMOUNT, 0, AS(residualValue), 0, false},
    {"depr_base_amount", LK_AMOUNT, 0, AS(deprBaseAmount), 0, false},
    {"selling_admin_amount", LK_AMOUNT, 0, AS(sellingAdminAmount), 0, false},
    {"manufacturing_amount", LK_AMOUNT, 0, AS(manufacturingAmount), 0, false},
    {"accumulated_depr", LK_AMOUNT, 0, AS(accumulatedDepr), 0, false},
    {"closing_book_value", LK_AMOUNT, 0, AS(closingBookValue), 0, false},
    {"disposal_date", LK_DATE, 0, AS(disposalDate), 0, false},
    {"disposal_price", LK_AMOUNT, 0, AS(disposalPrice), 0, false},
    {"months_entered", LK_FLAG, 0, AS(deprMonthsEntered), 0, false},
    {"revised_acquisition_cost", LK_AMOUNT, 0, AS(revisedAcquisitionCost), 0, false},
    {"computed_depr", LK_AMOUNT, 1, YR(computedDepr), 0, false},
    {"special_depr", LK_AMOUNT, 1, YR(specialDepr), 0, false},
    {"additional_depr", LK_AMOUNT, 1, YR(additionalDepr), 0, false},
    {"force_entry_amount", LK_AMOUNT, 1, YR(forceEntryAmount), 0, false},
};

// Both key fields, asset_no and item_no, have record -1, so they never reach the sub-item record.
const LedgerField kSubItemFields[] = {
    {"asset_no", LK_INT32, -1, 0, 0, true},
    {"item_no", LK_INT32, -1, 0, 0, true},
    {"sub_number", LK_TEXT, 0, SI(subNumber), ROOM(StIKKATSUINFO, subNumber), false},
    {"name", LK_TEXT, 0, SI(subName), ROOM(StIKKATSUINFO, subName), false},
    {"acquisition_date", LK_DATE, 0, SI(subAcquisitionDate), 0, false},
    {"acquisition_cost", LK_AMOUNT, 0, SI(subAcquisitionCost), 0, false},
    {"quantity", LK_QTY100, 0, SI(subQuantity), 0, false},
};

// The type code is both the key and field 0 of the type record.
const LedgerField kAssetTypeFields[] = {
    {"code", LK_INT32, 0, TY(lTypeCode), 0, true},
    {"name", LK_TEXT, 0, TY(szTypeName), ROOM(StSHISANKUBUNINFO, szTypeName), true},
    {"method", LK_INT16, 0, TY(nMethodCode), 0, false},
    {"residual_ratio", LK_INT32, 0, TY(lResidualRatio), 0, false},
};

// The count comes from sizeof, so TABLE is only correct when given an array; given a pointer, it
// would yield a wrong count.
#define TABLE(name, fields)                              \
    {                                                    \
        name, fields, sizeof(fields) / sizeof(fields[0]) \
    }

// Parses [-]digits[.digits] with at most `places` decimals into an integer
// scaled by 10^places. Empty text is 0.
bool ParseDecimal(const std::string& text, int places, int64_t* out, std::string* problem)
{
    if (text.empty()) {
        *out = 0;
        return true;
    }
    // A leading '-' is the only sign accepted, so "+5" ends up as malformed.
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        i = 1;
    }
    int64_t whole = 0;
    size_t digits = 0;
    int64_t scale = 1;
    for (int k = 0; k < places; ++k)
        scale *= 10;
    // limit is the largest whole part that can still be scaled without overflow. With places 4,
    // scale is 10000 and limit is INT64_MAX/10000.
    const int64_t limit = INT64_MAX / scale;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        // This rearranged test keeps whole*10 + digit <= limit without ever computing a value that
        // could overflow.
        if (whole > (limit - (text[i] - '0')) / 10) {
            *problem = "number out of range";
            return false;
        }
        whole = whole * 10 + (text[i] - '0');
    }
    int64_t fraction = 0;
    int fractionDigits = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // With places 0, any digit after the point is refused, so "5.0" is rejected as input
            // for an integer field. Trailing zeros count against the limit as well.
            if (++fractionDigits > places) {
                *problem = places ? "more than " + std::to_string(places) + " decimals"
                                  : std::string("a whole number is required");
                return false;
            }
            fraction = fraction * 10 + (text[i] - '0');
        }
    }
    // Text that is neither a digit nor a single point is malformed, and so is "-" or "." on its
    // own. "5." and ".5" pass, because each has digits on one side of the point.
    if (i != text.size() || (digits == 0 && fractionDigits == 0)) {
        *problem = "malformed number";
        return false;
    }
    // Worked example for "12.5" with places 4: whole is 12 and the fraction 5 has one digit, so it
    // is scaled to 5000 and the value becomes 12*10000 + 5000 = 125000.
    for (int k = fractionDigits; k < places; ++k)
        fraction *= 10;
    // Only a whole part exactly at limit can overflow once the fraction is added, and that happens
    // when the fraction exceeds the remainder INT64_MAX % scale.
    if (whole == limit && fraction > INT64_MAX % scale) {
        *problem = "number out of range";
        return false;
    }
    int64_t value = whole * scale + fraction;
    *out = negative ? -value : value;
    return true;
}

// The range check of a number of any kind but LK_TEXT, without building a
// message: the walk checks every number of every row.
bool NumberFits(LedgerKind kind, int64_t v)
{
    // Every range here is inclusive. LK_AMOUNT accepts any int64 because the record field has that
    // full width, and LK_TEXT falls out of the switch to false.
    switch (kind) {
    case LK_INT8:
        return v >= 0 && v <= 255;
    case LK_FLAG:
        return v == 0 || v == 1;
    case LK_INT16:
        return v >= INT16_MIN && v <= INT16_MAX;
    case LK_INT32:
    case LK_QTY100:
        return v >= INT32_MIN && v <= INT32_MAX;
    case LK_DATE:
        return IsCalendarDate(v);
    case LK_AMOUNT:
        return true;
    case LK_TEXT:
        break;
    }
    return false;
}

// Stores a stored text in its Shift-JIS field. Pure ASCII (the common case)
// is its own Shift-JIS form and is copied straight from the statement's
// buffer; anything else goes through the checked conversion. A NUL inside
// the text would cut it short in the record, so such a text is refused.
bool FillText(sqlite3_stmt* st, int col, char* field, size_t room)
{
    // A NULL column comes back as a null pointer and is treated as length 0, so the field is
    // filled with the empty text.
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    size_t length = text ? static_cast<size_t>(sqlite3_column_bytes(st, col)) : 0;
    // One comparison finds both a NUL and the first byte that is not ASCII.
    size_t i = 0;
    // Subtracting 1 in unsigned char turns 0x00 into 0xFF and 0x80..0xFF into 0x7F..0xFE. The test
    // < 0x7F therefore passes only bytes 0x01..0x7F.
    while (i < length && static_cast<unsigned char>(text[i] - 1) < 0x7F)
        ++i;
    if (i < length) {
        // The loop stops at the first NUL, so a NUL before position i is impossible. The memchr
        // call covers the rest of the text before the Shift-JIS conversion runs.
        if (text[i] == '\0' || std::memchr(text + i, 0, length - i))
            return false;
        return FillSjisField(field, room, text, length);
    }
    // The text needs length + 1 bytes for the terminator: 15 characters fit a room of 16, but 16
    // characters do not.
    if (length + 1 > room)
        return false;
    if (length)
        std::memcpy(field, text, length);
    field[length] = '\0';
    return true;
}

// Why FillText refused the text of column col; only called on a refusal.
std::string TextProblem(sqlite3_stmt* st, int col, size_t room)
{
    // The checks repeat FillText's reasons in the same order: first a NUL, then a character with
    // no Shift-JIS form, and otherwise the length.
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    std::string utf8(text ? text : "", text ? static_cast<size_t>(sqlite3_column_bytes(st, col)) : 0);
    if (utf8.find('\0') != std::string::npos)
        return "text holds a NUL character";
    std::string refusal = SjisRefusal(utf8);
    if (!refusal.empty())
        return refusal;
    return std::to_string(SjisLength(utf8)) + " bytes, at most " + std::to_string(room - 1) + " fit";
}

// Why the number of column col does not go into a field of `kind`; only
// called on a refusal, with the column's type not yet converted.
std::string NumberProblem(sqlite3_stmt* st, int col, LedgerKind kind)
{
    // Only INTEGER columns reach the second switch. A REAL is shown through SQLite's text form of
    // the number.
    const char* noun = kind == LK_DATE ? " is not a date" : " is not a whole number";
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL:
        return "no value (NULL)";
    case SQLITE_BLOB:
        return "a blob of " + std::to_string(sqlite3_column_bytes(st, col)) + " bytes" + noun;
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return "'" + LedgerAscii(std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, col))), 24) + "'" +
               noun;
    }
    case SQLITE_FLOAT:
        return LedgerAscii(reinterpret_cast<const char*>(sqlite3_column_text(st, col)), 24) + noun;
    default:
        break;
    }
    std::string v = std::to_string(sqlite3_column_int64(st, col));
    switch (kind) {
    case LK_DATE:
        return v + noun;
    case LK_FLAG:
        return v + " is not 0 or 1";
    case LK_INT8:
        return v + " is out of range (0 to 255)";
    case LK_INT16:
        return v + " is out of range (-32768 to 32767)";
    // LK_INT32 and LK_QTY100 share the int32 range message. LK_AMOUNT never gets here, because
    // NumberFits accepts every integer for it.
    default:
        return v + " is out of range (-2147483648 to 2147483647)";
    }
}

template <typename T>
void Put(void* record, size_t offset, T value)
{
    // memcpy writes the value without requiring the record offset to be aligned for T.
    std::memcpy(static_cast<unsigned char*>(record) + offset, &value, sizeof(T));
}

}  // namespace

bool IsCalendarDate(int64_t v)
{
    // 0 stands for "no date" and is always accepted.
    if (v == 0)
        return true;
    // Example: 12345678 splits into y 1234, m 56 and d 78, and is refused because m exceeds 12. A
    // negative value gives a negative year and fails the year range.
    int64_t y = v / 10000, m = v / 100 % 100, d = v % 100;
    if (y < 1000 || y > 9999 || m < 1 || m > 12 || d < 1)
        return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int days = kDays[m - 1];
    // A year divisible by 100 but not by 400 keeps February at 28 days.
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        days = 29;
    return d <= days;
}

const LedgerTable kDataSetTable = TABLE("data_sets", kDataSetFields);
const LedgerTable kAssetTable = TABLE("assets", kAssetFields);
const LedgerTable kSubItemTable = TABLE("sub_items", kSubItemFields);
const LedgerTable kAssetTypeTable = TABLE("asset_types", kAssetTypeFields);

LedgerRow EmptyRow(const LedgerTable& table)
{
    // The row has one default LedgerValue (number 0, empty text) per field, in table order.
    return LedgerRow(table.count);
}

int FieldIndex(const LedgerTable& table, const char* name)
{
    // This is a linear, case-sensitive search that returns the first field with that name.
    for (size_t i = 0; i < table.count; ++i) {
        if (std::strcmp(table.fields[i].name, name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool CheckField(const LedgerField& field, const LedgerValue& value, std::string* problem)
{
    switch (field.kind) {
    case LK_TEXT: {
        if (value.text.find('\0') != std::string::npos) {
            *problem = "text holds a NUL character";
            return false;
        }
        // A negative SjisLength marks text that has no Shift-JIS form. The room includes the
        // terminating NUL, so at most room - 1 bytes are allowed.
        long n = SjisLength(value.text);
        if (n < 0) {
            *problem = "text cannot be represented in Shift-JIS";
            return false;
        }
        if (static_cast<size_t>(n) + 1 > field.room) {
            *problem =
                "text is " + std::to_string(n) + " Shift-JIS bytes, at most " + std::to_string(field.room - 1) + " fit";
            return false;
        }
        return true;
    }
    case LK_DATE:
        if (!IsCalendarDate(value.number)) {
            *problem = "not a date yyyymmdd";
            return false;
        }
        return true;
    default:
        // LK_AMOUNT always passes here, so an amount's only limit is the int64 overflow check in
        // ParseDecimal.
        if (NumberFits(field.kind, value.number))
            return true;
        *problem = "value out of range";
        return false;
    }
}

bool ParseField(const LedgerField& field, const std::string& text, LedgerValue* value, std::string* problem)
{
    // The value is reset first, so a failed parse leaves it as 0 and empty text.
    value->text.clear();
    value->number = 0;
    switch (field.kind) {
    case LK_TEXT:
        value->text = text;
        break;
    case LK_AMOUNT:
        if (!ParseDecimal(text, 4, &value->number, problem))
            return false;
        break;
    case LK_QTY100:
        if (!ParseDecimal(text, 2, &value->number, problem))
            return false;
        break;
    case LK_DATE:
        // Date text must be empty, "0", or exactly eight characters before it is parsed as a whole
        // number. Something like "-1234567" passes this length test but is then refused by
        // IsCalendarDate.
        if (!text.empty() && text != "0" && text.size() != 8) {
            *problem = "not a date yyyymmdd";
            return false;
        }
        // fall through
    default:
        if (!ParseDecimal(text, 0, &value->number, problem))
            return false;
        break;
    }
    // Every kind goes through CheckField after parsing, so parsed and stored values obey the same
    // rules.
    return CheckField(field, *value, problem);
}

std::string ColumnList(const LedgerTable& table, size_t from)
{
    std::string s;
    for (size_t i = 0; i < table.count; ++i) {
        if (i)
            s += ", ";
        // Example for kAssetTable with from 1: "0, code, type, ...". The constant keeps column
        // first + i matched to field i.
        s += i < from ? "0" : table.fields[i].name;
    }
    return s;
}

bool FillRecords(sqlite3_stmt* st, int first, const LedgerTable& table, void* record0, void* record1,
                 LedgerFillProblem* problem)
{
    // Filling continues after a failure. Only the first failing field is reported, while later
    // good fields are still written.
    bool ok = true;
    for (size_t i = 0; i < table.count; ++i) {
        const LedgerField& f = table.fields[i];
        // Fields with record -1 are skipped, but their column still counts because col is derived
        // from i.
        void* record = f.record == 0 ? record0 : f.record == 1 ? record1 : nullptr;
        if (!record)
            continue;
        int col = first + static_cast<int>(i);
        if (f.kind == LK_TEXT) {
            // A stored text that has no exact Shift-JIS form, or no longer
            // fits, is left out rather than cut or replaced.
            if (!FillText(st, col, static_cast<char*>(record) + f.offset, f.room)) {
                if (ok && problem)
                    *problem = LedgerFillProblem{static_cast<int>(i), TextProblem(st, col, f.room)};
                ok = false;
            }
            continue;
        }
        // A number changed behind the store's back must not wrap into its
        // field, nor a text or a real pass for a number (SQLite would read
        // 'abc' as 0 and 1.5 as 1). The column is fetched once for its type
        // and value: fetching it twice costs a walk a fifth of its time.
        // (The store's connections have no mutex, so the value needs none.)
        sqlite3_value* value = sqlite3_column_value(st, col);
        bool integer = sqlite3_value_type(value) == SQLITE_INTEGER;
        // Only the stored type INTEGER is accepted. Text or real values fail here even when SQLite
        // could convert them.
        int64_t v = integer ? sqlite3_value_int64(value) : 0;
        if (!integer || !NumberFits(f.kind, v)) {
            if (ok && problem)
                *problem = LedgerFillProblem{static_cast<int>(i), NumberProblem(st, col, f.kind)};
            ok = false;
            continue;
        }
        // Each kind is written at its record width: one byte for LK_INT8 and LK_FLAG, four for
        // dates, LK_INT32 and LK_QTY100, and eight for amounts. The range check above ensures the
        // casts cannot truncate.
        switch (f.kind) {
        case LK_INT8:
        case LK_FLAG:
            Put<uint8_t>(record, f.offset, static_cast<uint8_t>(v));
            break;
        case LK_INT16:
            Put<int16_t>(record, f.offset, static_cast<int16_t>(v));
            break;
        case LK_INT32:
        case LK_DATE:
        case LK_QTY100:
            Put<int32_t>(record, f.offset, static_cast<int32_t>(v));
            break;
        case LK_AMOUNT:
            Put<int64_t>(record, f.offset, v);
            break;
        case LK_TEXT:
            break;
        }
    }
    return ok;
}

std::string LedgerAscii(const std::string& bytes, size_t limit)
{
    std::string out;
    // limit counts input bytes, and each escaped byte becomes four output characters. Example:
    // "a\nb" becomes "a\x0Ab".
    size_t n = bytes.size() < limit ? bytes.size() : limit;
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    if (n < bytes.size())
        out += "...";
    return out;
}

std::string LedgerKeyText(sqlite3_stmt* st, int col, bool quote)
{
    // A REAL or BLOB key goes through the default branch, using SQLite's text form of the value.
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(st, col));
    case SQLITE_NULL:
        return "NULL";
    default: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        size_t length = text ? static_cast<size_t>(sqlite3_column_bytes(st, col)) : 0;
        std::string value = LedgerAscii(std::string(text ? text : "", length), 24);
        return quote ? "'" + value + "'" : value;
    }
    }
}

std::string LedgerCutReason(const std::string& reason)
{
    if (reason.size() <= LEDGER_REASON_MAX)
        return reason;
    // The result keeps LEDGER_REASON_MAX - 3 bytes plus "...", exactly 200 bytes in all.
    return reason.substr(0, LEDGER_REASON_MAX - 3) + "...";
}

std::string LedgerFieldReason(const std::string& row, const LedgerTable& table, const LedgerFillProblem& problem)
{
    // A field index outside the table is named "?" rather than read past the array.
    bool known = problem.field >= 0 && static_cast<size_t>(problem.field) < table.count;
    const char* name = known ? table.fields[problem.field].name : "?";
    return LedgerCutReason(row + ", field " + name + ": " + problem.what);
}

std::string LedgerSqliteReason(sqlite3* db, int rc)
{
    // The connection's message is the more precise one, as long as it still
    // describes a failure (a later successful call resets it).
    const char* text = db && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // The message is escaped and limited to 120 input bytes, which keeps it well inside
    // LEDGER_REASON_MAX.
    return LedgerAscii(text ? text : "unknown error", 120);
}
