// Whether a path may be written as a whole new file: the one judge that the
// export (for each of its three files) and the mend (for its copy) ask
// before anything is opened, so that neither can write over the ledger
// store, a file the store keeps beside it, a device or a file through a link.
//
// Guarantees (numbered for the tests that hold them):
//   T1  A folder, a device, a pipe, and a file name Windows keeps for a
//       device (GkIsDeviceName, on every platform) are GK_TARGET_NOT_FILE; a
//       symbolic link, whatever it names, is GK_TARGET_LINK.
//   T2  The ledger store itself is GK_TARGET_STORE, by file identity: another
//       spelling of its path and a hard link count.
//   T3  A name the staging keeps for its lock and temporary files
//       (GkIsStagingName) is GK_TARGET_STAGING.
//   T4  A file the store keeps beside it (its journal, WAL or shared-memory
//       index) is GK_TARGET_COMPANION: by identity where that file exists, by
//       its name in the store's folder where it does not yet (the store
//       would create it there and take whatever it finds for its own).
//   T5  The verdicts are given in that order, the first that holds. Nothing
//       is opened, created or written.
// The target is a path as the text layer opens it (the ANSI code page on
// Windows, bytes natively); the store's path is UTF-8. Where there is no
// store (an empty path, or no file at it), T2 and T4 protect nothing.
#pragma once

#include <string>

enum GkTargetVerdict {
    GK_TARGET_OK = 0,
    GK_TARGET_NOT_FILE = 1,   // a folder, a device or a device's name
    GK_TARGET_LINK = 2,       // a symbolic link
    GK_TARGET_STORE = 3,      // the ledger store
    GK_TARGET_STAGING = 4,    // a name kept for the staging's lock or temporary files
    GK_TARGET_COMPANION = 5,  // a file the store keeps beside it
};

// The verdict on target; for GK_TARGET_COMPANION, *companion (when given)
// is that file's path (UTF-8, the store's path and its suffix).
int GkJudgeTarget(const std::string& target, const std::string& storeUtf8, std::string* companion = nullptr);
