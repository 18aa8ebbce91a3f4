// Reading the import files: UTF-8 comma-separated text with a header row.
//
// Fields may be quoted with double quotes ("" inside quotes is one quote,
// and a quoted field may span lines); lines end in LF or CR LF; a UTF-8
// byte-order mark at the start is skipped. Every record remembers the line
// it starts on, so that errors can name the file, line and column.
//
// Records are read one at a time through a buffer of fixed size: memory
// does not grow with the file, only with the longest record, and a caller
// that knows how long a field and how many fields a record may have sets
// those limits, so that what lies beyond them is never held.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct CsvRecord {
    long line = 0;  // 1-based line where the record starts
    std::vector<std::string> fields;
};

// What Next found.
enum CsvNext {
    CSV_REFUSED = -1,  // *error names the file and line
    CSV_END = 0,       // no record is left
    CSV_RECORD = 1,
    // A field passed the length limit: the record holds the fields before it
    // and the field's first fieldBytes bytes.
    CSV_LONG_FIELD = 2,
    // The record has more fields than the limit: it holds the first `fields`
    // of them, whole.
    CSV_MANY_FIELDS = 3,
};

class ClCsvReader {
public:
    ClCsvReader() = default;
    ~ClCsvReader();
    ClCsvReader(const ClCsvReader&) = delete;
    ClCsvReader& operator=(const ClCsvReader&) = delete;

    // Opens an import file. False with a message naming the file when it is
    // missing, a folder, a device, pipe or socket (which could be read
    // without end), or cannot be read.
    bool Open(const std::string& path, std::string* error);
    // Reads from text already in memory; name stands for the file in messages.
    void OpenText(const std::string& text, const std::string& name);

    // Limits of a record: a field of more than fieldBytes bytes (as read,
    // quotes undone) or more than `fields` fields. Reading stops where a
    // record passes one of them.
    void SetLimits(size_t fieldBytes, size_t fields);

    // The next record, a CsvNext: refused for an unclosed quote, text after
    // a closing quote, a read error. After CSV_LONG_FIELD or CSV_MANY_FIELDS
    // nothing more is read: every later call answers the same, the record
    // untouched.
    int Next(CsvRecord* record, std::string* error);

    const std::string& Name() const { return m_strName; }

private:
    int Peek();  // the next byte, or EOF
    int Get();
    bool Fill();

    FILE* m_pFile = nullptr;
    std::string m_strName;
    std::string m_buffer;
    size_t m_nAt = 0;
    bool m_bReadError = false;
    bool m_bStarted = false;  // the byte-order mark has been looked for
    long m_lLine = 1;
    size_t m_nFieldBytes = SIZE_MAX;
    size_t m_nFields = SIZE_MAX;
    int m_nStopped = CSV_END;  // the limit reading stopped at, if any
};
