// Data manager, users, data-set cursors, link manager and stored text
// settings, read from the ledger store.
//
// The users and data-set calls leave the reason of every failure in the
// message manager: SQLite's message when the store could not be read, or the
// data set and field of a stored value that does not fit its record.
#include "binding/PelkCmn.h"

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <string>

#include "binding/LedgerFields.h"
#include "binding/LedgerKey.h"
#include "binding/LedgerStore.h"
#include "binding/PelkMsgMgr.h"
#include "binding/SjisText.h"

namespace {

const char kModule[] = "PelkCmn";

// Builds a temporary ClSetMgr only to read this thread's store pointer; a store that exists but is
// no longer open counts as none, so every caller treats it like no store at all.
ClLedgerStore* CurrentStore()
{
    ClLedgerStore* store = ClSetMgr().GetStore();
    return store && store->IsOpen() ? store : nullptr;
}

// Records the code with this module and source line in the message manager and answers whatever
// SetLastError returns, so callers can write "return Fail(...)".
long Fail(long code, long line)
{
    return ClMsgMgr::Inst()->SetLastError(code, kModule, line);
}

long Fail(long code, long line, const std::string& reason)
{
    return ClMsgMgr::Inst()->SetLastError(code, kModule, line, LedgerCutReason(reason));
}

// The current user's ID (UTF-8); empty when none is set. False with SQLite's
// reason when the setting could not be read.
bool CurrentUser(ClLedgerStore* store, std::string* user, std::string* reason)
{
    // A false GetSetting with an empty error means the setting is absent: that is "no user", a
    // success with an empty ID. Only a non-empty error is a read failure.
    std::string error;
    if (store->GetSetting("current_user", user, &error))
        return true;
    user->clear();
    if (error.empty())
        return true;
    *reason = "the current user cannot be read: " + LedgerAscii(error, 120);
    return false;
}

// 1 found, 0 no such user, -1 unreadable (SQLite's reason in *reason).
int SelectedNumbers(ClLedgerStore* store, const std::string& userUtf8, long* first, long* second, std::string* reason)
{
    // First and second are written only when a row is found. A failed prepare leaves rc at its
    // error code, so it falls into the -1 case below, and finalizing the null statement does
    // nothing.
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(store->Db(), "SELECT selected_no1, selected_no2 FROM users WHERE user_id=?", -1, &st,
                                nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, userUtf8.data(), static_cast<int>(userUtf8.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            *first = static_cast<long>(sqlite3_column_int(st, 0));
            *second = static_cast<long>(sqlite3_column_int(st, 1));
        }
    }
    int found = rc == SQLITE_ROW ? 1 : rc == SQLITE_DONE ? 0 : -1;
    if (found < 0)
        *reason = "the user's selection cannot be read: " + LedgerSqliteReason(store->Db(), rc);
    sqlite3_finalize(st);
    return found;
}

std::string DataSetSelect()
{
    return "SELECT " + ColumnList(kDataSetTable) + " FROM data_sets";
}

}  // namespace

namespace {
// Each thread has its own store pointer, so a store set by one thread's connection is invisible to
// calls made on another thread.
thread_local ClLedgerStore* g_pSessionStore = nullptr;  // the store of this thread's connection
}  // namespace

ClLedgerStore* ClSetMgr::GetStore() const
{
    return g_pSessionStore;
}

void ClSetMgr::SetStore(ClLedgerStore* store)
{
    g_pSessionStore = store;
}

ClSetBase::~ClSetBase() = default;

// ---- ClSetData --------------------------------------------------------------

struct ClSetData::Cursors {
    struct Cursor {
        ClLedgerStore* store = nullptr;  // the store the walk was readied on
        sqlite3_stmt* st = nullptr;
        long delivered = 0;
        // A failed step: WalkDat answers it until the next ReadyDat, since
        // stepping on would start over at the first data set.
        long failure = 0;
        std::string failureReason;
    };
    // Cursor handles start at 1 and only count up, so a released handle is never reused and a
    // stale one is answered "no such data-set cursor".
    std::map<long, Cursor> open;
    long next = 1;

