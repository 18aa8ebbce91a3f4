// ClGk13Ledger: the rows of an asset data file against the rows the export
// writes for a data set of the ledger store now, each file row aligned with
// the ledger's own row for it.
//
// The ledger's rows are not worked out here: the data set goes through the
// export's own conversion as a check run (GkRun with bCheckOnly), whose data
// file lines the check sink hands over, in the export's order. Each line goes
// to a scratch file; memory keeps a small entry per row (its code, a hash of
// the line, a hash of the columns a spreadsheet leaves alone, where the line
// is: 32 bytes, as the comparison by code alone kept).
//
// Aligning: a file row (its fields in the writer's form, Gk13NormalForm.h) is
// the ledger row after the last one aligned when that row has its code or its
// asset-type code, method, name and acquisition date; otherwise the first
// ledger row not yet aligned with that code, then with those columns. A row is
// never aligned twice. A code is therefore restored only from its own row,
// never looked up by a reading of it.
//
// Then cell by cell, in the writer's form: a cell that differs is
//   - the spreadsheet's doing when the saved text is a reading of the
//     ledger's (Gk13Readings.h: a code or a text read as a number) or the
//     ledger's text is a formula: named as that (a form the check names
//     already, as a number shown in exponent form, is not named again);
//   - the user's change otherwise: the file's value and the ledger's;
// and after the file: each ledger row no file row aligned with, each lump-sum
// asset whose sub-item rows sum to another acquisition cost, and the control
// totals of both sides.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "binding/PelkRecords.h"
#include "export/GkEdition.h"
#include "export/GkRun.h"
#include "tools/gk13-verify/Gk13NormalForm.h"
#include "tools/gk13-verify/Gk13VerifyFile.h"
#include "tools/gk13-verify/Gk13VerifyReport.h"

class ClGk13Ledger : public ClGk13RowSink {
public:
    explicit ClGk13Ledger(ClGk13Report& report);
    ~ClGk13Ledger() override;

    // The check run of data set dataNo (-1: the current user's selection)
    // of the store (empty: the default store). False, with the reason on
    // err, when its rows could not be had.
    bool Load(const std::string& store, long dataNo, const StGKEDITION* edition, FILE* err);
    // The same on the calling thread's connection, which the caller has
    // opened (ClGkSession); false when *run says why the rows could not be had.
    bool LoadConnected(long dataNo, const StGKEDITION* edition, StGKRUNRESULT* run);

    // The company the file's header names when it is not the data set's
    // (file open at its start, put back there); false when it is the data
    // set's or the file names none.
    bool OtherCompany(FILE* file, std::string* company) const;
    // Reports that the file is another company's (GK13_P_LEDGER_COMPANY).
    void ReportOtherCompany(const std::string& company);

    // The check's rows: aligned and compared, what differs reported.
    void Row(long line, const StGk13Field* fields, size_t count) override;
    // What the file lacks, and the lump-sum totals.
    void Finish();
    void PrintTotals(FILE* out) const;

    // The mend's rows: the fields of the ledger's row aligned with `row`
    // (every column of the table; valid until the next call), or null when none is.
    const StGk13Field* AlignedFields(const ClGk13NormalRow& row);
    // Every ledger row free to be aligned again, for a second pass over the file.
    void Rewind();

    // Takes one line of the check run's data file (a GkDataLineFn).
    static void TakeLine(void* context, const char* line, size_t length);

    struct Side {  // the control totals of one side
        long rows = 0;
        __int128 cost = 0, closing = 0;  // whole yen
    };
    const Side& FileTotals() const { return m_file; }
    const Side& LedgerTotals() const { return m_ledger; }

private:
    struct Entry {        // one row of the ledger's file, in its order
        uint64_t key;     // the row code (up to 8 bytes)
        uint64_t hash;    // of the whole line
        uint64_t offset;  // of the line in the scratch file
        uint32_t sig;     // of the columns a spreadsheet leaves alone
        bool seen;
    };
    struct Group {  // a lump-sum asset's sub-item rows
        __int128 file = 0, ledger = 0;
        uint32_t order = 0;  // of its first row in the ledger
        bool inLedger = false;
    };

    void LedgerRow(const char* line, size_t length, const StGk13Field* fields, size_t count);
    bool SameAsNext(const StGk13Field* fields, size_t count);
    size_t Align(const ClGk13NormalRow& row, bool* repeated);  // an index of m_entries, or kNone
    static const size_t kNone = ~size_t{0};
    size_t FirstUnseen(std::vector<uint32_t>& index, bool bySig, uint64_t value, bool* repeated);
    size_t LengthOf(size_t at) const;
    bool ReadLine(size_t at);  // into m_ledgerFields
    void CompareCells(long line, const ClGk13NormalRow& row, size_t at);
    void CompareCell(long line, size_t column, const ClGk13NormalRow& row, const StGk13Field& ledger,
                     const std::string& code);

    ClGk13Report& m_report;
    ClGk13Columns m_columns;
    ClGk13NormalRow m_row;
    FILE* m_scratch = nullptr;
    bool m_bScratchFailed = false;
    uint64_t m_llSpilled = 0;  // bytes written to the scratch file
    std::deque<Entry> m_entries;
    size_t m_nNext = 0;             // the entry after the last one aligned
    std::vector<uint32_t> m_byKey;  // m_entries by code, then order (made on first need)
    std::vector<uint32_t> m_bySig;  // by the columns a spreadsheet leaves alone
    std::string m_strLedgerLine;    // the last line read back
    std::vector<StGk13Field> m_ledgerFields;
    std::unordered_map<uint64_t, Group> m_groups;
    Side m_file, m_ledger;
    bool m_bRows = false;  // the check run's lines have reached the rows
    std::string m_strDataSet;
    std::string m_strCompanyLine;  // the data set's company header line, as the export writes it
};
