// Scratch files; see GkScratch.h.
#include "fsys/GkScratch.h"

#ifdef _WIN32
#include <windows.h>
#endif

FILE* GkOpenScratch()
{
#ifdef _WIN32
    char folder[MAX_PATH + 1] = {}, path[MAX_PATH + 1] = {};
    // With 0 as its unique number, GetTempFileNameA picks an unused name and creates the empty
    // file, which fopen then reopens and truncates.
    if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "gk", 0, path))
        return nullptr;
    return fopen(path, "w+bD");  // D: deleted when closed
#else
    return tmpfile();
#endif
}

long long GkTell(FILE* file)
{
#ifdef _WIN32
    return _ftelli64(file);
#else
    return ftello(file);
#endif
}

bool GkSeekTo(FILE* file, long long at)
{
#ifdef _WIN32
    // The result is true only when the seek call answers zero.
    return _fseeki64(file, at, SEEK_SET) == 0;
#else
    return fseeko(file, at, SEEK_SET) == 0;
#endif
}
