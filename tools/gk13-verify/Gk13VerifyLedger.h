// ClGk13Ledger: the rows of an asset data file against the rows the export
// writes for a data set of the ledger store now.
//
// The ledger's rows are not worked out here: the data set goes through the
// export's own conversion as a check run (GkRun with bCheckOnly), whose data
// file lines the check sink hands over. Each is kept by its row code (column
// 0) with its acquisition cost (column 21) and closing book value (column
// 72); the file's rows are then matched to them by code as they are read,
// and named are:
//   - a row whose code the ledger has no (further) row of;
//   - an amount that differs;
//   - after the file: each row of the ledger that no row of the file matched,
//     and each lump-sum asset whose sub-item rows (their codes' first 6
//     characters) sum to another acquisition cost in the file than in the
//     ledger;
// and the control totals of both, side by side. Memory grows with the
// ledger: about 40 bytes a row, and about 70 more a lump-sum asset (1,000,000
// assets: under 90 MB in all).
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "export/GkEdition.h"
#include "export/GkRun.h"
#include "tools/gk13-verify/Gk13VerifyFile.h"
#include "tools/gk13-verify/Gk13VerifyReport.h"

class ClGk13Ledger : public ClGk13RowSink {
public:
    explicit ClGk13Ledger(ClGk13Report& report) : m_report(report), m_columns(ClGk13Columns::DataRow()) {}

    // The check run of data set dataNo (-1: the current user's selection)
    // of the store (empty: the default store). False, with the reason on
    // err, when its rows could not be had.
    bool Load(const std::string& store, long dataNo, const StGKEDITION* edition, FILE* err);
    // The same on the calling thread's connection, which the caller has
    // opened (ClGkSession); false when *run says why the rows could not be had.
    bool LoadConnected(long dataNo, const StGKEDITION* edition, StGKRUNRESULT* run);

    void Row(long line, const StGk13Field* fields, size_t count) override;
    // What the file lacks, and the lump-sum totals.
    void Finish();
    void PrintTotals(FILE* out) const;
    // Whether the ledger writes a row of this row code (the mend asks).
    bool HasCode(const char* code, size_t length);

    // Takes one line of the check run's data file (a GkDataLineFn).
    static void TakeLine(void* context, const char* line, size_t length);

    enum AmountState : uint8_t { AMOUNT_NUMBER, AMOUNT_ASTERISKS, AMOUNT_UNREADABLE };
    struct Amount {
        int64_t yen = 0;
        uint8_t state = AMOUNT_NUMBER;
        bool operator==(const Amount& o) const
        {
            return state == o.state && state != AMOUNT_UNREADABLE && yen == o.yen;
        }
    };
    struct Side {  // the control totals of one side
        long rows = 0;
        __int128 cost = 0, closing = 0;
        void Add(const Amount& c, const Amount& b);
    };

private:
    struct Entry {  // one row of the ledger's file, in its order
        uint64_t key;
        int64_t cost, closing;  // whole yen
        uint8_t costState, closingState;
        bool seen;
    };
    struct Group {  // a lump-sum asset's sub-item rows
        __int128 file = 0, ledger = 0;
        uint32_t order = 0;  // of its first row in the ledger
        bool inLedger = false;
    };

    void MakeIndex();
    Entry* Match(uint64_t key, bool* repeated);
    void LedgerRow(const StGk13Field* fields, size_t count);
    void Compare(long line, int column, const StGk13Field& code, const Amount& file, const Amount& ledger);

    ClGk13Report& m_report;
    ClGk13Columns m_columns;  // their titles
    // The file's rows mostly come in the ledger's order: each is looked for
    // at the entry after the last one matched first, and through the index
    // (made on first need) only when it is not there.
    std::deque<Entry> m_entries;
    size_t m_nNext = 0;
    std::vector<uint32_t> m_index;  // m_entries by code, then order
    std::unordered_map<uint64_t, Group> m_groups;
    Side m_file, m_ledger;
    bool m_bRows = false;  // the check run's lines have reached the rows
    std::string m_strDataSet;
};
