// The calls that change what a folder holds (create, write, flush, close,
// move, remove) and the lock file of a folder: one implementation per
// platform, each call passing one seam that a test can swap, the way a
// database tests its recovery by failing or cutting off each system call.
//
// Guarantees (numbered for the tests that hold them):
//   F1  Every call that creates, opens for a change, writes, flushes, closes,
//       moves or removes a file asks the seam first (GkSetFaultSeam). The
//       seam lets it run, fails it (the call is not made; the answer is false
//       with errno, and on Windows the last error, set), passes it over as
//       done, or ends the process there as a kill would. A close always
//       releases the handle, whatever the seam says.
//   F2  GkMoveNew never replaces a file; GkMoveReplacing replaces one in one
//       step. On Windows every move is write-through.
//   F3  GkSyncFile and GkSyncFolder return true only when the file's data, or
//       the folder's entries, are on the disk (fsync natively; on Windows
//       FlushFileBuffers, and a folder needs nothing: its moves were
//       write-through).
//   F4  A lock file is opened without following a link, is a regular file
//       with one link, and is locked exclusively without waiting; whose it
//       is comes from the system, which another user cannot forge (the
//       owner natively, the owner SID on Windows).
//
// Paths are the bytes the text layer opens (the ANSI code page on Windows).
#pragma once

#include <cstdint>
#include <string>

#include "fsys/GkFileSys.h"

// The calls a seam is asked about.
enum GkFileCall {
    GK_CALL_CREATE = 0,  // a new file, created exclusively
    GK_CALL_OPEN = 1,    // an existing file or the lock, opened to change or flush it
    GK_CALL_WRITE = 2,   // writing the lock file's text
    GK_CALL_SYNC = 3,    // flushing a file or a folder to the disk
    GK_CALL_CLOSE = 4,
    GK_CALL_MOVE = 5,
    GK_CALL_REMOVE = 6,
    GK_CALL_COUNT = 7,
};

// What a seam answers: make the call, pass it over as done, or a positive
// errno value to fail it with.
enum {
    GK_FAULT_NONE = 0,
    GK_FAULT_SKIP = -1,
};
typedef int (*GkFaultSeamFn)(int call, const std::string& path);
// Null restores the plain calls. Set it before any thread uses the calls.
void GkSetFaultSeam(GkFaultSeamFn seam);
// The call's name for messages of tests ("rename", "unlink", ...).
const char* GkFileCallName(int call);

// What the system says of an entry, without following a link.
struct StGKFILEFACTS {
    int nKind = GK_PATH_MISSING;  // a GkPathKind
    StGKFILEID id;
    uint64_t size = 0;
    uint32_t links = 0;
    bool bMine = false;  // the running user owns it
};
// False (nKind GK_PATH_MISSING) when nothing has that name.
bool GkFileFacts(const std::string& path, StGKFILEFACTS* facts);

// Creates an empty file that must not exist yet; true once it exists (a
// failed close of the new, empty file does not undo that).
bool GkCreateNewFile(const std::string& path);
// Moves a file to a name that must not exist yet.
bool GkMoveNew(const std::string& from, const std::string& to);
// Moves a file over `to`, replacing a file there in one step; `to` is then
// either the old or the new file, never missing.
bool GkMoveReplacing(const std::string& from, const std::string& to);
bool GkRemoveFile(const std::string& path);
// Whether an existing file can be moved aside now: not read-only, and on
// Windows not held open by a program that refuses to share its deletion (a
// spreadsheet does). True for a missing file.
bool GkCanReplace(const std::string& path);
// Flushes a file's data to the disk.
bool GkSyncFile(const std::string& path);
// Flushes a folder's entries (the moves made in it) to the disk; folder is
// empty (the current folder) or ends in its separator.
bool GkSyncFolder(const std::string& folder);

enum GkLockOpen {
    GK_LOCKFILE_TAKEN = 0,
    GK_LOCKFILE_BUSY,         // another process holds it
    GK_LOCKFILE_NO_FOLDER,    // it could not be created (no folder, or not writable)
    GK_LOCKFILE_LINK,         // a symbolic link has its name
    GK_LOCKFILE_NOT_FILE,     // a folder or a device has its name
    GK_LOCKFILE_LINKED,       // a file with more than one link has its name
    GK_LOCKFILE_DENIED,       // it exists and cannot be opened
    GK_LOCKFILE_UNSUPPORTED,  // the file system has no locks
};

// A look at a lock file without taking it for long and without creating or
// changing anything: whether it is there, held by a run now, or left.
enum GkLockPeek {
    GK_PEEK_NONE = 0,    // no file of that name
    GK_PEEK_HELD,        // a run holds it now
    GK_PEEK_LEFT,        // there, and no run holds it: *text is what it holds
    GK_PEEK_UNREADABLE,  // no regular file, or it cannot be read
};
int GkPeekLockFile(const std::string& path, size_t limit, std::string* text);

// A folder's lock file, held from Open to Close.
class ClGkLockFile {
public:
    ClGkLockFile() = default;
    ~ClGkLockFile() { Close(false); }
    ClGkLockFile(const ClGkLockFile&) = delete;
    ClGkLockFile& operator=(const ClGkLockFile&) = delete;

    // Opens the lock file (creating it when missing) and locks it; a
    // GkLockOpen. A file this user may only read is opened for reading.
    int Open(const std::string& path);
    bool IsOpen() const;
    // Whether the running user owns the file, and may write it.
    bool Mine() const { return m_bMine; }
    bool Writable() const { return m_bWritable; }
    // The whole text; false when it cannot be read or is longer than limit.
    bool Read(size_t limit, std::string* text) const;
    // Replaces the text, and flushes it to the disk unless told not to.
    bool Write(const std::string& text, bool flush = true);
    // Lets go of the lock; remove first removes the file while it is still
    // held, so that no other run locks a file that is about to go.
    void Close(bool remove);

private:
    std::string m_strPath;
    bool m_bMine = false;
    bool m_bWritable = false;
#ifdef _WIN32
    void* m_hFile = nullptr;  // HANDLE
#else
    int m_fd = -1;
#endif
};
