// The calls that change a folder, through one seam; see GkFileOps.h.
#include "fsys/GkFileOps.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
// windows.h first: the security header needs its types.
#include <aclapi.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::atomic<GkFaultSeamFn> g_seam{nullptr};

void SetError(int error)
{
    errno = error;
#ifdef _WIN32
    SetLastError(error == EACCES ? ERROR_ACCESS_DENIED : error == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
#endif
}

// Whether the call is to be made. When it is not, *ok is the answer the
// caller gives instead: true for a call the seam passed over as done.
bool Allowed(int call, const std::string& path, bool* ok)
{
    GkFaultSeamFn seam = g_seam.load(std::memory_order_relaxed);
    int verdict = seam ? seam(call, path) : GK_FAULT_NONE;
    if (verdict == GK_FAULT_NONE)
        return true;
    *ok = verdict == GK_FAULT_SKIP;
    if (!*ok)
        SetError(verdict);
    return false;
}

// An open that the seam passes over has nothing to hand back: it fails.
bool OpenAllowed(const std::string& path)
{
    bool ok = false;
    if (Allowed(GK_CALL_OPEN, path, &ok))
        return true;
    if (ok)
        SetError(EIO);
    return false;
}

}  // namespace

void GkSetFaultSeam(GkFaultSeamFn seam)
{
    g_seam.store(seam);
}

const char* GkFileCallName(int call)
{
    static const char* const kNames[GK_CALL_COUNT] = {"create", "open", "write", "sync", "close", "move", "remove"};
    return call >= 0 && call < GK_CALL_COUNT ? kNames[call] : "?";
}

#ifdef _WIN32

namespace {

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A close always lets go of the handle; the seam only decides the answer.
bool CloseFile(HANDLE h, const std::string& path)
{
    bool ok = true;
    bool make = Allowed(GK_CALL_CLOSE, path, &ok);
    bool closed = CloseHandle(h) != 0;
    return make ? closed : ok;
}

// The running user's SID of a kind (TokenUser, or TokenOwner: the owner the
// system gives new files, the Administrators group for an elevated run).
const void* TokenSid(TOKEN_INFORMATION_CLASS kind)
{
    struct Sids {
        BYTE user[SECURITY_MAX_SID_SIZE + sizeof(TOKEN_USER)] = {};
        BYTE owner[SECURITY_MAX_SID_SIZE + sizeof(TOKEN_OWNER)] = {};
        bool haveUser = false, haveOwner = false;
        Sids()
        {
            HANDLE token = nullptr;
            if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
                return;
            DWORD size = 0;
            haveUser = GetTokenInformation(token, TokenUser, user, sizeof user, &size) != 0;
            haveOwner = GetTokenInformation(token, TokenOwner, owner, sizeof owner, &size) != 0;
            CloseHandle(token);
        }
    };
    static const Sids sids;
    if (kind == TokenUser)
        return sids.haveUser ? reinterpret_cast<const TOKEN_USER*>(sids.user)->User.Sid : nullptr;
    return sids.haveOwner ? reinterpret_cast<const TOKEN_OWNER*>(sids.owner)->Owner : nullptr;
}

// Whether the file's owner is the running user (the handle needs READ_CONTROL).
bool OwnedByMe(HANDLE h)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr, &sd) !=
        ERROR_SUCCESS)
        return false;
    bool mine = false;
    for (TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
        const void* sid = TokenSid(kind);
        mine = mine || (owner && sid && EqualSid(owner, const_cast<PSID>(sid)));
    }
    LocalFree(sd);
    return mine;
}

int KindOfAttributes(DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return GK_PATH_LINK;
    return attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE) ? GK_PATH_OTHER : GK_PATH_FILE;
}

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

// The whole text of an open file, when it is at most limit bytes.
bool ReadWhole(HANDLE h, size_t limit, std::string* text)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size) || size.QuadPart > static_cast<LONGLONG>(limit))
        return false;
    text->assign(static_cast<size_t>(size.QuadPart), '\0');
    OVERLAPPED at = {};
    DWORD read = 0;
    return text->empty() ||
           (ReadFile(h, &(*text)[0], static_cast<DWORD>(text->size()), &read, &at) && read == text->size());
}

}  // namespace