    // Ends a walk: finalizes its statement and closes the read transaction begun by ReadyDat.
    // Failure and count are reset so the next ReadyDat starts clean.
    void Finish(Cursor& c)
    {
        if (c.st) {
            sqlite3_finalize(c.st);
            c.st = nullptr;
            // A cursor of a store that has been closed since has nothing to end.
            if (c.store && c.store == CurrentStore())
                c.store->EndRead();
        }
        c.store = nullptr;
        c.delivered = 0;
        c.failure = 0;
        c.failureReason.clear();
    }
};

ClSetData::ClSetData() : m_pCursors(new Cursors()), m_selected() {}

ClSetData::~ClSetData()
{
    // Statements of cursors still open are finalized so none outlives the object.
    for (auto& entry : m_pCursors->open) {
        if (entry.second.st)
            sqlite3_finalize(entry.second.st);
    }
}

long ClSetData::GetDatCursor(long* cursor)
{
    if (!cursor)
        return Fail(PELK_ERR, __LINE__);
    long id = m_pCursors->next++;
    m_pCursors->open[id] = Cursors::Cursor();
    *cursor = id;
    return PELK_OK;
}

long ClSetData::ReadyDat(long cursor, long mode)
{
    auto it = m_pCursors->open.find(cursor);
    ClLedgerStore* store = CurrentStore();
    if (it == m_pCursors->open.end())
        return Fail(PELK_ERR, __LINE__, "no such data-set cursor");
    if (mode != 0)
        return Fail(PELK_ERR, __LINE__, "only mode 0 (all data sets) is offered");
    if (!store)
        return Fail(PELK_ERR, __LINE__, "no ledger store is open");
    // Ends any earlier walk of this cursor first, so re-readying restarts from the first data set
    // and clears a remembered failure.
    m_pCursors->Finish(it->second);
    // BeginRead gives no SQLite code, so the reason is built with SQLITE_ERROR and the
    // connection's current message.
    if (!store->BeginRead()) {
        return Fail(PELK_ERR, __LINE__,
                    "the data sets cannot be read: " + LedgerSqliteReason(store->Db(), SQLITE_ERROR));
    }
    std::string sql = DataSetSelect() + " ORDER BY walk_order, rowid";
    // On a failed prepare SQLite leaves the statement null, and the read transaction is ended
    // here. WalkDat then reports the cursor as not ready rather than stepping a half-readied walk.
    int rc = sqlite3_prepare_v2(store->Db(), sql.c_str(), -1, &it->second.st, nullptr);
    if (rc != SQLITE_OK) {
        long code = Fail(PELK_ERR, __LINE__, "the data sets cannot be read: " + LedgerSqliteReason(store->Db(), rc));
        store->EndRead();
        return code;
    }
    // The store is recorded only on success; WalkDat compares it with the current store, so a
    // store closed or replaced since makes the cursor "not ready".
    it->second.store = store;
    return PELK_OK;
}

