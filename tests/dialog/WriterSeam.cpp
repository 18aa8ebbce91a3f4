// See WriterSeam.h.
#include "tests/dialog/WriterSeam.h"

#include "dialog/RememberedPathFile.h"

namespace {
// This stays null until a test installs a writer, and while it is null every write goes to
// GkWriteWholeFile.
GkFileWriter g_writer = nullptr;
}  // namespace

int GkWriteRememberedPathFile(void* file, const char* data, size_t size)
{
    return g_writer ? g_writer(file, data, size) : GkWriteWholeFile(file, data, size);
}

GkFileWriter GkSetRememberedPathWriter(GkFileWriter writer)
{
    // The previous writer is returned so that a test can put it back afterwards.
    GkFileWriter previous = g_writer;
    g_writer = writer;
    return previous;
}
