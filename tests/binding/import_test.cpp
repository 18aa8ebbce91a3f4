// Import and tool operations: refused input names file, line and column,
// and leaves the store exactly as it was; concurrent writers wait or fail
// naming the store; a store that cannot be written, or a path that is no
// file, is reported as such and never blamed on the input.
#include <gtest/gtest.h>
#include <sqlite3.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "binding/PelkBCore.h"
#include "tests/binding/LedgerFixture.h"
#include "tools/ledger/LedgerAdmin.h"
#include "tools/ledger/LedgerCsv.h"

namespace {

// Header rows for the three import files. Each case appends data rows to one of them, so the
// column numbers in the expected messages follow these orders: acquisition_date is column 4 of
// kAssetsHeader, and quantity is column 4 of kSubHeader.
const char kTypesHeader[] = "code,name,method,residual_ratio\n";
const char kAssetsHeader[] = "asset_no,code,name,acquisition_date,acquisition_cost\n";
const char kSubHeader[] = "asset_no,item_no,name,quantity\n";

// Binary mode writes "\r\n", quoted newlines and multi-byte text to disk byte for byte. Nothing is
// checked here; whatever reached the file is what the import reads.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Returns text joined times times, or an empty string for zero. For example, 300 copies of the
// three-byte UTF-8 character in one case make a 900-byte run inside a single field.
std::string Repeat(const std::string& text, size_t times)
{
    std::string all;
    for (size_t i = 0; i < times; ++i)
        all += text;
    return all;
}

// A header naming every field of the table once.
std::string AllColumns(const LedgerTable& table)
{
    std::string header;
    for (size_t i = 0; i < table.count; ++i)
        header += (i ? "," : "") + std::string(table.fields[i].name);
    return header;
}

// Everything a refused operation could have touched, as one text.
std::string Snapshot(const std::string& path)
{
    sqlite3* db = nullptr;
    std::string all;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return "unopened";
    for (const char* sql :
         {"SELECT * FROM data_sets", "SELECT * FROM assets", "SELECT * FROM sub_items", "SELECT * FROM asset_types",
          "SELECT * FROM users", "SELECT * FROM settings", "SELECT * FROM item_orders"}) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // sqlite3_column_text returns null for an SQL NULL, which is why the null check
                // picks "NULL" rather than appending nothing.
                const unsigned char* t = sqlite3_column_text(st, c);
                all += t ? reinterpret_cast<const char*>(t) : "NULL";
                all += '|';
            }
            all += '\n';
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return all;
}

// Each test gets its own temporary folder holding a freshly built fixture store, already opened in
// m_store. The ASSERT in SetUp stops the test before its body if the open fails.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strStore = m_folder.File("ledger.db");
        BuildFixtureStore(m_strStore);
        std::string error;
        ASSERT_TRUE(m_store.Open(m_strStore, &error)) << error;
    }

    // Members are destroyed in reverse order of declaration, so m_store goes before m_strStore and
    // m_folder.
    TempFolder m_folder;
    std::string m_strStore;
    ClLedgerStore m_store;
};