long ClSetData::WalkDat(StDATAINFO* record, long cursor)
{
    auto it = m_pCursors->open.find(cursor);
    if (!record)
        return Fail(PELK_ERR, __LINE__, "no record to fill was given");
    if (it == m_pCursors->open.end() || !it->second.st || it->second.store != CurrentStore()) {
        return Fail(PELK_ERR, __LINE__, "the data-set cursor is not ready");
    }
    Cursors::Cursor& c = it->second;
    // A remembered failure is answered at once without stepping.
    if (c.failure)
        return Fail(c.failure, __LINE__, c.failureReason);
    int rc = sqlite3_step(c.st);
    if (rc == SQLITE_DONE)
        return PELK_ERR_END;
    if (rc != SQLITE_ROW) {
        c.failure = PELK_ERR;
        // The count of records already delivered goes into the reason, e.g. after 3 good rows:
        // "the data sets after the first 3 cannot be read: database is locked".
        c.failureReason = (c.delivered ? "the data sets after the first " + std::to_string(c.delivered)
                                       : std::string("the data sets")) +
                          " cannot be read: " + LedgerSqliteReason(c.store->Db(), rc);
        return Fail(c.failure, __LINE__, c.failureReason);
    }
    // Counted before filling, so a row with an unfit field still counts as delivered.
    ++c.delivered;
    LedgerFillProblem problem;
    if (!FillRecords(c.st, 0, kDataSetTable, record, nullptr, &problem)) {
        // The record is delivered with the fields that could be filled; the
        // caller learns of the others from the message manager.
        Fail(PELK_ERR_TEXT, __LINE__,
             LedgerFieldReason("data set " + LedgerKeyText(c.st, 0, false), kDataSetTable, problem));
    }
    return PELK_OK;
}

long ClSetData::ReleaseDatCursor(long cursor)
{
    auto it = m_pCursors->open.find(cursor);
    if (it == m_pCursors->open.end())
        return Fail(PELK_ERR, __LINE__, "no such data-set cursor");
    // Finish closes the walk's read transaction before the handle is dropped.
    m_pCursors->Finish(it->second);
    m_pCursors->open.erase(it);
    return PELK_OK;
}

StDATAINFO* ClSetData::GetSelectedInfo()
{
    // Cleared first, so every early return below delivers an all-zero record; the pointer is to a
    // member that the next call overwrites.
    std::memset(&m_selected, 0, sizeof m_selected);
    ClLedgerStore* store = CurrentStore();
    if (!store) {
        Fail(PELK_ERR, __LINE__, "no ledger store is open");
        return &m_selected;
    }
    if (!store->BeginRead()) {
        Fail(PELK_ERR, __LINE__,
             "the selected data set cannot be read: " + LedgerSqliteReason(store->Db(), SQLITE_ERROR));
        return &m_selected;
    }
    long first = 0, second = 0;
    std::string user, readReason;
    // Chain: current user, then the user's selection numbers, then the data set. No user or no
    // such user simply leaves the record zero with no failure; only a read error sets readReason.
    if (CurrentUser(store, &user, &readReason) && !user.empty() &&
        SelectedNumbers(store, user, &first, &second, &readReason) > 0) {
        sqlite3_stmt* st = nullptr;
        std::string sql = DataSetSelect() + " WHERE data_no=? ORDER BY walk_order, rowid LIMIT 1";
        int rc = sqlite3_prepare_v2(store->Db(), sql.c_str(), -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            // The data set is matched on the second selection number; the first is read but not
            // used here.
            sqlite3_bind_int64(st, 1, second);
            rc = sqlite3_step(st);
        }
        LedgerFillProblem problem;
        // A field that does not fit leaves readReason empty, so the partly filled record is kept
        // and only PELK_ERR_TEXT is reported.
        if (rc == SQLITE_ROW && !FillRecords(st, 0, kDataSetTable, &m_selected, nullptr, &problem)) {
            Fail(PELK_ERR_TEXT, __LINE__,
                 LedgerFieldReason("data set " + LedgerKeyText(st, 0, false), kDataSetTable, problem));
        } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            readReason = "the selected data set cannot be read: " + LedgerSqliteReason(store->Db(), rc);
        }
        sqlite3_finalize(st);
    }
    // Ends the read transaction on every path after BeginRead succeeded, before the failure is
    // reported.
    store->EndRead();
    if (!readReason.empty()) {
        // Nothing half read is offered as the selection.
        std::memset(&m_selected, 0, sizeof m_selected);
        Fail(PELK_ERR, __LINE__, readReason);
    }
    return &m_selected;
}

// ---- ClSysUser --------------------------------------------------------------

