// The tools' interrupt handlers; see Gk13Interrupt.h.
#include "tools/common/Gk13Interrupt.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

#include "binding/LedgerStore.h"
#include "export/GkInterrupt.h"

namespace {

#ifdef _WIN32

// Set when the object goes: the run has ended and said so.
HANDLE g_runEnded = nullptr;

// Windows ends the process once this returns for a console being closed
// (or the user logging off, the system shutting down), and allows a few
// seconds before it does so anyway.
const DWORD kCloseWaitMs = 4500;

BOOL WINAPI OnConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        // A second one goes on to the default handler, which ends the process.
        if (GkStopRequested())
            return FALSE;
        GkRequestStop();
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        GkRequestStop();
        if (g_runEnded)
            WaitForSingleObject(g_runEnded, kCloseWaitMs);
        return TRUE;
    default:
        return FALSE;
    }
}

#else

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
const int kSignalCount = static_cast<int>(sizeof kSignals / sizeof kSignals[0]);
struct sigaction g_before[kSignalCount];
bool g_taken[kSignalCount];

void OnSignal(int)
{
    GkRequestStop();
}

#endif

}  // namespace

Gk13StopOnInterrupt::Gk13StopOnInterrupt()
{
    ClLedgerStore::SetWaitStop(GkStopRequested);
#ifdef _WIN32
    if (g_runEnded == nullptr)
        g_runEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    else
        ResetEvent(g_runEnded);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // The default action comes back with the first signal: a second one ends
    // the process. Calls the signal breaks into go on.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int i = 0; i < kSignalCount; ++i) {
        g_taken[i] = sigaction(kSignals[i], nullptr, &g_before[i]) == 0 && g_before[i].sa_handler != SIG_IGN &&
                     sigaction(kSignals[i], &action, nullptr) == 0;
    }
#endif
}

Gk13StopOnInterrupt::~Gk13StopOnInterrupt()
{
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    if (g_runEnded) {
        // A handler that waits lets the process end now.
        SetEvent(g_runEnded);
    }
#else
    for (int i = 0; i < kSignalCount; ++i) {
        if (g_taken[i])
            sigaction(kSignals[i], &g_before[i], nullptr);
    }
#endif
    ClLedgerStore::SetWaitStop(nullptr);
}
