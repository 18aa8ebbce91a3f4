// Derived paths of the export files; see GkPaths.h.
#include "export/GkPaths.h"

#include <cstring>

#include "binding/SjisText.h"
#include "fsys/GkPathText.h"

const char GK_SSC_FILE_NAME[] = "syurui.SSC";

size_t GkFileNameStart(const char* path)
{
    return GkNameStart(path);
}

bool GkIsDeviceName(const char* name)
{
    return GkIsDeviceLevel(name);
}

int GkBuildPath(short kind, const char* path, const char* logName, char* out)
{
    // Zero-filling first leaves out as an empty string when the path is refused. It also means a
    // built path needs no terminator written: at most GK_PATH_MAX bytes go into GK_PATH_SIZE.
    memset(out, 0, GK_PATH_SIZE);
    size_t length = strlen(path);
    if (length > GK_PATH_MAX)
        return 0;
    if (kind == GK_FILE_DATA) {
        memcpy(out, path, length);
        return 1;
    }
    // Keeps P's folder part and puts the name after it: "C:\out\data.csv" with GK_FILE_SSC gives
    // "C:\out\syurui.SSC". Every kind other than data and SSC takes logName.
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
    // When there is no UTF-8 form, the Shift-JIS bytes are returned unchanged.
    return SjisToUtf8(sjis, &utf8) ? utf8 : sjis;
#endif
}

std::string GkSjisOfNativePath(const std::string& native)
{
#ifdef _WIN32
    return native;
#else
    std::string sjis;
    // When the text has no Shift-JIS form, the native text is returned unchanged.
    return Utf8ToSjis(native, &sjis) ? sjis : native;
#endif
}
