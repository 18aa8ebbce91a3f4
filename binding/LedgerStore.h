// ClLedgerStore: the ledger store, one SQLite database file that holds what
// the accounting libraries deliver (users and their selections, data sets,
// assets with their yearly figures, lump-sum sub-items, asset types, stored
// item orders and the application folders).
//
// Guarantees:
//   - Open refuses, with a message naming the problem, a path that is
//     missing, a folder or not a regular file, and a file that is
//     unreadable, not a ledger store, damaged, or of a newer schema; it never
//     creates or alters a file. Create makes a new store and refuses an
//     existing path.
//   - Amounts are exact integers of ten-thousandths; texts are UTF-8.
//   - Reads run inside BeginRead/EndRead (nested calls share one transaction),
//     so a walk sees one consistent state. Writes run in BeginWrite/Commit or
//     Rollback; a writer waits up to the busy timeout for readers of other
//     processes and then fails cleanly. A reader waits the same way for a
//     writer that is committing. A wait gives up early, as at its timeout,
//     once the test given to SetWaitStop answers true.
//   - Open's and Create's messages leave the path to the caller; a failure of
//     an open store (StoreFault, BeginWrite, Commit, SetSetting) names the
//     store's path itself, since it reaches the user through many layers.
// Location: ResolvePath gives the override (SetPathOverride, else the
// environment variable PELK_LEDGER_STORE), else the per-user default.
// Paths are UTF-8.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

class ClLedgerStore {
public:
    enum { SCHEMA_VERSION = 1 };
    // Shift-JIS bytes of a user ID: ClSysUser::GetCurUserID's buffer holds
    // them and a NUL.
    enum { USER_ID_MAX = 64 };
    static const int32_t APPLICATION_ID = 0x504C4B4C;  // "PLKL"
    enum { BUSY_TIMEOUT_MS = 5000 };

    static void SetPathOverride(const std::string& path);  // empty: none
    // A test that a wait for a busy store asks between its sleeps: true ends
    // the wait (a command-line tool stopping on an interrupt need not wait
    // out the timeout). For every store of the process; null: none.
    static void SetWaitStop(bool (*stopped)());
    // The test set now (null: none), for a caller that adds to it and puts it back.
    static bool (*WaitStop())();
    static std::string DefaultPath();
    static std::string ResolvePath();

    ClLedgerStore() = default;
    ~ClLedgerStore();
    ClLedgerStore(const ClLedgerStore&) = delete;
    ClLedgerStore& operator=(const ClLedgerStore&) = delete;

    bool Open(const std::string& path, std::string* error);
    bool Create(const std::string& path, std::string* error);
    void Close();
    bool IsOpen() const { return m_pDb != nullptr; }

    sqlite3* Db() const { return m_pDb; }
    const std::string& Path() const { return m_strPath; }  // as given to Open or Create
    // The file's full path as SQLite resolved it when opening (UTF-8): still
    // names the store after the current folder has changed.
    std::string FullPath() const;
    std::string DbError() const;            // the last SQLite error text
    void SetBusyTimeout(int milliseconds);  // how long a write waits for readers (and a read for a commit)

    bool BeginRead();
    void EndRead();
    bool BeginWrite(std::string* error);
    bool Commit(std::string* error);
    void Rollback();

    // When the connection's last error is a failure of the store itself
    // rather than a refused value (any error but a constraint), a text naming
    // the store and the failure, for example "<path>: the store is busy:
    // another program is writing to it (database is locked)" or "<path>: the
    // store cannot be written (attempt to write a readonly database)"; else
    // empty.
    std::string StoreFault() const;

    // Settings: "current_user", "folder0", "folder1". False when absent or
    // unreadable; *error (when given) is then empty for an absent setting
    // and SQLite's message (plain ASCII) when it could not be read.
    bool GetSetting(const char* key, std::string* value, std::string* error = nullptr);
    bool SetSetting(const char* key, const std::string& value, std::string* error);

private:
    bool Exec(const char* sql, std::string* error);
    bool CheckSchema(std::string* error);
    static int BusyWait(void* store, int count);

    sqlite3* m_pDb = nullptr;
    std::string m_strPath;
    int m_nReadDepth = 0;
    int m_nBusyTimeoutMs = BUSY_TIMEOUT_MS;
    int m_nBusyWaitedMs = 0;  // slept so far in the current wait
    bool m_bWriting = false;  // between a successful BeginWrite and Commit or Rollback
};

// What a path names. LEDGER_PATH_UNKNOWN: it could not be examined (for
// example a folder on the way that cannot be read).
enum LedgerPathKind {
    LEDGER_PATH_MISSING,
    LEDGER_PATH_FILE,
    LEDGER_PATH_FOLDER,
    LEDGER_PATH_OTHER,  // a device, pipe or socket
    LEDGER_PATH_UNKNOWN,
};

// Folder and file helpers shared by the store users (UTF-8 paths).
LedgerPathKind LedgerPathType(const std::string& path);
bool LedgerFileExists(const std::string& path);  // a regular file
std::string LedgerDirName(const std::string& path);
char LedgerPathSeparator();
// The value of an environment variable in UTF-8; empty when it is not set.
std::string LedgerGetEnv(const char* name);
