// Writing operations of the ledger tool.
#include "tools/ledger/LedgerAdmin.h"

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <ostream>
#include <set>
#include <vector>

#include "binding/LedgerStore.h"
#include "binding/SjisText.h"
#include "tools/ledger/LedgerCsv.h"

bool LedgerMakeRow(const LedgerTable& table, std::initializer_list<std::pair<const char*, std::string>> values,
                   LedgerRow* row, std::string* error)
{
    *row = EmptyRow(table);
    for (const auto& v : values) {
        int index = FieldIndex(table, v.first);
        std::string problem;
        if (index < 0) {
            *error = std::string("unknown field ") + v.first;
            return false;
        }
        if (!ParseField(table.fields[index], v.second, &(*row)[index], &problem)) {
            *error = std::string(v.first) + " \"" + v.second + "\": " + problem;
            return false;
        }
    }
    return true;
}

// ---- ClLedgerWriter -----------------------------------------------------------

ClLedgerWriter::ClLedgerWriter(ClLedgerStore& store, const std::string& dataId) : m_store(store), m_strDataId(dataId) {}

ClLedgerWriter::~ClLedgerWriter()
{
    sqlite3_finalize(m_pType);
    sqlite3_finalize(m_pAsset);
    sqlite3_finalize(m_pSubItem);
}

namespace {

std::string Placeholders(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += i ? ", ?" : "?";
    return s;
}

// Column names of fields from `from` on.
std::string Columns(const LedgerTable& table, size_t from)
{
    std::string s;
    for (size_t i = from; i < table.count; ++i) {
        if (i > from)
            s += ", ";
        s += table.fields[i].name;
    }
    return s;
}

std::string ConstraintText(sqlite3* db)
{
    int rc = sqlite3_extended_errcode(db);
    if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE)
        return "duplicate key";
    if (rc == SQLITE_CONSTRAINT_NOTNULL || rc == SQLITE_CONSTRAINT_FOREIGNKEY)
        return "no such asset or data set";
    return sqlite3_errmsg(db);
}

}  // namespace

bool ClLedgerWriter::Run(sqlite3_stmt** st, const std::string& sql, const LedgerTable& table, size_t from,
                         const LedgerRow& row, std::string* error)
{
    // Every value is checked again here: rows built in code go through the
    // same rules as imported ones.
    m_bStoreFailed = false;
    for (size_t i = 0; i < table.count; ++i) {
        std::string problem;
        if (!CheckField(table.fields[i], row[i], &problem)) {
            *error = std::string(table.fields[i].name) + ": " + problem;
            return false;
        }
    }
    sqlite3* db = m_store.Db();
    if (!*st && sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) != SQLITE_OK) {
        *error = m_store.StoreFault();
        m_bStoreFailed = true;
        return false;
    }
    sqlite3_reset(*st);
    sqlite3_clear_bindings(*st);
    int next = 1;
    if (from > 0 || &table != &kDataSetTable) {
        sqlite3_bind_text(*st, next++, m_strDataId.data(), static_cast<int>(m_strDataId.size()), SQLITE_TRANSIENT);
    }
    if (&table == &kSubItemTable)
        sqlite3_bind_int64(*st, next++, row[0].number);  // asset_no
    for (size_t i = from; i < table.count; ++i, ++next) {
        if (table.fields[i].kind == LK_TEXT) {
            sqlite3_bind_text(*st, next, row[i].text.data(), static_cast<int>(row[i].text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(*st, next, row[i].number);
        }
    }
    int rc = sqlite3_step(*st);
    if (rc != SQLITE_DONE) {
        // A busy, read-only or damaged store is no fault of the row.
        std::string fault = m_store.StoreFault();
        m_bStoreFailed = !fault.empty();
        *error = m_bStoreFailed ? fault : ConstraintText(db);
        sqlite3_reset(*st);
        return false;
    }
    sqlite3_reset(*st);
    return true;
}

// Another data set that has the number dataNo, in *holder (empty: none).
bool ClLedgerWriter::NumberHolder(int64_t dataNo, const std::string& id, std::string* holder, std::string* error)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_store.Db(), "SELECT data_id FROM data_sets WHERE data_no=? AND data_id<>? LIMIT 1",
                                -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int64(st, 1, dataNo);
        sqlite3_bind_text(st, 2, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
    }
    holder->clear();
    if (rc == SQLITE_ROW)
        *holder = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        *error = m_store.StoreFault();
        m_bStoreFailed = true;
        return false;
    }
    return true;
}

