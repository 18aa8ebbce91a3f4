// The depreciation-rule object: walks of the assets, lump-sum sub-items and
// asset types of one data set in the ledger store.
//
// Every failure answers a negative code and leaves its reason in the message
// manager: SQLite's message when the store could not be read (busy, damaged),
// or the row and field of a stored value that does not fit its record. A
// step that failed is never retried: the walk answers that failure until it
// is readied again, because stepping on would start over at the first row.
#include "binding/PelkBCore.h"

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

#include "binding/LedgerFields.h"
#include "binding/LedgerKey.h"
#include "binding/LedgerStore.h"
#include "binding/PelkMsgMgr.h"
#include "binding/SjisText.h"

namespace {

const char kModule[] = "PelkBCore";

long Fail(long code, long line, const std::string& reason)
{
    return ClMsgMgr::Inst()->SetLastError(code, kModule, line, LedgerCutReason(reason));
}

// "<what>: <SQLite's message>" for a failed call rc on db.
std::string SqlReason(sqlite3* db, int rc, const std::string& what)
{
    return what + ": " + LedgerSqliteReason(db, rc);
}

// The data ID as the store keeps it: the caller's Shift-JIS in UTF-8. False
// when the bytes are no Shift-JIS text.
bool StoreDataID(const char* sjis, std::string* utf8)
{
    return SjisToUtf8(std::string(sjis, strnlen(sjis, 16)), utf8);
}

// A walk of a data set the store does not hold is a failure, not a walk of
// no assets: an ID in the wrong encoding, or one removed since it was chosen,
// must not pass for an empty ledger. 0 when the data set is there; else the
// failure's code, with the reason given (what: the read that failed).
long CheckDataSetExists(sqlite3* db, const std::string& dataId, const std::string& what, long line)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM data_sets WHERE data_id=?", -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(st, 1, dataId.c_str(), -1, SQLITE_TRANSIENT);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    std::string reason = rc == SQLITE_ROW    ? std::string()
                         : rc == SQLITE_DONE ? "the store holds no data set " + dataId
                                             : SqlReason(db, rc, what);
    sqlite3_finalize(st);
    return reason.empty() ? 0 : Fail(PELK_ERR, line, reason);
}

}  // namespace

// ---- ClRuleBase -----------------------------------------------------------------

ClRuleBase::ClRuleBase() = default;
ClRuleBase::~ClRuleBase() = default;

long ClRuleBase::AttachSetMgr(ClSetMgr* setMgr)
{
    m_pSetMgr = setMgr;
    return setMgr ? PELK_OK : Fail(PELK_ERR, __LINE__, "no data manager was given");
}

long ClRuleBase::SetCurDataID(const char* dataId)
{
    return CopyDataID(m_szDataID, dataId) ? PELK_OK : Fail(PELK_ERR, __LINE__, "the data ID is missing or too long");
}

long ClRuleBase::AttachOptLink(ClOptLink* optLink)
{
    m_pOptLink = optLink;
    return PELK_OK;
}

// ---- ClRuleGenkashokyaku -----------------------------------------------------------

// One walk: the statements stay prepared from MoveReady to MoveFinish, all
// inside one read transaction of the store (none for a walk without a data
// set, which has no rows to read).
struct ClRuleGenkashokyaku::Walk {
    ClLedgerStore* store = nullptr;
    std::string dataId;    // the data set walked, as the store keeps its ID (UTF-8)
    bool reading = false;  // the walk holds a read transaction of the store
    bool ready = false;    // MoveReady succeeded
    sqlite3_stmt* assets = nullptr;
    long count = 0;
    long position = -1;  // index of the row the statement stands on
    long failure = 0;    // a failed step: Move answers it until the next MoveReady
    std::string failureReason;
    sqlite3_stmt* subOwner = nullptr;
    sqlite3_stmt* subCount = nullptr;
    sqlite3_stmt* subItems = nullptr;
    int64_t subAsset = 0;
    long subTotal = 0;
    long subPosition = -1;
    bool subReady = false;
    long subFailure = 0;  // the same for the sub-item walk, until MoveReadyIkkatsu
    std::string subFailureReason;