TEST_F(ImportTest, BadInputIsRefusedWholeWithFileLineAndColumn)
{
    // Sixteen ASCII bytes, one more than the 15 the code column holds according to the expected
    // message.
    std::string longCode(16, 'A');
    struct Case {
        const char* name;
        std::string types, assets, subItems;  // file contents; empty: file not given
        std::string where;                    // expected in the message, after the file name
        const char* file;                     // which file the message names
    } cases[] = {
        {"text without a Shift-JIS form", "", std::string(kAssetsHeader) + "10,B1," + u8"\u301C" + ",20240401,1\n", "",
         ":2: column 3 (name): text cannot be represented in Shift-JIS", "assets.csv"},
        {"text longer than its room in ASCII", "", std::string(kAssetsHeader) + "10," + longCode + ",x,,\n", "",
         ":2: column 2 (code): text is 16 Shift-JIS bytes, at most 15 fit", "assets.csv"},
        {"text longer than its room in Shift-JIS bytes", "",
         std::string(kAssetsHeader) + "10," + u8"表表表表表表表表" + ",x,,\n", "",
         ":2: column 2 (code): text is 16 Shift-JIS bytes", "assets.csv"},
        {"no such date", "", std::string(kAssetsHeader) + "10,B1,x,20240230,1\n", "",
         ":2: column 4 (acquisition_date): not a date", "assets.csv"},
        {"malformed amount", "", std::string(kAssetsHeader) + "10,B1,x,20240401,12a\n", "",
         ":2: column 5 (acquisition_cost): malformed number", "assets.csv"},
        {"amount finer than ten-thousandths", "", std::string(kAssetsHeader) + "10,B1,x,20240401,1.23456\n", "",
         ":2: column 5 (acquisition_cost): more than 4 decimals", "assets.csv"},
        {"amount beyond 64 bits", "", std::string(kAssetsHeader) + "10,B1,x,20240401,922337203685478\n", "",
         ":2: column 5 (acquisition_cost): number out of range", "assets.csv"},
        {"quantity finer than hundredths", "", std::string(kAssetsHeader) + "10,B1,x,,\n",
         std::string(kSubHeader) + "10,1,x,2.555\n", ":2: column 4 (quantity): more than 2 decimals", "subitems.csv"},
        {"duplicate key inside the file", "", std::string(kAssetsHeader) + "10,B1,x,,\n10,B2,y,,\n", "",
         ":3: asset_no: duplicate key", "assets.csv"},
        {"duplicate key of the store", "", std::string(kAssetsHeader) + "1,B1,x,,\n", "", ":2: asset_no: duplicate key",
         "assets.csv"},
        {"duplicate asset type", std::string(kTypesHeader) + "2,x,1,0\n", "", "", ":2: code: duplicate key",
         "types.csv"},
        {"sub-item of no asset", "", "", std::string(kSubHeader) + "99,1,x,1\n", ":2: asset_no/item_no: no such asset",
         "subitems.csv"},
        {"unknown column", "", "asset_no,code,colour\n10,B1,red\n", "", ":1: column 3 (colour): unknown column",
         "assets.csv"},
        {"missing key column", "", "code,name\nB1,x\n", "", ":1: required column asset_no is missing", "assets.csv"},
        {"short row", "", std::string(kAssetsHeader) + "10,B1\n", "", ":2: 2 fields, the header has 5", "assets.csv"},
        {"unclosed quote", "", std::string(kAssetsHeader) + "10,\"B1,x,,\n", "", ":2: a quoted field is not closed",
         "assets.csv"},
        {"empty key", "", std::string(kAssetsHeader) + ",B1,x,,\n", "", ":2: column 1 (asset_no): a value is required",
         "assets.csv"},
        {"empty asset code", "", std::string(kAssetsHeader) + "10,,x,,\n", "",
         ":2: column 2 (code): a value is required", "assets.csv"},
        {"empty sub-item number", "", "", std::string(kSubHeader) + "1,,x,1\n",
         ":2: column 2 (item_no): a value is required", "subitems.csv"},
        // The export's own file, Shift-JIS: named in UTF-8 and for what it is.
        {"an export's asset data file", "", "バージョン=17. 0. 0. 0(FILEVERSION=1.7)\r\n顧問先コード=\r\n", "",
         u8":1: column 1 (バージョン=17. 0. 0. 0(FILEVERSION=1.7)): unknown column: the file looks like the asset "
         u8"data file of an export",
         "assets.csv"},
        // Past the longest field a table holds (four bytes of UTF-8 for each
        // Shift-JIS byte of its widest text: 768 for assets, 328 for
        // sub-items) the rest is not read; the part read is judged.
        {"text past the longest field", "", std::string(kAssetsHeader) + "10,B1," + std::string(769, 'x') + ",,\n", "",
         ":2: column 3 (name): text is more than 768 Shift-JIS bytes, at most 192 fit", "assets.csv"},
        {"text past the longest field, cut inside a character", "",
         std::string(kAssetsHeader) + "10,B1,x" + Repeat(u8"ｱ", 300) + ",,\n", "",
         ":2: column 3 (name): text is more than 256 Shift-JIS bytes, at most 192 fit", "assets.csv"},
        {"text past the longest field without a Shift-JIS form", "",
         std::string(kAssetsHeader) + "10,B1," + u8"\u301C" + std::string(800, 'x') + ",,\n", "",
         ":2: column 3 (name): text cannot be represented in Shift-JIS", "assets.csv"},
        {"quoted text past the longest field", "",
         std::string(kAssetsHeader) + "10,B1,\"" + std::string(400, 'x') + "\n" + std::string(400, 'x') + "\",,\n", "",
         ":2: column 3 (name): text is more than 768 Shift-JIS bytes", "assets.csv"},
        {"number past the longest field", "", std::string(kAssetsHeader) + "10,B1,x,," + std::string(800, '0') + "\n",
         "", ":2: column 5 (acquisition_cost): value is more than 768 bytes long", "assets.csv"},
        {"a bad value before a field past the longest", "",
         std::string(kAssetsHeader) + "1x,B1," + std::string(800, 'x') + ",,\n", "",
         ":2: column 1 (asset_no): malformed number", "assets.csv"},
        {"sub-item text past the longest field of sub-items", "", "",
         std::string(kSubHeader) + "1,1," + std::string(329, 'x') + ",1\n",
         ":2: column 3 (name): text is more than 328 Shift-JIS bytes, at most 82 fit", "subitems.csv"},
        {"header column past the longest field", "", "asset_no," + std::string(800, 'c') + "\n10,x\n", "",
         ":1: column 2 (" + std::string(80, 'c') + "...): unknown column", "assets.csv"},
        // A header of more columns than the table has fields is refused at the
        // first column too many, as it was when read whole.
        {"header past the table's fields", "", AllColumns(kAssetTable) + ",extra,more\n", "",
         ":1: column 38 (extra): unknown column", "assets.csv"},
        {"header past the table's fields by a column given twice", "", AllColumns(kAssetTable) + ",asset_no,more\n", "",
         ":1: column 38 (asset_no): column given twice", "assets.csv"},
        {"long row", "", std::string(kAssetsHeader) + "10,B1,x,,,\n", "", ":2: 6 fields, the header has 5",
         "assets.csv"},
        {"row past the table's fields", "", std::string(kAssetsHeader) + "10,B1,x,," + std::string(40, ',') + "\n", "",
         ":2: more than 38 fields, the header has 5", "assets.csv"},
        {"row with a field past the longest after the header's columns", "",
         std::string(kAssetsHeader) + "10,B1,x,,," + std::string(800, 'x') + "\n", "",
         ":2: more than 5 fields, the header has 5", "assets.csv"},
        {"a good file does not go in with a bad one", std::string(kTypesHeader) + "50,ok,1,0\n",
         std::string(kAssetsHeader) + "10,B1,x,2024,1\n", "", ":2: column 4 (acquisition_date): not a date",
         "assets.csv"},
    };
    // Taken once before the loop. Every case must leave the store equal to this one snapshot, so a
    // case that wrote anything would also fail every case after it.
    const std::string before = Snapshot(m_strStore);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh set of paths per case, where an empty member means the file is not given. Names
        // repeat between cases, so a file left on disk by an earlier case is passed to the import
        // only if this case sets its member again.
        LedgerImportFiles files;
        if (!c.types.empty())
            WriteFile(files.assetTypes = m_folder.File("types.csv"), c.types);
        if (!c.assets.empty())
            WriteFile(files.assets = m_folder.File("assets.csv"), c.assets);
        if (!c.subItems.empty())
            WriteFile(files.subItems = m_folder.File("subitems.csv"), c.subItems);
        std::string error;
        // FIX1 is the target data set. Every case, including those that reject a key already in
        // the store, must be refused.
        EXPECT_FALSE(LedgerImport(m_store, "FIX1", files, &error));
        // Matching the full path followed by where pins both the file and the position, e.g.
        // ".../assets.csv:2: column 5 (acquisition_cost): ...", so a message naming the wrong file
        // does not pass.
        EXPECT_NE(error.find(m_folder.File(c.file) + c.where), std::string::npos) << error;
        EXPECT_EQ(Snapshot(m_strStore), before);
    }
}

