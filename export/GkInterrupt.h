// A stop the user asked for: an interrupt of a command-line tool (Ctrl-C,
// SIGTERM, a console window being closed). One flag for the whole process:
// the tool's handler sets it (tools/common/Gk13Interrupt.h), and the export's
// long steps look at it now and then: the asset walk once a batch of rows,
// the asset-type step, and the job a last time before it puts its files in
// place. A run that sees it ends as a failure of its own (ClGkExport::Stopped),
// so that its temporary files and lock go and nothing is put in place; once
// the files are being put in place, the flag is no longer looked at.
//
// GkRequestStop only stores to a lock-free atomic, so a signal handler may
// call it. The programs with a window never set it: their runs end by their
// own Cancel.
#pragma once

void GkRequestStop();
bool GkStopRequested();
// Forgets a stop asked for (tests; a front end that goes on after one).
void GkClearStop();
