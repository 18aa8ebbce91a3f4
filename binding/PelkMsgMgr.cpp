/*
 * Records the calling thread's last error. Each report overwrites the code, source and line and
 * empties the reason, and the four-argument form then copies in a reason unless the code is 0.
 */
#include "binding/PelkMsgMgr.h"

#include <cstring>

ClMsgMgr* ClMsgMgr::Inst()
{
    static thread_local ClMsgMgr instance;  // a thread's errors are its own
    return &instance;
}

long ClMsgMgr::SetLastError(long code, const char* source, long line)
{
    m_lCode = code;
    m_pszSource = source;
    m_lLine = line;
    m_szReason[0] = '\0';
    return code;
}

long ClMsgMgr::SetLastError(long code, const char* source, long line, const std::string& reason)
{
    SetLastError(code, source, line);
    if (code != 0) {
        // The copy is cut to 255 bytes so the NUL always fits: a 300-byte reason keeps its first
        // 255.
        size_t n = reason.size() < sizeof m_szReason - 1 ? reason.size() : sizeof m_szReason - 1;
        std::memcpy(m_szReason, reason.data(), n);
        m_szReason[n] = '\0';
    }
    return code;
}
