// ClGkStaging: how the files of one export reach the disk, whole or not at
// all, one export per folder.
//
// Guarantees (numbered for the tests that hold them):
//   S1  A run writes only files it created itself: each file goes under a
//       temporary name of its own ("~gk13D-<8 hex>.tmp" for the asset data
//       file, S for syurui.SSC, L for the error log), created new; an
//       existing file of that name is never opened, emptied or removed.
//   S2  One export at a time writes into a folder: Begin takes an exclusive
//       lock on the file "~gk13.lock" there (flock natively, LockFileEx on
//       Windows), or the run does not start. A lock that is busy, a lock name
//       taken by a link, a folder or a file that is no lock, a folder where
//       the lock cannot be made or a file system without locks: each is a
//       refusal of its own (GkStageResult), never a run without the lock.
//   S3  Install puts the files in place all together or not at all: each
//       existing target is first moved aside, then the new files are moved
//       in, then the old ones are dropped. A step that fails moves back what
//       was moved; the targets are then all old (GK_INSTALL_RESTORED), or,
//       when even that fails, the answer says so (GK_INSTALL_MIXED).
//   S4  The lock file holds the run's journal: its temporary names, then the
//       moves of the install. A run killed on the way leaves its lock file,
//       and the next run into the folder finishes or undoes what the journal
//       says (removing that run's temporary files, moving back the old files
//       of an install that did not end). A normal end removes the lock file.
//   S5  A target that is no regular file (a folder, a device, a link) is
//       never replaced; the caller refuses such targets before Begin.
//
// The temporary names are 19 bytes, the lock's 10; both are shorter than an
// error log's name, so wherever the log's path fits, they fit. Paths are
// those the text layer opens (the ANSI code page on Windows, bytes natively).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whether two file names in one folder name the same entry: case does not
// count on Windows.
bool GkSameFileName(const char* a, const char* b);
// Whether a file name is one of the names this module keeps for itself: the
// lock's, or one of the form of its temporary names.
bool GkIsStagingName(const char* name);
// A new, empty file beside `target` (in its folder) under a name of the
// form "~gk13m-<8 hex>.tmp", created exclusively (never an existing file):
// its path in *temp. False when nothing can be created there.
bool GkCreateFileBeside(const std::string& target, std::string* temp);
// The lock file's name, "~gk13.lock".
extern const char GK_LOCK_FILE_NAME[];

enum GkStageResult {
    GK_STAGE_OK = 0,
    GK_STAGE_BUSY = 1,          // another export holds the folder
    GK_STAGE_NO_FOLDER = 2,     // nothing can be created in the folder (missing, or not writable)
    GK_STAGE_LOCK_LINK = 3,     // the lock's name is a symbolic link
    GK_STAGE_LOCK_OTHER = 4,    // a folder or a device has the lock's name
    GK_STAGE_LOCK_FOREIGN = 5,  // a file that is no export's lock has the lock's name
    GK_STAGE_LOCK_DENIED = 6,   // the lock file exists and cannot be opened or replaced
    GK_STAGE_NO_LOCKS = 7,      // the file system offers no locks
};

enum GkInstallResult {
    GK_INSTALL_DONE = 0,      // every target is new
    GK_INSTALL_RESTORED = 1,  // failed; every target is as it was
    GK_INSTALL_MIXED = 2,     // failed, and the old files could not all be moved back
};

class ClGkStaging {
public:
    ClGkStaging() = default;
    ~ClGkStaging();

    ClGkStaging(const ClGkStaging&) = delete;
    ClGkStaging& operator=(const ClGkStaging&) = delete;

    // Takes the folder's lock, settles what a killed run left there (S4) and
    // creates this run's temporary files. folder is the targets' path up to
    // their file name (empty: the current folder). A GkStageResult.
    int Begin(const std::string& folder);
    bool IsActive() const { return m_bActive; }
    // The lock file's path (for messages).
    std::string LockPath() const;

    // Where the file of a kind (GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG) is
    // written until Install.
    std::string TempPath(short kind) const;

    // Puts the files in place under the final paths (by kind) and ends the
    // staging. withLog false: the run wrote no log entry, so its empty log is
    // dropped and an earlier run's log is removed. alsoRemove: further
    // targets that go with the old files (the logs other editions wrote
    // there). A target that is read-only, or that another program holds open
    // without sharing its deletion, fails the install before anything moves.
    // A GkInstallResult; failedKind and failedPath name what failed.
    int Install(const std::string finals[3], bool withLog, const std::vector<std::string>& alsoRemove,
                short* failedKind, std::string* failedPath);

    // Removes the temporary files and ends the staging.
    void Discard();

private:
    struct Move;
    bool WriteJournal(const std::string& text);
    void Unlock();

    bool m_bActive = false;
    std::string m_strFolder;
    std::string m_strToken;  // the 8 hex digits of this run's names
#ifdef _WIN32
    void* m_hLock = nullptr;  // HANDLE of the lock file, null when unlocked
#else
    int m_fdLock = -1;
#endif
};
