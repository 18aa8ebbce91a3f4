// The file system as every layer above sees it, one implementation per
// platform: the identity of a file, the kind of a path, the size of a file and
// the creation of every missing level of a folder. The calls that create,
// move, remove or flush files, and the lock file, are in fsys/GkFileOps.h,
// behind the seam the tests use.
//
// Guarantees:
//   - Paths are the bytes the text layer opens (the ANSI code page on Windows,
//     bytes natively), except for the functions named ...Utf8, which take UTF-8
//     and use the system's wide functions on Windows.
//   - On Windows both '\' and '/' separate the levels of a path, and the second
//     byte of a double-byte character is never taken for a separator; natively
//     '/' separates.
//   - Nothing here prints or keeps state: an answer is true/false or a kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    GK_PATH_LINK = 3,   // a symbolic link (or another reparse point on Windows), whatever it names
};
// The kind of the entry itself: a link is GK_PATH_LINK, not what it names.
int GkPathKindOf(const char* path);
// The size of an existing file; false when it cannot be read.
bool GkFileSizeOf(const char* path, uint64_t* size);

// Whether path names a folder (following links).
bool GkIsFolder(const std::string& path);
// Whether path names a regular file (following links): what a reader that
// opens it reads, never a folder, a device or a pipe.
bool GkIsFileToRead(const std::string& path);
// Creates every missing level of a folder, from the top down; a level that
// cannot be made is passed over, for it may exist already (a drive, a share,
// a folder this user may not list). True when path is a folder then; an empty
// path is the current folder. Nothing made is removed when a level fails.
bool GkMakeFolders(const std::string& path);
// The same for a UTF-8 path (the ledger store's folder).
bool GkMakeFoldersUtf8(const std::string& path);

// The names of a folder's entries that are no folders, at most limit of
// them, in the order the file system lists them: files, and links, which a
// caller judges by what they name (GkIsFileToRead) or by themselves
// (GkPathKindOf). folder is empty (the current folder) or ends in its
// separator.
std::vector<std::string> GkFolderFileNames(const std::string& folder, size_t limit);

// The user's documents folder (UTF-8, no trailing separator), where people
// look for what a program wrote: on Windows the shell's Documents folder;
// empty where there is no such folder (natively, or when the shell knows none).
std::string GkDocumentsFolderUtf8();
