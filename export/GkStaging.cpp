// Staged output files of one export; see GkStaging.h.
#include "export/GkStaging.h"

#include <cstdio>
#include <cstring>

#include "export/GkPaths.h"
#include "export/GkText.h"

#ifdef _WIN32
#include <windows.h>

#include "binding/Utf16Text.h"
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const char* const kTempNames[3] = {"~gk13D.tmp", "~gk13S.tmp", "~gk13L.tmp"};  // by file kind
const char kLockName[] = "~gk13.lock";

static_assert(sizeof kLockName - 1 <= sizeof "syurui.SSC" - 1, "the lock's name fits wherever syurui.SSC fits");

// A lock that could not be taken, and why.
enum LockOutcome { LOCK_HELD, LOCK_BUSY, LOCK_NONE };

#ifdef _WIN32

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

// No access asked for: the identity of a file is read even while another
// program holds it without sharing.
const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Whether a directory entry of that name exists, also while the file is on
// its way out (then it can no longer be opened, but it is still listed).
bool EntryExists(const std::string& path)
{
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(path.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    return true;
}

// The lock file goes with its last handle, also when a holder is killed.
LockOutcome TakeLock(const std::string& path, void** handle)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            // Denied while the entry exists: its holder is closing it (or
            // someone gave up on it while the holder works on). Look again.
            if (GetLastError() == ERROR_ACCESS_DENIED && EntryExists(path)) {
                Sleep(20);
                continue;
            }
            return LOCK_NONE;
        }
        OVERLAPPED at = {};
        if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            *handle = h;
            return LOCK_HELD;
        }
        DWORD error = GetLastError();
        CloseHandle(h);
        return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? LOCK_BUSY : LOCK_NONE;
    }
    return LOCK_BUSY;
}

bool RemoveFile(const std::string& path)
{
    return DeleteFileA(path.c_str()) != 0;
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Whether an existing target can be replaced now: not read-only, and not held
// open by a program that refuses to share its deletion (a spreadsheet does).
bool Replaceable(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return false;
    HANDLE h = CreateFileA(path.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

bool Replace(const std::string& from, const std::string& to)
{
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool Truncate(const std::string& path)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, TRUNCATE_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

#else

LockOutcome TakeLock(const std::string& path, int* fd)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        int f = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (f < 0)
            return LOCK_NONE;
        if (flock(f, LOCK_EX | LOCK_NB) != 0) {
            int error = errno;
            ::close(f);
            return error == EWOULDBLOCK ? LOCK_BUSY : LOCK_NONE;
        }
        // The last holder removes the file before it lets go: a lock on a file
        // that is no longer the one of that name locks nothing. Take the new one.
        struct stat held, named;
        if (fstat(f, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            *fd = f;
            return LOCK_HELD;
        }
        ::close(f);
    }
    return LOCK_BUSY;
}

bool RemoveFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool Replaceable(const std::string& path)
{
    return !Exists(path) || ::access(path.c_str(), W_OK) == 0;
}

bool Replace(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool Truncate(const std::string& path)
{
    int f = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (f < 0)
        return false;
    ::close(f);
    return true;
}

#endif

// Windows drops trailing dots and spaces of a name: "syurui.SSC." is syurui.SSC.
size_t SignificantLength(const char* name)
{
    size_t n = strlen(name);
#ifdef _WIN32
    while (n > 0 && (name[n - 1] == '.' || name[n - 1] == ' '))
        --n;
#endif
    return n;
}

char FoldCase(char c)
{
#ifdef _WIN32
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
#else
    return c;
#endif
}

}  // namespace

bool operator==(const StGKFILEID& a, const StGKFILEID& b)
{
    return a.volume == b.volume && a.index == b.index;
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
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GK_PATH_MISSING;
    return attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE) ? GK_PATH_OTHER : GK_PATH_FILE;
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
    if (::stat(path, &st) != 0)
        return GK_PATH_MISSING;
    return S_ISREG(st.st_mode) ? GK_PATH_FILE : GK_PATH_OTHER;
}

#endif

bool GkSameFileName(const char* a, const char* b)
{
    size_t n = SignificantLength(a);
    if (n != SignificantLength(b))
        return false;
    for (size_t i = 0; i < n; ++i) {
        // The second byte of a double-byte character is compared as it is.
        bool pair = GkIsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < n;
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
        if (pair) {
            ++i;
            if (a[i] != b[i])
                return false;
        }
    }
    return true;
}

bool GkIsStagingName(const char* name)
{
    for (const char* own : kTempNames) {
        if (GkSameFileName(name, own))
            return true;
    }
    return GkSameFileName(name, kLockName);
}

ClGkStaging::~ClGkStaging()
{
    Discard();
}

int ClGkStaging::Begin(const std::string& folder)
{
    Discard();
    m_strFolder = folder;
#ifdef _WIN32
    LockOutcome lock = TakeLock(folder + kLockName, &m_hLock);
#else
    LockOutcome lock = TakeLock(folder + kLockName, &m_fdLock);
#endif
    if (lock == LOCK_BUSY)
        return GK_STAGE_BUSY;
    // Whatever a killed run left here; nobody else can be writing it now.
    for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG})
        RemoveFile(TempPath(kind));
    m_bActive = true;
    return GK_STAGE_OK;
}

std::string ClGkStaging::TempPath(short kind) const
{
    return m_strFolder + kTempNames[kind];
}

bool ClGkStaging::Install(const std::string finals[3], bool withLog, short* failedKind)
{
    // Replacing begins only when every target can be replaced: a refusal
    // then leaves the earlier run's files as they were.
    for (short kind : {GK_FILE_LOG, GK_FILE_SSC, GK_FILE_DATA}) {
        if ((kind != GK_FILE_LOG || withLog) && !Replaceable(finals[kind])) {
            *failedKind = kind;
            Discard();
            return false;
        }
    }
    const std::string& log = finals[GK_FILE_LOG];
    bool ok = true;
    *failedKind = GK_FILE_LOG;
    if (withLog) {
        ok = Replace(TempPath(GK_FILE_LOG), log);
    } else {
        RemoveFile(TempPath(GK_FILE_LOG));
        // An earlier run's entries must not pass for this run's: the old log
        // goes, or is emptied when another program holds it.
        ok = !Exists(log) || RemoveFile(log) || Truncate(log);
    }
    // The asset data file last: once it is new, so are the others.
    for (short kind : {GK_FILE_SSC, GK_FILE_DATA}) {
        if (ok) {
            *failedKind = kind;
            ok = Replace(TempPath(kind), finals[kind]);
        }
    }
    Discard();
    return ok;
}

void ClGkStaging::Discard()
{
    if (m_bActive) {
        for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG})
            RemoveFile(TempPath(kind));
    }
    m_bActive = false;
    Unlock();
}

void ClGkStaging::Unlock()
{
#ifdef _WIN32
    if (m_hLock) {
        CloseHandle(static_cast<HANDLE>(m_hLock));  // the lock file goes with it
        m_hLock = nullptr;
    }
#else
    if (m_fdLock >= 0) {
        // Removed while still held, so that no other run locks a file that
        // is about to disappear (see TakeLock).
        RemoveFile(m_strFolder + kLockName);
        ::close(m_fdLock);
        m_fdLock = -1;
    }
#endif
}
