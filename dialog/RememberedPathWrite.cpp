// How the programs write the settings file; see RememberedPathFile.h. Alone
// in its file, so that a test program's own definition takes its place.
#include "dialog/RememberedPathFile.h"

int GkWriteRememberedPathFile(void* file, const char* data, size_t size)
{
    return GkWriteWholeFile(file, data, size);
}
