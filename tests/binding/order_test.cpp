// Stored item orders of the text accessor, per table and data set.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/binding/LedgerFixture.h"
#include "textaccessor/textaccessor.h"

namespace {

// A table of `count` one-byte string items, enough to name items above 127.
std::vector<StTAFORMAT> Table(int count)
{
    // Each entry is zeroed before it is filled, so the bytes of a format record that are not set
    // below are 0; snprintf bounds "item0" to "item199" by the size of the name field.
    std::vector<StTAFORMAT> table(count);
    for (int i = 0; i < count; ++i) {
        std::memset(&table[i], 0, sizeof table[i]);
        std::snprintf(table[i].name, sizeof table[i].name, "item%d", i);
        // Width and size 1 make every item a one-byte string, so 200 items fit in the 200-byte
        // record used by Load and Save.
        table[i].width = 1;
        table[i].size = 1;
        table[i].type = TA_STRING;
    }
    return table;
}

// Each test starts on a fresh fixture store in its own temporary folder, connected before the body
// runs; a failed Connect stops the test in SetUp.
class OrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strStore = m_folder.File("ledger.db");
        BuildFixtureStore(m_strStore);
        ASSERT_EQ(Connect(m_strStore), 0);
    }

    // Loads the order stored for `table` into a fresh accessor; the array is
    // prefilled with 99 so that untouched entries show.
    long Load(const char* table, const char* dataId, std::vector<int>* items, long* count)
    {
        char record[200];
        ClTextAccessor acc(table, m_table.data(), static_cast<long>(m_table.size()), record);
        // 200 entries are prefilled with 99, but SetOrder is given count 1: a refused load
        // therefore leaves count 1 and the single item 99, which is what the tests compare
        // against.
        std::vector<StTAORDER> order(200, StTAORDER{99});
        acc.SetOrder(order.data(), 1);
        long rc = acc.LoadOrder(reinterpret_cast<unsigned char*>(const_cast<char*>(dataId)));
        *count = acc.GetOrderCount();
        items->clear();
        // Only the first count entries are copied out; with count 0 the result is empty.
        for (long i = 0; i < *count; ++i)
            items->push_back(order[i].item);
        return rc;
    }

    // Hands the items to the accessor with their exact length, so an empty list stores an order of
    // count 0, and returns SaveOrder's code.
    long Save(const char* table, const char* dataId, std::vector<int> items)
    {
        char record[200];
        ClTextAccessor acc(table, m_table.data(), static_cast<long>(m_table.size()), record);
        std::vector<StTAORDER> order;
        for (int v : items)
            order.push_back(StTAORDER{v});
        acc.SetOrder(order.data(), static_cast<long>(order.size()));
        return acc.SaveOrder(reinterpret_cast<unsigned char*>(const_cast<char*>(dataId)));
    }

    TempFolder m_folder;
    std::string m_strStore;
    // 200 items let orders name numbers from 128 to 199, which exist in the table but do not fit a
    // signed byte.
    std::vector<StTAFORMAT> m_table = Table(200);
};

TEST_F(OrderTest, SavedOrderComesBackForItsTableAndDataSetOnly)
{
    // 127 is the largest item number a signed byte holds, so it must be stored and come back
    // unchanged.
    ASSERT_EQ(Save("G_SSC", "FIX1", {2, 0, 127, 1}), 0);
    std::vector<int> items;
    long count = 0;
    ASSERT_EQ(Load("G_SSC", "FIX1", &items, &count), 0);
    EXPECT_EQ(items, (std::vector<int>{2, 0, 127, 1}));

    // Another data set or table has nothing stored: refused, order unchanged.
    EXPECT_EQ(Load("G_SSC", "FIX2", &items, &count), -1);
    // {99} shows the prefilled first entry was not overwritten by the refused load.
    EXPECT_EQ(items, std::vector<int>{99});
    EXPECT_EQ(Load("G_INFO", "FIX1", &items, &count), -1);
    EXPECT_EQ(count, 1);

    // Storing again replaces the order; an empty order is an order too.
    ASSERT_EQ(Save("G_SSC", "FIX1", {}), 0);
    // An empty stored order loads with 0, unlike a data set with nothing stored, which gives -1.
    ASSERT_EQ(Load("G_SSC", "FIX1", &items, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(OrderTest, SaveRefusesItemNumbersThatOneSignedByteCannotHold)
{
    // A valid order is stored first, so each refused save below can be checked to have left it in
    // place.
    ASSERT_EQ(Save("G_SSC", "FIX1", {3, 4}), 0);
    for (int bad : {128, 199, -1}) {
        SCOPED_TRACE(bad);
        // The first entry 0 is valid, so the refusal comes from the second entry alone.
        EXPECT_EQ(Save("G_SSC", "FIX1", {0, bad}), -1);
        std::vector<int> items;
        long count = 0;
        ASSERT_EQ(Load("G_SSC", "FIX1", &items, &count), 0);
        EXPECT_EQ(items, (std::vector<int>{3, 4})) << "nothing was stored";
    }
}

TEST_F(OrderTest, LoadRefusesAStoredRecordThatCannotBeAnOrder)
{
    struct Case {
        const char* name;
        const char* blob;  // SQL expression of the stored entries
    } cases[] = {
        {"count above the record's room", "zeroblob(201)"},
        {"negative item number", "x'0001FF'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is written directly while disconnected, then connected again so the accessor
        // reads the changed row.
        Disconnect();
        // INSERT OR REPLACE overwrites the row of FIX1 and G_SSC; the table name is stored as a
        // BLOB.
        RawSql(m_strStore,
               std::string("INSERT OR REPLACE INTO item_orders VALUES('FIX1', CAST('G_SSC' AS BLOB), ") + c.blob + ")");
        ASSERT_EQ(Connect(m_strStore), 0);
        std::vector<int> items;
        long count = 0;
        EXPECT_EQ(Load("G_SSC", "FIX1", &items, &count), -1);
        EXPECT_EQ(items, std::vector<int>{99}) << "order unchanged";
    }
}

TEST_F(OrderTest, WithoutAStoreOrWithANameThatDoesNotFitNothingIsExchanged)
{
    // Refused while connected, so the refusal comes from the name length, not from the connection.
    EXPECT_EQ(Save("G_LONGNAME", "FIX1", {1}), -1) << "10-byte table name";
    Disconnect();
    std::vector<int> items;
    long count = 0;
    EXPECT_EQ(Save("G_SSC", "FIX1", {1}), -1);
    EXPECT_EQ(Load("G_SSC", "FIX1", &items, &count), -1);
    // Count 1 is the one SetOrder set, untouched by the refused load.
    EXPECT_EQ(count, 1);
}

}  // namespace