long ClSysUser::GetCurUserID(char* buffer)
{
    if (!buffer)
        return Fail(PELK_ERR, __LINE__, "no buffer was given");
    // Emptied first, so every failure below leaves an empty text in the buffer.
    buffer[0] = '\0';
    ClLedgerStore* store = CurrentStore();
    if (!store)
        return Fail(PELK_ERR, __LINE__, "no ledger store is open");
    std::string user, reason;
    if (!CurrentUser(store, &user, &reason))
        return Fail(PELK_ERR, __LINE__, reason);
    if (user.empty())
        return Fail(PELK_ERR, __LINE__, "no user is current");
    if (!FillSjisField(buffer, ClLedgerStore::USER_ID_MAX + 1, user)) {
        // A text with no exact Shift-JIS form gives its own reason; otherwise the only refusal
        // left is length, reported as the Shift-JIS byte count against USER_ID_MAX.
        std::string problem = SjisRefusal(user);
        if (problem.empty())
            problem = std::to_string(SjisLength(user)) + " bytes, at most " +
                      std::to_string(ClLedgerStore::USER_ID_MAX) + " fit";
        return Fail(PELK_ERR_TEXT, __LINE__, "the current user ID: " + problem);
    }
    return PELK_OK;
}

long ClSysUser::GetSelectedNo(const char* userID, long* first, long* second)
{
    // Whichever outputs were given are zeroed before the arguments are checked, so both read 0
    // after any failure.
    if (first)
        *first = 0;
    if (second)
        *second = 0;
    ClLedgerStore* store = CurrentStore();
    if (!userID || !first || !second)
        return Fail(PELK_ERR, __LINE__, "no user ID or numbers to fill were given");
    if (!store)
        return Fail(PELK_ERR, __LINE__, "no ledger store is open");
    std::string utf8, reason;
    // The users table is queried with UTF-8, so the Shift-JIS ID is converted first; text that
    // does not convert answers PELK_ERR_TEXT.
    if (!SjisToUtf8(userID, &utf8))
        return Fail(PELK_ERR_TEXT, __LINE__, "the user ID is not Shift-JIS text");
    int found = SelectedNumbers(store, utf8, first, second, &reason);
    if (found < 0)
        return Fail(PELK_ERR, __LINE__, reason);
    if (found == 0)
        return Fail(PELK_ERR, __LINE__, "no such user");
    return PELK_OK;
}

// ---- ClDataMgr, ClLinkMgr ------------------------------------------------------

namespace {
// Per-thread singletons, created lazily by Inst; Release deletes this thread's instance and the
// next Inst makes a fresh one, including fresh data-set cursors.
thread_local ClDataMgr* g_pDataMgr = nullptr;
thread_local ClLinkMgr* g_pLinkMgr = nullptr;
}  // namespace

ClDataMgr* ClDataMgr::Inst()
{
    if (!g_pDataMgr)
        g_pDataMgr = new ClDataMgr();
    return g_pDataMgr;
}

void ClDataMgr::Release()
{
    delete g_pDataMgr;
    g_pDataMgr = nullptr;
}

ClSetBase* ClDataMgr::GetSetObject(long kind, long sub)
{
    // Only the data-set pair (PELK_SET_KIND_DATA, PELK_SET_SUB_DATA) is offered; any other pair
    // fails and gives null.
    if (kind == 5 && sub == 1)
        return &m_setData;
    Fail(PELK_ERR, __LINE__);
    return nullptr;
}

ClLinkMgr* ClLinkMgr::Inst()
{
    if (!g_pLinkMgr)
        g_pLinkMgr = new ClLinkMgr();
    return g_pLinkMgr;
}

void ClLinkMgr::Release()
{
    delete g_pLinkMgr;
    g_pLinkMgr = nullptr;
}

// ---- ClSaveTextIO -------------------------------------------------------------

ClSaveTextIO::ClSaveTextIO() = default;
ClSaveTextIO::~ClSaveTextIO() = default;

