#include "binding/PelkMsgMgr.h"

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
    m_strReason.clear();
    return code;
}

long ClMsgMgr::SetLastError(long code, const char* source, long line, const std::string& reason)
{
    SetLastError(code, source, line);
    if (code != 0)
        m_strReason = reason;
    return code;
}
