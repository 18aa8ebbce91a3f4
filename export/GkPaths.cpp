// Derived paths of the export files; see GkPaths.h.
#include "export/GkPaths.h"

#include <cstring>

#include "binding/SjisText.h"
#include "export/GkText.h"

const char GK_SSC_FILE_NAME[] = "syurui.SSC";

namespace {

bool IsSeparator(char c)
{
#ifdef _WIN32
    return c == '\\';
#else
    return c == '\\' || c == '/';
#endif
}

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

size_t GkFileNameStart(const char* path)
{
    size_t length = strlen(path);
    size_t start = 0;
    bool found = false;
    for (size_t pos = 0; pos < length;) {
#ifdef _WIN32
        if (GkIsLeadByte(static_cast<unsigned char>(path[pos])) && pos + 1 < length) {
            pos += 2;
            continue;
        }
#endif
        if (IsSeparator(path[pos])) {
            start = pos + 1;
            found = true;
        }
        ++pos;
    }
    if (!found && length >= 2 && IsDriveLetter(path[0]) && path[1] == ':')
        start = 2;
    return start;
}

bool GkIsDeviceName(const char* name)
{
    size_t length = strlen(name);
    while (length > 0 && (name[length - 1] == '.' || name[length - 1] == ' '))
        --length;
    size_t base = 0;
    while (base < length && name[base] != '.')
        ++base;
    // Windows also ignores spaces before the extension: "CON .txt" is CON.
    while (base > 0 && name[base - 1] == ' ')
        --base;
    char upper[8] = {};
    if (base == 0 || base >= sizeof upper)
        return false;
    for (size_t i = 0; i < base; ++i)
        upper[i] = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kDevices) {
        if (strcmp(upper, device) == 0)
            return true;
    }
    return base == 4 && (memcmp(upper, "COM", 3) == 0 || memcmp(upper, "LPT", 3) == 0) && upper[3] >= '1' &&
           upper[3] <= '9';
}

int GkBuildPath(short kind, const char* path, const char* logName, char* out)
{
    memset(out, 0, GK_PATH_SIZE);
    size_t length = strlen(path);
    if (length > GK_PATH_MAX)
        return 0;
    if (kind == GK_FILE_DATA) {
        memcpy(out, path, length);
        return 1;
    }
    const char* name = kind == GK_FILE_SSC ? GK_SSC_FILE_NAME : logName;
    size_t folder = GkFileNameStart(path);
    size_t nameLength = strlen(name);
    if (folder + nameLength > GK_PATH_MAX)
        return 0;
    memcpy(out, path, folder);
    memcpy(out + folder, name, nameLength);
    return 1;
}

std::string GkNativePathOfSjis(const std::string& sjis)
{
#ifdef _WIN32
    return sjis;
#else
    std::string utf8;
    return SjisToUtf8(sjis, &utf8) ? utf8 : sjis;
#endif
}

std::string GkSjisOfNativePath(const std::string& native)
{
#ifdef _WIN32
    return native;
#else
    std::string sjis;
    return Utf8ToSjis(native, &sjis) ? sjis : native;
#endif
}