// Drives the reader directly with small limits. The read string joins fields with '|' and records
// with ';', then names what stopped the reading. fieldBytes is counted after quotes are undone:
// "a""b" is the 3 bytes a"b, which fits a limit of 3 but not of 2. With a limit of 4, "abcde"
// gives the partial field "abcd" and then a long-field stop.
TEST(CsvReaderTest, AFieldOrARecordPastItsLimitStopsTheReading)
{
    struct Case {
        const char* name;
        std::string text;
        size_t fieldBytes, fields;
        const char* read;  // the records read, '|' between fields, then what stopped
    } cases[] = {
        {"a field at the limit", "abcd,e\nf\n", 4, 9, "abcd|e;f;end"},
        {"a field one byte past", "ab\nabcde,f\n", 4, 9, "ab;abcd;long field"},
        {"quotes undone before counting", "\"a\"\"b\",c\n", 3, 9, "a\"b|c;end"},
        {"a quoted field past the limit", "\"a\"\"b\",c\n", 2, 9, "a\";long field"},
        {"a quoted field past the limit on its second line", "x,\"ab\ncd\"\n", 4, 9, "x|ab\nc;long field"},
        {"a lone CR is a byte of the field", "ab\rc\n", 3, 9, "ab\r;long field"},
        {"fields at the limit", "a,b,c\r\n,,\n", 9, 3, "a|b|c;||;end"},
        {"one field past the limit", "a,b,c\nd,e,f,\n", 9, 3, "a|b|c;d|e|f;many fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClCsvReader reader;
        // The text is opened first and the limits are set after; the name t.csv only labels
        // messages.
        reader.OpenText(c.text, "t.csv");
        reader.SetLimits(c.fieldBytes, c.fields);
        CsvRecord record;
        std::string error, read;
        int got;
        // The loop runs until the end or a refusal. A long-field or many-fields stop still
        // delivers its partial record, which is appended before the break at the next check.
        while ((got = reader.Next(&record, &error)) != CSV_END && got != CSV_REFUSED) {
            for (size_t f = 0; f < record.fields.size(); ++f)
                read += (f ? "|" : "") + record.fields[f];
            read += ";";
            // Any status other than a whole record ends the walk after its partial record is
            // logged. In the "fields at the limit" case, ",," after a CRLF is one record of three
            // empty fields, logged as "||".
            if (got != CSV_RECORD)
                break;
        }
        // Refusals carry no status word of their own, so their error text is used instead.
        read += got == CSV_END           ? "end"
                : got == CSV_LONG_FIELD  ? "long field"
                : got == CSV_MANY_FIELDS ? "many fields"
                                         : error;
        EXPECT_EQ(read, c.read);
        // Nothing after the stop is read: the next call answers the same.
        if (got == CSV_LONG_FIELD || got == CSV_MANY_FIELDS) {
            CsvRecord later;
            EXPECT_EQ(reader.Next(&later, &error), got);
            EXPECT_TRUE(later.fields.empty());
        }
    }
}

#ifndef _WIN32
// What LedgerImport said of an assets file in a child process, and the
// child's peak resident memory: the import's own, not what other tests of
// this program have held.
struct ChildImport {
    std::string said;
    long peakKb = -1;
};

// The import runs in a forked child, so ru_maxrss from wait4 covers only the child and not what
// earlier tests of this process held. The child opens its own ClLedgerStore on the path instead of
// using the parent's connection. Its message comes back through the pipe.
ChildImport ImportInChild(const std::string& store, const std::string& assets)
{
    ChildImport result;
    int out[2];
    if (pipe(out) != 0)
        return result;
    pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        std::string said;
        {
            ClLedgerStore ledger;
            if (ledger.Open(store, &said))
                said = LedgerImport(ledger, "FIX3", {"", assets, ""}, &said) ? "imported" : said;
        }
        ssize_t written = write(out[1], said.data(), said.size());
        // _exit runs no atexit handlers or static destructors copied from the parent. Exit status
        // 0 means the whole message reached the pipe.
        _exit(written == static_cast<ssize_t>(said.size()) ? 0 : 1);
    }
    close(out[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        result.said.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    struct rusage usage = {};
    // Peak memory is recorded only for a child that exited normally with status 0. Any other
    // outcome leaves -1, which the caller's ASSERT_GT treats as "did not finish".
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        result.peakKb = usage.ru_maxrss;
    return result;
}

TEST_F(ImportTest, AnEndlessFieldOrLineIsRefusedWithoutHoldingIt)
{
    // Each file is made twice: with a few thousand bytes past the limits and
    // with hundreds of megabytes or millions of fields; the import must say
    // the same of both, and hold no more memory for the big one.
    auto repeat = [](FILE* file, char c, size_t count) {
        // Writes count bytes in blocks of 1 MiB, so a 200 MB file is built while only one block is
        // held in memory. The last block is cut to whatever count remains.
        const std::string block(1 << 20, c);
        for (; count > 0; count -= std::min(count, block.size()))
            fwrite(block.data(), 1, std::min(count, block.size()), file);
    };
    struct Case {
        const char* name;
        size_t big;
        std::function<void(FILE*, size_t)> write;
        std::string said;  // after the file's path
    } cases[] = {
        {"a field of 200 MB", size_t(200) << 20,
         [&](FILE* f, size_t n) {
             fputs("asset_no,code,name\n10,B1,", f);
             repeat(f, 'x', n);
             fputs("\n", f);
         },
         ":2: column 3 (name): text is more than 768 Shift-JIS bytes, at most 192 fit"},
        {"a header of five million columns", 5000000,
         [&](FILE* f, size_t n) {
             fputs(AllColumns(kAssetTable).c_str(), f);
             repeat(f, ',', n);
             fputs("\n", f);
         },
         ":1: column 38 (): unknown column"},
        {"a row of five million fields", 5000000,
         [&](FILE* f, size_t n) {
             fputs("asset_no,code,name\n10,B1,x", f);
             repeat(f, ',', n);
             fputs("\n", f);
         },
         ":2: more than 38 fields, the header has 3"},
    };
    // The snapshot is taken once in the parent. None of the six child imports may change the
    // store.
    const std::string before = Snapshot(m_strStore);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long peakKb[2] = {};
        // Index 0 is the 4000-byte run and index 1 the big one. Both must produce the identical
        // message, so the big file is judged only on the part read before the limit.
        for (size_t size : {size_t(4000), c.big}) {
            // Both runs reuse one path, and the file is removed after each so the next write
            // starts empty.
            const std::string path = m_folder.File("assets.csv");
            FILE* file = fopen(path.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            c.write(file, size);
            ASSERT_EQ(fclose(file), 0);
            ChildImport run = ImportInChild(m_strStore, path);
            // In the header case the first comma after AllColumns opens an empty column name,
            // hence "column 38 ()". In the row case the limit in the message is 38 even though the
            // header has only 3 columns.
            EXPECT_EQ(run.said, path + c.said);
            ASSERT_GT(run.peakKb, 0) << "the child did not finish";
            peakKb[size == c.big] = run.peakKb;
            std::remove(path.c_str());
        }
        // The big run may peak at most 4096 KB above the small one. A reader that held the 200 MB
        // field or millions of fields would exceed this by far.
        EXPECT_LT(peakKb[1], peakKb[0] + 4096) << "peak KB with a few thousand bytes: " << peakKb[0];
    }
    EXPECT_EQ(Snapshot(m_strStore), before);
}
#endif

TEST_F(ImportTest, AGoodImportAddsEveryRowAtOnce)
{
    // Members are filled in declaration order: asset types, assets, sub-items.
    LedgerImportFiles files{m_folder.File("t.csv"), m_folder.File("a.csv"), m_folder.File("s.csv")};
    WriteFile(files.assetTypes, std::string(kTypesHeader) + u8"50,\"型, 特別\",1,0\n");
    // Covers a quoted field holding a newline, a CRLF line end, three leading bytes before the
    // header, the leap day 20240229 and a negative cost. -0.5 is expected back as -5000, i.e.
    // scaled by 10000 for the four decimals the format allows.
    WriteFile(files.assets, "\xEF\xBB\xBF" + std::string(kAssetsHeader) + u8"10,B1,\"二行の\n名称\",20240229,-0.5\r\n");
    WriteFile(files.subItems, std::string(kSubHeader) + "10,1,x,1\n");
    std::string error;
    ASSERT_TRUE(LedgerImport(m_store, "FIX3", files, &error)) << error;

    // The store is closed before the rule side connects, then the imported data is read back
    // through ClRuleGenkashokyaku on data set FIX3.
    m_store.Close();
    ASSERT_EQ(Connect(m_strStore), 0);
    ClRuleGenkashokyaku rule;
    rule.AttachSetMgr(ClDataMgr::Inst()->GetSetMgr());
    rule.SetCurDataID("FIX3");
    ASSERT_EQ(rule.MoveReady(nullptr, 0, 0), 0);
    long n = 0;
    rule.GetCount(&n);
    ASSERT_EQ(n, 1);
    StKOTEISHISANINFO a = {};
    StKOTEINENINFO y = {};
    StKOTEITSUKIINFO m = {};
    ASSERT_EQ(rule.Move(0, &a, &y, &m), 0);
    EXPECT_STREQ(a.assetName, "二行の\n名称");
    EXPECT_EQ(a.acquisitionDate, 20240229);
    EXPECT_EQ(a.acquisitionCost.int64, -5000);
    // Sub-items are walked by the asset's ikkatsuKey. Exactly one item shows the subitems.csv row
    // was linked to asset 10.
    ASSERT_EQ(rule.MoveReadyIkkatsu(a.ikkatsuKey), 0);
    rule.GetIkkatsuCount(&n);
    EXPECT_EQ(n, 1);
    StSHISANKUBUNINFO* types = nullptr;
    ASSERT_EQ(rule.LoadShisanKubunInfo(&types, &n), 0);
    ASSERT_EQ(n, 1);
    // The quoted comma stays inside the type name rather than splitting the field.
    EXPECT_STREQ(types[0].szTypeName, "型, 特別");
    CoTaskMemFree(types);
}

// Every call here must be refused, and the closing snapshot shows none of them wrote anything.
TEST_F(ImportTest, ToolOperationsValidateBeforeWriting)
{
    const std::string before = Snapshot(m_strStore);
    std::string error;
    LedgerRow row;
    EXPECT_FALSE(LedgerImport(m_store, "NOPE", {"", m_folder.File("none.csv"), ""}, &error));
    EXPECT_NE(error.find("none.csv: cannot be read"), std::string::npos) << error;
    // A user name of 65 bytes and one of a single character without a Shift-JIS form are both
    // refused.
    EXPECT_FALSE(LedgerSetCurrentUser(m_store, std::string(65, 'u'), &error));
    EXPECT_FALSE(LedgerSetCurrentUser(m_store, u8"\u301C", &error));
    EXPECT_FALSE(LedgerSelect(m_store, "", 1, 1, &error));
    // Folder slot 2 is refused, as is slot 0 given a 260-byte path.
    EXPECT_FALSE(LedgerSetFolder(m_store, 2, "x", &error));
    EXPECT_FALSE(LedgerSetFolder(m_store, 0, std::string(260, 'f'), &error));
    ASSERT_TRUE(LedgerMakeRow(kDataSetTable,
                              {{"data_id", "FIX1"},
                               {"data_no", "9"},
                               {"company_name", "x"},
                               {"period_start", "20240401"},
                               {"period_end", "20250331"}},
                              &row, &error));
    EXPECT_FALSE(LedgerAddDataSet(m_store, row, &error));
    // FIX1 is already in the fixture, so the first refusal is the duplicate id, checked by its
    // exact text.
    EXPECT_EQ(error, "data set FIX1 already exists");
    // An id containing a space and a data_no of 0 are each refused. Only the refusal is checked,
    // not the message.
    ASSERT_TRUE(LedgerMakeRow(kDataSetTable, {{"data_id", "N 1"}, {"data_no", "9"}}, &row, &error));
    EXPECT_FALSE(LedgerAddDataSet(m_store, row, &error));
    ASSERT_TRUE(LedgerMakeRow(kDataSetTable, {{"data_id", "N1"}, {"data_no", "0"}}, &row, &error));
    EXPECT_FALSE(LedgerAddDataSet(m_store, row, &error));
    EXPECT_FALSE(LedgerGenerate(m_store, "FIX2", 3, 10, 1, &error)) << "the data set exists";
    // A period that ends before it starts, and a number another data set has.
    struct Case {
        const char *id, *no, *start, *end, *said;
    } cases[] = {
        {"N1", "9", "20250401", "20240331", "period_end: 20240331 is before period_start 20250401"},
        {"N1", "5", "20240401", "20250331", "data_no: 5 is already the number of data set FIX1"},
    };
    // Each case carries one fault in an otherwise complete row. The message names the offending
    // field and the value it conflicts with: an end before the start, or a data_no already used by
    // FIX1.
    for (const Case& c : cases) {
        ASSERT_TRUE(LedgerMakeRow(
            kDataSetTable, {{"data_id", c.id}, {"data_no", c.no}, {"period_start", c.start}, {"period_end", c.end}},
            &row, &error));
        EXPECT_FALSE(LedgerAddDataSet(m_store, row, &error));
        EXPECT_EQ(error, c.said);
    }
    // Generate is checked against the same data_no rule as adding a data set, and gives the same
    // message.
    EXPECT_FALSE(LedgerGenerate(m_store, "GEN", 5, 10, 1, &error));
    EXPECT_EQ(error, "data_no: 5 is already the number of data set FIX1");
    EXPECT_EQ(Snapshot(m_strStore), before);
}

TEST_F(ImportTest, AWriterWaitsForAWalkAndThenFailsCleanly)
{
    // Connect, MoveReady and Move start a walk over FIX1 that stays open. The write below must
    // meet it as a reader holding the store.
    ASSERT_EQ(Connect(m_strStore), 0);
    ClRuleGenkashokyaku rule;
    rule.AttachSetMgr(ClDataMgr::Inst()->GetSetMgr());
    rule.SetCurDataID("FIX1");
    ASSERT_EQ(rule.MoveReady(nullptr, 0, 0), 0);
    StKOTEISHISANINFO a = {};
    StKOTEINENINFO y = {};
    StKOTEITSUKIINFO m = {};
    ASSERT_EQ(rule.Move(0, &a, &y, &m), 0);

    const std::string before = Snapshot(m_strStore);
    // Bounds how long the write below waits for the open walk before it is refused.
    m_store.SetBusyTimeout(200);
    std::string error;
    EXPECT_FALSE(LedgerSetCurrentUser(m_store, "u2", &error));
    EXPECT_EQ(error, m_strStore + ": the store is busy: another program is reading it (database is locked)");
    EXPECT_EQ(Snapshot(m_strStore), before);

    // The walk still reads the state it started with.
    ASSERT_EQ(rule.Move(1, &a, &y, &m), 0);
    rule.MoveFinish();
    EXPECT_TRUE(LedgerSetCurrentUser(m_store, "u2", &error)) << error;
}

TEST_F(ImportTest, EveryWriteLockedOutByAnotherWriterNamesTheStore)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(m_strStore.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    m_store.SetBusyTimeout(50);
    LedgerImportFiles files{"", m_folder.File("a.csv"), ""};
    WriteFile(files.assets, std::string(kAssetsHeader) + "10,B1,x,,\n");
    LedgerRow row;
    std::string error;
    // Built once before the loop and captured by reference by the "dataset" case. Making a row
    // does not touch the store.
    ASSERT_TRUE(LedgerMakeRow(kDataSetTable, {{"data_id", "N1"}, {"data_no", "9"}}, &row, &error)) << error;
    struct Case {
        const char* name;
        std::function<bool(std::string*)> write;
    } cases[] = {
        {"user", [&](std::string* e) { return LedgerSetCurrentUser(m_store, "u2", e); }},
        {"select", [&](std::string* e) { return LedgerSelect(m_store, "u1", 1, 7, e); }},
        {"dataset", [&](std::string* e) { return LedgerAddDataSet(m_store, row, e); }},
        {"import", [&](std::string* e) { return LedgerImport(m_store, "FIX3", files, e); }},
        {"generate", [&](std::string* e) { return LedgerGenerate(m_store, "GEN", 9, 10, 1, e); }},
        {"demo", [&](std::string* e) { return LedgerFillDemo(m_store, e); }},
        {"folder", [&](std::string* e) { return LedgerSetFolder(m_store, 0, "x", e); }},
    };
    // All seven operations must be refused with the identical message naming the store. error is
    // cleared each time so a message left from a previous case cannot satisfy the check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        error.clear();
        EXPECT_FALSE(c.write(&error));
        EXPECT_EQ(error, m_strStore + ": the store is busy: another program is writing to it (database is locked)");
    }
    // Rolling back releases the lock. The write after it shows the store is usable again once the
    // other writer is gone.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(LedgerSetCurrentUser(m_store, "u2", &error)) << error;
}

TEST_F(ImportTest, AReadOnlyStoreIsRefusedAsTheStoreNotAsACell)
{
    LedgerImportFiles files{"", m_folder.File("a.csv"), ""};
    WriteFile(files.assets, std::string(kAssetsHeader) + "10,B1,x,,\n");
    m_store.Close();
#ifdef _WIN32
    // The first call, with -1 as the source length, returns the wide length including the
    // terminator, which sizes the buffer for the second call.
    int n = MultiByteToWideChar(CP_UTF8, 0, m_strStore.c_str(), -1, nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, m_strStore.c_str(), -1, &wide[0], n);
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    // Probes whether the mark actually stops writing. Some accounts can still write a read-only
    // file, and the test skips for them after restoring the mark.
    HANDLE probe = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               0, nullptr);
    bool writable = probe != INVALID_HANDLE_VALUE;
    if (writable)
        CloseHandle(probe);
    auto restore = [&] { SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL); };
