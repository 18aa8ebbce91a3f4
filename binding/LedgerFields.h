// The fields of the ledger store and where each one lands in a record.
//
// One table per kind of row (data set, asset, sub-item, asset type) names
// every stored field once: its column name (the same in the store and in the
// import files), its kind, and the record bytes it fills. Validation, the
// import, the store's inserts and the filling of records all follow these
// tables, so a field cannot be written one way and read another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

enum LedgerKind {
    LK_TEXT,  // UTF-8; Shift-JIS form and NUL within `room`
    LK_INT8,  // 0 to 255, one byte
    LK_FLAG,  // 0 or 1, one byte
    LK_INT16,
    LK_INT32,
    LK_DATE,    // 0, or a calendar date yyyymmdd (year 1000 to 9999)
    LK_AMOUNT,  // tagCY: ten-thousandths; written as a decimal with up to 4 places
    LK_QTY100,  // int32 hundredths; written as a decimal with up to 2 places
};

struct LedgerField {
    const char* name;
    LedgerKind kind;
    int record;     // which record of the row (0, 1); -1: not in a record
    size_t offset;  // byte offset in that record
    size_t room;    // LK_TEXT: bytes available, NUL included
    bool required;  // an import file must have this column
};

struct LedgerTable {
    const char* table;  // table of the store
    const LedgerField* fields;
    size_t count;
};

// Data sets -> StDATAINFO (record 0).
extern const LedgerTable kDataSetTable;
// Assets -> StKOTEISHISANINFO (record 0) and StKOTEINENINFO (record 1);
// field 0 is asset_no, the key within the data set.
extern const LedgerTable kAssetTable;
// Sub-items -> StIKKATSUINFO (record 0); fields 0 and 1 are asset_no and item_no.
extern const LedgerTable kSubItemTable;
// Asset types -> StSHISANKUBUNINFO (record 0); field 0 is the type code.
extern const LedgerTable kAssetTypeTable;

// A row's values, one per field of its table, in table order.
struct LedgerValue {
    int64_t number = 0;
    std::string text;
};
typedef std::vector<LedgerValue> LedgerRow;

LedgerRow EmptyRow(const LedgerTable& table);
int FieldIndex(const LedgerTable& table, const char* name);  // -1 when unknown

// Parses the text form of one field (as in an import file) into value.
// False with a reason in *problem.
bool ParseField(const LedgerField& field, const std::string& text, LedgerValue* value, std::string* problem);
// 0, or a calendar date yyyymmdd of the years 1000 to 9999: what a date field
// holds, and what a date column of an exported file may show.
bool IsCalendarDate(int64_t yyyymmdd);
// Checks a value against its field (range, calendar date, Shift-JIS room).
bool CheckField(const LedgerField& field, const LedgerValue& value, std::string* problem);

// "col1, col2, ..." of the table's fields, for SELECT and INSERT. Fields
// before `from` are given as the constant 0 (key fields that the store keeps
// elsewhere), so that result column numbers still follow the table.
std::string ColumnList(const LedgerTable& table, size_t from = 0);

// The first field of a row that FillRecords could not put into its record,
// and what is wrong with the stored value, in plain ASCII and without the
// row: "'abc' is not a whole number", "26 bytes, at most 15 fit".
struct LedgerFillProblem {
    int field = -1;  // index in the table; -1 while every field was filled
    std::string what;
};
// Fills the records from result columns first .. (in table order). A value
// that cannot be put into its field exactly leaves the field zero and makes
// the result false (the first such field in *problem when given); every
// other field is still filled. Refused: a text with no exact Shift-JIS form,
// longer than its room or holding a NUL; a number or date stored as anything
// but an INTEGER (a text, a real, a blob, NULL), out of its field's range or
// not a calendar date. A NULL text is the empty text.
bool FillRecords(sqlite3_stmt* st, int first, const LedgerTable& table, void* record0, void* record1,
                 LedgerFillProblem* problem = nullptr);

// ---- reasons for the message manager -----------------------------------------
// Plain ASCII under about 200 bytes, never the store's path.

enum { LEDGER_REASON_MAX = 200 };

// bytes with every byte outside 0x20..0x7E written as \xNN; at most `limit`
// input bytes are taken, a longer text ends in "...".
std::string LedgerAscii(const std::string& bytes, size_t limit);
// The value of a key column, to name its row: an integer in digits; any other
// value as its escaped text, in single quotes when `quote`.
std::string LedgerKeyText(sqlite3_stmt* st, int col, bool quote);
// "<row>, field <name>: <what>", cut to LEDGER_REASON_MAX.
std::string LedgerFieldReason(const std::string& row, const LedgerTable& table, const LedgerFillProblem& problem);
// SQLite's message for the failure rc of db ("database is locked",
// "database disk image is malformed"), escaped.
std::string LedgerSqliteReason(sqlite3* db, int rc);
// reason cut to LEDGER_REASON_MAX bytes.
std::string LedgerCutReason(const std::string& reason);