bool ClLedgerWriter::AddDataSet(const LedgerRow& row, std::string* error)
{
    m_bStoreFailed = false;
    if (row[FieldIndex(kDataSetTable, "data_no")].number <= 0) {
        *error = "data_no: must be 1 or more";
        return false;
    }
    const std::string& id = row[0].text;
    for (unsigned char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-')) {
            *error = "data_id: only letters, digits, '_' and '-' are allowed";
            return false;
        }
    }
    if (id.empty()) {
        *error = "data_id: must not be empty";
        return false;
    }
    const int64_t start = row[FieldIndex(kDataSetTable, "period_start")].number;
    const int64_t end = row[FieldIndex(kDataSetTable, "period_end")].number;
    if (start != 0 && end != 0 && end < start) {
        *error = "period_end: " + std::to_string(end) + " is before period_start " + std::to_string(start);
        return false;
    }
    // A number names the data set a user selects: it must name one.
    std::string holder;
    if (!NumberHolder(row[FieldIndex(kDataSetTable, "data_no")].number, id, &holder, error))
        return false;
    if (!holder.empty()) {
        *error = "data_no: " + std::to_string(row[FieldIndex(kDataSetTable, "data_no")].number) +
                 " is already the number of data set " + holder;
        return false;
    }
    sqlite3_stmt* st = nullptr;
    std::string sql = "INSERT INTO data_sets(" + Columns(kDataSetTable, 0) + ", walk_order) VALUES(" +
                      Placeholders(kDataSetTable.count) + ", (SELECT coalesce(max(walk_order), 0) + 1 FROM data_sets))";
    bool ok = Run(&st, sql, kDataSetTable, 0, row, error);
    sqlite3_finalize(st);
    return ok;
}

bool ClLedgerWriter::AddAssetType(const LedgerRow& row, std::string* error)
{
    std::string sql = "INSERT INTO asset_types(data_id, " + Columns(kAssetTypeTable, 0) + ") VALUES(?, " +
                      Placeholders(kAssetTypeTable.count) + ")";
    return Run(&m_pType, sql, kAssetTypeTable, 0, row, error);
}

bool ClLedgerWriter::AddAsset(const LedgerRow& row, std::string* error)
{
    std::string sql = "INSERT INTO assets(data_id, " + Columns(kAssetTable, 0) + ") VALUES(?, " +
                      Placeholders(kAssetTable.count) + ")";
    return Run(&m_pAsset, sql, kAssetTable, 0, row, error);
}

bool ClLedgerWriter::AddSubItem(const LedgerRow& row, std::string* error)
{
    // The sub-item belongs to the asset with this asset_no in this data set.
    std::string sql = "INSERT INTO sub_items(asset_id, " + Columns(kSubItemTable, 1) +
                      ") VALUES((SELECT asset_id FROM assets WHERE data_id=? AND asset_no=?), " +
                      Placeholders(kSubItemTable.count - 1) + ")";
    return Run(&m_pSubItem, sql, kSubItemTable, 1, row, error);
}

// ---- single operations ------------------------------------------------------------

