// Failures of the stand-in are never hidden: a stored value that does not fit
// its record, a damaged store and a store locked by another program each give
// a negative answer and a reason in the message manager that names what could
// not be read; a walk that could not read a row stays failed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "binding/LedgerStore.h"
#include "binding/PelkBCore.h"
#include "binding/PelkCmn.h"
#include "binding/PelkMsgMgr.h"
#include "tests/binding/LedgerFixture.h"
#include "tools/ledger/LedgerAdmin.h"

namespace {

void ClearMessage()
{
    // Clears the last error, so a later check reads only what the call under test left there.
    ClMsgMgr::Inst()->SetLastError(0, nullptr, 0);
}

std::string Reason()
{
    return ClMsgMgr::Inst()->GetLastErrorText();
}

ClSetData* SetData()
{
    // The cast relies on this kind and sub pair naming the data-set object.
    return static_cast<ClSetData*>(ClDataMgr::Inst()->GetSetObject(PELK_SET_KIND_DATA, PELK_SET_SUB_DATA));
}

// Attaches the set manager, data id and option link, then returns MoveReady's answer. That answer
// is 0 for a readied walk, and in the tests below it is PELK_ERR for an unknown data set or a
// damaged or locked store.
long Ready(ClRuleGenkashokyaku& rule, const char* dataId)
{
    rule.AttachSetMgr(ClDataMgr::Inst()->GetSetMgr());
    rule.SetCurDataID(dataId);
    rule.AttachOptLink(ClLinkMgr::Inst()->GetOptLink());
    return rule.MoveReady(nullptr, 0, 0);
}

// The records of one asset, cleared as the export clears them.
struct AssetRecords {
    StKOTEISHISANINFO asset;
    StKOTEINENINFO year;
    StKOTEITSUKIINFO months;
    // Zeroed at construction, so a comparison sees zero in any byte that Move did not write.
    AssetRecords() { Clear(); }
    void Clear()
    {
        std::memset(&asset, 0, sizeof asset);
        std::memset(&year, 0, sizeof year);
        std::memset(&months, 0, sizeof months);
    }
    long Move(ClRuleGenkashokyaku& rule, long index)
    {
        // All three records are cleared before every read, so bytes a failed read leaves alone are
        // zero, and SameButFieldZero can tell a refused field from a stale one.
        Clear();
        return rule.Move(index, &asset, &year, &months);
    }
};

// Every byte equal, except the field [offset, offset + size) of `got`, which
// must be zero.
template <typename R>
::testing::AssertionResult SameButFieldZero(const R& good, const R& got, size_t offset, size_t size)
{
    // Compares raw bytes, padding included. Both records must therefore be zero-filled before they
    // are written, as Clear and the memsets below do.
    const unsigned char* e = reinterpret_cast<const unsigned char*>(&good);
    const unsigned char* a = reinterpret_cast<const unsigned char*>(&got);
    for (size_t i = 0; i < sizeof(R); ++i) {
        // With size 0 no byte lies in the field: offset 0, size 0 makes inField false for every i,
        // so the call checks plain equality.
        bool inField = i >= offset && i < offset + size;
        unsigned char expected = inField ? 0 : e[i];
        // Stops at the first differing byte and reports its index and whether it lies in the
        // refused field.
        if (a[i] != expected) {
            return ::testing::AssertionFailure()
                   << "byte " << i << (inField ? " (in the refused field)" : "") << ": expected "
                   << static_cast<int>(expected) << ", got " << static_cast<int>(a[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

// Expands to two arguments, offset then size. sizeof through a null pointer is unevaluated, so
// nothing is dereferenced.
#define FIELD(type, member) offsetof(type, member), sizeof(((type*)nullptr)->member)

// ---- values that do not fit their record -------------------------------------------

enum Call { MOVE, MOVE_YEAR, MOVE_SUB, TYPES, WALK_DAT, SELECTED };

struct BadValue {
    const char* name;
    std::vector<std::string> sql;  // each run on its own connection, behind the library's back
    Call call;
    long index;           // asset index of the walk; for TYPES the array index
    long subIndex;        // MOVE_SUB: sub-item index of that asset
    size_t offset, size;  // the field that stays zero in its record
    // The exact last-error text the message manager must hold after the read.
    const char* reason;
};

class BadValueTest : public ::testing::Test {
protected:
    // Reads every record the cases compare against from an unaltered store: five assets, the two
    // sub-items of asset index 3, the three asset types and the selected data set.
    void SetUp() override
    {
        // The records of the untouched store, for comparison.
        std::string path = m_folder.File("good.db");
        BuildFixtureStore(path);
        ASSERT_EQ(Connect(path), 0);
        ClRuleGenkashokyaku rule;
        ASSERT_EQ(Ready(rule, "FIX1"), 0);
        // FIX1 holds five assets, indices 0 to 4; a case's index, and index + 1, must stay within
        // them.
        for (long i = 0; i < 5; ++i) {
            ASSERT_EQ(m_good[i].Move(rule, i), 0) << i;
        }
        // Asset index 3 is the one with sub-items; its key readies the sub-item walk.
        ASSERT_EQ(rule.MoveReadyIkkatsu(m_good[3].asset.ikkatsuKey), 0);
        for (long j = 0; j < 2; ++j) {
            std::memset(&m_goodSub[j], 0, sizeof m_goodSub[j]);
            ASSERT_EQ(rule.MoveIkkatsu(j, &m_goodSub[j]), 0);
        }
        StSHISANKUBUNINFO* types = nullptr;
        long n = 0;
        ASSERT_EQ(rule.LoadShisanKubunInfo(&types, &n), 0);
        ASSERT_EQ(n, 3);
        // n is asserted to be 3 first, so copying three entries stays in bounds. The copy is made
        // before CoTaskMemFree releases the array.
        std::memcpy(m_goodTypes, types, sizeof m_goodTypes);
        CoTaskMemFree(types);
        rule.MoveFinish();
        // Taken after MoveFinish but before Disconnect, while the link can still read u1's
        // selection.
        m_goodSelected = *SetData()->GetSelectedInfo();
        Disconnect();
    }

    TempFolder m_folder;
    AssetRecords m_good[5];
    StIKKATSUINFO m_goodSub[2];
    StSHISANKUBUNINFO m_goodTypes[3];
    StDATAINFO m_goodSelected;
};

// Each case builds its own store and damages one value through a raw connection. The read must
// then answer PELK_ERR_TEXT with an exact reason naming the row and field, differ from the
// untouched record only by a zero in that field, and leave the next read working.
TEST_F(BadValueTest, EachAnswersNegativeNamingRowAndFieldAndFillsTheOtherFields)
{
    typedef StKOTEISHISANINFO A;
    // 26 bytes against room for 15, the numbers the expected reason quotes.
    const std::string longCode(26, 'C');
    std::string memo;
    // 41 characters of two bytes give 82 bytes, one more than the memo field's 81.
    for (int i = 0; i < 41; ++i)
        memo += u8"表";  // 82 Shift-JIS bytes
    // NOT NULL keeps NULL out of a store written by the tool; a store written
    // by hand need not have it.
    const std::string dropNotNull =
        "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql=replace(sql, "
        "'disposal_kind INTEGER NOT NULL DEFAULT 0', 'disposal_kind INTEGER DEFAULT 0') WHERE name='assets'";
    // Indices count from 0 while asset_no counts from 1: asset_no 3 is index 2, and item_no 2 is
    // sub-index 1. For TYPES, code 2 sits at array index 1 and code 11 at 2. The NULL case first
    // rewrites the stored schema so the column accepts NULL. WALK_DAT and SELECTED alter the same
    // row and differ only in the call that reads it.
    const BadValue cases[] = {
        {"text without a Shift-JIS form",
         {"UPDATE assets SET name=char(0x301C) || 'A' WHERE asset_no=1"},
         MOVE,
         0,
         0,
         FIELD(A, assetName),
         "asset 1, field name: a character has no Shift-JIS form (U+301C)"},
        {"ASCII text longer than its room",
         {"UPDATE assets SET code='" + longCode + "' WHERE asset_no=3"},
         MOVE,
         2,
         0,
         FIELD(A, assetCode),
         "asset 3, field code: 26 bytes, at most 15 fit"},
        {"Shift-JIS text longer than its room",
         {"UPDATE assets SET memo='" + memo + "' WHERE asset_no=1"},
         MOVE,
         0,
         0,
         FIELD(A, memo),
         "asset 1, field memo: 82 bytes, at most 81 fit"},
        {"text holding a NUL",
         {"UPDATE assets SET code=CAST(x'410042' AS TEXT) WHERE asset_no=1"},
         MOVE,
         0,
         0,
         FIELD(A, assetCode),
         "asset 1, field code: text holds a NUL character"},
        {"text that is not UTF-8",
         {"UPDATE assets SET name=CAST(x'FF41' AS TEXT) WHERE asset_no=3"},
         MOVE,
         2,
         0,
         FIELD(A, assetName),
         "asset 3, field name: text is not valid UTF-8"},
        {"number stored as a text",
         {"UPDATE assets SET acquisition_cost='abc' WHERE asset_no=1"},
         MOVE,
         0,
         0,
         FIELD(A, acquisitionCost),
         "asset 1, field acquisition_cost: 'abc' is not a whole number"},
        {"number stored as a real",
         {"UPDATE assets SET useful_life=1.5 WHERE asset_no=1"},
         MOVE,
         0,
         0,
         FIELD(A, usefulLife),
         "asset 1, field useful_life: 1.5 is not a whole number"},
        {"number stored as a blob",
         {"UPDATE assets SET type=x'0102' WHERE asset_no=1"},
         MOVE,
         0,
         0,
         FIELD(A, assetTypeCode),
         "asset 1, field type: a blob of 2 bytes is not a whole number"},
        {"number stored as NULL",
         {dropNotNull, "UPDATE assets SET disposal_kind=NULL WHERE asset_no=1"},
         MOVE,
         0,
         0,
         FIELD(A, disposalKind),
         "asset 1, field disposal_kind: no value (NULL)"},
        {"number out of its field's range",
         {"UPDATE assets SET method=70000 WHERE asset_no=1"},
         MOVE,
         0,
         0,
         FIELD(A, deprMethod),
         "asset 1, field method: 70000 is out of range (-32768 to 32767)"},
        {"flag other than 0 or 1",
         {"UPDATE assets SET limit_is_amount=2 WHERE asset_no=1"},
         MOVE,
         0,
         0,
         FIELD(A, deprLimitIsAmount),
         "asset 1, field limit_is_amount: 2 is not 0 or 1"},
        {"date that is not a calendar date",
         {"UPDATE assets SET acquisition_date=20240231 WHERE asset_no=1"},
         MOVE,
         0,
         0,
         FIELD(A, acquisitionDate),
         "asset 1, field acquisition_date: 20240231 is not a date"},
        {"date stored as a text",
         {"UPDATE assets SET disposal_date='2025-01-15' WHERE asset_no=1"},
         MOVE,
         0,
         0,
         FIELD(A, disposalDate),
         "asset 1, field disposal_date: '2025-01-15' is not a date"},
        {"yearly figure stored as a text",
         {"UPDATE assets SET computed_depr='x' WHERE asset_no=1"},
         MOVE_YEAR,
         0,
         0,
         FIELD(StKOTEINENINFO, computedDepr),
         "asset 1, field computed_depr: 'x' is not a whole number"},
        {"sub-item text without a Shift-JIS form",
         {"UPDATE sub_items SET name=char(0x301C) WHERE item_no=1"},
         MOVE_SUB,
         3,
         0,
         FIELD(StIKKATSUINFO, subName),
         "asset 4, sub-item 1, field name: a character has no Shift-JIS form (U+301C)"},
        {"sub-item quantity stored as a text",
         {"UPDATE sub_items SET quantity='2.5 pcs' WHERE item_no=2"},
         MOVE_SUB,
         3,
         1,
         FIELD(StIKKATSUINFO, subQuantity),
         "asset 4, sub-item 2, field quantity: '2.5 pcs' is not a whole number"},
        {"asset type name without a Shift-JIS form",
         {"UPDATE asset_types SET name=char(0x301C) WHERE code=2"},
         TYPES,
         1,
         0,
         FIELD(StSHISANKUBUNINFO, szTypeName),
         "asset type 2, field name: a character has no Shift-JIS form (U+301C)"},
        {"asset type number stored as a text",
         {"UPDATE asset_types SET residual_ratio='abc' WHERE code=11"},
         TYPES,
         2,
         0,
         FIELD(StSHISANKUBUNINFO, lResidualRatio),
         "asset type 11, field residual_ratio: 'abc' is not a whole number"},
        {"data set date walked",
         {"UPDATE data_sets SET period_start=20240231 WHERE data_id='FIX1'"},
         WALK_DAT,
         0,
         0,
         FIELD(StDATAINFO, lPeriodStart),
         "data set FIX1, field period_start: 20240231 is not a date"},
        {"data set date selected",
         {"UPDATE data_sets SET period_start=20240231 WHERE data_id='FIX1'"},
         SELECTED,
         0,
         0,
         FIELD(StDATAINFO, lPeriodStart),
         "data set FIX1, field period_start: 20240231 is not a date"},
    };
    // Numbers the store files, so each case works on a fresh store in the same folder.
    int n = 0;
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = m_folder.File("bad" + std::to_string(++n) + ".db");
        BuildFixtureStore(path);
        for (const std::string& sql : c.sql)
            RawSql(path, sql);
        // Connect comes after the raw changes, so the link opens a store that already holds the
        // bad value.
        ASSERT_EQ(Connect(path), 0);
        ClRuleGenkashokyaku rule;
        ASSERT_EQ(Ready(rule, "FIX1"), 0);
        // Cleared after Ready, so the reason checked below comes from the read alone.
        ClearMessage();
        AssetRecords got;
        switch (c.call) {
        case MOVE:
        case MOVE_YEAR: {
            // Asset and year records come from one Move; the case decides which record holds the
            // refused field.
            EXPECT_EQ(got.Move(rule, c.index), PELK_ERR_TEXT);
            EXPECT_EQ(Reason(), c.reason);
            const AssetRecords& good = m_good[c.index];
            if (c.call == MOVE) {
                // The other record must match fully: offset 0, size 0 compares every byte.
                EXPECT_TRUE(SameButFieldZero(good.asset, got.asset, c.offset, c.size));
                EXPECT_TRUE(SameButFieldZero(good.year, got.year, 0, 0));
            } else {
                EXPECT_TRUE(SameButFieldZero(good.asset, got.asset, 0, 0));
                EXPECT_TRUE(SameButFieldZero(good.year, got.year, c.offset, c.size));
            }
            // The walk goes on: the next asset is read as it is stored.
            EXPECT_EQ(got.Move(rule, c.index + 1), 0) << Reason();
            // For the following asset only the asset record is compared.
            EXPECT_TRUE(SameButFieldZero(m_good[c.index + 1].asset, got.asset, 0, 0));
            break;
        }
        case MOVE_SUB: {
            // The asset itself must read cleanly; only its sub-item carries the bad value.
            ASSERT_EQ(got.Move(rule, c.index), 0);
            ASSERT_EQ(rule.MoveReadyIkkatsu(got.asset.ikkatsuKey), 0);
            StIKKATSUINFO item;
            std::memset(&item, 0, sizeof item);
            EXPECT_EQ(rule.MoveIkkatsu(c.subIndex, &item), PELK_ERR_TEXT);
            EXPECT_EQ(Reason(), c.reason);
            EXPECT_TRUE(SameButFieldZero(m_goodSub[c.subIndex], item, c.offset, c.size));
            // The other sub-item is still read.
            long other = 1 - c.subIndex;
            // With two sub-items, 1 - subIndex picks the other one (0 gives 1, 1 gives 0). The
            // record is zeroed again before it is reused.
            std::memset(&item, 0, sizeof item);
            EXPECT_EQ(rule.MoveIkkatsu(other, &item), 0) << Reason();
            EXPECT_TRUE(SameButFieldZero(m_goodSub[other], item, 0, 0));
            break;
        }
        case TYPES: {
            StSHISANKUBUNINFO* types = nullptr;
            long count = 0;
            EXPECT_EQ(rule.LoadShisanKubunInfo(&types, &count), PELK_ERR_TEXT);
            EXPECT_EQ(Reason(), c.reason);
            // Asserted before the loop indexes types[0..2], so a short array stops the case
            // instead of reading past it.
            ASSERT_EQ(count, 3) << "the array is delivered all the same";
            for (long k = 0; k < 3; ++k) {
                EXPECT_TRUE(k == c.index ? SameButFieldZero(m_goodTypes[k], types[k], c.offset, c.size)
                                         : SameButFieldZero(m_goodTypes[k], types[k], 0, 0))
                    << k;
            }
            // The caller frees the array even when the answer is a failure.
            CoTaskMemFree(types);
            break;
        }
        // Here the walk answers 0 and hands over the record. The failure shows only in the message
        // manager's last error code and text.
        case WALK_DAT: {
            long cursor = 0;
            ASSERT_EQ(SetData()->GetDatCursor(&cursor), 0);
            ASSERT_EQ(SetData()->ReadyDat(cursor, 0), 0);
            StDATAINFO record;
            std::memset(&record, 0, sizeof record);
            EXPECT_EQ(SetData()->WalkDat(&record, cursor), 0) << "the record is delivered";
            EXPECT_EQ(ClMsgMgr::Inst()->GetLastErrorCode(), PELK_ERR_TEXT);
            EXPECT_EQ(Reason(), c.reason);
            EXPECT_TRUE(SameButFieldZero(m_goodSelected, record, c.offset, c.size));
            SetData()->ReleaseDatCursor(cursor);
            break;
        }
        case SELECTED: {
            // GetSelectedInfo returns a pointer with no status, so the failure is read from the
            // message manager.
            StDATAINFO* info = SetData()->GetSelectedInfo();
            EXPECT_EQ(ClMsgMgr::Inst()->GetLastErrorCode(), PELK_ERR_TEXT);
            EXPECT_EQ(Reason(), c.reason);
            EXPECT_TRUE(SameButFieldZero(m_goodSelected, *info, c.offset, c.size));
            break;
        }
        }
        // Each case ends its walk and its connection, so the next Connect starts on its own store.
        rule.MoveFinish();
        Disconnect();
    }
}

// ---- walks without a data set ------------------------------------------------------

TEST(EmptyWalkTest, NoDataSetSelectedIsAWalkOfNothingAndAnUnknownOneAFailure)
{
    TempFolder folder;
    std::string path = folder.File("ledger.db");
    BuildFixtureStore(path);
    ASSERT_EQ(Connect(path), 0);
    {
        ClRuleGenkashokyaku rule;
        ClearMessage();
        // An empty id readies a walk over nothing: count 0 and no error.
        EXPECT_EQ(Ready(rule, ""), 0) << Reason();
        long n = -1;
        EXPECT_EQ(rule.GetCount(&n), 0);
        EXPECT_EQ(n, 0);
        // types starts non-null and count starts at -1, so the checks below prove that both are
        // written rather than left alone.
        StSHISANKUBUNINFO* types = reinterpret_cast<StSHISANKUBUNINFO*>(&n);
        long count = -1;
        EXPECT_EQ(rule.LoadShisanKubunInfo(&types, &count), 0);
        EXPECT_EQ(types, nullptr);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(ClMsgMgr::Inst()->GetLastErrorCode(), 0) << Reason();
        AssetRecords got;
        // Any index lies past the end of an empty walk.
        EXPECT_LT(got.Move(rule, 0), 0) << "there is no asset 0";
        rule.MoveFinish();
    }
    // A data set the store does not hold must not pass for one without
    // assets: an export of it would be an empty file called a success.
    {
        ClRuleGenkashokyaku rule;
        ClearMessage();
        // The unknown id answers PELK_ERR. LoadShisanKubunInfo on the same rule repeats the reason
        // and hands back no array.
        EXPECT_EQ(Ready(rule, "NOPE"), PELK_ERR);
        EXPECT_EQ(Reason(), "the store holds no data set NOPE");
        StSHISANKUBUNINFO* types = nullptr;
        long count = -1;
        EXPECT_EQ(rule.LoadShisanKubunInfo(&types, &count), PELK_ERR);
        EXPECT_EQ(Reason(), "the store holds no data set NOPE");
        EXPECT_EQ(types, nullptr);
    }
    // Without a store even an empty walk fails.
    Disconnect();
    // After Disconnect the rule is readied against no open store, and even the empty id fails.
    ClRuleGenkashokyaku rule;
    EXPECT_LT(Ready(rule, ""), 0);
    EXPECT_EQ(Reason(), "no ledger store is open");
}

// ---- a damaged store -----------------------------------------------------------------

int CountSteps(void* counter)
{
    // Counts each progress callback; returning 0 lets the statement go on, since a nonzero return
    // would interrupt it.
    ++*static_cast<long*>(counter);
    return 0;
}

// A store of 3000 generated assets with four pages zeroed at `fraction` of
// the file.
std::string DamagedStore(const TempFolder& folder, const char* name, double fraction)
{
    std::string path = folder.File(name);
    {
        ClLedgerStore store;
        std::string error;
        EXPECT_TRUE(store.Create(path, &error)) << error;
        // 3000 assets, the count the walk test expects; the store object closes when this scope
        // ends, before the file is altered.
        EXPECT_TRUE(LedgerGenerate(store, "GEN", 1, 3000, 7, &error)) << error;
    }
    FILE* f = std::fopen(path.c_str(), "r+b");
    EXPECT_NE(f, nullptr);
    // If the file cannot be opened, the undamaged path is returned and the expectation above has
    // already failed the test.
    if (!f)
        return path;
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    // Rounded down to a multiple of 4096: a 2,000,000-byte file at 0.6 gives 1,200,000, which
    // becomes 292 × 4096 = 1,196,032.
    long offset = static_cast<long>(size * fraction) / 4096 * 4096;
    // Keeps the damage past the first eight pages of the file.
    EXPECT_GT(offset, 4096 * 8);
    std::string zeros(4 * 4096, '\0');
    std::fseek(f, offset, SEEK_SET);
    // Writes four zeroed pages, 16384 bytes, straight into the file.
    std::fwrite(zeros.data(), 1, zeros.size(), f);
    std::fclose(f);
    return path;
}

TEST(DamagedStoreTest, ADamagedIndexFailsMoveReadyWithSqlitesMessage)
{
    TempFolder folder;
    // At 60 % of this store lies a page of the index that counts the assets.
    std::string path = DamagedStore(folder, "index.db", 0.6);
    ASSERT_EQ(Connect(path), 0);
    ClRuleGenkashokyaku rule;
    ClearMessage();
    // Readying counts the assets through the damaged index. SQLite's message follows a prefix
    // naming the data set.
    EXPECT_EQ(Ready(rule, "GEN"), PELK_ERR);
    EXPECT_EQ(Reason(), "the assets of data set GEN cannot be read: database disk image is malformed");
    long n = -1;
    // GetCount fails too, and it sets n to 0 rather than leaving -1.
    EXPECT_LT(rule.GetCount(&n), 0);
    EXPECT_EQ(n, 0);
}

TEST(DamagedStoreTest, AFailedStepBreaksTheWalkUntilItIsReadiedAgain)
{
    TempFolder folder;
    // At 70 % of this store lie four pages of asset rows only, so the count
    // succeeds and the walk fails part-way.
    std::string path = DamagedStore(folder, "rows.db", 0.7);
    ASSERT_EQ(Connect(path), 0);
    ClRuleGenkashokyaku rule;
    ASSERT_EQ(Ready(rule, "GEN"), 0) << Reason();
    long n = 0;
    ASSERT_EQ(rule.GetCount(&n), 0);
    ASSERT_EQ(n, 3000);
    AssetRecords got;
    long failedAt = -1, answer = 0;
    // Stops at the first nonzero answer; failedAt > 0 below requires at least the first asset to
    // read.
    for (long i = 0; i < n && failedAt < 0; ++i) {
        answer = got.Move(rule, i);
        if (answer != 0)
            failedAt = i;
    }
    ASSERT_GT(failedAt, 0) << "every asset of the damaged store was read";
    EXPECT_EQ(answer, PELK_ERR);
    const std::string reason = Reason();
    EXPECT_EQ(reason, "the asset at index " + std::to_string(failedAt) +
                          " of 3000 cannot be read: "
                          "database disk image is malformed");

    // Every later Move answers the same at once: the statement is not stepped
    // again, not even for the first asset, which a new walk reads well.
    sqlite3* db = ClSetMgr().GetStore()->Db();
    long steps = 0;
    sqlite3_progress_handler(db, 1, CountSteps, &steps);
    // Covers the failed index, the next, the last and the first. A fresh walk reads index 0 well,
    // yet here it must fail with the same reason.
    for (long i : {failedAt, failedAt + 1, n - 1, 0L}) {
        ClearMessage();
        EXPECT_EQ(got.Move(rule, i), PELK_ERR) << i;
        EXPECT_EQ(Reason(), reason) << i;
    }
    EXPECT_EQ(steps, 0) << "the broken walk ran the statement again";
    sqlite3_progress_handler(db, 0, nullptr, nullptr);

    // Readying again ends the broken state, and the first asset reads with its generated code.
    ASSERT_EQ(rule.MoveReady(nullptr, 0, 0), 0);
    EXPECT_EQ(got.Move(rule, 0), 0) << Reason();
    EXPECT_STREQ(got.asset.assetCode, "000001");
}

// ---- a store locked by another program ---------------------------------------------

TEST(LockedStoreTest, EveryReadFailsWithTheLockAsItsReasonWhileAnotherProgramWrites)
{
    TempFolder folder;
    std::string path = folder.File("ledger.db");
    BuildFixtureStore(path);
    ASSERT_EQ(Connect(path), 0);
    // A 50 ms busy timeout keeps each locked read short.
    ClSetMgr().GetStore()->SetBusyTimeout(50);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // BEGIN EXCLUSIVE on a second connection takes its lock at once rather than at a first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    ClRuleGenkashokyaku rule;
    ClearMessage();
    EXPECT_EQ(Ready(rule, "FIX1"), PELK_ERR);
    EXPECT_EQ(Reason(), "the assets of data set FIX1 cannot be read: database is locked");

    StSHISANKUBUNINFO* types = nullptr;
    long count = -1;
    ClearMessage();
    EXPECT_EQ(rule.LoadShisanKubunInfo(&types, &count), PELK_ERR);
    EXPECT_EQ(Reason(), "the asset types of data set FIX1 cannot be read: database is locked");
    EXPECT_EQ(types, nullptr);

    // The data-set cursor: a failure, not the end of the data sets, and it
    // stays one.
    ClSetData* data = SetData();
    long cursor = 0;
    ASSERT_EQ(data->GetDatCursor(&cursor), 0);
    ASSERT_EQ(data->ReadyDat(cursor, 0), 0) << Reason();
    StDATAINFO record;
    // Two walks in a row both fail, so the failure is kept rather than read as the end of the data
    // sets.
    for (int k = 0; k < 2; ++k) {
        ClearMessage();
        EXPECT_EQ(data->WalkDat(&record, cursor), PELK_ERR) << k;
        EXPECT_EQ(Reason(), "the data sets cannot be read: database is locked") << k;
    }
    data->ReleaseDatCursor(cursor);

    ClearMessage();
    StDATAINFO* selected = data->GetSelectedInfo();
    // With the current user unreadable, the selected record comes back with an empty id and the
    // reason goes to the message manager.
    EXPECT_EQ(selected->szDataID[0], '\0');
    EXPECT_EQ(ClMsgMgr::Inst()->GetLastErrorCode(), PELK_ERR);
    EXPECT_EQ(Reason(), "the current user cannot be read: database is locked");

    char user[65];
    ClearMessage();
    EXPECT_EQ(ClDataMgr::Inst()->GetSysUserObject()->GetCurUserID(user), PELK_ERR);
    EXPECT_EQ(Reason(), "the current user cannot be read: database is locked");

    // Once the other program is done, everything reads again.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The same rule object readies again once the lock is released.
    EXPECT_EQ(Ready(rule, "FIX1"), 0) << Reason();
    long n = 0;
    EXPECT_EQ(rule.GetCount(&n), 0);
    EXPECT_EQ(n, 5);
    rule.MoveFinish();
    // The selection of u1 made by BuildFixtureStore reads again.
    EXPECT_STREQ(data->GetSelectedInfo()->szDataID, "FIX1");
}

// A reader waits for the store up to its busy timeout, and no longer once the
// wait-stop test says so (a command-line tool that was interrupted).
std::atomic<bool> g_stopWaiting{false};

// The first case lets a 300 ms timeout run out. The second has a 20 s timeout that the stop ends
// after about 100 ms. The bounds allow 10 ms early and up to 5 s late.
TEST(LockedStoreTest, AWaitForTheStoreLastsItsTimeoutUnlessTheWaitStopEndsIt)
{
    TempFolder folder;
    std::string path = folder.File("ledger.db");
    BuildFixtureStore(path);
    ASSERT_EQ(Connect(path), 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The wait stop reads the atomic that the stopper thread sets; it is reset to nullptr at the
    // end so later waits last their full timeout.
    ClLedgerStore::SetWaitStop([] { return g_stopWaiting.load(); });
    using Clock = std::chrono::steady_clock;
    const struct {
        const char* what;
        int timeoutMs;
        int stopAfterMs;  // -1: no stop
        long shortestMs, longestMs;
    } cases[] = {
        {"waited out", 300, -1, 290, 5000},
        {"stopped", 20000, 100, 90, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset before each case, so the stop of the second case does not end the first case's
        // wait.
        g_stopWaiting = false;
        ClSetMgr().GetStore()->SetBusyTimeout(c.timeoutMs);
        // With -1 the thread ends at once. It is joined only after the time is taken, so the join
        // does not add to the measured wait.
        std::thread stopper([&c] {
            if (c.stopAfterMs >= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.stopAfterMs));
                g_stopWaiting = true;
            }
        });
        ClRuleGenkashokyaku rule;
        const Clock::time_point start = Clock::now();
        ClearMessage();
        EXPECT_EQ(Ready(rule, "FIX1"), PELK_ERR);
        const long waited =
            static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        stopper.join();
        EXPECT_EQ(Reason(), "the assets of data set FIX1 cannot be read: database is locked");
        EXPECT_GE(waited, c.shortestMs);
        EXPECT_LT(waited, c.longestMs);
    }
    ClLedgerStore::SetWaitStop(nullptr);
    // The other connection wrote nothing, so its transaction is rolled back before it is closed.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

}  // namespace
