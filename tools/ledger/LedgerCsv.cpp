// CSV reading for the import files.
#include "tools/ledger/LedgerCsv.h"

#include "binding/LedgerStore.h"
#include "fsys/Utf16Text.h"

namespace {

// Bytes asked of each fread. The buffer never holds more than this much of the file, and a longer
// record is built up in field strings across several refills.
const size_t kChunk = 1 << 16;

// Why a path that is no regular file cannot be imported; empty for a file.
std::string NotAFile(const std::string& path)
{
    // LedgerPathType is asked before anything is opened, so a folder or a device is refused by its
    // kind and never read. LedgerJapanese matches these exact message texts.
    switch (LedgerPathType(path)) {
    case LEDGER_PATH_FILE:
        return std::string();
    case LEDGER_PATH_MISSING:
        return path + ": cannot be read (the file does not exist)";
    case LEDGER_PATH_FOLDER:
        // A folder opens as an empty stream on some systems.
        return path + ": is a folder, not a file that can be read";
    case LEDGER_PATH_OTHER:
        // A device such as /dev/zero never ends.
        return path + ": is a device, pipe or socket, not a file that can be read";
    default:
        return path + ": cannot be read";
    }
}

}  // namespace

ClCsvReader::~ClCsvReader()
{
    if (m_pFile)
        fclose(m_pFile);
}

// The name is kept even when opening fails. *error is always written, and it is empty on success.
// On Windows the UTF-8 path is converted so that names outside ASCII open through the
// wide-character call.
bool ClCsvReader::Open(const std::string& path, std::string* error)
{
    m_strName = path;
    *error = NotAFile(path);
    if (!error->empty())
        return false;
#ifdef _WIN32
    m_pFile = _wfopen(Utf8ToUtf16(path).c_str(), L"rb");
#else
    m_pFile = fopen(path.c_str(), "rb");
#endif
    if (!m_pFile) {
        *error = path + ": cannot be read";
        return false;
    }
    return true;
}

// No FILE is set here, so Fill answers false and the end of the text reads as EOF.
void ClCsvReader::OpenText(const std::string& text, const std::string& name)
{
    m_strName = name;
    m_buffer = text;
    m_nAt = 0;
}

// Replaces the buffer with the next chunk and rewinds m_nAt, dropping the bytes already consumed.
// A read error stays set once seen, and Peek reports it as EOF, which Next then refuses.
bool ClCsvReader::Fill()
{
    if (!m_pFile)
        return false;
    m_buffer.resize(kChunk);
    size_t n = fread(&m_buffer[0], 1, kChunk, m_pFile);
    m_buffer.resize(n);
    m_nAt = 0;
    m_bReadError = m_bReadError || ferror(m_pFile);
    return n > 0;
}

int ClCsvReader::Peek()
{
    if (m_nAt >= m_buffer.size() && !Fill())
        return EOF;
    // The cast through unsigned char returns bytes 0x80 to 0xFF as 128 to 255, so they never equal
    // EOF.
    return static_cast<unsigned char>(m_buffer[m_nAt]);
}

int ClCsvReader::Get()
{
    int c = Peek();
    if (c != EOF)
        ++m_nAt;
    return c;
}

void ClCsvReader::SetLimits(size_t fieldBytes, size_t fields)
{
    m_nFieldBytes = fieldBytes;
    m_nFields = fields;
}

// Builds one record per call from Peek and Get. Example: a,"b""c" followed by CR LF gives the
// fields a and b"c. With a limit of 2 fields, a,b,c stops at the second comma and holds a and b.
int ClCsvReader::Next(CsvRecord* record, std::string* error)
{
    if (m_nStopped != CSV_END)
        return m_nStopped;
    // Checked once, on the first call. Peek has then filled the first chunk, so a file that starts
    // with the mark already has all three bytes in the buffer.
    if (!m_bStarted) {
        m_bStarted = true;
        // The byte-order mark is taken only whole.
        if (Peek() == 0xEF && m_nAt + 3 <= m_buffer.size() && m_buffer.compare(m_nAt, 3, "\xEF\xBB\xBF") == 0)
            m_nAt += 3;
    }
    auto refuse = [&](long line, const char* what) {
        *error = m_strName + ":" + std::to_string(line) + ": " + what;
        return CSV_REFUSED;
    };
    for (;;) {
        if (Peek() == EOF)
            return m_bReadError ? refuse(m_lLine, "cannot be read") : CSV_END;
        // The record keeps the line it starts on. Newlines inside quotes advance m_lLine only
        // after this.
        record->line = m_lLine;
        record->fields.clear();
        std::string field;
        bool quoted = false;
        // The rest of the file stays unread once a limit is passed.
        auto stop = [&](int limit) {
            if (limit == CSV_LONG_FIELD)
                record->fields.push_back(field);
            m_nStopped = limit;
            return limit;
        };
        for (;;) {
            int c = Peek();
            // A quote opens a quoted field only as the field's first byte, so in a"b the quote is
            // text. quoted stays set after the closing quote, so a lone CR after it is refused in
            // the CR branch below.
            if (c == '"' && field.empty() && !quoted) {
                quoted = true;
                // The line of the opening quote, so that an unclosed quote is reported where it
                // began.
                const long start = m_lLine;
                Get();
                for (;;) {
                    c = Get();
                    if (c == EOF)
                        return refuse(start, m_bReadError ? "cannot be read" : "a quoted field is not closed");
                    if (c == '"') {
                        if (Peek() != '"')
                            break;
                        Get();
                    } else if (c == '\n') {
                        ++m_lLine;
                    }
                    // The check comes before appending, so the kept part is exactly m_nFieldBytes
                    // long. With a limit of 3, abcd stops holding abc.
                    if (field.size() == m_nFieldBytes)
                        return stop(CSV_LONG_FIELD);
                    field += static_cast<char>(c);
                }
                c = Peek();
                if (c != EOF && c != ',' && c != '\n' && c != '\r')
                    return refuse(m_lLine, "text after a closing quote");
                continue;
            }
            if (c == '\r') {
                Get();
                if (Peek() == '\n')
                    c = '\n';  // CR LF ends the line; a lone CR is text
                else if (quoted)
                    return refuse(m_lLine, "text after a closing quote");
                else {
                    if (field.size() == m_nFieldBytes)
                        return stop(CSV_LONG_FIELD);
                    field += '\r';
                    continue;
                }
            }
            // EOF also ends the last record when it has no line end.
            if (c == EOF || c == '\n') {
                if (c == '\n')
                    Get();
                record->fields.push_back(field);
                ++m_lLine;
                break;
            }
            Get();
            if (c == ',') {
                record->fields.push_back(field);
                // The comma opens one field more.
                if (record->fields.size() == m_nFields)
                    return stop(CSV_MANY_FIELDS);
                field.clear();
                quoted = false;
                continue;
            }
            if (quoted)
                return refuse(m_lLine, "text after a closing quote");
            if (field.size() == m_nFieldBytes)
                return stop(CSV_LONG_FIELD);
            field += static_cast<char>(c);
        }
        // A read error met in the middle of a record looks like EOF above. It is refused here, so
        // a cut-off record is never returned.
        if (m_bReadError)
            return refuse(record->line, "cannot be read");
        // A blank line carries no record.
        if (!(record->fields.size() == 1 && record->fields[0].empty() && !quoted))
            return CSV_RECORD;
    }
}
