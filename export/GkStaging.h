// ClGkStaging: how the three files of one export reach the disk, whole or not
// at all.
//
// Every file is written under a temporary name in its target folder
// ("~gk13D.tmp" for the asset data file, "~gk13S.tmp" for syurui.SSC,
// "~gk13L.tmp" for the error log) and put in place by a rename only when the
// whole run has succeeded (Install). Until then the files of an earlier run
// stay exactly as they were; a run that fails or is abandoned removes its
// temporary files (Discard, also on destruction). A run killed on the way
// leaves them behind, and the next run into that folder removes them.
//
// One export at a time writes into a folder: Begin takes a lock on the file
// "~gk13.lock" beside the targets (flock natively, LockFileEx on Windows), and
// a second export into the same folder is refused at once. Every export into
// a folder writes its syurui.SSC, so the folder, not the file name, is what is
// locked. The lock ends with Install or Discard; a killed holder's lock ends
// with its process.
//
// The names are at most 10 bytes, the length of "syurui.SSC": wherever the
// asset-type file fits, they fit. Paths are those the text layer opens (the
// ANSI code page on Windows, bytes natively).
#pragma once

#include <cstdint>
#include <string>

// Identity of an existing file: natively device and inode, on Windows volume
// serial number and file index. Two paths name the same file exactly when
// their identities are equal (hard links and other spellings included).
struct StGKFILEID {
    uint64_t volume = 0;
    uint64_t index = 0;
};
bool operator==(const StGKFILEID& a, const StGKFILEID& b);

// False when the file does not exist or cannot be queried.
bool GkFileIdentity(const char* path, StGKFILEID* id);
// The same for a UTF-8 path (the ledger store's).
bool GkFileIdentityUtf8(const std::string& path, StGKFILEID* id);

enum GkPathKind {
    GK_PATH_MISSING = 0,
    GK_PATH_FILE = 1,   // a regular file
    GK_PATH_OTHER = 2,  // a folder, a device, a pipe: nothing a run may replace
};
int GkPathKindOf(const char* path);
// The size of an existing file; false when it cannot be read.
bool GkFileSizeOf(const char* path, uint64_t* size);

// Whether two file names in one folder name the same entry: case does not
// count on Windows.
bool GkSameFileName(const char* a, const char* b);
// Whether a file name is one of the names this module keeps for itself.
bool GkIsStagingName(const char* name);

enum GkStageResult {
    GK_STAGE_OK = 0,
    GK_STAGE_BUSY = 1,  // another export holds the folder
};

class ClGkStaging {
public:
    ClGkStaging() = default;
    ~ClGkStaging();

    ClGkStaging(const ClGkStaging&) = delete;
    ClGkStaging& operator=(const ClGkStaging&) = delete;

    // Takes the folder's lock and removes what a killed run left there.
    // folder is the targets' path up to their file name (empty: the current
    // folder). A folder where no lock can be made (a file system without
    // locks) is staged unlocked: the files themselves then tell whether the
    // folder can be written.
    int Begin(const std::string& folder);
    bool IsActive() const { return m_bActive; }

    // Where the file of a kind (GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG) is
    // written until Install.
    std::string TempPath(short kind) const;

    // Puts the files in place under the final paths (by kind) and ends the
    // staging. withLog false: the run wrote no log entry, so its empty log is
    // dropped and an earlier run's log is removed (emptied when another
    // program holds it). Every target is checked before the first rename, so
    // a target that another program holds open (or that is read-only) fails
    // the install with nothing replaced. False with the kind that failed.
    bool Install(const std::string finals[3], bool withLog, short* failedKind);

    // Removes the temporary files and ends the staging.
    void Discard();

private:
    void Unlock();

    bool m_bActive = false;
    std::string m_strFolder;
#ifdef _WIN32
    void* m_hLock = nullptr;  // HANDLE of the lock file, null when unlocked
#else
    int m_fdLock = -1;
#endif
};
