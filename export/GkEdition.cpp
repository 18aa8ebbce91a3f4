// The edition table; see GkEdition.h.
#include "export/GkEdition.h"

#include <cctype>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <climits>
#include <unistd.h>
#endif

namespace {

// GkDefaultEdition answers the first entry and GkEditions hands out this order, so putting a
// different row first changes the default edition.
const StGKEDITION kEditions[] = {
    {"Alder", 0, "PelkAlderGk13SysErr.txt", "PelkAlder17ToGk13.env"},
    {"Birch", 4, "PelkBirchGk13SysErr.txt", "PelkBirch17ToGk13.env"},
    {"Cedar", 3, "PelkCedarGk13SysErr.txt", "PelkCedar17ToGk13.env"},
};

bool SameName(const char* a, const char* b)
{
    // Each byte is cast to unsigned char before tolower, because passing a negative char value is
    // undefined; the loop stops when either text ends.
    for (; *a && *b; ++a, ++b) {
        if (tolower(static_cast<unsigned char>(*a)) != tolower(static_cast<unsigned char>(*b)))
            return false;
    }
    // Equal only when both texts ended together, so "alde" against "Alder" stops with 'r' left
    // over and is false.
    return *a == *b;
}

}  // namespace

const StGKEDITION* GkEditions(int* count)
{
    *count = static_cast<int>(sizeof kEditions / sizeof kEditions[0]);
    return kEditions;
}

const StGKEDITION* GkFindEdition(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const StGKEDITION& e : kEditions) {
        if (SameName(e.pszName, name))
            return &e;
    }
    return nullptr;
}

const StGKEDITION* GkDefaultEdition()
{
    return &kEditions[0];
}

namespace {

// The folder of the running executable, with its separator; empty when unknown.
std::string ExecutableFolder()
{
#ifdef _WIN32
    char path[MAX_PATH + 1] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // GetModuleFileNameA answers MAX_PATH when the path was cut, and that case is treated as
    // unknown: the folder stays empty.
    std::string folder(path, n < MAX_PATH ? n : 0);
    size_t cut = folder.find_last_of("\\/");
#else
    char path[PATH_MAX + 1] = {};
    ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
    // readlink writes no NUL and answers -1 on failure; n gives the length, and a failure leaves
    // the folder empty.
    std::string folder(path, n > 0 ? static_cast<size_t>(n) : 0);
    size_t cut = folder.rfind('/');
#endif
    // The separator is kept, so "/opt/x/tool" gives "/opt/x/", ready for a file name to be
    // appended.
    return cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
}

bool IsFile(const std::string& path)
{
#ifdef _WIN32
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
    return access(path.c_str(), F_OK) == 0;
#endif
}

}  // namespace

const StGKEDITION* GkInstalledEdition()
{
    std::string folder = ExecutableFolder();
    if (folder.empty())
        return GkDefaultEdition();
    const StGKEDITION* found = nullptr;
    for (const StGKEDITION& e : kEditions) {
        // For Birch this checks the folder followed by "PelkBirch17ToGk13.exe".
        if (IsFile(folder + "Pelk" + e.pszName + "17ToGk13.exe")) {
            if (found)
                return GkDefaultEdition();  // a build folder with several: no package's own
            found = &e;
        }
    }
    return found ? found : GkDefaultEdition();
}