bool GkFileFacts(const std::string& path, StGKFILEFACTS* facts)
{
    *facts = StGKFILEFACTS();
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    facts->nKind = KindOfAttributes(attributes);
    // No data access asked for: the facts are read also while another
    // program holds the file without sharing.
    HANDLE h = CreateFileA(path.c_str(), READ_CONTROL, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return true;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info)) {
        facts->id.volume = info.dwVolumeSerialNumber;
        facts->id.index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        facts->size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        facts->links = info.nNumberOfLinks;
    }
    facts->bMine = OwnedByMe(h);
    CloseHandle(h);
    return true;
}

bool GkCreateNewFile(const std::string& path)
{
    bool ok = false;
    if (!Allowed(GK_CALL_CREATE, path, &ok))
        return ok;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseFile(h, path);  // the new file exists, and is empty, whatever the close says
    return true;
}

bool GkMoveNew(const std::string& from, const std::string& to)
{
    bool ok = false;
    if (!Allowed(GK_CALL_MOVE, from, &ok))
        return ok;
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

bool GkMoveReplacing(const std::string& from, const std::string& to)
{
    bool ok = false;
    if (!Allowed(GK_CALL_MOVE, from, &ok))
        return ok;
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool GkRemoveFile(const std::string& path)
{
    bool ok = false;
    if (!Allowed(GK_CALL_REMOVE, path, &ok))
        return ok;
    return DeleteFileA(path.c_str()) != 0;
}

bool GkCanReplace(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return false;
    HANDLE h =
        CreateFileA(path.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

bool GkSyncFile(const std::string& path)
{
    if (!OpenAllowed(path))
        return false;
    HANDLE h =
        CreateFileA(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = false;
    bool synced = Allowed(GK_CALL_SYNC, path, &ok) ? FlushFileBuffers(h) != 0 : ok;
    return CloseFile(h, path) && synced;
}

bool GkSyncFolder(const std::string&)
{
    // Every move was write-through: the folder holds nothing unwritten.
    return true;
}

int GkPeekLockFile(const std::string& path, size_t limit, std::string* text)
{
    int kind = GkPathKindOf(path.c_str());
    if (kind == GK_PATH_MISSING)
        return GK_PEEK_NONE;
    if (kind != GK_PATH_FILE)
        return GK_PEEK_UNREADABLE;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? GK_PEEK_NONE : GK_PEEK_UNREADABLE;
    OVERLAPPED at = {};
    int result = GK_PEEK_UNREADABLE;
    if (!LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        result = GetLastError() == ERROR_LOCK_VIOLATION ? GK_PEEK_HELD : GK_PEEK_UNREADABLE;
    } else {
        result = ReadWhole(h, limit, text) ? GK_PEEK_LEFT : GK_PEEK_UNREADABLE;
        UnlockFileEx(h, 0, 1, 0, &at);
    }
    CloseHandle(h);
    return result;
}

bool ClGkLockFile::IsOpen() const
{
    return m_hFile != nullptr;
}

int ClGkLockFile::Open(const std::string& path)
{
    Close(false);
    m_strPath = path;
    int result = GK_LOCKFILE_BUSY;
    for (int attempt = 0; attempt < 5; ++attempt) {
        int kind = GkPathKindOf(path.c_str());
        if (kind == GK_PATH_LINK)
            return GK_LOCKFILE_LINK;
        if (kind == GK_PATH_OTHER)
            return GK_LOCKFILE_NOT_FILE;
        if (!OpenAllowed(path))
            return kind == GK_PATH_MISSING ? GK_LOCKFILE_NO_FOLDER : GK_LOCKFILE_DENIED;
        bool writable = true;
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL, kShareAll, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED && kind == GK_PATH_FILE) {
            // Another user's file may be readable only; the lock needs no more.
            writable = false;
            h = CreateFileA(path.c_str(), GENERIC_READ | READ_CONTROL, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        }
        if (h == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_ACCESS_DENIED && EntryExists(path)) {
                // Denied while the entry exists: its holder is removing it, or
                // it may not be read at all. Look again.
                result = GK_LOCKFILE_DENIED;
                Sleep(20);
                continue;
            }
            return kind == GK_PATH_MISSING ? GK_LOCKFILE_NO_FOLDER : GK_LOCKFILE_DENIED;
        }
        OVERLAPPED at = {};
        if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            DWORD error = GetLastError();
            CloseHandle(h);
            return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? GK_LOCKFILE_BUSY
                                                                              : GK_LOCKFILE_UNSUPPORTED;
        }
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            CloseHandle(h);
            return GK_LOCKFILE_NOT_FILE;
        }
        if (info.nNumberOfLinks != 1) {
            CloseHandle(h);
            return GK_LOCKFILE_LINKED;
        }
        m_hFile = h;
        m_bMine = OwnedByMe(h);
        m_bWritable = writable;
        return GK_LOCKFILE_TAKEN;
    }
    return result;
}

bool ClGkLockFile::Read(size_t limit, std::string* text) const
{
    return m_hFile && ReadWhole(static_cast<HANDLE>(m_hFile), limit, text);
}

bool ClGkLockFile::Write(const std::string& text, bool flush)
{
    HANDLE h = static_cast<HANDLE>(m_hFile);
    bool ok = false;
    if (!h || !Allowed(GK_CALL_WRITE, m_strPath, &ok))
        return h && ok;
    OVERLAPPED at = {};
    DWORD written = 0;
    if (!text.empty() &&
        (!WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, &at) || written != text.size()))
        return false;
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(text.size());
    if (!SetFilePointerEx(h, end, nullptr, FILE_BEGIN) || !SetEndOfFile(h))
        return false;
    if (!flush)
        return true;
    return Allowed(GK_CALL_SYNC, m_strPath, &ok) ? FlushFileBuffers(h) != 0 : ok;
}

void ClGkLockFile::Close(bool remove)
{
    if (!m_hFile)
        return;
    // Removed while still held: another run that opens it in between finds
    // it on its way out and looks again.
    if (remove)
        GkRemoveFile(m_strPath);
    CloseFile(static_cast<HANDLE>(m_hFile), m_strPath);
    m_hFile = nullptr;
}

#else

namespace {

bool CloseFd(int fd, const std::string& path)
{
    bool ok = true;
    bool make = Allowed(GK_CALL_CLOSE, path, &ok);
    bool closed = ::close(fd) == 0;
    return make ? closed : ok;
}

int KindOfMode(mode_t mode)
{
    if (S_ISLNK(mode))
        return GK_PATH_LINK;
    return S_ISREG(mode) ? GK_PATH_FILE : GK_PATH_OTHER;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SyncFd(int fd, const std::string& path)
{
    bool ok = false;
    if (!Allowed(GK_CALL_SYNC, path, &ok))
        return ok;
    // A file system that cannot flush a folder has nothing to flush in it.
    return ::fsync(fd) == 0 || errno == EINVAL;
}

// The whole text of an open file, when it is at most limit bytes.
bool ReadWhole(int fd, size_t limit, std::string* text)
{
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size > static_cast<off_t>(limit))
        return false;
    text->assign(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    while (done < text->size()) {
        ssize_t n = pread(fd, &(*text)[done], text->size() - done, static_cast<off_t>(done));
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool GkFileFacts(const std::string& path, StGKFILEFACTS* facts)
{
    *facts = StGKFILEFACTS();
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    facts->nKind = KindOfMode(st.st_mode);
    facts->id.volume = static_cast<uint64_t>(st.st_dev);
    facts->id.index = static_cast<uint64_t>(st.st_ino);
    facts->size = static_cast<uint64_t>(st.st_size);
    facts->links = static_cast<uint32_t>(st.st_nlink);
    facts->bMine = st.st_uid == ::geteuid();
    return true;
}

bool GkCreateNewFile(const std::string& path)
{
    bool ok = false;
    if (!Allowed(GK_CALL_CREATE, path, &ok))
        return ok;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    CloseFd(fd, path);  // the new file exists, and is empty, whatever the close says
    return true;
}

bool GkMoveNew(const std::string& from, const std::string& to)
{
    bool ok = false;
    if (!Allowed(GK_CALL_MOVE, from, &ok))
        return ok;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot refuse to replace: look first.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool GkMoveReplacing(const std::string& from, const std::string& to)
{
    bool ok = false;
    if (!Allowed(GK_CALL_MOVE, from, &ok))
        return ok;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool GkRemoveFile(const std::string& path)
{
    bool ok = false;
    if (!Allowed(GK_CALL_REMOVE, path, &ok))
        return ok;
    return ::unlink(path.c_str()) == 0;
}

bool GkCanReplace(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) != 0 || ::access(path.c_str(), W_OK) == 0;
}

bool GkSyncFile(const std::string& path)
{
    if (!OpenAllowed(path))
        return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool synced = SyncFd(fd, path);
    return CloseFd(fd, path) && synced;
}

bool GkSyncFolder(const std::string& folder)
{
    const std::string path = folder.empty() ? std::string(".") : folder;
    if (!OpenAllowed(path))
        return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool synced = SyncFd(fd, path);
    return CloseFd(fd, path) && synced;
}

int GkPeekLockFile(const std::string& path, size_t limit, std::string* text)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return GK_PEEK_NONE;
    if (!S_ISREG(st.st_mode))
        return GK_PEEK_UNREADABLE;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? GK_PEEK_NONE : GK_PEEK_UNREADABLE;
    int result;
    // A shared lock: it waits for no one and keeps no run out for longer
    // than the read.
    if (flock(fd, LOCK_SH | LOCK_NB) != 0)
        result = errno == EWOULDBLOCK ? GK_PEEK_HELD : GK_PEEK_UNREADABLE;
    else
        result = ReadWhole(fd, limit, text) ? GK_PEEK_LEFT : GK_PEEK_UNREADABLE;
    ::close(fd);
    return result;
}

bool ClGkLockFile::IsOpen() const
{
    return m_fd >= 0;
}

int ClGkLockFile::Open(const std::string& path)
{
    Close(false);
    m_strPath = path;
    for (int attempt = 0; attempt < 5; ++attempt) {
        struct stat named;
        bool exists = ::lstat(path.c_str(), &named) == 0;
        if (exists && S_ISLNK(named.st_mode))
            return GK_LOCKFILE_LINK;
        if (exists && !S_ISREG(named.st_mode))
            return GK_LOCKFILE_NOT_FILE;
        if (!OpenAllowed(path))
            return exists ? GK_LOCKFILE_DENIED : GK_LOCKFILE_NO_FOLDER;
        // Only its owner writes a lock file; others may read it, and so lock
        // it, to learn that the folder is busy or was left by a killed run.
        bool writable = true;
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS) && exists) {
            writable = false;
            fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (fd < 0) {
            if (errno == ELOOP)
                return GK_LOCKFILE_LINK;
            if (errno == EISDIR)
                return GK_LOCKFILE_NOT_FILE;
            if (errno == ENOENT && exists)
                continue;  // removed in between: look again
            return exists ? GK_LOCKFILE_DENIED : GK_LOCKFILE_NO_FOLDER;
        }
        struct stat held;
        if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return GK_LOCKFILE_NOT_FILE;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? GK_LOCKFILE_BUSY : GK_LOCKFILE_UNSUPPORTED;
        }
        // The last holder removes the file before it lets go: a lock on a file
        // that is no longer the one of that name locks nothing. Take the new one.
        if (::lstat(path.c_str(), &named) != 0 || !SameFile(held, named)) {
            ::close(fd);
            continue;
        }
        if (named.st_nlink != 1) {
            ::close(fd);
            return GK_LOCKFILE_LINKED;
        }
        m_fd = fd;
        m_bMine = held.st_uid == ::geteuid();
        m_bWritable = writable;
        return GK_LOCKFILE_TAKEN;
    }
    return GK_LOCKFILE_BUSY;
}

bool ClGkLockFile::Read(size_t limit, std::string* text) const
{
    return m_fd >= 0 && ReadWhole(m_fd, limit, text);
}

bool ClGkLockFile::Write(const std::string& text, bool flush)
{
    bool ok = false;
    if (m_fd < 0 || !Allowed(GK_CALL_WRITE, m_strPath, &ok))
        return m_fd >= 0 && ok;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = pwrite(m_fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return ftruncate(m_fd, static_cast<off_t>(text.size())) == 0 && (!flush || SyncFd(m_fd, m_strPath));
}

void ClGkLockFile::Close(bool remove)
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that no other run locks a file that is
    // about to disappear (see Open).
    if (remove)
        GkRemoveFile(m_strPath);
    CloseFd(m_fd, m_strPath);
    m_fd = -1;
}

#endif
