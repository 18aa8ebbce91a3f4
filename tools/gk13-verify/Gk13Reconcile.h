// The reconcile (照合) and the mend (修復) of one company's asset data file as
// calls of a program that is connected already, for a window that shows the
// findings as a list: what `gk13-verify FILE --data N` and
// `gk13-verify FILE --data N --mend NEW` do, with the verifier's own code,
// handing the findings over as data instead of printing them.
//
// Guarantees:
//   1. Gk13Reconcile finds exactly what the command line prints for the same
//      file and data set: the file check and the comparison with the ledger,
//      in the same order, with the same line, column and (Japanese) words. It runs on the
//      calling thread's connection (ClGkSession) and never opens one of its
//      own, so the caller's store and edition are the ones compared with.
//   2. Memory does not grow with the number of findings: at most
//      GK13_KEPT_PER_KIND findings of each kind are kept, all are counted
//      (lTotal).
//   3. Gk13MendInto writes what `--mend` writes, with its refusals: never over
//      the file itself, never over a folder, a device or a link, never over
//      the connected ledger store or a file it keeps beside it, never to a
//      name an export keeps for its lock or temporary files, and the new file
//      whole or not at all.
//   4. Gk13ProposeMendedName names a file that does not exist yet, in the
//      file's folder, and never one of the names an export writes.
//   5. Every text meant for the window (strJapanese, strTitle, strReason) is
//      Shift-JIS; strWhat is the verifier's own UTF-8 text.
#pragma once

#include <string>
#include <vector>

#include "export/GkEdition.h"

enum { GK13_KEPT_PER_KIND = 1000 };

struct StGK13FINDING {
    int nKind = 0;            // a Gk13Problem
    long lLine = 0;           // 1-based; 0: the file as a whole
    int nColumn = -1;         // 0-based; -1: the line as a whole
    std::string strTitle;     // the column's title (Shift-JIS); empty without a column
    std::string strWhat;      // the verifier's own text, as gk13-verify prints it (UTF-8)
    std::string strJapanese;  // the finding in the verifier's Japanese words (Shift-JIS)
    long lCount = 1;          // the findings it stands for: a kind of damage is one line with its count
};

// One side's control totals; the amounts as the verifier prints them (Shift-JIS).
struct StGK13TOTALS {
    long lRows = 0;
    std::string strCost, strClosing;
};

// Why a file could not be reconciled or mended.
enum Gk13ReconcileReason {
    GK13_R_NONE = 0,
    GK13_R_NO_FILE,           // the file does not exist
    GK13_R_NOT_A_FILE,        // a folder or a device
    GK13_R_CANNOT_OPEN,       // it exists but cannot be opened
    GK13_R_NOT_ASSETS,        // an asset-type file: the ledger is compared with an asset data file
    GK13_R_FILE_UNREAD,       // a read failed before its end
    GK13_R_NO_DATA_SET,       // the store has no such data set (or no user's selection)
    GK13_R_PAST_RESULTS,      // the data set holds past results only
    GK13_R_AMBIGUOUS,         // several data sets have the number
    GK13_R_LEDGER_UNREAD,     // the ledger store could not be read
    GK13_R_MEND_ITSELF,       // the new file would be the file itself
    GK13_R_MEND_NOT_A_FILE,   // the new file's name is a folder, a device or a link
    GK13_R_MEND_REFUSED,      // a line cannot be restored without guessing: nothing written
    GK13_R_MEND_NOT_WRITTEN,  // the new file could not be written: nothing written
    GK13_R_MEND_STORE,        // the new file's name is the ledger store (named after the reason)
    GK13_R_MEND_COMPANION,    // the new file's name is a file the store keeps beside it (named after the reason)
    GK13_R_MEND_STAGING,      // the new file's name is one kept for an export's lock or temporary files
    GK13_REASONS
};

// The reason's own text in Japanese (Shift-JIS).
const char* Gk13ReasonText(int reason);

struct StGK13RECONCILE {
    bool bRead = false;  // the file and the ledger were read through
    int nReason = GK13_R_NONE;
    std::string strReason;  // when not read: Gk13ReasonText and what the verifier knows more (Shift-JIS)
    // As the command line prints them with the ledger: the other company
    // alone, or the user's changes (by line), the other problems, the
    // spreadsheet's damage one line a kind; GK13_KEPT_PER_KIND of a kind at most.
    std::vector<StGK13FINDING> findings;
    bool bOtherCompany = false;  // the file's header names another company: nothing compared
    std::string strCompany;      // that company (Shift-JIS)
    bool bTotals = false;        // the totals below were counted (not for another company's file)
    StGK13TOTALS file, ledger;
    long lTotal = 0;  // every finding, the ones not kept too
    long lRows = 0;   // rows read
    // The mend would undo a spreadsheet's damage: some finding is of a kind
    // the mend undoes (Gk13MendUndoes), and the mend, tried without writing,
    // refuses no line and changes something. What the user changed (an
    // amount, a code) is never undone: a file whose only findings are such
    // changes is not mendable.
    bool bMendable = false;
};

// Whether the mend undoes problems of this kind (a Gk13Problem): a byte-order
// mark, UTF-8, line ends, a save's header padding and cut column-name line,
// quotes, numbers, dates and asset codes in a spreadsheet's form.
bool Gk13MendUndoes(int kind);

// Checks the asset data file at assetsPath (a path as the export opens it)
// and compares it with data set dataNo (-1: the current user's selection) of
// the store the calling thread is connected to, converted as edition (null:
// the edition built in). False, with *out's reason, when the file or the
// ledger could not be read; true with the findings otherwise.
bool Gk13Reconcile(const std::string& assetsPath, long dataNo, StGK13RECONCILE* out,
                   const StGKEDITION* edition = nullptr);

// Writes the mended copy of assetsPath to newPath, asset codes that lost their
// zeros restored from data set dataNo of the connected store (an asset-type
// file is mended without the ledger). False, with *reason (Shift-JIS: the
// reason and, for a refusal, the first line that cannot be restored), when
// nothing was written.
bool Gk13MendInto(const std::string& assetsPath, long dataNo, const std::string& newPath, std::string* reason,
                  const StGKEDITION* edition = nullptr);

// The mended copy's name beside assetsPath: "assets-修復.csv" for
// "assets.csv", then "assets-修復-2.csv", "-3", … while the name is taken;
// empty when none up to -999 is free.
std::string Gk13ProposeMendedName(const std::string& assetsPath);