namespace {

// Runs `body` in one write transaction; the store is unchanged on failure.
template <typename Body>
bool InWrite(ClLedgerStore& store, std::string* error, Body body)
{
    if (!store.BeginWrite(error))
        return false;
    if (!body()) {
        store.Rollback();
        return false;
    }
    return store.Commit(error);
}

bool CheckUser(const std::string& user, std::string* error)
{
    long n = SjisLength(user);
    if (user.empty() || n < 0 || n > ClLedgerStore::USER_ID_MAX || user.find('\0') != std::string::npos) {
        *error = "user ID: 1 to " + std::to_string(ClLedgerStore::USER_ID_MAX) + " Shift-JIS bytes are required";
        return false;
    }
    return true;
}

bool Exec(ClLedgerStore& store, const char* sql, std::initializer_list<std::string> texts,
          std::initializer_list<int64_t> numbers, std::string* error)
{
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(store.Db(), sql, -1, &st, nullptr) == SQLITE_OK;
    int i = 1;
    for (const std::string& t : texts)
        sqlite3_bind_text(st, i++, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    for (int64_t n : numbers)
        sqlite3_bind_int64(st, i++, n);
    ok = ok && sqlite3_step(st) == SQLITE_DONE;
    if (!ok) {
        *error = store.StoreFault();
        if (error->empty())
            *error = sqlite3_errmsg(store.Db());
    }
    sqlite3_finalize(st);
    return ok;
}

}  // namespace

bool LedgerAddDataSet(ClLedgerStore& store, const LedgerRow& row, std::string* error)
{
    return InWrite(store, error, [&] {
        ClLedgerWriter writer(store, row[0].text);
        if (writer.AddDataSet(row, error))
            return true;
        if (!writer.StoreFailed() && *error == "duplicate key")
            *error = "data set " + row[0].text + " already exists";
        return false;
    });
}

bool LedgerSetCurrentUser(ClLedgerStore& store, const std::string& user, std::string* error)
{
    if (!CheckUser(user, error))
        return false;
    return InWrite(store, error, [&] {
        return Exec(store, "INSERT OR IGNORE INTO users(user_id) VALUES(?)", {user}, {}, error) &&
               store.SetSetting("current_user", user, error);
    });
}

bool LedgerSelect(ClLedgerStore& store, const std::string& user, long first, long second, std::string* error)
{
    if (!CheckUser(user, error))
        return false;
    return InWrite(store, error, [&] {
        return Exec(store,
                    "INSERT INTO users(user_id, selected_no1, selected_no2) VALUES(?, ?, ?)"
                    " ON CONFLICT(user_id) DO UPDATE SET selected_no1=excluded.selected_no1,"
                    " selected_no2=excluded.selected_no2",
                    {user}, {first, second}, error);
    });
}

bool LedgerSetFolder(ClLedgerStore& store, int type, const std::string& path, std::string* error)
{
    long n = SjisLength(path);
    if (type != 0 && type != 1) {
        *error = "folder type must be 0 or 1";
        return false;
    }
    // The folder and a separator must fit a 260-byte path.
    if (path.empty() || n < 0 || n > 259) {
        *error = "folder: 1 to 259 Shift-JIS bytes are required";
        return false;
    }
    return InWrite(store, error, [&] { return store.SetSetting(type == 0 ? "folder0" : "folder1", path, error); });
}

// ---- import ---------------------------------------------------------------------

namespace {

// A text of an import file as the terminal shows it: UTF-8 as it is; other
// bytes (an export's Shift-JIS, say) read as Shift-JIS, else escaped.
bool IsUtf8(const std::string& bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        if (n == 9 || (n > 0 && i + n >= bytes.size()))
            return false;
        for (size_t k = 1; k <= n; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += n + 1;
    }
    return true;
}

std::string Shown(const std::string& bytes)
{
    std::string utf8;
    if (IsUtf8(bytes))
        return bytes;
    if (SjisToUtf8(bytes, &utf8))
        return utf8;
    return LedgerAscii(bytes, 80);
}

// The first line of the asset data file and of the asset-type file an
// export writes (Shift-JIS): such a file is no import file.
const struct {
    const char* start;
    const char* what;
} kExportedFiles[] = {
    {"バージョン=", "the asset data file of an export (Shift-JIS)"},
    {";/////", "the asset-type file of an export (Shift-JIS)"},
};

std::string LooksLikeExport(const CsvRecord& header)
{
    const std::string& first = header.fields[0];
    for (const auto& f : kExportedFiles) {
        if (first.compare(0, strlen(f.start), f.start) == 0)
            return std::string(": the file looks like ") + f.what + ", not an import file";
    }
    return std::string();
}

// The longest field, in bytes of UTF-8, that a row of `table` can hold: its
// widest text, at most three bytes for one Shift-JIS byte (half-width
// katakana), and room to spare; numbers and dates are far shorter.
size_t LongestField(const LedgerTable& table)
{
    size_t widest = 0;
    for (size_t i = 0; i < table.count; ++i) {
        if (table.fields[i].kind == LK_TEXT && table.fields[i].room - 1 > widest)
            widest = table.fields[i].room - 1;
    }
    return 4 * widest;
}

// The start of a text the reader cut, without a character cut in two.
std::string WholeCharacters(std::string text)
{
    // The last character starts at most three continuation bytes back.
    size_t first = text.size();
    for (int k = 0; k < 4 && first > 0; ++k) {
        if ((static_cast<unsigned char>(text[--first]) & 0xC0) != 0x80)
            break;
    }
    if (first < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[first]);
        size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (first + length > text.size())
            text.resize(first);
    }
    return text;
}

// What is wrong with a value the reader cut at `start`: a text already fails
// by what was read of it (and is longer still), any other value is longer
// than the longest number or date.
std::string CutProblem(const LedgerField& field, const std::string& start)
{
    if (field.kind != LK_TEXT)
        return "value is more than " + std::to_string(start.size()) + " bytes long";
    const std::string text = WholeCharacters(start);
    if (text.find('\0') != std::string::npos)
        return "text holds a NUL character";
    long n = SjisLength(text);
    if (n < 0)
        return "text cannot be represented in Shift-JIS";
    return "text is more than " + std::to_string(n) + " Shift-JIS bytes, at most " + std::to_string(field.room - 1) +
           " fit";
}

// Reads one import file and hands each row of `table`, every value checked,
// to add(line, row); stops at the first refusal, which names the file, line
// and column. The reader holds no field longer than the table could store
// and no more fields than it has, plus one to name the first column too
// many: a file of one endless field or line is refused as soon as it passes
// them.
template <typename Add>
bool ImportFile(ClCsvReader& reader, const LedgerTable& table, std::string* error, Add add)
{
    const std::string& path = reader.Name();
    reader.SetLimits(LongestField(table), table.count + 1);
    CsvRecord header;
    int got = reader.Next(&header, error);
    if (got == CSV_REFUSED)
        return false;
    if (got == CSV_END) {
        *error = path + ": the header row is missing";
        return false;
    }
    const std::string exported = LooksLikeExport(header);
    // A header cut short still ends in a column that is unknown (longer than
    // any name) or, past the table's fields, unknown or given twice: the
    // loop refuses it.
    std::vector<int> fieldOf(header.fields.size());
    std::set<int> seen;
    for (size_t c = 0; c < header.fields.size(); ++c) {
        const bool cut = got == CSV_LONG_FIELD && c + 1 == header.fields.size();
        fieldOf[c] = cut ? -1 : FieldIndex(table, header.fields[c].c_str());
        std::string where = path + ":" + std::to_string(header.line) + ": column " + std::to_string(c + 1);
        if (fieldOf[c] < 0) {
            std::string name =
                cut ? Shown(WholeCharacters(header.fields[c].substr(0, 80))) + "..." : Shown(header.fields[c]);
            *error = where + " (" + name + "): unknown column" + exported;
            return false;
        }
        if (!seen.insert(fieldOf[c]).second) {
            *error = where + " (" + Shown(header.fields[c]) + "): column given twice";
            return false;
        }
    }
    for (size_t f = 0; f < table.count; ++f) {
        if (table.fields[f].required && !seen.count(static_cast<int>(f))) {
            *error =
                path + ":" + std::to_string(header.line) + ": required column " + table.fields[f].name + " is missing";
            return false;
        }
    }
    CsvRecord rec;
    LedgerRow row;
    while ((got = reader.Next(&rec, error)) > CSV_END) {
        auto where = [&] { return path + ":" + std::to_string(rec.line) + ": "; };
        // A record cut short has at least the fields it holds (the last one
        // perhaps cut), and one more when it stopped at a comma.
        const size_t held = rec.fields.size();
        if (got == CSV_MANY_FIELDS || (got == CSV_LONG_FIELD && held > header.fields.size())) {
            *error = where() + "more than " + std::to_string(got == CSV_MANY_FIELDS ? held : held - 1) +
                     " fields, the header has " + std::to_string(header.fields.size());
            return false;
        }
        if (got == CSV_RECORD && held != header.fields.size()) {
            *error = where() + std::to_string(held) + " fields, the header has " + std::to_string(header.fields.size());
            return false;
        }
        row = EmptyRow(table);
        for (size_t c = 0; c < held; ++c) {
            const LedgerField& field = table.fields[fieldOf[c]];
            std::string problem;
            if (got == CSV_LONG_FIELD && c + 1 == held)
                problem = CutProblem(field, rec.fields[c]);
            // A key or a required text left empty would be stored as 0 or "".
            else if (field.required && rec.fields[c].empty())
                problem = "a value is required";
            else
                ParseField(field, rec.fields[c], &row[fieldOf[c]], &problem);
            if (!problem.empty()) {
                *error = where() + "column " + std::to_string(c + 1) + " (" + field.name + "): " + problem;
                return false;
            }
        }
        if (!add(rec.line, row))
            return false;
    }
    return got == CSV_END;
}

// The column number of a field in a file's header, for messages.
std::string KeyWhere(const std::string& path, long line, const char* key)
{
    return path + ":" + std::to_string(line) + ": " + key;
}

}  // namespace