long ClSaveTextIO::AttachSetMgr(ClSetMgr* setMgr)
{
    // Stored even when null, so a later GetData or SetData fails for lack of a store.
    m_pSetMgr = setMgr;
    return setMgr ? PELK_OK : Fail(PELK_ERR, __LINE__);
}

long ClSaveTextIO::SetCurDataID(const char* dataId)
{
    return CopyDataID(m_szDataID, dataId) ? PELK_OK : Fail(PELK_ERR, __LINE__);
}

namespace {

bool TableNameOk(const StTEXTIOSAVEINFO* info)
{
    // Demands a NUL inside the array and a non-empty name, so the strlen calls below stay within
    // szTableName.
    return std::memchr(info->szTableName, '\0', sizeof info->szTableName) != nullptr && info->szTableName[0] != '\0';
}

}  // namespace

long ClSaveTextIO::GetData(StTEXTIOSAVEINFO* info)
{
    ClLedgerStore* store = m_pSetMgr ? m_pSetMgr->GetStore() : nullptr;
    if (!info || !store || !store->IsOpen() || !m_szDataID[0] || !TableNameOk(info)) {
        return Fail(PELK_ERR, __LINE__);
    }
    sqlite3_stmt* st = nullptr;
    long result = PELK_ERR;
    if (sqlite3_prepare_v2(store->Db(), "SELECT entries FROM item_orders WHERE data_id=? AND table_name=?", -1, &st,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, m_szDataID, -1, SQLITE_STATIC);
        // The name is bound as a blob of its raw bytes, as SetData stores it; SQLite never finds a
        // blob equal to text, so only rows written that way match.
        sqlite3_bind_blob(st, 2, info->szTableName, static_cast<int>(std::strlen(info->szTableName)), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) {
            int n = sqlite3_column_bytes(st, 0);
            const void* bytes = sqlite3_column_blob(st, 0);
            // A count beyond TEXTIO_MAX_ENTRIES leaves info untouched and fails, as does finding
            // no row.
            if (n >= 0 && n <= TEXTIO_MAX_ENTRIES) {
                info->nEntryCount = static_cast<int16_t>(n);
                // Cleared first so entries past the stored count read zero; with zero bytes the
                // blob pointer may be null, hence the copy is skipped.
                std::memset(info->cEntries, 0, sizeof info->cEntries);
                if (n)
                    std::memcpy(info->cEntries, bytes, n);
                result = PELK_OK;
            }
        }
    }
    sqlite3_finalize(st);
    return result == PELK_OK ? PELK_OK : Fail(result, __LINE__);
}

long ClSaveTextIO::SetData(const StTEXTIOSAVEINFO* info)
{
    ClLedgerStore* store = m_pSetMgr ? m_pSetMgr->GetStore() : nullptr;
    if (!info || !store || !store->IsOpen() || !m_szDataID[0] || !TableNameOk(info) || info->nEntryCount < 0 ||
        info->nEntryCount > TEXTIO_MAX_ENTRIES) {
        return Fail(PELK_ERR, __LINE__);
    }
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(store->Db(),
                                 "INSERT OR REPLACE INTO item_orders(data_id, table_name, entries) VALUES(?, ?, ?)", -1,
                                 &st, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(st, 1, m_szDataID, -1, SQLITE_STATIC);
        sqlite3_bind_blob(st, 2, info->szTableName, static_cast<int>(std::strlen(info->szTableName)), SQLITE_STATIC);
        // Exactly nEntryCount bytes are stored; a count of 0 stores an empty blob, which GetData
        // returns as zero entries.
        sqlite3_bind_blob(st, 3, info->cEntries, info->nEntryCount, SQLITE_STATIC);
        // Success only when the insert runs to completion; a busy or locked store fails with -1.
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    return ok ? PELK_OK : Fail(PELK_ERR, __LINE__);
}
