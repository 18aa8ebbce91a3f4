// The connection: opens the ledger store for the other libraries and shows
// the library's message boxes.
#include "binding/PelkLink.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "binding/LedgerFields.h"
#include "binding/LedgerStore.h"
#include "binding/PelkCmn.h"
#include "binding/SjisText.h"

#ifdef _WIN32
#include <windows.h>

#include "fsys/Utf16Text.h"
#endif

namespace {

// Appends what a program declared to the connection log, when one is named.
// Sessions of several threads may connect at once: one line at a time.
void LogConnection(ClSysEnvMgr::_AppType appType, long dataType)
{
    static std::mutex s_mutex;
    const std::string path = LedgerGetEnv("PELK_CONNECT_LOG");
    if (path.empty())
        return;
    char line[80];
    std::snprintf(line, sizeof line, "Initiate: application type %d, data type %ld\n", static_cast<int>(appType),
                  dataType);
    std::lock_guard<std::mutex> lock(s_mutex);
#ifdef _WIN32
    FILE* file = _wfopen(Utf8ToUtf16(path).c_str(), L"ab");
#else
    FILE* file = std::fopen(path.c_str(), "ab");
#endif
    if (!file)
        return;
    std::fputs(line, file);
    std::fclose(file);
}

// Each thread has a session of its own: its connection and its open store.
thread_local ClPelkConnect* g_pConnect = nullptr;
thread_local ClLedgerStore* g_pStore = nullptr;  // owned; deleted by Terminate
// Set by the host before any session starts.
ClPelkConnect::PFNMESSAGEHOOK g_pfnHook = nullptr;

const char kPlaceholder[] = "ES_APRPACKAGENAME";

int ShowMessage(void* owner, const char* text, const char* caption, unsigned int flags)
{
    if (g_pfnHook)
        return g_pfnHook(owner, text, caption, flags);
#ifdef _WIN32
    return MessageBoxA(static_cast<HWND>(owner), text, caption, flags);
#else
    (void)owner;
    (void)flags;
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return 1;  // IDOK
#endif
}

// A path in a message: its Shift-JIS form, or an ASCII form with every
// other byte escaped when it has none.
std::string PathForMessage(const std::string& utf8)
{
    std::string sjis;
    if (Utf8ToSjis(utf8, &sjis))
        return sjis;
    return LedgerAscii(utf8, utf8.size());
}

}  // namespace

ClPelkConnect* ClPelkConnect::Inst()
{
    if (!g_pConnect)
        g_pConnect = new ClPelkConnect();
    return g_pConnect;
}

void ClPelkConnect::Release()
{
    if (g_pConnect) {
        g_pConnect->Terminate();
        delete g_pConnect;
        g_pConnect = nullptr;
    }
    SjisFreeThreadCaches();  // the session's end is the thread's last use of them
}

void ClPelkConnect::SetMessageHook(PFNMESSAGEHOOK hook)
{
    g_pfnHook = hook;
}

long ClPelkConnect::SetAppType(ClSysEnvMgr::_AppType type)
{
    m_eAppType = type;
    return 0;
}

long ClPelkConnect::SetUseDataType(long type)
{
    m_lUseDataType = type;
    return 0;
}

long ClPelkConnect::Initiate()
{
    Terminate();
    LogConnection(m_eAppType, m_lUseDataType);
    std::string path = ClLedgerStore::ResolvePath();
    std::unique_ptr<ClLedgerStore> store(new ClLedgerStore());
    std::string problem;
    if (!store->Open(path, &problem)) {
        std::string text = "台帳ファイルを開けません。\n" + PathForMessage(path) + "\n" + problem;
        ShowMessage(nullptr, text.c_str(), m_pszTitle ? m_pszTitle : PELK_APP_NAME, 0x10 /* MB_ICONHAND */);
        return -1;
    }
    g_pStore = store.release();
    ClSetMgr::SetStore(g_pStore);
    m_bInitiated = true;
    return 0;
}

long ClPelkConnect::ExpSysLink()
{
    return m_bInitiated ? 0 : -1;
}

long ClPelkConnect::DispMsg(void* owner, const char* text, const char* caption, unsigned int flags)
{
    std::string message = text ? text : "";
    const size_t n = sizeof(kPlaceholder) - 1;
    for (size_t at = message.find(kPlaceholder); at != std::string::npos;
         at = message.find(kPlaceholder, at + sizeof(PELK_APP_NAME) - 1)) {
        message.replace(at, n, PELK_APP_NAME);
    }
    return ShowMessage(owner, message.c_str(), caption, flags);
}

long ClPelkConnect::LogOut()
{
    return 0;
}

long ClPelkConnect::Terminate()
{
    ClSetMgr::SetStore(nullptr);
    delete g_pStore;
    g_pStore = nullptr;
    m_bInitiated = false;
    return 0;
}
