// ClGkStaging: how the files of one export reach the disk, whole or not at
// all, one export per folder, and what a later run does with a run that was
// killed or failed twice on the way.
//
// The rule behind every step: a run, a rollback or a recovery removes or
// replaces only what it can prove is its own (a file of its own naming form
// that the running user owns, or a new file whose identity the journal
// recorded) or a target the user agreed to replace; when it cannot tell, it
// keeps both and says where.
//
// Guarantees (numbered for the tests that hold them):
//   S1  A run writes only files it created itself: each file goes under a
//       temporary name of its own ("~gk13d-<8 hex>.tmp" for the asset data
//       file, s for syurui.SSC, l for the error log, m for a mended copy),
//       created new; an existing file of that name is never opened, emptied
//       or removed.
//   S2  One export at a time writes into a folder: Lock takes an exclusive
//       lock on the file "~gk13.lock" there, or the run does not start. A
//       lock that is busy, a lock name taken by a link, a folder, a file with
//       more than one link or a file that is no journal, a folder where the
//       lock cannot be made, a file system without locks, and another user's
//       lock: each is a refusal of its own (GkStageResult), never a run
//       without the lock, and none of them writes anything.
//   S3  Install puts the files in place all together or not at all. Each new
//       file is flushed to the disk, the journal records the moves and the
//       new files' identities (flushed), each existing target is moved aside
//       to "~gk13x-<8 hex>.old", the new files are moved in, the folder is
//       flushed, and only then are the old files removed. A step that fails
//       moves back what was moved and marks the journal as undo-only; the
//       targets are then all old (GK_INSTALL_RESTORED), or, when even that
//       fails, the answer says so and Kept() names where each earlier file
//       is (GK_INSTALL_MIXED); the lock file then stays, with a journal that
//       says what is left, for the next run to finish.
//   S4  The lock file holds the journal, and the journal always describes the
//       folder: a rollback rewrites it. The next run into the folder obeys
//       only its own user's journal naming only files of the forms above,
//       and settles it before anything else. An install whose new files are
//       all in place (each target is the new file whose identity and size the
//       journal recorded) is finished: its earlier files go. Otherwise each
//       earlier file moved aside comes back, over a target only when the
//       target is provably the killed run's new file, and the run's temporary
//       files go. What it cannot settle it keeps, and the run is refused
//       (GK_STAGE_UNSETTLED) naming the kept files (Kept()).
//   S5  A target that is no regular file (a folder, a device, a link) is
//       never replaced; the caller refuses such targets before Lock.
//
// The temporary names are 19 bytes, the lock's 10; both are shorter than an
// error log's name, so wherever the log's path fits, they fit. Paths are
// those the text layer opens (the ANSI code page on Windows, bytes natively).
// Every change to the folder goes through fsys/GkFileOps.h, whose seam the
// tests use to fail or cut off each call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fsys/GkFileOps.h"

// Whether two file names in one folder name the same entry: case does not
// count on Windows.
bool GkSameFileName(const char* a, const char* b);
// Whether a file name is one of the names this module keeps for itself: the
// lock's, or one of the forms of its temporary files.
bool GkIsStagingName(const char* name);
// The lock file's name, "~gk13.lock".
extern const char GK_LOCK_FILE_NAME[];

enum GkStageResult {
    GK_STAGE_OK = 0,
    GK_STAGE_BUSY = 1,          // another export holds the folder
    GK_STAGE_NO_FOLDER = 2,     // nothing can be created in the folder (missing, or not writable)
    GK_STAGE_LOCK_LINK = 3,     // the lock's name is a symbolic link
    GK_STAGE_LOCK_OTHER = 4,    // a folder or a device has the lock's name
    GK_STAGE_LOCK_FOREIGN = 5,  // a file that is no export's lock has the lock's name
    GK_STAGE_LOCK_DENIED = 6,   // the lock file exists and cannot be opened for writing
    GK_STAGE_NO_LOCKS = 7,      // the file system offers no locks
    GK_STAGE_LOCK_USER = 8,     // another user's lock, left by a run that did not end: not obeyed
    GK_STAGE_UNSETTLED = 9,     // a killed run's files could not all be put back (Kept())
};

enum GkInstallResult {
    GK_INSTALL_DONE = 0,      // every target is new
    GK_INSTALL_RESTORED = 1,  // failed; every target is as it was
    GK_INSTALL_MIXED = 2,     // failed, and the earlier files could not all be moved back (Kept())
};

// An earlier file that is not where it belongs: kept under another name.
struct StGKKEPTFILE {
    std::string strTarget;  // where it belongs
    std::string strKept;    // where it is
};

// What an export that did not end left in a folder, as a reader finds it
// without the lock and without writing anything.
enum GkUnfinished {
    GK_UNFINISHED_NONE = 0,  // nothing: no export holds the folder or was left there
    GK_UNFINISHED_RUNNING,   // an export is writing into the folder now
    GK_UNFINISHED_WHOLE,     // one was left, but the targets are whole (only its own files remain)
    GK_UNFINISHED_MIXED,     // one stopped between its moves: earlier files are aside (*aside)
    GK_UNFINISHED_UNKNOWN,   // a lock file that cannot be read, or is no journal
};
int GkFindUnfinishedExport(const std::string& folder, std::vector<StGKKEPTFILE>* aside);

class ClGkStaging {
public:
    ClGkStaging() = default;
    ~ClGkStaging();

    ClGkStaging(const ClGkStaging&) = delete;
    ClGkStaging& operator=(const ClGkStaging&) = delete;

    // Takes the folder's lock and settles what a killed run left there (S2,
    // S4). folder is the targets' path up to their file name (empty: the
    // current folder). A GkStageResult; nothing is written unless it is OK.
    int Lock(const std::string& folder);
    // Creates this run's temporary files under the lock, one per letter of
    // kinds ("dsl" for an export, "m" for a mended copy); their names go into
    // the journal first. GK_STAGE_OK or GK_STAGE_NO_FOLDER.
    int CreateFiles(const char* kinds = "dsl");
    // Lock and CreateFiles.
    int Begin(const std::string& folder);
    bool IsActive() const { return m_bActive; }
    // The lock file's path (for messages).
    std::string LockPath() const;

    // Where the file of a kind (GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG; or 0
    // for the one file of a mend) is written until Install.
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
    // Moves the one file of kind 0, flushed, over target (replacing a file
    // there in one step) and ends the staging: a mended copy.
    bool Replace(const std::string& target);

    // Removes the temporary files and ends the staging.
    void Discard();

    // Where earlier files are when Lock answered GK_STAGE_UNSETTLED or
    // Install GK_INSTALL_MIXED.
    const std::vector<StGKKEPTFILE>& Kept() const { return m_kept; }

private:
    struct Move;
    std::vector<std::string> TempNames() const;  // the temporary files' names in the folder, by kind
    void RemoveTemps();
    void Unlock();

    ClGkLockFile m_lock;
    bool m_bLocked = false;
    bool m_bActive = false;
    bool m_bLeftovers = false;  // files the journal names are still there: the lock file stays
    std::string m_strFolder;
    std::string m_strKinds;       // a letter per file kind
    std::string m_strToken;       // the 8 hex digits of this run's names
    std::vector<bool> m_present;  // by kind: the temporary file is still under its name
    std::vector<StGKKEPTFILE> m_kept;
};