#else
    // Same probe on POSIX: access reports whether this user may still write despite mode 0444.
    ASSERT_EQ(chmod(m_strStore.c_str(), 0444), 0);
    bool writable = access(m_strStore.c_str(), W_OK) == 0;
    auto restore = [&] { chmod(m_strStore.c_str(), 0644); };
#endif
    if (writable) {
        restore();
        GTEST_SKIP() << "the read-only mark does not stop this user from writing";
    }
    const std::string before = Snapshot(m_strStore);
    std::string error;
    // Opening must still succeed. The refusal has to come from the import's write and name the
    // store, not a cell.
    ASSERT_TRUE(m_store.Open(m_strStore, &error)) << error << ": a read-only store is still read";
    EXPECT_FALSE(LedgerImport(m_store, "FIX3", files, &error));
    EXPECT_EQ(error, m_strStore + ": the store cannot be written (the file is read-only)");
    EXPECT_EQ(Snapshot(m_strStore), before);
    m_store.Close();
    // The mark is restored after the store is closed, leaving the file writable again.
    restore();
}

#ifndef _WIN32
// m_store stays open from SetUp. Only the folder loses write permission, so the file itself is
// still writable.
TEST_F(ImportTest, AStoreInAReadOnlyFolderIsRefusedAsTheStoreNotAsACell)
{
    // The store can be opened for writing, but no journal can be made beside
    // it, so the first row written fails.
    LedgerImportFiles files{"", m_folder.File("a.csv"), ""};
    WriteFile(files.assets, std::string(kAssetsHeader) + "10,B1,x,,\n");
    const std::string before = Snapshot(m_strStore);
    ASSERT_EQ(chmod(m_folder.Path().c_str(), 0555), 0);
    // If this user can still write the folder, the mode is put back before skipping.
    if (access(m_folder.Path().c_str(), W_OK) == 0) {
        chmod(m_folder.Path().c_str(), 0755);
        GTEST_SKIP() << "the folder's permissions do not stop this user from writing";
    }
    std::string error;
    EXPECT_FALSE(LedgerImport(m_store, "FIX3", files, &error));
    // Write permission on the folder is restored right after the import, before any result is
    // checked.
    chmod(m_folder.Path().c_str(), 0755);
    EXPECT_EQ(error, m_strStore + ": the store cannot be written (attempt to write a readonly database)");
    EXPECT_EQ(Snapshot(m_strStore), before);
}
#endif

