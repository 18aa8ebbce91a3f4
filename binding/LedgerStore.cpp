// The ledger store's file, schema and transactions.
#include "binding/LedgerStore.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#include <direct.h>

#include "fsys/Utf16Text.h"
#else
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include "fsys/GkFileSys.h"

namespace {

// The path override shared by every store of the process: SetPathOverride writes it and
// ResolvePath consults it before the environment.
std::string g_strOverride;
// Atomic, so BusyWait on one thread can read the test while another thread sets it through
// SetWaitStop.
std::atomic<bool (*)()> g_waitStop{nullptr};

// Version 1 of the schema. Amounts are INTEGER ten-thousandths; every text
// is UTF-8 and is checked against its record room when written.
const char* const kSchemaV1 =
    "CREATE TABLE settings("
    "  key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE users("
    "  user_id TEXT PRIMARY KEY,"
    "  selected_no1 INTEGER NOT NULL DEFAULT 0,"
    "  selected_no2 INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE data_sets("
    "  data_id TEXT PRIMARY KEY, data_no INTEGER NOT NULL,"
    "  company_name TEXT NOT NULL DEFAULT '',"
    "  period_start INTEGER NOT NULL DEFAULT 0, period_end INTEGER NOT NULL DEFAULT 0,"
    "  data_kind INTEGER NOT NULL DEFAULT 0, client_kind INTEGER NOT NULL DEFAULT 0,"
    "  walk_order INTEGER NOT NULL);"
    "CREATE INDEX data_sets_walk ON data_sets(walk_order);"
    "CREATE TABLE asset_types("
    "  data_id TEXT NOT NULL REFERENCES data_sets(data_id) ON DELETE CASCADE,"
    "  code INTEGER NOT NULL, name TEXT NOT NULL DEFAULT '',"
    "  method INTEGER NOT NULL DEFAULT 0, residual_ratio INTEGER NOT NULL DEFAULT 0,"
    "  PRIMARY KEY(data_id, code));"
    "CREATE TABLE assets("
    "  asset_id INTEGER PRIMARY KEY,"
    "  data_id TEXT NOT NULL REFERENCES data_sets(data_id) ON DELETE CASCADE,"
    "  asset_no INTEGER NOT NULL,"
    "  code TEXT NOT NULL DEFAULT '', type INTEGER NOT NULL DEFAULT 0,"
    "  name TEXT NOT NULL DEFAULT '', quantity TEXT NOT NULL DEFAULT '',"
    "  memo TEXT NOT NULL DEFAULT '', disposal_kind INTEGER NOT NULL DEFAULT 0,"
    "  capex TEXT NOT NULL DEFAULT '', db_rate_date INTEGER NOT NULL DEFAULT 0,"
    "  acquisition_date INTEGER NOT NULL DEFAULT 0,"
    "  acquisition_cost INTEGER NOT NULL DEFAULT 0, reduction_amount INTEGER NOT NULL DEFAULT 0,"
    "  opening_book_value INTEGER NOT NULL DEFAULT 0, method INTEGER NOT NULL DEFAULT 0,"
    "  useful_life INTEGER NOT NULL DEFAULT 0, depr_rate INTEGER NOT NULL DEFAULT 0,"
    "  residual_rate INTEGER NOT NULL DEFAULT 0, limit_is_amount INTEGER NOT NULL DEFAULT 0,"
    "  depr_limit INTEGER NOT NULL DEFAULT 0, business_use_ratio INTEGER NOT NULL DEFAULT 0,"
    "  selling_admin_ratio INTEGER NOT NULL DEFAULT 0, period_count INTEGER NOT NULL DEFAULT 0,"
    "  periods_per_year INTEGER NOT NULL DEFAULT 0, residual_value INTEGER NOT NULL DEFAULT 0,"
    "  depr_base_amount INTEGER NOT NULL DEFAULT 0,"
    "  selling_admin_amount INTEGER NOT NULL DEFAULT 0,"
    "  manufacturing_amount INTEGER NOT NULL DEFAULT 0,"
    "  accumulated_depr INTEGER NOT NULL DEFAULT 0, closing_book_value INTEGER NOT NULL DEFAULT 0,"
    "  disposal_date INTEGER NOT NULL DEFAULT 0, disposal_price INTEGER NOT NULL DEFAULT 0,"
    "  months_entered INTEGER NOT NULL DEFAULT 0,"
    "  revised_acquisition_cost INTEGER NOT NULL DEFAULT 0,"
    "  computed_depr INTEGER NOT NULL DEFAULT 0, special_depr INTEGER NOT NULL DEFAULT 0,"
    "  additional_depr INTEGER NOT NULL DEFAULT 0, force_entry_amount INTEGER NOT NULL DEFAULT 0,"
    "  UNIQUE(data_id, asset_no));"
    "CREATE TABLE sub_items("
    "  asset_id INTEGER NOT NULL REFERENCES assets(asset_id) ON DELETE CASCADE,"
    "  item_no INTEGER NOT NULL, sub_number TEXT NOT NULL DEFAULT '',"
    "  name TEXT NOT NULL DEFAULT '', acquisition_date INTEGER NOT NULL DEFAULT 0,"
    "  acquisition_cost INTEGER NOT NULL DEFAULT 0, quantity INTEGER NOT NULL DEFAULT 0,"
    "  PRIMARY KEY(asset_id, item_no)) WITHOUT ROWID;"
    "CREATE TABLE item_orders("
    "  data_id TEXT NOT NULL, table_name TEXT NOT NULL, entries BLOB NOT NULL,"
    "  PRIMARY KEY(data_id, table_name));";

}  // namespace

