// The office window's words (Shift-JIS): each row's 状態 column, the reasons
// of refused and failed rows, the columns of a listed data set, and the
// summary line after a run, and a reconcile's findings as text. They live here, away from the window, so that
// they are checked natively and under Wine without a window.
//
// What it guarantees:
//  1. Every state and every refusal reason has its text from one table; a
//     value outside the tables still says something ("不明"), never an empty
//     cell, except a row left out of the run, whose state cell stays empty.
//  2. A reason's detail (a character, an ID, a path, the library's words) is
//     joined around the table's words, never substituted into them: a
//     Shift-JIS trail byte of the table's text is never taken for a marker.
//  3. Numbers are plain decimal digits, formatted here, not by the C library.
#pragma once

#include <string>
#include <vector>

#include "export/GkOfficeRun.h"

// The state of a row as a worker reports it while the run goes on (no reason
// yet): 待機中, 実行中, 正常, エラー N 件, 警告 N 件, 失敗, スキップ (過年度実績), 中止.
std::string GkOfficeStateText(int state, long errors, long warnings);

// The state of a listed or finished row, with the reason of a refused or
// failed one ("失敗: ...").
std::string GkOfficeRowStateText(const StGKOFFICEROW& row);

// Why a root was refused (GkCheckOfficeRoot), with the root below it; limit
// is the longest root allowed (GkOfficeRootLimit). Empty for GK_ROOT_OK.
std::string GkOfficeRootText(const StGKROOTCHECK& check, size_t limit);

// A client renamed in the ledger: both names in brackets, so that a space
// at either end shows.
std::string GkOfficeRenamedText(const std::string& oldName, const std::string& newName);
// Why a row was refused (a GkOfficeWhy with its character and detail).
std::string GkOfficeWhyText(int why, char badChar, const std::string& detail);

// What failed in a failed run, in a few words: the first failed file in the
// order data file, log, asset-type file, or the ledger.
std::string GkOfficeFailureText(const StGKRUNRESULT& run);

// The columns of a listed row: the period "yyyy/mm/dd～yyyy/mm/dd" and the
// client kind (法人 for 0/1, 個人 for 3/4).
std::string GkOfficePeriodText(long start, long end);
const char* GkOfficeClientKindText(int clientKind);

// The line after a run: the data sets by outcome and the counts of those
// that ran whole, e.g. "出力結果: 正常 2 件、ログあり 1 件、失敗 1 件、
// スキップ 1 件　行数 35、エラー 2、警告 3"; cancelled data sets are named
// only when there are some.
std::string GkOfficeSummaryText(const StGKOFFICESUMMARY& summary, bool checkOnly);

// A check's log entry as the check's log file shows it: the entry, and below
// it, when it is about a row, "（資産コード X 明細 N、償却資産データの L 行目）".
std::string GkOfficeEntryText(const StGKOFFICEENTRY& entry);

// One finding of a reconcile (Shift-JIS texts): where in the asset data file
// (line and column from 1; 0 for the whole file or the whole line), the
// column's title and what is wrong.
struct StGKOFFICEFINDING {
    long lLine = 0, lColumn = 0;
    std::string strTitle, strText;
};

// The findings as the list shows them and as they are copied or saved: one
// line each, "FILE:LINE:COLUMN (TITLE): TEXT" (the parts that are 0 or empty
// left out), ending in CR LF; "FILE: 問題はありません" when there are none.
std::string GkOfficeFindingLine(const std::string& file, const StGKOFFICEFINDING& finding);
std::string GkOfficeFindingsText(const std::string& file, const std::vector<StGKOFFICEFINDING>& findings);
