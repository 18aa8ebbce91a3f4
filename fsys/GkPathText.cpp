// Path texts; see GkPathText.h.
#include "fsys/GkPathText.h"

#include <cstring>

namespace {

bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsSeparatorByte(char c)
{
    return c == '\\' || c == '/';
}

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Bytes of the character at pos: 2 for a Shift-JIS double-byte character in
// Windows style, else 1.
size_t CharLength(const std::string& text, size_t pos, int style)
{
    if (style == GK_PATH_WINDOWS && IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size())
        return 2;
    return 1;
}

// The start of the last character of text[0, end).
size_t LastCharStart(const std::string& text, size_t end, int style)
{
    size_t last = 0;
    for (size_t pos = 0; pos < end; pos += CharLength(text, pos, style))
        last = pos;
    return last;
}

bool EndsInSeparator(const std::string& path, size_t end, int style)
{
    if (end == 0)
        return false;
    size_t last = LastCharStart(path, end, style);
    return last + 1 == end && IsSeparatorByte(path[last]);
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

char GkPathSeparator(int style)
{
    return style == GK_PATH_WINDOWS ? '\\' : '/';
}

bool GkIsSeparatorAt(const std::string& path, size_t pos, int style)
{
    for (size_t at = 0; at < path.size(); at += CharLength(path, at, style)) {
        if (at == pos)
            return IsSeparatorByte(path[at]);
        if (at > pos)
            break;
    }
    return false;  // a second byte, or past the end
}

size_t GkRootLength(const std::string& path, int style)
{
    if (path.empty())
        return 0;
    if (style == GK_PATH_NATIVE)
        return path[0] == '/' ? 1 : 0;
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':')
        return path.size() >= 3 && IsSeparatorByte(path[2]) ? 3 : 2;
    if (path.size() >= 2 && IsSeparatorByte(path[0]) && IsSeparatorByte(path[1])) {
        // \\server\share: the root runs to the separator after the share.
        int separators = 0;
        for (size_t pos = 2; pos < path.size(); pos += CharLength(path, pos, style)) {
            if (IsSeparatorByte(path[pos]) && ++separators == 2)
                return pos + 1;
        }
        return path.size();
    }
    return IsSeparatorByte(path[0]) ? 1 : 0;
}

size_t GkNameStart(const std::string& path, int style)
{
    size_t start = 0;
    for (size_t pos = 0; pos < path.size(); pos += CharLength(path, pos, style)) {
        if (IsSeparatorByte(path[pos]))
            start = pos + 1;
    }
    // "C:data.csv" is data.csv in the drive's current folder, on Windows and
    // in the paths the export has always split natively.
    if (start == 0 && path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':')
        start = 2;
    return start;
}

std::string GkTrimSeparators(const std::string& path, int style)
{
    const size_t root = GkRootLength(path, style);
    size_t end = path.size();
    while (end > root && EndsInSeparator(path, end, style))
        --end;
    return path.substr(0, end);
}

std::string GkJoinPath(const std::string& folder, const std::string& name, int style)
{
    if (folder.empty() || EndsInSeparator(folder, folder.size(), style) ||
        (style == GK_PATH_WINDOWS && GkRootLength(folder, style) == 2 && folder.size() == 2))
        return folder + name;
    return folder + GkPathSeparator(style) + name;
}

std::string GkParentFolder(const std::string& path, int style)
{
    const std::string trimmed = GkTrimSeparators(path, style);
    const size_t root = GkRootLength(trimmed, style);
    if (trimmed.size() <= root)
        return trimmed;
    size_t start = GkNameStart(trimmed, style);
    if (start <= root)
        return trimmed.substr(0, root);
    return GkTrimSeparators(trimmed.substr(0, start), style);
}

bool GkIsDeviceLevel(const std::string& level)
{
    size_t length = level.size();
    while (length > 0 && (level[length - 1] == '.' || level[length - 1] == ' '))
        --length;
    size_t base = 0;
    while (base < length && level[base] != '.')
        ++base;
    // Spaces before the extension go as well: "CON .txt" is CON.
    while (base > 0 && level[base - 1] == ' ')
        --base;
    char upper[8] = {};
    if (base == 0 || base >= sizeof upper)
        return false;
    for (size_t i = 0; i < base; ++i)
        upper[i] = Upper(level[i]);
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kDevices) {
        if (strcmp(upper, device) == 0)
            return true;
    }
    return base == 4 && (memcmp(upper, "COM", 3) == 0 || memcmp(upper, "LPT", 3) == 0) && upper[3] >= '1' &&
           upper[3] <= '9';
}

int GkCheckName(const std::string& name, char* badChar, int style)
{
    if (name.empty())
        return GK_NAME_EMPTY;
    for (size_t pos = 0; pos < name.size(); pos += CharLength(name, pos, style)) {
        const unsigned char c = static_cast<unsigned char>(name[pos]);
        if (CharLength(name, pos, style) == 2)
            continue;  // its second byte may be any byte
        if (c < 0x20)
            return GK_NAME_CONTROL_CHAR;
        if (strchr("<>:\"/\\|?*", c) != nullptr) {
            if (badChar)
                *badChar = static_cast<char>(c);
            return GK_NAME_BAD_CHAR;
        }
    }
    const size_t last = LastCharStart(name, name.size(), style);
    if (last + 1 == name.size() && (name[last] == '.' || name[last] == ' '))
        return GK_NAME_TRAILING;
    if (GkIsDeviceLevel(name))
        return GK_NAME_DEVICE;
    return GK_NAME_OK;
}