// A variable that is set but empty also yields an empty string, so callers cannot tell it from an
// unset one. On Windows the name and value go through UTF-16, so non-ASCII values keep their text.
std::string LedgerGetEnv(const char* name)
{
#ifdef _WIN32
    const wchar_t* v = _wgetenv(Utf8ToUtf16(name).c_str());
    return v ? Utf16ToUtf8(v) : std::string();
#else
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
#endif
}

char LedgerPathSeparator()
{
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

// Only "not found" answers count as missing. ENOTDIR covers a path running through a regular file,
// for example "ledger.db/x". Any other failure, such as a denied folder, is LEDGER_PATH_UNKNOWN.
LedgerPathKind LedgerPathType(const std::string& path)
{
#ifdef _WIN32
    DWORD attr = GetFileAttributesW(Utf8ToUtf16(path).c_str());
    if (attr == INVALID_FILE_ATTRIBUTES) {
        DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND || e == ERROR_INVALID_NAME ? LEDGER_PATH_MISSING
                                                                                                 : LEDGER_PATH_UNKNOWN;
    }
    if (attr & FILE_ATTRIBUTE_DIRECTORY)
        return LEDGER_PATH_FOLDER;
    if (attr & FILE_ATTRIBUTE_DEVICE)
        return LEDGER_PATH_OTHER;
    return LEDGER_PATH_FILE;
#else
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? LEDGER_PATH_MISSING : LEDGER_PATH_UNKNOWN;
    }
    if (S_ISDIR(st.st_mode))
        return LEDGER_PATH_FOLDER;
    return S_ISREG(st.st_mode) ? LEDGER_PATH_FILE : LEDGER_PATH_OTHER;
#endif
}

bool LedgerFileExists(const std::string& path)
{
    return LedgerPathType(path) == LEDGER_PATH_FILE;
}