    bool Live() const { return store && store == ClSetMgr().GetStore() && store->IsOpen(); }
    sqlite3* Db() const { return store->Db(); }

    // The asset of asset_id, named by its number for messages.
    std::string AssetName(int64_t assetId)
    {
        if (assets && position >= 0 && sqlite3_column_int64(assets, 0) == assetId) {
            return "asset " + LedgerKeyText(assets, 1, true);
        }
        sqlite3_stmt* st = nullptr;
        std::string name = "the asset of row " + std::to_string(static_cast<long long>(assetId));
        if (sqlite3_prepare_v2(Db(), "SELECT asset_no FROM assets WHERE asset_id=?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_int64(st, 1, assetId);
            if (sqlite3_step(st) == SQLITE_ROW)
                name = "asset " + LedgerKeyText(st, 0, true);
        }
        sqlite3_finalize(st);
        return name;
    }

    void FinishSub()
    {
        if (subItems)
            sqlite3_reset(subItems);
        subAsset = 0;
        subTotal = 0;
        subPosition = -1;
        subReady = false;
        subFailure = 0;
        subFailureReason.clear();
    }

    void FinishSubStatements()
    {
        sqlite3_finalize(subOwner);
        sqlite3_finalize(subCount);
        sqlite3_finalize(subItems);
        subOwner = subCount = subItems = nullptr;
    }

    void Finish()
    {
        sqlite3_finalize(assets);
        assets = nullptr;
        FinishSubStatements();
        if (reading && Live())
            store->EndRead();
        store = nullptr;
        dataId.clear();
        reading = false;
        ready = false;
        count = 0;
        position = -1;
        failure = 0;
        failureReason.clear();
        FinishSub();
    }
};

ClRuleGenkashokyaku::ClRuleGenkashokyaku() : m_pWalk(new Walk()) {}

ClRuleGenkashokyaku::~ClRuleGenkashokyaku()
{
    m_pWalk->Finish();
}

long ClRuleGenkashokyaku::MoveReady(StFINDINFO* find, long sortType, long sumType)
{
    Walk& w = *m_pWalk;
    w.Finish();
    // Search conditions and other sort or sum types are not offered here.
    if (find || sortType != 0 || sumType != 0) {
        return Fail(PELK_ERR, __LINE__, "search conditions, sort and sum types are not offered");
    }
    ClLedgerStore* store = m_pSetMgr ? m_pSetMgr->GetStore() : nullptr;
    if (!store || !store->IsOpen())
        return Fail(PELK_ERR, __LINE__, "no ledger store is open");
    w.store = store;
    if (!m_szDataID[0]) {
        // No data set is selected: a walk of no assets, which is no failure.
        w.ready = true;
        return PELK_OK;
    }
    sqlite3* db = store->Db();
    if (!StoreDataID(m_szDataID, &w.dataId)) {
        w.Finish();
        return Fail(PELK_ERR, __LINE__, "the data ID is no Shift-JIS text");
    }
    const std::string what = "the assets of data set " + w.dataId + " cannot be read";
    if (!store->BeginRead()) {
        long code = Fail(PELK_ERR, __LINE__, SqlReason(db, SQLITE_ERROR, what));
        w.Finish();
        return code;
    }
    w.reading = true;
    if (long missing = CheckDataSetExists(db, w.dataId, what, __LINE__)) {
        w.Finish();
        return missing;
    }
    sqlite3_stmt* count = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM assets WHERE data_id=?", -1, &count, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(count, 1, w.dataId.c_str(), -1, SQLITE_TRANSIENT);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(count);
    if (rc == SQLITE_ROW) {
        w.count = static_cast<long>(sqlite3_column_int64(count, 0));
        // asset_no (field 0) orders the walk and names an asset in messages.
        std::string assets =
            "SELECT asset_id, " + ColumnList(kAssetTable) + " FROM assets WHERE data_id=? ORDER BY asset_no";
        rc = sqlite3_prepare_v3(db, assets.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &w.assets, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(w.assets, 1, w.dataId.c_str(), -1, SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) {
        // The reason is taken before the statement and the transaction end.
        long code = Fail(PELK_ERR, __LINE__, SqlReason(db, rc, what));
        sqlite3_finalize(count);
        w.Finish();
        return code;
    }
    sqlite3_finalize(count);
    w.ready = true;
    return PELK_OK;
}

long ClRuleGenkashokyaku::GetCount(long* count)
{
    if (!count)
        return Fail(PELK_ERR, __LINE__, "no count to fill was given");
    if (!m_pWalk->ready || !m_pWalk->Live()) {
        *count = 0;
        return Fail(PELK_ERR, __LINE__, "no asset walk is ready");
    }
    *count = m_pWalk->count;
    return PELK_OK;
}

long ClRuleGenkashokyaku::Move(long index, StKOTEISHISANINFO* asset, StKOTEINENINFO* year, StKOTEITSUKIINFO* months)
{
    (void)months;  // no monthly figures are kept
    Walk& w = *m_pWalk;
    if (!asset || !year)
        return Fail(PELK_ERR, __LINE__, "no record to fill was given");
    if (!w.ready || !w.Live())
        return Fail(PELK_ERR, __LINE__, "no asset walk is ready");
    if (w.failure)
        return Fail(w.failure, __LINE__, w.failureReason);
    if (index < 0 || index >= w.count) {
        return Fail(PELK_ERR, __LINE__,
                    "asset index " + std::to_string(index) + " is outside the walk of " + std::to_string(w.count) +
                        " assets");
    }
    if (index <= w.position) {
        // Going back restarts the walk; ascending indexes only step.
        sqlite3_reset(w.assets);
        w.position = -1;
    }
    while (w.position < index) {
        int rc = sqlite3_step(w.assets);
        if (rc != SQLITE_ROW) {
            w.failure = PELK_ERR;
            w.failureReason = rc == SQLITE_DONE ? "the assets ended after " + std::to_string(w.position + 1) + " of " +
                                                      std::to_string(w.count)
                                                : SqlReason(w.Db(), rc,
                                                            "the asset at index " + std::to_string(w.position + 1) +
                                                                " of " + std::to_string(w.count) + " cannot be read");
            sqlite3_reset(w.assets);
            w.position = -1;
            return Fail(w.failure, __LINE__, w.failureReason);
        }
        ++w.position;
    }
    MakeIkkatsuKey(sqlite3_column_int64(w.assets, 0), asset->ikkatsuKey);
    LedgerFillProblem problem;
    if (!FillRecords(w.assets, 1, kAssetTable, asset, year, &problem)) {
        return Fail(PELK_ERR_TEXT, __LINE__,
                    LedgerFieldReason("asset " + LedgerKeyText(w.assets, 1, true), kAssetTable, problem));
    }
    return PELK_OK;
}

long ClRuleGenkashokyaku::MoveFinish()
{
    m_pWalk->Finish();
    return PELK_OK;
}

long ClRuleGenkashokyaku::MoveReadyIkkatsu(unsigned char* key)
{
    Walk& w = *m_pWalk;
    w.FinishSub();
    int64_t assetId = 0;
    if (!key)
        return Fail(PELK_ERR, __LINE__, "no asset key was given");
    if (!w.ready || !w.Live())
        return Fail(PELK_ERR, __LINE__, "no asset walk is ready");
    if (!ReadIkkatsuKey(key, &assetId))
        return Fail(PELK_ERR, __LINE__, "the asset key names no asset");
    sqlite3* db = w.Db();
    int rc = SQLITE_OK;
    if (!w.subCount) {
        const char* owner = "SELECT 1 FROM assets WHERE asset_id=?1 AND data_id=?2";
        const char* where = " FROM sub_items WHERE asset_id=?1";
        std::string countSql = std::string("SELECT count(*)") + where;
        std::string itemsSql = "SELECT " + ColumnList(kSubItemTable, 1) + where + " ORDER BY item_no";
        rc = sqlite3_prepare_v3(db, owner, -1, SQLITE_PREPARE_PERSISTENT, &w.subOwner, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_prepare_v3(db, countSql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &w.subCount, nullptr);
        }
        if (rc == SQLITE_OK) {
            rc = sqlite3_prepare_v3(db, itemsSql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &w.subItems, nullptr);
        }
        if (rc != SQLITE_OK) {
            long code = Fail(PELK_ERR, __LINE__, SqlReason(db, rc, "the sub-items cannot be read"));
            w.FinishSubStatements();
            return code;
        }
    }
    // Only the sub-items of an asset of this data set are offered. The asset
    // the walk stands on is one (the usual case); any other is looked up.
    bool owned = w.assets && w.position >= 0 && sqlite3_column_int64(w.assets, 0) == assetId;
    if (!owned) {
        sqlite3_reset(w.subOwner);
        sqlite3_bind_int64(w.subOwner, 1, assetId);
        sqlite3_bind_text(w.subOwner, 2, w.dataId.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(w.subOwner);
        owned = rc == SQLITE_ROW;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            long code = Fail(PELK_ERR, __LINE__, SqlReason(db, rc, "the sub-items' asset cannot be read"));
            sqlite3_reset(w.subOwner);
            return code;
        }
        sqlite3_reset(w.subOwner);
    }
    w.subTotal = 0;
    if (owned) {
        sqlite3_reset(w.subCount);
        sqlite3_bind_int64(w.subCount, 1, assetId);
        rc = sqlite3_step(w.subCount);
        if (rc != SQLITE_ROW) {
            long code = Fail(PELK_ERR, __LINE__,
                             SqlReason(db, rc, "the sub-items of " + w.AssetName(assetId) + " cannot be read"));
            sqlite3_reset(w.subCount);
            return code;
        }
        w.subTotal = static_cast<long>(sqlite3_column_int64(w.subCount, 0));
        sqlite3_reset(w.subCount);
    }
    sqlite3_reset(w.subItems);
    sqlite3_bind_int64(w.subItems, 1, assetId);
    w.subAsset = assetId;
    w.subReady = true;
    return PELK_OK;
}

long ClRuleGenkashokyaku::GetIkkatsuCount(long* count)
{
    if (!count)
        return Fail(PELK_ERR, __LINE__, "no count to fill was given");
    *count = m_pWalk->subReady ? m_pWalk->subTotal : 0;
    return m_pWalk->subReady ? PELK_OK : Fail(PELK_ERR, __LINE__, "no sub-item walk is ready");
}

long ClRuleGenkashokyaku::MoveIkkatsu(long index, StIKKATSUINFO* item)
{
    Walk& w = *m_pWalk;
    if (!item)
        return Fail(PELK_ERR, __LINE__, "no record to fill was given");
    if (!w.subReady || !w.Live())
        return Fail(PELK_ERR, __LINE__, "no sub-item walk is ready");
    if (w.subFailure)
        return Fail(w.subFailure, __LINE__, w.subFailureReason);
    if (index < 0 || index >= w.subTotal) {
        return Fail(PELK_ERR, __LINE__,
                    "sub-item index " + std::to_string(index) + " is outside the walk of " +
                        std::to_string(w.subTotal) + " sub-items");
    }
    if (index <= w.subPosition) {
        sqlite3_reset(w.subItems);
        w.subPosition = -1;
    }
    while (w.subPosition < index) {
        int rc = sqlite3_step(w.subItems);
        if (rc != SQLITE_ROW) {
            w.subFailure = PELK_ERR;
            std::string what =
                "the sub-item at index " + std::to_string(w.subPosition + 1) + " of " + std::to_string(w.subTotal);
            w.subFailureReason =
                rc == SQLITE_DONE ? what + " is missing" : SqlReason(w.Db(), rc, what + " cannot be read");
            sqlite3_reset(w.subItems);
            w.subPosition = -1;
            return Fail(w.subFailure, __LINE__, w.subFailureReason);
        }
        ++w.subPosition;
    }
    LedgerFillProblem problem;
    if (!FillRecords(w.subItems, 0, kSubItemTable, item, nullptr, &problem)) {
        std::string row = w.AssetName(w.subAsset) + ", sub-item " + LedgerKeyText(w.subItems, 1, true);
        return Fail(PELK_ERR_TEXT, __LINE__, LedgerFieldReason(row, kSubItemTable, problem));
    }
    return PELK_OK;
}

long ClRuleGenkashokyaku::MoveFinishIkkatsu()
{
    m_pWalk->FinishSub();
    return PELK_OK;
}

long ClRuleGenkashokyaku::LoadShisanKubunInfo(StSHISANKUBUNINFO** array, long* count)
{
    if (!array || !count)
        return Fail(PELK_ERR, __LINE__, "no array or count to fill was given");
    *array = nullptr;
    *count = 0;
    ClLedgerStore* store = m_pSetMgr ? m_pSetMgr->GetStore() : nullptr;
    if (!store || !store->IsOpen())
        return Fail(PELK_ERR, __LINE__, "no ledger store is open");
    if (!m_szDataID[0])
        return PELK_OK;  // no data set selected: no types
    sqlite3* db = store->Db();
    std::string dataId;
    if (!StoreDataID(m_szDataID, &dataId))
        return Fail(PELK_ERR, __LINE__, "the data ID is no Shift-JIS text");
    const std::string what = "the asset types of data set " + dataId + " cannot be read";
    if (!store->BeginRead())
        return Fail(PELK_ERR, __LINE__, SqlReason(db, SQLITE_ERROR, what));
    if (long missing = CheckDataSetExists(db, dataId, what, __LINE__)) {
        store->EndRead();
        return missing;
    }
    std::vector<StSHISANKUBUNINFO> types;
    std::string valueReason;  // the first asset type that did not fit its record
    sqlite3_stmt* st = nullptr;
    std::string sql = "SELECT " + ColumnList(kAssetTypeTable) + " FROM asset_types WHERE data_id=? ORDER BY code";
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(st, 1, dataId.c_str(), -1, SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            StSHISANKUBUNINFO record;
            std::memset(&record, 0, sizeof record);
            LedgerFillProblem problem;
            if (!FillRecords(st, 0, kAssetTypeTable, &record, nullptr, &problem) && valueReason.empty()) {
                valueReason = LedgerFieldReason("asset type " + LedgerKeyText(st, 0, true), kAssetTypeTable, problem);
            }
            types.push_back(record);
        }
    }
    // The reason is taken before the statement and the transaction end.
    std::string readReason = rc == SQLITE_DONE ? std::string() : SqlReason(db, rc, what);
    sqlite3_finalize(st);
    store->EndRead();
    if (!readReason.empty())
        return Fail(PELK_ERR, __LINE__, readReason);
    if (!types.empty()) {
        void* block = CoTaskMemAlloc(types.size() * sizeof(StSHISANKUBUNINFO));
        if (!block)
            return Fail(PELK_ERR, __LINE__, "no memory for the asset types");
        std::memcpy(block, types.data(), types.size() * sizeof(StSHISANKUBUNINFO));
        *array = static_cast<StSHISANKUBUNINFO*>(block);
        *count = static_cast<long>(types.size());
    }
    // The array is delivered even so; the caller learns of the value that
    // did not fit from the answer and the message manager.
    return valueReason.empty() ? PELK_OK : Fail(PELK_ERR_TEXT, __LINE__, valueReason);
}
