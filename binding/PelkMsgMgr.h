// ClMsgMgr: the message manager of the accounting libraries.
//
// Keeps the last error reported by a module: its code, the name of the
// reporting source file (null for none), the source line and, where the
// module can say more, a reason in plain ASCII (non-ASCII bytes escaped as
// \xNN) that a front end may show after its own words: what could not be
// read and why, for example "asset 17, field acquisition_cost: 'abc' is not a
// whole number" or "database disk image is malformed". Every report replaces
// the previous one, its reason included; a report with code 0 clears it.
// SetLastError returns the code it was given, so callers can write
// `return ClMsgMgr::Inst()->SetLastError(code, src, line);`.
//
// Each thread has its own (its errors are its own). It holds nothing that
// needs destroying, because per-thread objects with destructors are not safe
// on every platform's thread exit.
#pragma once

#include <string>

class ClMsgMgr {
public:
    static ClMsgMgr* Inst();

    long SetLastError(long code, const char* source, long line);
    long SetLastError(long code, const char* source, long line, const std::string& reason);

    long GetLastErrorCode() const { return m_lCode; }
    const char* GetLastErrorSource() const { return m_pszSource; }
    long GetLastErrorLine() const { return m_lLine; }
    const char* GetLastErrorText() const { return m_szReason; }  // "" when none was given

private:
    ClMsgMgr() = default;
    ClMsgMgr(const ClMsgMgr&) = delete;
    ClMsgMgr& operator=(const ClMsgMgr&) = delete;

    long m_lCode = 0;
    const char* m_pszSource = nullptr;  // a static string of the reporting module
    long m_lLine = 0;
    char m_szReason[256] = {};  // the reason, cut to what fits
};