namespace {

// A drive's top ("C:\"), a share with its server and share named
// ("\\server\share"), natively "/".
bool IsFullRoot(const std::string& path, size_t rootLength, int style)
{
    if (style == GK_PATH_NATIVE)
        return rootLength == 1;
    if (rootLength == 3 && path[1] == ':')
        return true;
    if (rootLength < 5 || !IsSeparatorByte(path[1]))
        return false;
    const std::string names = GkTrimSeparators(path.substr(2, rootLength - 2), style);
    const size_t share = GkNameStart(names, style);
    return share >= 2 && share < names.size() && !IsSeparatorByte(names[0]);
}

}  // namespace

StGKROOTCHECK GkCheckRoot(const std::string& root, bool needFull, size_t limit, int style)
{
    static const struct {
        int name;
        int root;
    } kFaults[] = {
        {GK_NAME_CONTROL_CHAR, GK_ROOT_CONTROL_CHAR},
        {GK_NAME_BAD_CHAR, GK_ROOT_BAD_CHAR},
        {GK_NAME_TRAILING, GK_ROOT_TRAILING},
        {GK_NAME_DEVICE, GK_ROOT_DEVICE},
    };
    StGKROOTCHECK check;
    check.strRoot = GkTrimSeparators(root, style);
    const std::string& path = check.strRoot;
    if (path.empty()) {
        check.nFault = GK_ROOT_EMPTY;
        return check;
    }
    const size_t rootLength = GkRootLength(path, style);
    // A full path starts at a drive's top ("C:\"), a share or "/".
    // "C:out" hangs on the drive's own current folder, which no one sees: a
    // full path is asked for then too.
    const bool driveRelative = style == GK_PATH_WINDOWS && rootLength == 2;
    if ((needFull || driveRelative) && !IsFullRoot(path, rootLength, style)) {
        check.nFault = GK_ROOT_NOT_FULL;
        return check;
    }
    // A share's server and share name are the network's to judge.
    size_t begin = rootLength;
    for (size_t pos = begin; pos <= path.size();) {
        if (pos < path.size() && !IsSeparatorByte(path[pos])) {
            pos += CharLength(path, pos, style);
            continue;
        }
        const std::string level = path.substr(begin, pos - begin);
        if (!level.empty() && level != "." && level != "..") {
            char bad = 0;
            const int fault = GkCheckName(level, &bad, style);
            for (const auto& f : kFaults) {
                if (f.name == fault) {
                    check.nFault = f.root;
                    check.cBadChar = bad;
                    check.strLevel = level;
                    return check;
                }
            }
        }
        begin = ++pos;
    }
    if (path.size() > limit)
        check.nFault = GK_ROOT_TOO_LONG;
    return check;
}

namespace {

// A run of letters whose upper case lies delta away: every character of
// [first, last], or every other one from first (pairs of upper and lower
// case side by side, the lower one at first + 1 ...).
struct StCaseRange {
    char16_t first, last;
    int delta;
    bool pairs;
};

// The simple upper-case mappings of the Unicode character database for
// these blocks, written as runs.
const StCaseRange kCaseRanges[] = {
    {0x0061, 0x007A, -32, false},  // a-z
    {0x00E0, 0x00F6, -32, false},  // a grave .. o diaeresis
    {0x00F8, 0x00FE, -32, false},  // o stroke .. thorn
    {0x00FF, 0x00FF, 121, false},  // y diaeresis -> U+0178
    {0x0101, 0x012F, -1, true},    // Latin Extended-A, upper case even
    {0x0133, 0x0137, -1, true},    //
    {0x013A, 0x0148, -1, true},    // upper case odd
    {0x014B, 0x0177, -1, true},    // upper case even
    {0x017A, 0x017E, -1, true},    // upper case odd
    {0x03AC, 0x03AC, -38, false},  // Greek alpha with tonos
    {0x03AD, 0x03AF, -37, false},  // epsilon, eta, iota with tonos
    {0x03B1, 0x03C1, -32, false},  // alpha .. rho
    {0x03C2, 0x03C2, -31, false},  // final sigma -> Sigma
    {0x03C3, 0x03CB, -32, false},  // sigma .. upsilon with dialytika
    {0x03CC, 0x03CC, -64, false},  // omicron with tonos
    {0x03CD, 0x03CE, -63, false},  // upsilon, omega with tonos
    {0x0430, 0x044F, -32, false},  // Cyrillic a .. ya
    {0x0450, 0x045F, -80, false},  // Cyrillic ie grave .. dzhe
    {0x0461, 0x0481, -1, true},    //
    {0x048B, 0x04BF, -1, true},    //
    {0x04C2, 0x04CE, -1, true},    // upper case odd
    {0x04D1, 0x04FF, -1, true},    //
    {0x2170, 0x217F, -16, false},  // small Roman numerals
    {0xFF41, 0xFF5A, -32, false},  // full-width a-z
};

}  // namespace

char16_t GkUpcaseChar(char16_t c)
{
    for (const StCaseRange& r : kCaseRanges) {
        if (c < r.first || c > r.last)
            continue;
        if (r.pairs && (c - r.first) % 2 != 0)
            return c;
        return static_cast<char16_t>(c + r.delta);
    }
    return c;
}
