// The exit codes of gk13-export, which the report of a run answers
// (Gk13ExitCode) for the single run and the run over every data set alike.
#pragma once

enum {
    GK13_EXIT_CLEAN = 0,    // all three files written, the log was empty (and is deleted)
    GK13_EXIT_ENTRIES = 1,  // all three files written, the log has entries
    GK13_EXIT_FAILED = 2,   // nothing or not everything was written (store, data set, a file)
    GK13_EXIT_USAGE = 3,    // the command line was not understood
};
