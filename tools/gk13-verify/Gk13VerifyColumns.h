// The checks of single fields of a data row (G_INFO) or an asset-type row
// (G_SSC), derived from the tables themselves and from the texts and amount
// columns the row conversion shares (export/GkRowColumns.h):
//   - a text column (TA_STRING) holds at most the bytes the writer puts out
//     (the item's width, within its field), and column 4 and 84 only the
//     texts the conversion writes there;
//   - a number column (TA_SIGNED) holds the strict form of a number (an
//     optional minus, digits, a point and at most the item's decimals) that
//     fits the item's field; an item named as a date (年月日) holds 0 or a
//     calendar date yyyymmdd;
//   - an amount column holds a whole number of yen of at most its width, or
//     the asterisks of an amount too large;
//   - a number is in the writer's own form (Gk13FormatNumber): no leading
//     zeros, exactly the item's decimals; an asset-type code (column 2 of a
//     data row, 0 of an asset-type row) is filled with zeros to its width.
//     A spreadsheet shortens both (1.00 to 1, 01 to 1) when it saves;
// and after its own checks every field but an amount goes through the
// table's reader (ReadItem), whose answer is the reader's own verdict.
// Column 0 of a data row is left to the row's code check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "textaccessor/textaccessor.h"
#include "tools/gk13-verify/Gk13VerifyText.h"

enum Gk13Rule {
    GK13_RULE_TEXT = 0,
    GK13_RULE_CHOICE,  // a text of `choices`, or empty
    GK13_RULE_NUMBER,
    GK13_RULE_DATE,
    GK13_RULE_AMOUNT,
    GK13_RULE_CODE,       // checked with its row
    GK13_RULE_TYPE_CODE,  // an asset-type code: its digits filled with zeros to the item's width
};

struct StGk13Column {
    int rule = GK13_RULE_TEXT;
    int item = 0;               // the table's item
    size_t room = 0;            // TEXT, CHOICE, AMOUNT: bytes the column holds
    int decimals = 0;           // NUMBER
    int64_t low = 0, high = 0;  // NUMBER, DATE: the field's range, in ten-thousandths
    int choiceKind = 0;         // CHOICE: the Gk13Problem of a text not among the choices
    std::vector<std::string> choices;
    std::string title;  // UTF-8, for the messages
};

// The bytes of a record, made before the reader that fills them.
struct StGk13RecordBytes {
    explicit StGk13RecordBytes(size_t size) : bytes(size) {}
    std::vector<unsigned char> bytes;
};

// The reader of a format table, one field at a time (as Read converts each
// field of a line) or one whole line.
class ClGk13FieldReader : private StGk13RecordBytes, public ClTextAccessor {
public:
    ClGk13FieldReader(const char* name, const StTAFORMAT* table, long count);
    // TA_READ_OK or TA_READ_MISMATCH; an empty text is an empty field.
    long Convert(int item, const char* text, size_t length);
    // Read over one line (without its line end), comments marked by ';' as
    // the asset-type file has them: 0, 2 or 3.
    long ReadLine(const char* line, size_t length);
};

// An asset-type code of digits filled with zeros to `width` characters;
// empty when the code is not all digits or is longer than width.
std::string Gk13FilledTypeCode(const char* text, size_t length, size_t width);

class ClGk13Columns {
public:
    static ClGk13Columns DataRow();       // G_INFO
    static ClGk13Columns AssetTypeRow();  // G_SSC

    size_t Count() const { return m_columns.size(); }
    const StGk13Column& operator[](size_t column) const { return m_columns[column]; }
    ClGk13FieldReader& Reader() { return *m_pReader; }

    // The problem of one field (*kind, *what), or false when it is sound. An
    // empty field is sound, unless the table requires the item and
    // `requiredCount` is set.
    bool Check(size_t column, const StGk13Field& field, bool requiredCount, int* kind, std::string* what);

private:
    ClGk13Columns(const StTAFORMAT* table, long count, const char* name);
    bool CheckNumber(const StGk13Column& c, const StGk13Field& f, int* kind, std::string* what);
    bool CheckText(const StGk13Column& c, const StGk13Field& f, int* kind, std::string* what);
    static bool InWritersForm(const StGk13Column& c, const StGk13Field& f, int64_t value, std::string* what);

    const StTAFORMAT* m_pTable;
    std::vector<StGk13Column> m_columns;
    std::unique_ptr<ClGk13FieldReader> m_pReader;
};
