/*
 * Steps through multibyte text: CharLength answers 0 at the terminator, 2 for a lead byte with a
 * following byte, and otherwise 1.
 */
#include "framework/Mbcs.h"

#include <windows.h>

namespace gkfw {

bool IsLeadByte(unsigned char c)
{
    return IsDBCSLeadByte(c) != FALSE;
}

size_t CharLength(const char* text)
{
    if (text[0] == '\0')
        return 0;
    // A lead byte just before the terminator counts as a single byte.
    if (IsLeadByte(static_cast<unsigned char>(text[0])) && text[1] != '\0')
        return 2;
    return 1;
}

}  // namespace gkfw
