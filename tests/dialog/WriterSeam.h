// The dialog test program's own writer of the settings file (WriterSeam.cpp),
// linked in place of the programs' (dialog/RememberedPathWrite.cpp): it
// writes through the writer a test installed, else as the programs do.
#pragma once

#include <cstddef>

typedef int (*GkFileWriter)(void* file, const char* data, size_t size);
// Installs writer (null: GkWriteWholeFile again) and answers the previous one.
GkFileWriter GkSetRememberedPathWriter(GkFileWriter writer);
