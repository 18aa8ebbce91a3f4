// Scratch files: a file of the system's temporary folder that goes when it
// is closed (or the process ends), and the 64-bit position calls to read it
// back at any place, beyond 2 GB too. For data that would not fit in memory.
#pragma once

#include <cstdio>

// A new, empty scratch file open for reading and writing; null when none can
// be made.
FILE* GkOpenScratch();

// Where the stream stands; -1 on a failure.
long long GkTell(FILE* file);
// Moves the stream to `at` bytes from its start.
bool GkSeekTo(FILE* file, long long at);
