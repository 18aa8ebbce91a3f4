// gk13-export: the export job on the command line, on the same code as the
// program: it connects to the ledger store as the program does, takes the
// current user's selected data set (or the one named by --data), refuses
// past-results data with the program's message, runs the job's three steps
// and reports the outcome as the completion report does.
#pragma once

#include <cstdio>

#include "tools/common/Gk13ExitCodes.h"

// Runs the command line; messages go to out and err in the user's language,
// in UTF-8 unless Gk13SetStreamCodePage chose another encoding for a stream.
int Gk13ExportMain(int argc, char** argv, FILE* out, FILE* err);