std::string LedgerDirName(const std::string& path)
{
    // On Windows both separators cut, so "C:\a/b\ledger.db" gives "C:\a/b". A bare "ledger.db" and
    // "/ledger.db" both give an empty string, because the cut at index 0 keeps nothing.
    size_t cut = path.find_last_of(LedgerPathSeparator() == '\\' ? "\\/" : "/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

void ClLedgerStore::SetPathOverride(const std::string& path)
{
    g_strOverride = path;
}

std::string ClLedgerStore::DefaultPath()
{
#ifdef _WIN32
    // If neither variable is set, the result is "\PelkLedger\ledger.db", relative to the current
    // drive's root.
    std::string base = LedgerGetEnv("APPDATA");
    if (base.empty())
        base = LedgerGetEnv("USERPROFILE");
    return base + "\\PelkLedger\\ledger.db";
#else
    std::string base = LedgerGetEnv("XDG_DATA_HOME");
    if (base.empty()) {
        std::string home = LedgerGetEnv("HOME");
        // Example: with no XDG_DATA_HOME and HOME=/home/u, the store is
        // /home/u/.local/share/pelk-ledger/ledger.db. Without HOME it falls back to
        // "./.local/share" under the current folder.
        base = (home.empty() ? std::string(".") : home) + "/.local/share";
    }
    return base + "/pelk-ledger/ledger.db";
#endif
}

std::string ClLedgerStore::ResolvePath()
{
    if (!g_strOverride.empty())
        return g_strOverride;
    // An empty PELK_LEDGER_STORE is treated as unset.
    std::string env = LedgerGetEnv("PELK_LEDGER_STORE");
    return env.empty() ? DefaultPath() : env;
}

ClLedgerStore::~ClLedgerStore()
{
    Close();
}

std::string ClLedgerStore::FullPath() const
{
    const char* full = m_pDb ? sqlite3_db_filename(m_pDb, "main") : nullptr;
    // Falls back to the given path when SQLite reports no file name. When closed, this is empty
    // too, because Close clears m_strPath.
    return full && *full ? std::string(full) : m_strPath;
}

std::string ClLedgerStore::DbError() const
{
    return m_pDb ? sqlite3_errmsg(m_pDb) : "no store is open";
}

void ClLedgerStore::SetWaitStop(bool (*stopped)())
{
    g_waitStop = stopped;
}

bool (*ClLedgerStore::WaitStop())()
{
    return g_waitStop;
}

void ClLedgerStore::SetBusyTimeout(int milliseconds)
{
    // Open and Create reset the timeout to BUSY_TIMEOUT_MS, so a different value must be set after
    // opening.
    m_nBusyTimeoutMs = milliseconds;
}

// SQLite's own wait for a busy store (the sleeps of sqlite3_busy_timeout,
// up to the timeout), asking the wait-stop test before each sleep. count:
// the calls before this one for the same lock.
int ClLedgerStore::BusyWait(void* context, int count)
{
    // Once the calls pass the table's end, each further sleep is 100 ms. Example with the 5000 ms
    // default: the twelve entries add up to 328 ms, then 46 sleeps of 100 ms follow, and a final
    // sleep of 72 ms reaches 5000. Returning 0 makes SQLite give up with SQLITE_BUSY.
    static const int kSleepsMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const int kSleeps = static_cast<int>(sizeof kSleepsMs / sizeof kSleepsMs[0]);
    ClLedgerStore* store = static_cast<ClLedgerStore*>(context);
    // A count of 0 starts a new wait. Without this reset, time slept in earlier waits would
    // shorten this one.
    if (count == 0)
        store->m_nBusyWaitedMs = 0;
    // The pointer is loaded once, so the function tested is the one that was read.
    bool (*stopped)() = g_waitStop;
    if (stopped && stopped())
        return 0;
    int sleep = kSleepsMs[count < kSleeps ? count : kSleeps - 1];
    const int left = store->m_nBusyTimeoutMs - store->m_nBusyWaitedMs;
    // A timeout of zero or less ends the wait at once.
    if (left <= 0)
        return 0;
    // The last sleep is clipped, so the total never exceeds the timeout.
    sleep = sleep < left ? sleep : left;
    std::this_thread::sleep_for(std::chrono::milliseconds(sleep));
    store->m_nBusyWaitedMs += sleep;
    return 1;
}

bool ClLedgerStore::Exec(const char* sql, std::string* error)
{
    char* msg = nullptr;
    // sqlite3_exec runs every statement in sql in turn and stops at the first failure. SQLite's
    // own message is preferred over DbError. A null error discards it, and freeing a null msg does
    // nothing.
    if (sqlite3_exec(m_pDb, sql, nullptr, nullptr, &msg) == SQLITE_OK)
        return true;
    if (error)
        *error = msg ? msg : DbError();
    sqlite3_free(msg);
    return false;
}

bool ClLedgerStore::CheckSchema(std::string* error)
{
    // Reading the header is the first access to the file: a damaged or
    // foreign file fails here ("file is not a database").
    sqlite3_stmt* st = nullptr;
    int32_t appId = 0, version = 0;
    bool ok = sqlite3_prepare_v2(m_pDb, "PRAGMA application_id", -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_step(st) == SQLITE_ROW;
    if (ok)
        appId = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    st = nullptr;
    ok = ok && sqlite3_prepare_v2(m_pDb, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
         sqlite3_step(st) == SQLITE_ROW;
    if (ok)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (!ok) {
        *error = "the file cannot be read as a ledger store (" + DbError() + ")";
        return false;
    }
    // A plain SQLite file has application_id 0 and stops here. A file with the right ID but
    // user_version 0 is reported below as having no schema.
    if (appId != APPLICATION_ID) {
        *error = "the file is not a ledger store";
        return false;
    }
    if (version > SCHEMA_VERSION) {
        *error = "the store has schema version " + std::to_string(version) + ", newer than this program's version " +
                 std::to_string(static_cast<int>(SCHEMA_VERSION));
        return false;
    }
    if (version < 1) {
        *error = "the store has no schema";
        return false;
    }
    // A damaged page shows up at the latest when the tables are read; check
    // the schema table itself now so that Initiate reports it.
    if (!Exec("SELECT count(*) FROM sqlite_schema", error)) {
        *error = "the store is damaged (" + *error + ")";
        return false;
    }
    return true;
}

namespace {

// Why a path that is not a regular file cannot be a store; empty for a file
// (or a path that could not be examined: opening it will say more).
std::string NotAStoreFile(LedgerPathKind kind)
{
    // A regular file and an unexaminable path both give an empty reason. Open then tries the file
    // anyway and SQLite's error says more.
    switch (kind) {
    case LEDGER_PATH_MISSING:
        return "the file does not exist";
    case LEDGER_PATH_FOLDER:
        return "the path is a folder, not a ledger store file";
    case LEDGER_PATH_OTHER:
        return "the path is not a regular file (a device, pipe or socket), not a ledger store file";
    default:
        return std::string();
    }
}

}  // namespace

bool ClLedgerStore::Open(const std::string& path, std::string* error)
{
    // Closing first means a failed Open leaves the object closed rather than on the previous
    // store.
    Close();
    std::string refusal = NotAStoreFile(LedgerPathType(path));
    if (!refusal.empty()) {
        *error = refusal;
        return false;
    }
    // A connection is used by one thread only: no locking on every call.
    int rc = sqlite3_open_v2(path.c_str(), &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite says only "unable to open database file"; the system's
        // error says why (too many open files, no permission).
        int system = m_pDb ? sqlite3_system_errno(m_pDb) : 0;
#ifdef _WIN32
        std::string cause = system ? ": system error " + std::to_string(system) : std::string();
#else
        std::string cause = system ? std::string(": ") + strerror(system) : std::string();
#endif
        *error = "the file cannot be opened (" + DbError() + cause + ")";
        Close();
        return false;
    }
    m_nBusyTimeoutMs = BUSY_TIMEOUT_MS;
    sqlite3_busy_handler(m_pDb, BusyWait, this);
    // Extended codes are what StoreFault masks with 0xFF to find the primary code.
    sqlite3_extended_result_codes(m_pDb, 1);
    if (!CheckSchema(error) || !Exec("PRAGMA foreign_keys=ON", error)) {
        Close();
        return false;
    }
    // The path is stored only on success, since each Close above clears it.
    m_strPath = path;
    return true;
}

bool ClLedgerStore::Create(const std::string& path, std::string* error)
{
    Close();
    LedgerPathKind kind = LedgerPathType(path);
    if (kind != LEDGER_PATH_MISSING) {
        *error = kind == LEDGER_PATH_FILE ? std::string("the file already exists") : NotAStoreFile(kind);
        // Only LEDGER_PATH_UNKNOWN reaches this: NotAStoreFile gives no text for it.
        if (error->empty())
            *error = "the path cannot be examined";
        return false;
    }
    if (!GkMakeFoldersUtf8(LedgerDirName(path))) {
        *error = "its folder cannot be created";
        return false;
    }
    int rc = sqlite3_open_v2(path.c_str(), &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        *error = "the file cannot be created (" + DbError() + ")";
        Close();
        return false;
    }
    m_nBusyTimeoutMs = BUSY_TIMEOUT_MS;
    sqlite3_busy_handler(m_pDb, BusyWait, this);
    // The schema, application ID and version are committed together. If any statement fails, Close
    // discards the open transaction, so no half-made schema is committed.
    std::string sql = std::string("BEGIN;") + kSchemaV1 + "PRAGMA application_id=" + std::to_string(APPLICATION_ID) +
                      ";PRAGMA user_version=" + std::to_string(static_cast<int>(SCHEMA_VERSION)) + ";COMMIT;";
    if (!Exec(sql.c_str(), error) || !Exec("PRAGMA foreign_keys=ON", error)) {
        Close();
        return false;
    }
    m_strPath = path;
    return true;
}

void ClLedgerStore::Close()
{
    if (m_pDb) {
        // sqlite3_close_v2 defers the real close while prepared statements are still unfinalized,
        // so callers should finalize their statements first.
        sqlite3_close_v2(m_pDb);
        m_pDb = nullptr;
    }
    // Depth and write state are reset even when no store was open.
    m_nReadDepth = 0;
    m_bWriting = false;
    m_strPath.clear();
}

bool ClLedgerStore::BeginRead()
{
    if (!m_pDb)
        return false;
    // Only the outermost call begins a transaction, and only if none is open already. A deferred
    // BEGIN takes its read lock at the first read. Example: BeginRead, BeginRead, EndRead, EndRead
    // runs one BEGIN and one COMMIT.
    if (m_nReadDepth == 0 && sqlite3_get_autocommit(m_pDb)) {
        // On failure the depth stays unchanged, so the caller must not call EndRead.
        if (!Exec("BEGIN", nullptr))
            return false;
    }
    ++m_nReadDepth;
    return true;
}

void ClLedgerStore::EndRead()
{
    // Extra EndRead calls beyond the BeginRead calls are ignored.
    if (!m_pDb || m_nReadDepth == 0)
        return;
    if (--m_nReadDepth == 0 && !sqlite3_get_autocommit(m_pDb))
        Exec("COMMIT", nullptr);
}

bool ClLedgerStore::BeginWrite(std::string* error)
{
    if (!m_pDb) {
        *error = "no store is open";
        return false;
    }
    // A file the program may not write is opened read-only without a word;
    // say so here rather than at the first row written.
    if (sqlite3_db_readonly(m_pDb, "main") == 1) {
        *error = m_strPath + ": the store cannot be written (the file is read-only)";
        return false;
    }
    // IMMEDIATE takes the write lock now, so waiting on other programs happens here through
    // BusyWait rather than at the first write. A null error leaves the connection's error for
    // StoreFault to classify.
    if (!Exec("BEGIN IMMEDIATE", nullptr)) {
        *error = StoreFault();
        if (error->empty())
            *error = m_strPath + ": the store cannot be written (" + DbError() + ")";
        return false;
    }
    m_bWriting = true;
    return true;
}

bool ClLedgerStore::Commit(std::string* error)
{
    if (Exec("COMMIT", nullptr)) {
        m_bWriting = false;
        return true;
    }
    *error = StoreFault();
    if (error->empty())
        *error = m_strPath + ": the store cannot be written (" + DbError() + ")";
    Rollback();
    return false;
}

void ClLedgerStore::Rollback()
{
    // Only an open transaction is rolled back. Called after Commit or without BeginWrite, it only
    // clears m_bWriting.
    if (m_pDb && !sqlite3_get_autocommit(m_pDb))
        Exec("ROLLBACK", nullptr);
    m_bWriting = false;
}

std::string ClLedgerStore::StoreFault() const
{
    if (!m_pDb)
        return "no store is open";
    int rc = sqlite3_extended_errcode(m_pDb);
    std::string message = DbError();
    // Example: SQLITE_BUSY_SNAPSHOT (517) masked with 0xFF gives 5, SQLITE_BUSY. A constraint
    // failure yields empty text, so the caller reports the refused value instead.
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
    case SQLITE_CONSTRAINT:
        return std::string();
    case SQLITE_BUSY:
        // Inside a write this connection holds the write lock already, so
        // only readers can keep it waiting; outside, another writer does.
        return m_strPath + ": the store is busy: another program is " + (m_bWriting ? "reading it" : "writing to it") +
               " (" + message + ")";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return m_strPath + ": the store is damaged (" + message + ")";
    case SQLITE_READONLY:
        return m_strPath + ": the store cannot be written (" + message + ")";
    default:
        return m_strPath + ": the store cannot be " + (m_bWriting ? "written" : "read") + " (" + message + ")";
    }
}

bool ClLedgerStore::GetSetting(const char* key, std::string* value, std::string* error)
{
    if (error)
        error->clear();
    if (!m_pDb) {
        if (error)
            *error = "no store is open";
        return false;
    }
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_pDb, "SELECT value FROM settings WHERE key=?", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        // The key is bound without a copy; it only has to stay valid until the finalize below.
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        rc = sqlite3_step(st);
        // *value is left untouched when the key is absent.
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            *value = text ? reinterpret_cast<const char*>(text) : "";
        }
    }
    // A failed prepare also reaches this test, with rc holding its code.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE && error)
        *error = DbError();
    sqlite3_finalize(st);
    return rc == SQLITE_ROW;
}

bool ClLedgerStore::SetSetting(const char* key, const std::string& value, std::string* error)
{
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(m_pDb, "INSERT OR REPLACE INTO settings(key, value) VALUES(?, ?)", -1, &st, nullptr) ==
              SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        // The value is bound with its length and copied, so embedded NUL bytes are kept. INSERT OR
        // REPLACE overwrites any existing value for the key.
        sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    if (!ok) {
        *error = StoreFault();
        if (error->empty())
            *error = DbError();
    }
    sqlite3_finalize(st);
    return ok;
}
