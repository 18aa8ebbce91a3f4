// The command line of gk13-export: its options, checked as a whole before
// anything runs, and the usage text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "export/GkEdition.h"

struct Gk13Options {
    std::string out;     // --out: the asset data file of a single run
    std::string outDir;  // --out-dir: the folder of an --all run
    std::string store, user;
    const StGKEDITION* edition = nullptr;
    long dataNo = -1;  // --data
    bool all = false;
    bool check = false;
    std::vector<std::string> only;  // --only: data IDs (as given: UTF-8 natively, the ANSI code page on Windows)
    int jobs = 0;                   // --jobs; 0: one per processor
    bool progress = true;
    bool replaceOtherCompany = false;  // --replace-other-company
};

enum { GK13_PARSED = 0, GK13_HELP = -1 };

// GK13_PARSED, GK13_HELP (the usage text printed to out), or GK13_EXIT_USAGE
// after a message on err.
int Gk13ParseOptions(int argc, char** argv, Gk13Options* options, FILE* out, FILE* err);
