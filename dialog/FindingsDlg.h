// The findings of a reconcile: one company's asset data file checked against
// the ledger, in a dialog of its own over the office window.
//
// GkShowFindings shows the findings in a list (line, column, column title,
// reason) or says there are none, then the control totals; コピー puts the list on the clipboard and
// 保存... writes it to a text file, both as GkOfficeFindingsText says it; 修復...
// is there only when the findings are a spreadsheet's damage (bMendable): it
// calls pfnMend, which writes a mended copy into a new file, and tells where
// or why not. GkReconcileAndShow runs the reconcile and shows its findings.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "export/GkEdition.h"
#include "export/GkOfficeTexts.h"

struct StFINDINGSDLGDATA {
    std::string strHeading;  // the company, as the office window names it
    std::string strFile;     // the asset data file checked (Shift-JIS path)
    std::vector<StGKOFFICEFINDING> findings;
    long lTotal = 0;   // every finding; more than findings holds when some were not kept
    long lListed = 0;  // the findings the list stands for (a kind of damage is one line with its count)
    std::vector<StGKOFFICEFINDING> totals;  // the control totals of the file and the ledger, after the findings
    bool bMendable = false;
    // Writes the mended copy; true with its path, false with the reason.
    std::function<bool(std::string* newPath, std::string* reason)> pfnMend;
};

// Shows the findings until the user closes the dialog.
void GkShowFindings(HWND owner, const StFINDINGSDLGDATA& data);

// Reconciles the asset data file of data set dataNo with the ledger and shows
// the findings; a file or ledger that cannot be read is said in a message.
// The file is converted as edition (null: the edition built in).
void GkReconcileAndShow(HWND owner, const std::string& assetsPath, long dataNo, const std::string& heading,
                        const StGKEDITION* edition);
