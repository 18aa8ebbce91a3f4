/*
 * Provides the shared setup of the binding tests: a per-test temporary folder, a store with three
 * data sets and imported CSV data, raw SQL on a store file, connecting and disconnecting the link
 * singleton, and capture of the messages the link raises. A test usually builds a store in a
 * TempFolder, may alter it with RawSql, calls Connect on its path and ends with Disconnect. The
 * TempFolder destructor also calls Disconnect before it deletes the folder. MessageCapture
 * installs a hook for its lifetime and keeps the count, last text and last caption in file-scope
 * variables, so every capture shares one record.
 */
#include "tests/binding/LedgerFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#ifdef _WIN32
#include <process.h>
// _getpid is the Windows spelling of the same call; the macro lets the single getpid call below
// compile on both platforms.
#define getpid _getpid
#else
#include <unistd.h>
#endif
#include <filesystem>
#include <random>

#include "binding/PelkLink.h"
#include "tools/ledger/LedgerAdmin.h"

namespace fs = std::filesystem;

// Creates a fresh directory under the system temp directory and keeps its path as UTF-8. A failed
// create is only a non-fatal expectation, so the object is still constructed and the test carries
// on.
TempFolder::TempFolder()
{
    // Process id, clock and a counter: unique even where random_device is
    // not random, and across test programs running side by side.
    static int counter = 0;
    std::random_device rd;
    // The name has the form gk-binding-<pid>-<clock ticks>-<counter>-<random>; the second folder
    // of a program gets counter 2.
    std::string name = "gk-binding-" + std::to_string(getpid()) + "-" +
                       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
                       std::to_string(++counter) + "-" + std::to_string(rd());
    fs::path p = fs::temp_directory_path() / name;
    // create_directories returns false when the directory already exists, so a name clash also
    // fails this expectation.
    EXPECT_TRUE(fs::create_directories(p)) << p.u8string();
    m_strPath = p.u8string();
}

TempFolder::~TempFolder()
{
    // Disconnect runs first, so a connection to a store inside the folder is closed before the
    // folder's files are removed.
    Disconnect();
    // The error_code overload keeps a failed removal from throwing out of a destructor; the folder
    // is then left behind.
    std::error_code ec;
    fs::remove_all(fs::u8path(m_strPath), ec);
}

std::string TempFolder::File(const std::string& name) const
{
    // Both parts go through u8path, so non-ASCII names keep their meaning where the native path
    // encoding is not UTF-8.
    return (fs::u8path(m_strPath) / fs::u8path(name)).u8string();
}

std::string TestDataFile(const std::string& name)
{
    // When the variable is unset, the current test fails non-fatally and the path falls back to
    // ./binding, so it is still well-formed.
    const char* root = std::getenv("GK_TEST_DATA");
    EXPECT_NE(root, nullptr) << "GK_TEST_DATA is not set";
    return (fs::path(root ? root : ".") / "binding" / name).u8string();
}

// Leaves FIX1 selected for user u1. ASSERT_* in this void helper returns only from the helper, so
// a caller that must stop on failure has to check HasFatalFailure itself.
void BuildFixtureStore(const std::string& path)
{
    ClLedgerStore store;
    std::string error;
    ASSERT_TRUE(store.Create(path, &error)) << error;
    LedgerRow row;
    std::string longName;
    // 129 characters of two Shift-JIS bytes each, plus one ASCII letter, make 258 + 1 = 259 bytes.
    for (int i = 0; i < 129; ++i)
        longName += u8"表";
    longName += "X";  // 259 Shift-JIS bytes: the whole room but the NUL
    // FIX3 gets number 8 here so the tool accepts it; the raw update at the end then gives it
    // FIX2's 7.
    struct {
        const char *id, *no, *kind, *client;
        std::string name;
    } sets[] = {{"FIX1", "5", "0", "1", u8"株式会社表示"},
                {"FIX2", "7", "99", "4", longName},
                {"FIX3", "8", "0", "0", u8"後続"}};
    for (const auto& s : sets) {
        ASSERT_TRUE(LedgerMakeRow(kDataSetTable,
                                  {{"data_id", s.id},
                                   {"data_no", s.no},
                                   {"company_name", s.name},
                                   {"period_start", "20240401"},
                                   {"period_end", "20250331"},
                                   {"data_kind", s.kind},
                                   {"client_kind", s.client}},
                                  &row, &error))
            << error;
        ASSERT_TRUE(LedgerAddDataSet(store, row, &error)) << error;
    }
    // Only FIX1 receives asset types, assets and sub-items; FIX2 and FIX3 stay without assets.
    LedgerImportFiles files{TestDataFile("types.csv"), TestDataFile("assets.csv"), TestDataFile("subitems.csv")};
    ASSERT_TRUE(LedgerImport(store, "FIX1", files, &error)) << error;
    // The current user is set before the selection that is made for that user.
    ASSERT_TRUE(LedgerSetCurrentUser(store, "u1", &error)) << error;
    ASSERT_TRUE(LedgerSelect(store, "u1", 1, 5, &error)) << error;
    // The tool refuses a number another data set has and an empty asset
    // code; a store written by other means may still hold them.
    RawSql(path, "UPDATE data_sets SET data_no=7 WHERE data_id='FIX3';"
                 "UPDATE assets SET code='' WHERE data_id='FIX1' AND asset_no=2");
}

// Runs on its own connection, apart from any the link holds, so changes bypass the library's
// checks. sqlite3_exec runs each semicolon-separated statement in turn and stops at the first
// error.
void RawSql(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    // With SQLITE_OPEN_CREATE, a missing file becomes an empty database rather than a failed open.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    // The message is copied before sqlite3_free releases it. The connection is closed before the
    // result is asserted.
    std::string text = msg ? msg : "";
    sqlite3_free(msg);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

long Connect(const std::string& path)
{
    // The store path is set before the singleton is configured and initiated. The answer is
    // Initiate's, which the tests expect to be 0.
    ClLedgerStore::SetPathOverride(path);
    ClPelkConnect* connect = ClPelkConnect::Inst();
    connect->m_pszTitle = "減価償却";
    connect->SetAppType(ClSysEnvMgr::APPTYPE_ALDER);
    connect->SetUseDataType(3);
    return connect->Initiate();
}

void Disconnect()
{
    // Called by tests and again by ~TempFolder, so a test that disconnected itself disconnects a
    // second time when its folder goes away.
    ClPelkConnect::Inst()->LogOut();
    ClPelkConnect::Inst()->Terminate();
    ClPelkConnect::Release();
}

namespace {
// The hook is a free function, so what it records lives at file scope and is shared by every
// MessageCapture.
int g_nMessages = 0;
std::string g_strText, g_strCaption;

int Hook(void*, const char* text, const char* caption, unsigned int)
{
    ++g_nMessages;
    // A null text or caption is stored as an empty string.
    g_strText = text ? text : "";
    g_strCaption = caption ? caption : "";
    return 1;
}
}  // namespace

MessageCapture::MessageCapture()
{
    // The shared record is reset before the hook is installed, so each capture counts from zero.
    g_nMessages = 0;
    g_strText.clear();
    g_strCaption.clear();
    ClPelkConnect::SetMessageHook(Hook);
}

MessageCapture::~MessageCapture()
{
    // Once the capture ends, messages are no longer recorded.
    ClPelkConnect::SetMessageHook(nullptr);
}

int MessageCapture::Count() const
{
    return g_nMessages;
}

std::string MessageCapture::LastText() const
{
    return g_strText;
}

std::string MessageCapture::LastCaption() const
{
    return g_strCaption;
}
