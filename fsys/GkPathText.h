// The one reading of path texts: where a path splits into folder and name,
// how levels are joined, which trailing separators may go, a path's parent,
// the names Windows keeps for devices, the check of a folder given as the
// root of an export, and letter case as Windows folds it in file names.
// Nothing here touches the file system.
//
// Guarantees:
//  1. Windows style (GK_PATH_WINDOWS): '\' and '/' both separate levels, and
//     the second byte of a Shift-JIS double-byte character (lead byte
//     0x81-0x9F or 0xE0-0xFC, then any byte, 0x5C included) is never taken
//     for a separator, a colon or a dot. The root of a path is a drive
//     ("C:", "C:\"), a share ("\\server\share\") or a leading separator.
//  2. Native style (GK_PATH_NATIVE): the texts are UTF-8, whose bytes never
//     hide an ASCII byte; '/' and '\' separate levels and the root is a
//     leading '/'.
//  3. GK_PATH_HERE is the style of the system the program runs on; every
//     function takes the style so that the Windows rules are checked on any
//     system.
//  4. Trimming never removes a root's own separator ("C:\", "\\server\share"
//     keeps its share, "/" stays), and never cuts a double-byte character.
//  5. The device rule is one rule for files and folders alike (see
//     GkIsDeviceLevel).
//  6. GkCheckRoot names the first fault of a root and nothing else; a root
//     it accepts has every level a Windows folder may be named.
#pragma once

#include <cstddef>
#include <string>

enum GkPathStyle {
    GK_PATH_WINDOWS = 0,
    GK_PATH_NATIVE = 1,
#ifdef _WIN32
    GK_PATH_HERE = GK_PATH_WINDOWS,
#else
    GK_PATH_HERE = GK_PATH_NATIVE,
#endif
};

// The separator this system writes between levels.
char GkPathSeparator(int style = GK_PATH_HERE);

// Whether the byte at pos of path is a separator (not the second byte of a
// double-byte character).
bool GkIsSeparatorAt(const std::string& path, size_t pos, int style = GK_PATH_HERE);

// Bytes of the root: "C:\" 3, "C:" 2, "\\server\share\" all of it (without
// the separator after the share when there is none), "\" or "/" 1, else 0.
size_t GkRootLength(const std::string& path, int style = GK_PATH_HERE);

// Where the last level (the file name) starts: after the last separator,
// else after a drive ("C:data.csv"), else 0.
size_t GkNameStart(const std::string& path, int style = GK_PATH_HERE);

// The path without its trailing separators, the root's own kept.
std::string GkTrimSeparators(const std::string& path, int style = GK_PATH_HERE);

// folder and name with one separator between them; no separator after an
// empty folder, a bare drive ("C:") or a folder that ends in one.
std::string GkJoinPath(const std::string& folder, const std::string& name, int style = GK_PATH_HERE);

// The folder holding the last level, without a trailing separator (its root
// when that is all there is); empty for a single relative level.
std::string GkParentFolder(const std::string& path, int style = GK_PATH_HERE);

// Whether a level names a device whatever folder holds it: CON, PRN, AUX,
// NUL, COM1-COM9, LPT1-LPT9, CONIN$, CONOUT$ in any letter case, alone or
// with an extension, with spaces or dots before the extension or at the end
// ("CON .A", "AUX .x", "COM1.csv", "nul.").
bool GkIsDeviceLevel(const std::string& level);

// Why a level cannot be a file or folder name on Windows.
enum GkNameFault {
    GK_NAME_OK = 0,
    GK_NAME_EMPTY,         // an empty name
    GK_NAME_CONTROL_CHAR,  // a byte below 0x20
    GK_NAME_BAD_CHAR,      // one of < > : " | ? * (or a separator), the byte in badChar
    GK_NAME_TRAILING,      // ends in a space or a dot, which Windows drops
    GK_NAME_DEVICE,        // GkIsDeviceLevel
};
// A name (a Shift-JIS data ID, a level of a path in the given style);
// badChar may be null.
int GkCheckName(const std::string& name, char* badChar, int style = GK_PATH_WINDOWS);

// Why a folder cannot be the root of an export.
enum GkRootFault {
    GK_ROOT_OK = 0,
    GK_ROOT_EMPTY,         // nothing given
    GK_ROOT_NOT_FULL,      // no drive or share (Windows), no leading '/' (native)
    GK_ROOT_CONTROL_CHAR,  // a level holds a control character
    GK_ROOT_BAD_CHAR,      // a level holds one of < > : " | ? * (cBadChar)
    GK_ROOT_TRAILING,      // a level ends in a space or a dot
    GK_ROOT_DEVICE,        // a level is a device name
    GK_ROOT_TOO_LONG,      // longer than limit bytes (trailing separators dropped)
};

struct StGKROOTCHECK {
    int nFault = GK_ROOT_OK;
    char cBadChar = 0;     // GK_ROOT_BAD_CHAR
    std::string strLevel;  // the level at fault, for the faults of a level
    std::string strRoot;   // the root without trailing separators (set whatever the fault)
};

// Checks a root below which each company's folder and files go. needFull:
// a relative root is refused (a window's; a command line's is taken from the
// current folder); one relative to a drive's current folder ("C:out") is
// refused either way. limit: the longest root in bytes that leaves room for the
// longest folder and file name to come. The levels "." and ".." are passed.
StGKROOTCHECK GkCheckRoot(const std::string& root, bool needFull, size_t limit, int style = GK_PATH_HERE);

// A UTF-16 character as Windows upper-cases it when it compares file names:
// the simple upper-case mapping of the letters of Latin-1, Latin Extended-A,
// Greek, Cyrillic, the Roman numerals and the full-width Latin letters; any
// other character is itself.
char16_t GkUpcaseChar(char16_t c);