bool LedgerImport(ClLedgerStore& store, const std::string& dataId, const LedgerImportFiles& files, std::string* error)
{
    // Every file is opened before anything is written: a path that is no
    // file is named as such. Rows are then read and inserted one at a time
    // inside one write transaction, so memory does not grow with the files
    // and a refusal anywhere leaves the store as it was.
    struct Kind {
        const std::string& path;
        const LedgerTable& table;
        bool (ClLedgerWriter::*add)(const LedgerRow&, std::string*);
        const char* key;
        ClCsvReader reader;
    } kinds[] = {
        {files.assetTypes, kAssetTypeTable, &ClLedgerWriter::AddAssetType, "code", {}},
        {files.assets, kAssetTable, &ClLedgerWriter::AddAsset, "asset_no", {}},
        {files.subItems, kSubItemTable, &ClLedgerWriter::AddSubItem, "asset_no/item_no", {}},
    };
    for (Kind& k : kinds) {
        if (!k.path.empty() && !k.reader.Open(k.path, error))
            return false;
    }
    return InWrite(store, error, [&] {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(store.Db(), "SELECT 1 FROM data_sets WHERE data_id=?", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, dataId.data(), static_cast<int>(dataId.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            *error = store.StoreFault();
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) {
            if (rc == SQLITE_DONE || error->empty())
                *error = "data set " + dataId + " does not exist";
            return false;
        }
        ClLedgerWriter writer(store, dataId);
        for (Kind& k : kinds) {
            if (k.path.empty())
                continue;
            std::string problem;
            bool ok = ImportFile(k.reader, k.table, error, [&](long line, const LedgerRow& row) {
                if ((writer.*k.add)(row, &problem))
                    return true;
                // A row refused by the store itself names the store, not the row.
                *error = writer.StoreFailed() ? problem : KeyWhere(k.path, line, k.key) + ": " + problem;
                return false;
            });
            if (!ok)
                return false;
        }
        return true;
    });
}

// ---- list -------------------------------------------------------------------------

bool LedgerList(ClLedgerStore& store, std::ostream& out, std::string* error)
{
    if (!store.BeginRead()) {
        *error = store.StoreFault();
        return false;
    }
    std::string user, unread;
    long selected = 0;
    if (store.GetSetting("current_user", &user, &unread)) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(store.Db(), "SELECT selected_no2 FROM users WHERE user_id=?", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, user.data(), static_cast<int>(user.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
        }
        if (rc == SQLITE_ROW)
            selected = static_cast<long>(sqlite3_column_int64(st, 0));
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            unread = "selection";
        sqlite3_finalize(st);
    }
    if (!unread.empty()) {
        // The setting or the selection could not be read; the connection
        // still holds the failure.
        *error = store.StoreFault();
        store.EndRead();
        return false;
    }
    out << "store: " << store.Path() << "\n";
    out << "current user: " << (user.empty() ? std::string("(none)") : user) << ", selected data set number "
        << selected << "\n";
    out << "  data_id          no  kind client period                 assets  company\n";
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(store.Db(),
                                 "SELECT d.data_id, d.data_no, d.data_kind, d.client_kind, d.period_start,"
                                 " d.period_end, (SELECT count(*) FROM assets a WHERE a.data_id=d.data_id),"
                                 " d.company_name FROM data_sets d ORDER BY d.walk_order, d.rowid",
                                 -1, &st, nullptr) == SQLITE_OK;
    bool marked = false;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        long no = static_cast<long>(sqlite3_column_int64(st, 1));
        // The first data set with the selected number is the one in use.
        bool mark = !marked && no == selected;
        marked = marked || mark;
        char line[160];
        std::snprintf(line, sizeof line, "%c %-15s %4ld %5d %6d %08d-%08d %7lld  ", mark ? '*' : ' ',
                      reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), no, sqlite3_column_int(st, 2),
                      sqlite3_column_int(st, 3), sqlite3_column_int(st, 4), sqlite3_column_int(st, 5),
                      static_cast<long long>(sqlite3_column_int64(st, 6)));
        out << line << reinterpret_cast<const char*>(sqlite3_column_text(st, 7)) << "\n";
    }
    ok = ok && rc == SQLITE_DONE;
    if (!ok)
        *error = store.StoreFault();
    sqlite3_finalize(st);
    store.EndRead();
    return ok;
}
