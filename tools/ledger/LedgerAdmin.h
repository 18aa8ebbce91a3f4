// The accounting side's own operations on the ledger store: data sets,
// users and their selections, folders, imports, the demo and synthetic data.
//
// Every operation validates its input before it writes and runs in one
// write transaction: on any failure the store is unchanged and *error says
// what was refused (UTF-8; import errors name the file, line and column).
// A failure of the store itself (busy, read-only, damaged, full) is never
// blamed on the input: its message starts with the store's path
// ("<path>: the store is busy: another program is writing to it (database
// is locked)").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <utility>

#include "binding/LedgerFields.h"

class ClLedgerStore;
struct sqlite3_stmt;

// Builds a row of `table` from name/value texts as an import file holds
// them; fields not named stay 0 or empty.
bool LedgerMakeRow(const LedgerTable& table, std::initializer_list<std::pair<const char*, std::string>> values,
                   LedgerRow* row, std::string* error);

// Adds rows of one data set inside the caller's write transaction.
class ClLedgerWriter {
public:
    ClLedgerWriter(ClLedgerStore& store, const std::string& dataId);
    ~ClLedgerWriter();
    ClLedgerWriter(const ClLedgerWriter&) = delete;
    ClLedgerWriter& operator=(const ClLedgerWriter&) = delete;

    // dataId is row's data_id. Refused besides the field checks: an empty or
    // odd ID, a number below 1 or another data set's, a period that ends
    // before it starts.
    bool AddDataSet(const LedgerRow& row, std::string* error);
    bool AddAssetType(const LedgerRow& row, std::string* error);
    bool AddAsset(const LedgerRow& row, std::string* error);
    bool AddSubItem(const LedgerRow& row, std::string* error);

    // Whether the last refusal came from the store itself rather than from
    // the row; *error then names the store, not the row.
    bool StoreFailed() const { return m_bStoreFailed; }

private:
    bool NumberHolder(int64_t dataNo, const std::string& id, std::string* holder, std::string* error);
    bool Run(sqlite3_stmt** st, const std::string& sql, const LedgerTable& table, size_t from, const LedgerRow& row,
             std::string* error);

    ClLedgerStore& m_store;
    std::string m_strDataId;
    sqlite3_stmt* m_pType = nullptr;
    sqlite3_stmt* m_pAsset = nullptr;
    sqlite3_stmt* m_pSubItem = nullptr;
    bool m_bStoreFailed = false;
};

bool LedgerAddDataSet(ClLedgerStore& store, const LedgerRow& row, std::string* error);
bool LedgerSetCurrentUser(ClLedgerStore& store, const std::string& user, std::string* error);
bool LedgerSelect(ClLedgerStore& store, const std::string& user, long first, long second, std::string* error);
bool LedgerSetFolder(ClLedgerStore& store, int type, const std::string& path, std::string* error);

struct LedgerImportFiles {
    std::string assetTypes;  // each may be empty: nothing of that kind
    std::string assets;
    std::string subItems;
};
bool LedgerImport(ClLedgerStore& store, const std::string& dataId, const LedgerImportFiles& files, std::string* error);

// Writes the data sets in walk order, the current user's selection marked.
bool LedgerList(ClLedgerStore& store, std::ostream& out, std::string* error);

// The demo companies (see LedgerDemo.cpp).
bool LedgerFillDemo(ClLedgerStore& store, std::string* error);

// A synthetic data set of `count` assets for benchmarks.
bool LedgerGenerate(ClLedgerStore& store, const std::string& dataId, long dataNo, long count, uint32_t seed,
                    std::string* error);
// dataSets such data sets in one transaction, numbered from dataNo; with more
// than one, their IDs are dataId followed by a zero-filled number (C001,
// C002, ...), each with its own seed and company name.
bool LedgerGenerateMany(ClLedgerStore& store, const std::string& dataId, long dataNo, long dataSets, long count,
                        uint32_t seed, std::string* error);
