// CSV reading for the import files.
#include "LedgerCsv.h"

#include <fstream>
#include <sstream>

#include "binding/LedgerStore.h"
#include "binding/Utf16Text.h"

// Walks the text once with one index: each pass of the outer loop builds one record and the inner
// loop collects its fields. The line count goes up on every LF, including those inside quoted
// fields, so each record keeps the line it starts on. The vector is cleared first, so after a
// failure it holds only the records read before the error.
bool ParseCsvText(const std::string& text, const std::string& name, std::vector<CsvRecord>* records, std::string* error)
{
    records->clear();
    // A text shorter than three bytes compares unequal here, so nothing is skipped.
    size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    long line = 1;
    while (i < text.size()) {
        CsvRecord record;
        record.line = line;
        std::string field;
        bool quotedField = false;
        for (;;) {
            if (i < text.size() && text[i] == '"' && field.empty() && !quotedField) {
                quotedField = true;
                long startLine = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        *error = name + ":" + std::to_string(startLine) + ": a quoted field is not closed";
                        return false;
                    }
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == '\n')
                        ++line;
                    field += text[i++];
                }
                if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    *error = name + ":" + std::to_string(line) + ": text after a closing quote";
                    return false;
                }
                continue;
            }
            if (i >= text.size() || text[i] == '\n' ||
                (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
                record.fields.push_back(field);
                if (i < text.size())
                    i += text[i] == '\r' ? 2 : 1;
                ++line;
                break;
            }
            if (text[i] == ',') {
                record.fields.push_back(field);
                field.clear();
                quotedField = false;
                ++i;
                continue;
            }
            if (quotedField) {
                *error = name + ":" + std::to_string(line) + ": text after a closing quote";
                return false;
            }
            field += text[i++];
        }
        // A blank line carries no record.
        if (!(record.fields.size() == 1 && record.fields[0].empty() && !quotedField)) {
            records->push_back(record);
        }
    }
    return true;
}

bool ReadCsvFile(const std::string& path, std::vector<CsvRecord>* records, std::string* error)
{
    // A folder opens as an empty stream on some systems: say what it is
    // rather than that its header row is missing.
    if (LedgerPathType(path) == LEDGER_PATH_FOLDER) {
        *error = path + ": is a folder, not a file that can be read";
        return false;
    }
#ifdef _WIN32
    // The path is held as UTF-8 and is opened by its UTF-16 form. Binary mode keeps CR bytes, so
    // the parser sees CR LF as written.
    std::ifstream in(Utf8ToUtf16(path).c_str(), std::ios::binary);
#else
    std::ifstream in(path, std::ios::binary);
#endif
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    // A read error after opening is reported the same way as a file that cannot be opened.
    if (in.bad()) {
        *error = path + ": cannot be read";
        return false;
    }
    return ParseCsvText(content.str(), path, records, error);
}
