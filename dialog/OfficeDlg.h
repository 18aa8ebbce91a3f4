// COfficeDlg: the office window, the year-end run over every data set of the
// ledger store from the Windows program.
//
// The contract is GkRunOfficeDialog: the application lists the data sets
// (ClGkOfficeRun::List, on its own connection) and says a store that cannot
// be read or holds no data set itself, then hands the run over. The window
//  1. shows every row in the store's order, past results and refused rows
//     without a check box; choosing only changes rows that can be chosen;
//  2. refuses a root that is not a full path, names a device or is too long
//     before anything runs; the folder rules for each company are the run's;
//  3. runs a check (点検, writes nothing) or an export (出力) on one thread of
//     its own that runs ClGkOfficeRun::Run; the workers' changes reach the
//     window as posted messages, so it repaints and answers keys meanwhile;
//  4. stops the run on 中止, and on closing during a run asks, then stops it
//     and waits for the companies in progress before it ends;
//  5. after an export that wrote files, stores the root in strRoot and sets
//     bRootWritten, for the application to remember;
//  6. opens a row's log, its folder and its reconcile through the callbacks
//     below and the findings dialog: it never reaches into the application.
#pragma once

#include <string>

#include "export/GkEdition.h"
#include "export/GkOfficeRun.h"

struct StOFFICEDLGDATA {
    ClGkOfficeRun* pRun = nullptr;          // listed already
    const StGKEDITION* pEdition = nullptr;  // the program's edition
    std::string strRoot;                    // in: the root proposed; out: the root of the last export that wrote files
    bool bRootWritten = false;              // out
    // Show a log file (Shift-JIS path) as the single export does; start the
    // file manager on a folder. Null: the buttons say they cannot.
    void (*pfnOpenLog)(const char* logPath) = nullptr;
    void (*pfnOpenFolder)(const char* folder) = nullptr;
    unsigned nJobs = 0;  // 0: one per processor
    // Where the library's messages of a worker go (see StGKOFFICEOPTIONS).
    void (*pfnCaptureMessages)(std::string* into) = nullptr;
};

// Shows the window until the user closes it; -1 when it cannot be created.
int GkRunOfficeDialog(StOFFICEDLGDATA* data);
