// The stand-in libraries over a small store: records filled byte for byte,
// the data-set walk and the selection rules, the asset walk with lump-sum
// sub-items and asset types, and the connection's refusals.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "binding/PelkBCore.h"
#include "binding/PelkCmn.h"
#include "binding/PelkFileMgr.h"
#include "fsys/GkFileSys.h"
#include "binding/PelkLink.h"
#include "binding/PelkMsgMgr.h"
#include "tests/binding/LedgerFixture.h"
#include "tools/ledger/LedgerAdmin.h"

namespace {

// Copies strlen bytes without the NUL; the record is zeroed beforehand, so the byte after the text
// supplies the terminator.
template <typename R>
void PutText(R& r, size_t offset, const char* sjis)
{
    std::memcpy(reinterpret_cast<char*>(&r) + offset, sjis, std::strlen(sjis));
}

// Copies the value's bytes in host byte order; T sets the width, so callers name the field's exact
// type (int16_t, int32_t, int64_t or uint8_t).
template <typename R, typename T>
void PutNum(R& r, size_t offset, T v)
{
    std::memcpy(reinterpret_cast<char*>(&r) + offset, &v, sizeof v);
}

// Narrow literals passed here and to PutText are compared as Shift-JIS bytes, while u8 literals
// stay UTF-8.
std::string Repeat(const char* s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Reports the first differing byte, which names the field at fault.
template <typename R>
::testing::AssertionResult SameBytes(const R& expected, const R& actual)
{
    // Every byte is compared, padding included, so each expected record must be memset to zero
    // before its fields are put in.
    const unsigned char* e = reinterpret_cast<const unsigned char*>(&expected);
    const unsigned char* a = reinterpret_cast<const unsigned char*>(&actual);
    for (size_t i = 0; i < sizeof(R); ++i) {
        if (e[i] != a[i]) {
            return ::testing::AssertionFailure() << "first difference at byte " << i << ": expected 0x" << std::hex
                                                 << static_cast<int>(e[i]) << ", got 0x" << static_cast<int>(a[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

// Each test starts on a fresh fixture store in its own temporary folder, connected before the body
// runs.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strStore = m_folder.File("ledger.db");
        BuildFixtureStore(m_strStore);
        ASSERT_EQ(Connect(m_strStore), 0);
    }

    // A rule object attached as the export attaches it, walk readied.
    void Ready(ClRuleGenkashokyaku& rule, const char* dataId = "FIX1")
    {
        ASSERT_EQ(rule.AttachSetMgr(ClDataMgr::Inst()->GetSetMgr()), 0);
        ASSERT_EQ(rule.SetCurDataID(dataId), 0);
        ASSERT_EQ(rule.AttachOptLink(ClLinkMgr::Inst()->GetOptLink()), 0);
        // No search conditions: WalkOrderRestartsAndBounds shows a non-null StFINDINFO is refused.
        ASSERT_EQ(rule.MoveReady(nullptr, 0, 0), 0);
    }

    ClSetData* SetData()
    {
        return static_cast<ClSetData*>(ClDataMgr::Inst()->GetSetObject(PELK_SET_KIND_DATA, PELK_SET_SUB_DATA));
    }

    // Changes the fixture store behind the connection: the connection ends,
    // sql runs, and the store is connected again.
    void ChangeStore(const std::string& sql)
    {
        Disconnect();
        RawSql(m_strStore, sql);
        ASSERT_EQ(Connect(m_strStore), 0);
    }

    // The three records of one asset that Move fills, cleared as the export
    // clears them.
    struct AssetRecords {
        StKOTEISHISANINFO a;
        StKOTEINENINFO y;
        StKOTEITSUKIINFO m;
        // Starting from zeroed records lets a byte comparison show every field that Move wrote.
        AssetRecords() { Clear(); }
        void Clear()
        {
            std::memset(&a, 0, sizeof a);
            std::memset(&y, 0, sizeof y);
            std::memset(&m, 0, sizeof m);
        }
        long Move(ClRuleGenkashokyaku& rule, long index) { return rule.Move(index, &a, &y, &m); }
    };

    TempFolder m_folder;
    std::string m_strStore;
};

TEST_F(StoreTest, DataSetCursorDeliversEveryDataSetInStoreOrderThenStops)
{
    ClSetData* data = SetData();
    ASSERT_NE(data, nullptr);
    long cursor = 0;
    ASSERT_EQ(data->GetDatCursor(&cursor), 0);
    ASSERT_EQ(data->ReadyDat(cursor, 0), 0);
    const char* ids[] = {"FIX1", "FIX2", "FIX3"};
    StDATAINFO got[3];
    for (int i = 0; i < 3; ++i) {
        std::memset(&got[i], 0, sizeof got[i]);
        // The three data sets come back in store order, FIX1 to FIX3.
        ASSERT_EQ(data->WalkDat(&got[i], cursor), 0) << i;
        EXPECT_STREQ(got[i].szDataID, ids[i]);
    }
    StDATAINFO end;
    // A fourth WalkDat returns non-zero: the cursor has reached the end.
    EXPECT_NE(data->WalkDat(&end, cursor), 0);
    EXPECT_EQ(data->ReleaseDatCursor(cursor), 0);

    // FIX2 byte for byte: a company name that fills its whole room (0x5C
    // trail bytes included), past results, individual client.
    StDATAINFO expected;
    std::memset(&expected, 0, sizeof expected);
    PutText(expected, offsetof(StDATAINFO, szDataID), "FIX2");
    PutNum<StDATAINFO, int32_t>(expected, offsetof(StDATAINFO, lDataNo), 7);
    // 129 two-byte characters plus X give 259 bytes of company name.
    PutText(expected, offsetof(StDATAINFO, szCompanyName), (Repeat("表", 129) + "X").c_str());
    PutNum<StDATAINFO, int32_t>(expected, offsetof(StDATAINFO, lPeriodStart), 20240401);
    PutNum<StDATAINFO, int32_t>(expected, offsetof(StDATAINFO, lPeriodEnd), 20250331);
    PutNum<StDATAINFO, int16_t>(expected, offsetof(StDATAINFO, nDataKind), 99);
    PutNum<StDATAINFO, uint8_t>(expected, offsetof(StDATAINFO, cClientKind), 4);
    // got[1] is FIX2, the second data set walked.
    EXPECT_TRUE(SameBytes(expected, got[1]));
}

TEST_F(StoreTest, SelectionRulesPickTheFirstMatchOrAnAllZeroRecord)
{
    struct Case {
        const char* name;
        const char* sql;     // run on the store before the look-up
        const char* dataId;  // expected selected data set; "" for all zero
        const char* userId;  // expected current user ID
    } cases[] = {
        {"selected number 5", "", "FIX1", "u1"},
        {"duplicate number: first wins", "UPDATE users SET selected_no2=7", "FIX2", "u1"},
        {"number matching nothing", "UPDATE users SET selected_no2=9", "", "u1"},
        {"current user unknown", "UPDATE settings SET value='ghost' WHERE key='current_user'", "", "ghost"},
        {"no current user", "DELETE FROM settings WHERE key='current_user'", "", ""},
    };
    StDATAINFO zero;
    std::memset(&zero, 0, sizeof zero);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own store file named after the case, so the SQL of one case never
        // carries into the next.
        BuildFixtureStore(m_folder.File(std::string(c.name) + ".db"));
        std::string path = m_folder.File(std::string(c.name) + ".db");
        // An empty sql leaves the fixture store unchanged.
        if (*c.sql)
            RawSql(path, c.sql);
        ASSERT_EQ(Connect(path), 0);
        char user[65];
        // Filled with 'x' so that STREQ shows a terminated string was written, also when the call
        // fails.
        std::memset(user, 'x', sizeof user);
        long rc = ClDataMgr::Inst()->GetSysUserObject()->GetCurUserID(user);
        EXPECT_STREQ(user, c.userId);
        // rc is 0 exactly when a user ID is expected; the "ghost" ID is returned with 0 although
        // no such user is stored.
        EXPECT_EQ(rc == 0, *c.userId != '\0');
        // Selection matches u1's second selected number against data set numbers: 5 picks FIX1 and
        // 7 picks FIX2, whose lDataNo is 7. When more than one set matches, the first wins; when
        // none does, the result is an all-zero record, not a null pointer.
        StDATAINFO* info = SetData()->GetSelectedInfo();
        ASSERT_NE(info, nullptr);
        if (*c.dataId) {
            EXPECT_STREQ(info->szDataID, c.dataId);
        } else {
            EXPECT_TRUE(SameBytes(zero, *info));
        }
        Disconnect();
    }
}

TEST_F(StoreTest, SelectedNumbersOfKnownAndUnknownUsers)
{
    ClSysUser* user = ClDataMgr::Inst()->GetSysUserObject();
    // -9 shows that both outputs are overwritten.
    long first = -9, second = -9;
    EXPECT_EQ(user->GetSelectedNo("u1", &first, &second), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 5);
    EXPECT_NE(user->GetSelectedNo("nobody", &first, &second), 0);
    // An unknown user fails but still sets both numbers to 0.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
}

TEST_F(StoreTest, AssetRecordsAreFilledByteForByte)
{
    ClRuleGenkashokyaku rule;
    Ready(rule);
    long n = -1;
    ASSERT_EQ(rule.GetCount(&n), 0);
    // FIX1 holds five assets; the first three are checked here.
    ASSERT_EQ(n, 5);

    StKOTEISHISANINFO asset[3];
    StKOTEINENINFO year[3];
    StKOTEITSUKIINFO months;
    for (int i = 0; i < 3; ++i) {
        std::memset(&asset[i], 0, sizeof asset[i]);
        std::memset(&year[i], 0, sizeof year[i]);
        // The monthly record is cleared before each Move, so the check at the end sees only the
        // last call.
        std::memset(&months, 0, sizeof months);
        ASSERT_EQ(rule.Move(i, &asset[i], &year[i], &months), 0) << i;
    }

    // Asset 1: every field with a distinct value; the largest amount ends
    // exactly with the record.
    typedef StKOTEISHISANINFO A;
    A e1;
    std::memset(&e1, 0, sizeof e1);
    PutText(e1, offsetof(A, assetCode), "A00001");
    PutNum<A, int32_t>(e1, offsetof(A, assetTypeCode), 5);
    PutText(e1, offsetof(A, assetName), "表示装置");
    PutText(e1, offsetof(A, quantityText), "2台");
    PutText(e1, offsetof(A, memo), "ソフト購入, 据付込み");
    PutNum<A, int16_t>(e1, offsetof(A, disposalKind), 4);
    PutText(e1, offsetof(A, capexText), "資本的支出");
    PutNum<A, int32_t>(e1, offsetof(A, dbRateDate), 20130331);
    PutNum<A, int32_t>(e1, offsetof(A, acquisitionDate), 20120401);
    PutNum<A, int64_t>(e1, offsetof(A, acquisitionCost), 12345678912LL);
    PutNum<A, int64_t>(e1, offsetof(A, reductionAmount), -55000LL);
    PutNum<A, int64_t>(e1, offsetof(A, openingBookValue), 10000000000LL);
    PutNum<A, int16_t>(e1, offsetof(A, deprMethod), 5);
    PutNum<A, int16_t>(e1, offsetof(A, usefulLife), 8);
    PutNum<A, int32_t>(e1, offsetof(A, deprRate), 250);
    PutNum<A, int32_t>(e1, offsetof(A, residualRate), 100);
    PutNum<A, uint8_t>(e1, offsetof(A, deprLimitIsAmount), 1);
    PutNum<A, int64_t>(e1, offsetof(A, deprLimit), 10000LL);
    PutNum<A, int16_t>(e1, offsetof(A, businessUseRatio), 80);
    PutNum<A, int16_t>(e1, offsetof(A, sellingAdminRatio), 60);
    PutNum<A, int16_t>(e1, offsetof(A, deprPeriodCount), 10);
    PutNum<A, int16_t>(e1, offsetof(A, periodsPerYear), 12);
    PutNum<A, int64_t>(e1, offsetof(A, residualValue), 10000LL);
    PutNum<A, int64_t>(e1, offsetof(A, deprBaseAmount), 12345670000LL);
    PutNum<A, int64_t>(e1, offsetof(A, sellingAdminAmount), 1500000000LL);
    PutNum<A, int64_t>(e1, offsetof(A, manufacturingAmount), 1000000000LL);
    PutNum<A, int64_t>(e1, offsetof(A, accumulatedDepr), 4845670000LL);
    PutNum<A, int64_t>(e1, offsetof(A, closingBookValue), 7500000000LL);
    PutNum<A, int32_t>(e1, offsetof(A, disposalDate), 20250115);
    PutNum<A, int64_t>(e1, offsetof(A, disposalPrice), 3000000000LL);
    PutNum<A, uint8_t>(e1, offsetof(A, deprMonthsEntered), 1);
    // The last field of the record takes LLONG_MAX, the largest int64 value.
    PutNum<A, int64_t>(e1, offsetof(A, revisedAcquisitionCost), LLONG_MAX);
    // The key is copied from the result because its value is not fixed by the test; only the other
    // bytes are compared.
    std::memcpy(e1.ikkatsuKey, asset[0].ikkatsuKey, sizeof e1.ikkatsuKey);
    EXPECT_TRUE(SameBytes(e1, asset[0]));

    StKOTEINENINFO y1;
    std::memset(&y1, 0, sizeof y1);
    PutNum<StKOTEINENINFO, int64_t>(y1, offsetof(StKOTEINENINFO, computedDepr), 2500000000LL);
    PutNum<StKOTEINENINFO, int64_t>(y1, offsetof(StKOTEINENINFO, specialDepr), 10000000LL);
    PutNum<StKOTEINENINFO, int64_t>(y1, offsetof(StKOTEINENINFO, additionalDepr), 20000000LL);
    PutNum<StKOTEINENINFO, int64_t>(y1, offsetof(StKOTEINENINFO, forceEntryAmount), 30000000LL);
    EXPECT_TRUE(SameBytes(y1, year[0]));

    // Asset 2: nothing but its number is stored (its code blanked behind the
    // tool's back), so everything is zero.
    A e2;
    std::memset(&e2, 0, sizeof e2);
    std::memcpy(e2.ikkatsuKey, asset[1].ikkatsuKey, sizeof e2.ikkatsuKey);
    EXPECT_TRUE(SameBytes(e2, asset[1]));
    StKOTEINENINFO y0;
    std::memset(&y0, 0, sizeof y0);
    EXPECT_TRUE(SameBytes(y0, year[1]));

    // Asset 3: texts that fill their rooms up to the NUL.
    A e3;
    std::memset(&e3, 0, sizeof e3);
    PutText(e3, offsetof(A, assetCode), "ABCDEFGHIJKLMNO");
    // 96 two-byte characters give 192 bytes of name.
    PutText(e3, offsetof(A, assetName), Repeat("表", 96).c_str());
    PutText(e3, offsetof(A, quantityText), "123456台");
    // 40 two-byte characters plus X give 81 bytes of memo.
    PutText(e3, offsetof(A, memo), (Repeat("ソ", 40) + "X").c_str());
    PutText(e3, offsetof(A, capexText), "12345678901234567");
    PutNum<A, int16_t>(e3, offsetof(A, deprMethod), 6);
    std::memcpy(e3.ikkatsuKey, asset[2].ikkatsuKey, sizeof e3.ikkatsuKey);
    EXPECT_TRUE(SameBytes(e3, asset[2]));

    // The monthly record is left as the caller cleared it.
    StKOTEITSUKIINFO zeroMonths;
    std::memset(&zeroMonths, 0, sizeof zeroMonths);
    EXPECT_TRUE(SameBytes(zeroMonths, months));
    rule.MoveFinish();
}

TEST_F(StoreTest, WalkOrderRestartsAndBounds)
{
    ClRuleGenkashokyaku rule;
    Ready(rule);
    AssetRecords r;
    // Ascending, then back to an earlier asset, then forward again.
    const long order[] = {0, 1, 4, 2, 2, 0, 3};
    // Indexed by asset position; position 1 has its code blanked, so it comes back empty.
    const char* codes[] = {"A00001", "", "ABCDEFGHIJKLMNO", "L00004", "L00005"};
    for (long i : order) {
        r.Clear();
        ASSERT_EQ(r.Move(rule, i), 0) << i;
        EXPECT_STREQ(r.a.assetCode, codes[i]) << i;
    }
    r.Clear();
    // 5 is one past the last of the five assets, and -1 is negative; both are refused.
    EXPECT_NE(r.Move(rule, 5), 0);
    EXPECT_NE(r.Move(rule, -1), 0);
    // A refused Move writes no asset code into the cleared record.
    EXPECT_EQ(r.a.assetCode[0], '\0');
    rule.MoveFinish();
    EXPECT_NE(r.Move(rule, 0), 0) << "no walk after MoveFinish";

    // Search conditions are not offered; such a walk is refused.
    StFINDINFO find;
    std::memset(&find, 0, sizeof find);
    EXPECT_NE(rule.MoveReady(&find, 0, 0), 0);
    long n = 7;
    // GetCount fails without a readied walk and resets n from 7 to 0.
    EXPECT_NE(rule.GetCount(&n), 0);
    EXPECT_EQ(n, 0);
}

TEST_F(StoreTest, LumpSumSubItemsFollowTheAssetKey)
{
    ClRuleGenkashokyaku rule;
    Ready(rule);
    AssetRecords r;
    // Position 3 is a lump-sum asset.
    ASSERT_EQ(r.Move(rule, 3), 0);
    ASSERT_EQ(r.a.deprMethod, DEPR_LUMP_SUM);
    unsigned char key[16];
    std::memcpy(key, r.a.ikkatsuKey, sizeof key);
    ASSERT_EQ(rule.MoveReadyIkkatsu(key), 0);
    long count = 0;
    ASSERT_EQ(rule.GetIkkatsuCount(&count), 0);
    ASSERT_EQ(count, 2);

    StIKKATSUINFO item[2];
    for (int j = 0; j < 2; ++j) {
        std::memset(&item[j], 0, sizeof item[j]);
        ASSERT_EQ(rule.MoveIkkatsu(j, &item[j]), 0);
    }
    StIKKATSUINFO e;
    std::memset(&e, 0, sizeof e);
    PutText(e, offsetof(StIKKATSUINFO, subNumber), "123456789012");
    PutText(e, offsetof(StIKKATSUINFO, subName), Repeat("能", 41).c_str());
    PutNum<StIKKATSUINFO, int32_t>(e, offsetof(StIKKATSUINFO, subAcquisitionDate), 20240501);
    PutNum<StIKKATSUINFO, int64_t>(e, offsetof(StIKKATSUINFO, subAcquisitionCost), 1000005000LL);
    PutNum<StIKKATSUINFO, int32_t>(e, offsetof(StIKKATSUINFO, subQuantity), 250);
    EXPECT_TRUE(SameBytes(e, item[0]));
    StIKKATSUINFO zero;
    std::memset(&zero, 0, sizeof zero);
    // The second sub-item is stored with nothing set, so it comes back all zero.
    EXPECT_TRUE(SameBytes(zero, item[1]));
    // Index 2 is one past the two sub-items.
    EXPECT_NE(rule.MoveIkkatsu(2, &item[1]), 0);
    EXPECT_EQ(rule.MoveFinishIkkatsu(), 0);

    // The asset walk goes on where it was, and a lump-sum asset without
    // sub-items has none.
    unsigned char key3[16];
    std::memcpy(key3, key, sizeof key3);
    // The sub-item walk does not disturb the asset walk: Move still works after it.
    ASSERT_EQ(r.Move(rule, 4), 0);
    std::memcpy(key, r.a.ikkatsuKey, sizeof key);
    ASSERT_EQ(rule.MoveReadyIkkatsu(key), 0);
    ASSERT_EQ(rule.GetIkkatsuCount(&count), 0);
    // A lump-sum asset without sub-items readies with 0 and counts 0, unlike a cleared key, which
    // is refused.
    EXPECT_EQ(count, 0);
    // The key of an asset of this data set other than the current one still
    // reaches its sub-items.
    ASSERT_EQ(rule.MoveReadyIkkatsu(key3), 0);
    ASSERT_EQ(rule.GetIkkatsuCount(&count), 0);
    EXPECT_EQ(count, 2);
    std::memset(&item[0], 0, sizeof item[0]);
    ASSERT_EQ(rule.MoveIkkatsu(0, &item[0]), 0);
    EXPECT_TRUE(SameBytes(e, item[0]));

    // A cleared or foreign key leads to nothing.
    std::memset(key, 0, sizeof key);
    // An all-zero key is refused, and GetIkkatsuCount then fails with count reset to 0.
    EXPECT_NE(rule.MoveReadyIkkatsu(key), 0);
    EXPECT_NE(rule.GetIkkatsuCount(&count), 0);
    EXPECT_EQ(count, 0);
    rule.MoveFinish();
}

TEST_F(StoreTest, SubItemsOfAnotherDataSetAreNotReachable)
{
    ClRuleGenkashokyaku fix1, fix3;
    Ready(fix1);
    AssetRecords r;
    ASSERT_EQ(r.Move(fix1, 3), 0);
    Ready(fix3, "FIX3");
    long n = -1;
    ASSERT_EQ(fix3.GetCount(&n), 0);
    EXPECT_EQ(n, 0);
    // A key taken from FIX1 is accepted by a walk on FIX3 but reaches no sub-items, so sub-items
    // are scoped to the data set.
    ASSERT_EQ(fix3.MoveReadyIkkatsu(r.a.ikkatsuKey), 0);
    long count = -1;
    EXPECT_EQ(fix3.GetIkkatsuCount(&count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(StoreTest, AssetTypesArriveAsOneArrayInCodeOrder)
{
    ClRuleGenkashokyaku rule;
    Ready(rule);
    StSHISANKUBUNINFO* types = nullptr;
    long n = 0;
    // The array is allocated by the call and owned by the caller, who frees it with CoTaskMemFree.
    ASSERT_EQ(rule.LoadShisanKubunInfo(&types, &n), 0);
    ASSERT_EQ(n, 3);
    ASSERT_NE(types, nullptr);
    struct {
        int32_t code;
        const char* name;
        int16_t method;
        int32_t ratio;
    } expected[] = {{1, "建物", 2, 0}, {2, "構築物", 2, 10}, {11, "土地", 0, 0}};
    for (int k = 0; k < 3; ++k) {
        StSHISANKUBUNINFO e;
        std::memset(&e, 0, sizeof e);
        PutNum<StSHISANKUBUNINFO, int32_t>(e, offsetof(StSHISANKUBUNINFO, lTypeCode), expected[k].code);
        PutText(e, offsetof(StSHISANKUBUNINFO, szTypeName), expected[k].name);
        PutNum<StSHISANKUBUNINFO, int16_t>(e, offsetof(StSHISANKUBUNINFO, nMethodCode), expected[k].method);
        PutNum<StSHISANKUBUNINFO, int32_t>(e, offsetof(StSHISANKUBUNINFO, lResidualRatio), expected[k].ratio);
        EXPECT_TRUE(SameBytes(e, types[k])) << k;
    }
    CoTaskMemFree(types);

    // A data set without types: null and 0.
    ClRuleGenkashokyaku other;
    Ready(other, "FIX3");
    // types is preset to a non-null value and n to 5, so the check shows both are overwritten with
    // null and 0.
    types = reinterpret_cast<StSHISANKUBUNINFO*>(&n);
    n = 5;
    EXPECT_EQ(other.LoadShisanKubunInfo(&types, &n), 0);
    EXPECT_EQ(types, nullptr);
    EXPECT_EQ(n, 0);
}

TEST_F(StoreTest, StoredTextsWithoutAnExactShiftJisFormAreLeftOutNotReplaced)
{
    // U+301C (wave dash) would come out of a lenient converter as the
    // full-width tilde; a 97-character name no longer fits its room.
    ASSERT_NO_FATAL_FAILURE(ChangeStore("UPDATE assets SET name=char(0x301C) || 'A', memo='" + Repeat(u8"表", 41) +
                                        "' WHERE asset_no=1; UPDATE asset_types SET name=char(0x301C) WHERE code=2"));
    ClRuleGenkashokyaku rule;
    Ready(rule);
    AssetRecords r;
    // The last error is cleared first, so the check below shows this Move set it.
    ClMsgMgr::Inst()->SetLastError(0, nullptr, 0);
    // Move reports the text error but still fills every other field.
    EXPECT_EQ(r.Move(rule, 0), PELK_ERR_TEXT);
    EXPECT_EQ(ClMsgMgr::Inst()->GetLastErrorCode(), PELK_ERR_TEXT);
    char empty[193] = {};
    // Both texts are left all zero, neither truncated nor replaced by a look-alike.
    EXPECT_EQ(std::memcmp(r.a.assetName, empty, sizeof r.a.assetName), 0);
    EXPECT_EQ(std::memcmp(r.a.memo, empty, sizeof r.a.memo), 0);
    EXPECT_STREQ(r.a.assetCode, "A00001") << "the other fields are still filled";
    EXPECT_EQ(r.a.acquisitionCost.int64, 12345678912LL);

    StSHISANKUBUNINFO* types = nullptr;
    long n = 0;
    // The error is reported, but all three types are still delivered; only type 2's name is empty,
    // and the array must still be freed.
    EXPECT_EQ(rule.LoadShisanKubunInfo(&types, &n), PELK_ERR_TEXT);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(types[1].lTypeCode, 2);
    EXPECT_EQ(types[1].szTypeName[0], '\0');
    CoTaskMemFree(types);
}

TEST_F(StoreTest, NumbersOutOfTheirFieldRangeAreLeftOutNotWrapped)
{
    // 70000 exceeds the int16 range; wrapped it would give 70000 - 65536 = 4464, but the field is
    // left at 0 while useful_life 12 is still filled.
    ASSERT_NO_FATAL_FAILURE(ChangeStore("UPDATE assets SET method=70000, useful_life=12 WHERE asset_no=1"));
    ClRuleGenkashokyaku rule;
    Ready(rule);
    AssetRecords r;
    EXPECT_NE(r.Move(rule, 0), 0);
    EXPECT_EQ(r.a.deprMethod, 0);
    EXPECT_EQ(r.a.usefulLife, 12);
}

// ---- the connection -------------------------------------------------------------

TEST(ConnectTest, InitiateRefusesBadStoresWithOneMessageNamingFileAndProblem)
{
    TempFolder folder;
    std::string good = folder.File("good.db");
    BuildFixtureStore(good);
    struct Case {
        const char* name;
        const char* file;
        const char* problem;
    } cases[] = {
        {"missing", "missing.db", "does not exist"},
        {"not a database", "garbage.db", "cannot be read as a ledger store"},
        {"another database", "foreign.db", "not a ledger store"},
        {"newer schema", "newer.db", "newer than this program"},
        {"damaged", "damaged.db", "damaged"},
    };
    {
        // 3000 bytes of 'x' form a file that is not a database.
        FILE* f = std::fopen(folder.File("garbage.db").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::string text(3000, 'x');
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // A valid database with an unrelated table.
    RawSql(folder.File("foreign.db"), "CREATE TABLE t(x)");
    BuildFixtureStore(folder.File("newer.db"));
    // The fixture store marked with schema version 2, newer than the program expects.
    RawSql(folder.File("newer.db"), "PRAGMA user_version=2");
    BuildFixtureStore(folder.File("damaged.db"));
    {
        // Overwrite the schema page after the file header.
        FILE* f = std::fopen(folder.File("damaged.db").c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        // 1500 bytes of 0xA5 overwrite the store from offset 100.
        std::fseek(f, 100, SEEK_SET);
        std::string junk(1500, '\xA5');
        std::fwrite(junk.data(), 1, junk.size(), f);
        std::fclose(f);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture is per case, so Count counts only this case's messages.
        MessageCapture messages;
        std::string path = folder.File(c.file);
        EXPECT_NE(Connect(path), 0);
        EXPECT_EQ(messages.Count(), 1);
        EXPECT_NE(messages.LastText().find(path), std::string::npos) << messages.LastText();
        EXPECT_NE(messages.LastText().find(c.problem), std::string::npos) << messages.LastText();
        EXPECT_EQ(messages.LastCaption(), "減価償却");
        // After a refused Initiate the link check and the user look-up fail too.
        EXPECT_NE(ClPelkConnect::Inst()->ExpSysLink(), 0);
        char user[65] = "x";
        EXPECT_NE(ClDataMgr::Inst()->GetSysUserObject()->GetCurUserID(user), 0);
        EXPECT_STREQ(user, "");
        Disconnect();
    }
    // Nothing was created or changed by the refusals.
    FILE* missing = std::fopen(folder.File("missing.db").c_str(), "rb");
    EXPECT_EQ(missing, nullptr);
    if (missing)
        std::fclose(missing);

    // A good store connects with no message at all.
    MessageCapture messages;
    EXPECT_EQ(Connect(good), 0);
    EXPECT_EQ(ClPelkConnect::Inst()->ExpSysLink(), 0);
    EXPECT_EQ(messages.Count(), 0);
}

TEST(ConnectTest, InitiateRefusesAStoreThatCannotBeRead)
{
    TempFolder folder;
    std::string path = folder.File("locked.db");
    BuildFixtureStore(path);
#ifdef _WIN32
    // Another program holds the file without sharing it.
    int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, &wide[0], n);
    HANDLE holder = CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
#else
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    // Mode 0 removes all read permission from the store file.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
#endif
    MessageCapture messages;
    EXPECT_NE(Connect(path), 0);
    EXPECT_EQ(messages.Count(), 1);
    EXPECT_NE(messages.LastText().find(path), std::string::npos) << messages.LastText();
    EXPECT_NE(messages.LastText().find("cannot be"), std::string::npos) << messages.LastText();
    Disconnect();
#ifdef _WIN32
    // Access is restored so the temporary folder can be removed.
    CloseHandle(holder);
#else
    chmod(path.c_str(), 0644);
#endif
}

TEST(ConnectTest, DispMsgNamesTheApplicationForEveryPlaceholder)
{
    MessageCapture messages;
    // The placeholder appears twice and must be replaced both times.
    ClPelkConnect::Inst()->DispMsg(nullptr, "ES_APRPACKAGENAMEが古いため、\nES_APRPACKAGENAMEを更新してください。",
                                   "減価償却", 0x30);
    EXPECT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.LastText(), std::string(PELK_APP_NAME "が古いため、\n" PELK_APP_NAME "を更新してください。"));
    EXPECT_EQ(messages.LastCaption(), "減価償却");
}

void SetConnectLog(const std::string& path)
{
#ifdef _WIN32
    static std::string setting;            // kept alive: a C library may keep the text itself
    setting = "PELK_CONNECT_LOG=" + path;  // empty: removed
    _putenv(setting.c_str());
#else
    // An empty path removes the variable, as on Windows.
    if (path.empty())
        unsetenv("PELK_CONNECT_LOG");
    else
        setenv("PELK_CONNECT_LOG", path.c_str(), 1);
#endif
}

// Every Initiate, also one that cannot open its store, leaves the types the
// program declared in the connection log; without the variable, none is kept.
TEST(ConnectTest, ConnectionLogKeepsTheDeclaredTypes)
{
    TempFolder folder;
    std::string store = folder.File("ledger.db");
    BuildFixtureStore(store);
    std::string log = folder.File("connect.log");
    // Each session's connection object is new: Disconnect releases it.
    auto initiate = [](const std::string& path, ClSysEnvMgr::_AppType type, long dataType) {
        ClLedgerStore::SetPathOverride(path);
        ClPelkConnect* connect = ClPelkConnect::Inst();
        connect->SetAppType(type);
        connect->SetUseDataType(dataType);
        return connect->Initiate();
    };

    SetConnectLog(log);
    EXPECT_EQ(initiate(store, ClSysEnvMgr::APPTYPE_BIRCH, 3), 0);
    Disconnect();
    {
        MessageCapture messages;
        // An Initiate that cannot open its store still writes its log line; its one message is
        // captured inside the block.
        EXPECT_NE(initiate(folder.File("missing.db"), ClSysEnvMgr::APPTYPE_CEDAR, 1), 0);
    }
    Disconnect();
    SetConnectLog("");
    // With the variable removed this Initiate writes no line, so the log holds exactly two.
    EXPECT_EQ(Connect(store), 0);
    Disconnect();

    std::string lines;
    // If the log was never created, lines stays empty and the comparison below fails.
    if (FILE* f = std::fopen(log.c_str(), "rb")) {
        char buffer[256];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            lines.append(buffer, n);
        std::fclose(f);
    }
    EXPECT_EQ(lines, "Initiate: application type 4, data type 3\nInitiate: application type 3, data type 1\n");
}

// The data folder defaults to PelkLedger/Export in the user's Documents
// (Windows), else beside the store; the settings folder beside the store.
TEST(FileMgrTest, FoldersDefaultToDocumentsOrBesideTheStoreAndFollowTheStoredSetting)
{
    TempFolder folder;
    std::string path = folder.File("ledger.db");
    BuildFixtureStore(path);
    char sep = LedgerPathSeparator();

    // Before any Connect the data folder is an empty string.
    EXPECT_STREQ(ClFileMgr::Inst()->GetAppFolderPath(ClFileMgr::FOLDER_DATA), "") << "no store open";
    ASSERT_EQ(Connect(path), 0);
    // On Windows the Documents folder must be found; elsewhere it may be empty, and the data
    // folder then falls back to the store's folder.
    const std::string documents = GkDocumentsFolderUtf8();
#ifdef _WIN32
    EXPECT_FALSE(documents.empty());
#endif
    // Both folder paths end with a separator.
    EXPECT_EQ(std::string(ClFileMgr::Inst()->GetAppFolderPath(ClFileMgr::FOLDER_DATA)),
              (documents.empty() ? folder.Path() : documents + sep + "PelkLedger") + sep + "Export" + sep);
    std::string settings = ClFileMgr::Inst()->GetAppFolderPath(ClFileMgr::FOLDER_SETTINGS);
    EXPECT_EQ(settings, folder.Path() + sep + "Settings" + sep);
    // The folder exists, so a settings file can be written into it.
    FILE* f = std::fopen((settings + "probe.env").c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f)
        std::fclose(f);

    Disconnect();
    {
        // The store is opened directly while disconnected to change the stored folder settings.
        ClLedgerStore store;
        std::string error;
        ASSERT_TRUE(store.Open(path, &error)) << error;
        // Folder 1 is the settings folder, stored from a UTF-8 path; folder 0 with U+301C is
        // refused.
        ASSERT_TRUE(LedgerSetFolder(store, 1, folder.File(u8"設定表"), &error)) << error;
        EXPECT_FALSE(LedgerSetFolder(store, 0, folder.File(u8"\u301C"), &error));
    }
    ASSERT_EQ(Connect(path), 0);
    std::string expected = folder.Path() + sep + "設定表" + sep;  // Shift-JIS
    EXPECT_EQ(std::string(ClFileMgr::Inst()->GetAppFolderPath(ClFileMgr::FOLDER_SETTINGS)), expected);
    ClFileMgr::Release();

    // A folder stored behind the tool's back without a Shift-JIS form is
    // not offered in an altered form.
    Disconnect();
    // Appending U+301C to the stored folder1 gives a path with no exact Shift-JIS form.
    RawSql(path, "UPDATE settings SET value=value || char(0x301C) WHERE key='folder1'");
    ASSERT_EQ(Connect(path), 0);
    // Such a folder is offered as an empty string rather than in an altered form.
    EXPECT_STREQ(ClFileMgr::Inst()->GetAppFolderPath(ClFileMgr::FOLDER_SETTINGS), "");
    ClFileMgr::Release();
}

}  // namespace
