// The file-system calls, one set per platform; see GkFileSys.h.
#include "fsys/GkFileSys.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: the shell's header needs its types.
#include <shlobj.h>

#include "fsys/Utf16Text.h"
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace {

// How one encoding of paths makes a level and tells a folder. Windows has two:
// the ANSI code page, whose double-byte characters may have a separator's byte
// second, and UTF-8, whose never do; natively both are the same bytes.
struct PathCalls {
    bool multibyte;
    void (*makeLevel)(const std::string& level);
    bool (*isFolder)(const std::string& path);
};

#ifdef _WIN32

// No access asked for: the identity of a file is read even while another
// program holds it without sharing.
const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IdentityOfHandle(HANDLE h, StGKFILEID* id)
{
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (ok) {
        id->volume = info.dwVolumeSerialNumber;
        id->index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    return ok;
}

int KindOfAttributes(DWORD attributes)
{
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GK_PATH_MISSING;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return GK_PATH_LINK;
    return attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE) ? GK_PATH_OTHER : GK_PATH_FILE;
}

bool IsFolderAttributes(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

const PathCalls kAnsiCalls = {
    true,
    [](const std::string& level) { CreateDirectoryA(level.c_str(), nullptr); },
    [](const std::string& path) { return IsFolderAttributes(GetFileAttributesA(path.c_str())); },
};

const PathCalls kUtf8Calls = {
    false,
    [](const std::string& level) { CreateDirectoryW(Utf8ToUtf16(level).c_str(), nullptr); },
    [](const std::string& path) { return IsFolderAttributes(GetFileAttributesW(Utf8ToUtf16(path).c_str())); },
};

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

#else

bool IsFolderNative(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

const PathCalls kAnsiCalls = {
    false,
    [](const std::string& level) { mkdir(level.c_str(), 0777); },
    IsFolderNative,
};
const PathCalls& kUtf8Calls = kAnsiCalls;

bool IsSeparator(char c)
{
    return c == '/';
}

#endif

// Each level up to a separator is made in turn, failures passed over; the
// answer is whether the whole path is a folder at the end.
bool MakeFolders(const std::string& path, const PathCalls& calls)
{
    if (path.empty())
        return true;
    for (size_t i = 0; i < path.size(); ++i) {
#ifdef _WIN32
        if (calls.multibyte && IsDBCSLeadByte(static_cast<BYTE>(path[i])) && i + 1 < path.size()) {
            ++i;  // a double-byte character: its second byte is no separator
            continue;
        }
#endif
        if (i > 0 && IsSeparator(path[i]))
            calls.makeLevel(path.substr(0, i));
    }
    calls.makeLevel(path);
    return calls.isFolder(path);
}

}  // namespace

bool operator==(const StGKFILEID& a, const StGKFILEID& b)
{
    return a.volume == b.volume && a.index == b.index;
}

bool GkIsFolder(const std::string& path)
{
    return kAnsiCalls.isFolder(path);
}

bool GkMakeFolders(const std::string& path)
{
    return MakeFolders(path, kAnsiCalls);
}

bool GkMakeFoldersUtf8(const std::string& path)
{
    return MakeFolders(path, kUtf8Calls);
}

#ifdef _WIN32

bool GkFileIdentity(const char* path, StGKFILEID* id)
{
    return IdentityOfHandle(
        CreateFileA(path, 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr), id);
}

bool GkFileIdentityUtf8(const std::string& path, StGKFILEID* id)
{
    return IdentityOfHandle(CreateFileW(Utf8ToUtf16(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr),
                            id);
}

bool GkFileSizeOf(const char* path, uint64_t* size)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return false;
    *size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

int GkPathKindOf(const char* path)
{
    return KindOfAttributes(GetFileAttributesA(path));
}

bool GkIsFileToRead(const std::string& path)
{
    // Opened without access, as the identity is: a link leads to what it names.
    HANDLE h = CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool file = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) != 0 &&
                !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(h);
    return file;
}

std::vector<std::string> GkFolderFileNames(const std::string& folder, size_t limit)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &entry);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(entry.cFileName);
    } while (names.size() < limit && FindNextFileA(h, &entry));
    FindClose(h);
    return names;
}

#else

bool GkFileIdentity(const char* path, StGKFILEID* id)
{
    struct stat st;
    if (::stat(path, &st) != 0)
        return false;
    id->volume = static_cast<uint64_t>(st.st_dev);
    id->index = static_cast<uint64_t>(st.st_ino);
    return true;
}

bool GkFileIdentityUtf8(const std::string& path, StGKFILEID* id)
{
    return GkFileIdentity(path.c_str(), id);
}

bool GkFileSizeOf(const char* path, uint64_t* size)
{
    struct stat st;
    if (::stat(path, &st) != 0)
        return false;
    *size = static_cast<uint64_t>(st.st_size);
    return true;
}

int GkPathKindOf(const char* path)
{
    struct stat st;
    if (::lstat(path, &st) != 0)
        return GK_PATH_MISSING;
    if (S_ISLNK(st.st_mode))
        return GK_PATH_LINK;
    return S_ISREG(st.st_mode) ? GK_PATH_FILE : GK_PATH_OTHER;
}

bool GkIsFileToRead(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> GkFolderFileNames(const std::string& folder, size_t limit)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return names;
    while (names.size() < limit) {
        struct dirent* entry = readdir(dir);
        if (entry == nullptr)
            break;
        // A folder is passed over where the entry tells; else the caller's
        // own look at the path decides.
        if (entry->d_type == DT_DIR)
            continue;
        names.push_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

#endif

std::string GkDocumentsFolderUtf8()
{
#ifdef _WIN32
    wchar_t folder[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK || folder[0] == 0)
        return "";
    return Utf16ToUtf8(folder);
#else
    return "";
#endif
}