TEST(PathTest, PathsThatAreNoFilesAreNamedForWhatTheyAre)
{
    // No fixture is used here. After the Create below, sub is used as an existing folder and
    // sub/ledger.db as an existing store.
    TempFolder folder;
    std::string sub = folder.File("sub");
    std::string error;
    {
        ClLedgerStore store;
        // The scope ends the store's lifetime before the same file is opened again in the cases.
        ASSERT_TRUE(store.Create(folder.File("sub/ledger.db"), &error)) << error;
    }
    struct Case {
        const char* name;
        std::string path;
        // A null open means Open must succeed; a null create means Create is not tried.
        const char* open;    // Open's refusal
        const char* create;  // Create's refusal
    } cases[] = {
        {"missing file", folder.File("missing.db"), "the file does not exist", nullptr},
        {"folder", sub, "the path is a folder, not a ledger store file",
         "the path is a folder, not a ledger store file"},
        {"existing store", folder.File("sub/ledger.db"), nullptr, "the file already exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClLedgerStore store;
        error.clear();
        // Open's result must be true exactly when no refusal is expected, and error must stay
        // empty on success.
        EXPECT_EQ(store.Open(c.path, &error), c.open == nullptr);
        EXPECT_EQ(error, c.open ? c.open : "");
        // Close runs whether or not Open succeeded, so the same object can try Create next.
        store.Close();
        error.clear();
        if (c.create) {
            EXPECT_FALSE(store.Create(c.path, &error));
            EXPECT_EQ(error, c.create);
        }
    }
#ifndef _WIN32
    std::string fifo = folder.File("pipe.db");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    ClLedgerStore store;
    // A named pipe given as a store path is refused by its kind of file, with its own message.
    EXPECT_FALSE(store.Open(fifo, &error));
    EXPECT_EQ(error, "the path is not a regular file (a device, pipe or socket), not a ledger store file");
#endif

    // An import file that is a folder.
    ClLedgerStore ledger;
    // Data set D1 is added first so that the only fault left for the import is its input path.
    ASSERT_TRUE(ledger.Open(folder.File("sub/ledger.db"), &error)) << error;
    LedgerRow row;
    ASSERT_TRUE(LedgerMakeRow(kDataSetTable, {{"data_id", "D1"}, {"data_no", "1"}}, &row, &error)) << error;
    ASSERT_TRUE(LedgerAddDataSet(ledger, row, &error)) << error;
    // The folder is given as the assets file. The message names it as a folder and does not blame
    // its contents.
    EXPECT_FALSE(LedgerImport(ledger, "D1", {"", sub, ""}, &error));
    EXPECT_EQ(error, sub + ": is a folder, not a file that can be read");
#ifndef _WIN32
    // A device or a pipe could be read without end (or never end): refused
    // before anything is read from it.
    std::string zero = folder.File("zero.csv"), pipe = folder.File("pipe.csv");
    // zero.csv is a symlink, yet its refusal is the device message, so the import judges the file
    // the link leads to.
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    // Neither the device nor the pipe may be read; each is refused by kind with the same message,
    // including the path.
    for (const std::string& device : {zero, pipe}) {
        EXPECT_FALSE(LedgerImport(ledger, "D1", {"", device, ""}, &error));
        EXPECT_EQ(error, device + ": is a device, pipe or socket, not a file that can be read");
    }
#endif
}

}  // namespace
