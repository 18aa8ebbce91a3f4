// gk13-verify: whether an asset data file or syurui.SSC is still as the
// export writes it, typically after a spreadsheet has opened and saved it,
// and, with a ledger store, whether the data file still holds the data set's
// assets with their amounts.
//
// The file is read once, in chunks, whatever its size; every problem is one
// line on the output stream (see Gk13VerifyReport.h), then the summary.
#pragma once

#include <cstdio>

// Exit codes.
enum {
    GK13_VERIFY_SOUND = 0,       // no problem found
    GK13_VERIFY_PROBLEMS = 1,    // problems found (listed)
    GK13_VERIFY_UNREADABLE = 2,  // the file, or the ledger, could not be read
    GK13_VERIFY_USAGE = 3,       // the command line was not understood
};

// Runs the command line; messages go to out and err in UTF-8.
int Gk13VerifyMain(int argc, char** argv, FILE* out, FILE* err);
